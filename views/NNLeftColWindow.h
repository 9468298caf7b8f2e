#pragma once
// The row header of the model vectors view: the numbers of the model vectors, from 1.

#include "TLeftColCellWindow.h"

class ORVNEditView;

class NNLeftColWindow : public TLeftColCellWindow {
  Q_OBJECT
public:
  explicit NNLeftColWindow(ORVNEditView* view);

protected:
  ORVNEditView* EditView;
};
