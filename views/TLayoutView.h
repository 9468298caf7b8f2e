#pragma once
// A document view that places its child windows itself, in layout units: a horizontal unit is a
// quarter of the average character width, a vertical one an eighth of the font's height, so
// that the children grow with the font.

#include "TWindowView.h"

class TLayoutView : public TWindowView {
  Q_OBJECT
public:
  explicit TLayoutView(TFileDocument& document, QWidget* parent = nullptr);

  const char* GetViewName() const override { return "Layout View"; }

  // Layout units in pixels.
  static int LayoutX(int units);
  static int LayoutY(int units);
};
