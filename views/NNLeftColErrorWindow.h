#pragma once
// The row header of the error distribution view: the numbers of the model vectors, from 1, three
// lines high as the view's rows. It inherits all it does.

#include "NNLeftColWindow.h"

class NNLeftColErrorWindow : public NNLeftColWindow {
public:
  using NNLeftColWindow::NNLeftColWindow;
};
