/*
 * Ties the row header to its view and that view's grid state.
 */
#include "NNLeftColWindow.h"

#include "ORVNEditView.h"

NNLeftColWindow::NNLeftColWindow(ORVNEditView* view) : TLeftColCellWindow(view, view->GetGridState()), EditView(view) {}
