#pragma once
// The column header of the error distribution view: the model vectors view's header (names,
// status boxes that change a variable through the document, the description dialog on a double
// click) over the variable columns alone, as the view has no comment column. It inherits all it
// does.

#include "NNTopRowWindow.h"

class NNTopRowErrorWindow : public NNTopRowWindow {
public:
  using NNTopRowWindow::NNTopRowWindow;
};
