#include "TView.h"

#include "TFileDocument.h"

#include <algorithm>

TView::TView(TFileDocument& document) : Document(document) { Document.AttachView(*this); }

TView::~TView() { Document.DetachView(*this); }

void TView::SetDocTitle(const std::string&) {}

void TView::OnNotify(int, const TNotifyArg&) {}

bool TView::CanClose() {
  // The computation under way reports to its view and writes into its document when it ends.
  if (Document.IsBusy())
    return false;
  const auto open = std::count_if(Document.GetViews().begin(), Document.GetViews().end(),
                                  [](const TView* view) { return !view->IsClosing(); });
  return open > 1 || Document.CanClose();
}
