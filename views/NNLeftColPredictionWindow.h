#pragma once
// The row header of the prediction view: the numbers of the prediction vectors, from 1, as high
// as the view's rows. It inherits all it does.

#include "NNLeftColWindow.h"

class NNLeftColPredictionWindow : public NNLeftColWindow {
public:
  using NNLeftColWindow::NNLeftColWindow;
};
