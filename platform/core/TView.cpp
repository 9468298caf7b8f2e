#include "TView.h"

#include "TFileDocument.h"

TView::TView(TFileDocument& document) : Document(document) { Document.AttachView(*this); }

TView::~TView() { Document.DetachView(*this); }

void TView::SetDocTitle(const std::string&) {}

void TView::OnNotify(int, const TNotifyArg&) {}

bool TView::CanClose() {
  return Document.GetViews().size() > 1 || Document.CanClose();
}
