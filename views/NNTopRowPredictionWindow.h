#pragma once
// The column header of the prediction view: the model vectors view's header (names, status boxes
// that change a variable through the document, the description dialog on a double click) over the
// variable columns alone, as the prediction set has no comment column. It inherits all it does.

#include "NNTopRowWindow.h"

class NNTopRowPredictionWindow : public NNTopRowWindow {
public:
  using NNTopRowWindow::NNTopRowWindow;
};
