#include "TLayoutView.h"

#include "AppValues.h"

TLayoutView::TLayoutView(TFileDocument& document, QWidget* parent) : TWindowView(document, parent) {}

int TLayoutView::LayoutX(int units) { return units * App().CharWidth / 4; }

int TLayoutView::LayoutY(int units) {
  // CharHeight is the font's line height times 1.35.
  return units * App().CharHeight * 100 / 135 / 8;
}
