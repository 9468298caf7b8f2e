/*
 * Carries the document manager's steps for views over to the MDI frame and its child windows, and
 * answers the Open command.
 */
#include "TQtDocManager.h"

#include "TMDIChild.h"
#include "TMDIFrame.h"
#include "TWindowView.h"

TQtDocManager::TQtDocManager(TUserServices& services, TMDIFrame& frame) : TDocManager(services), MainFrame(frame) {}

// Has to happen here: during the base destructor a call to DestroyView would no longer reach the
// override below, which deletes the child windows.
TQtDocManager::~TQtDocManager() { DestroyAllDocuments(); }

bool TQtDocManager::HandlesCommand(int id) const { return id == CmFileOpen; }

void TQtDocManager::ExecuteCommand(int id) {
  if (id == CmFileOpen)
    FileOpen();
}

void TQtDocManager::PostViewCreated(TView& view) {
  if (auto* windowView = dynamic_cast<TWindowView*>(&view))
    MainFrame.AddView(windowView);
}

void TQtDocManager::DestroyView(TView& view) {
  auto* windowView = dynamic_cast<TWindowView*>(&view);
  TMDIChild* child = windowView ? windowView->Child() : nullptr;
  if (child)
    delete child;  // deletes the view with it
  else
    TDocManager::DestroyView(view);
}

void TQtDocManager::PresentView(TView& view) {
  if (auto* windowView = dynamic_cast<TWindowView*>(&view))
    MainFrame.ActivateView(windowView);
}
