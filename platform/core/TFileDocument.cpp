/*
 * Holds the state shared by documents kept in a file: the path, the dirty flag and the list of
 * attached views. A path change or a notification goes out to the views in the order they were
 * attached, while closing asks the user first and leaves saving to the manager. Views are held as
 * plain pointers and are not deleted here.
 */
#include "TFileDocument.h"

#include <algorithm>

#include "TDocManager.h"
#include "TStringTable.h"
#include "TUserServices.h"

TFileDocument::TFileDocument(TDocManager& manager) : Manager(manager) {}

TFileDocument::~TFileDocument() = default;

TUserServices& TFileDocument::Services() const { return Manager.Services(); }

void TFileDocument::SetDocPath(const std::string& path) {
  Path = path;
  const std::string title = GetTitle();
  // The loop walks a copy, so a view that attaches or detaches during the call does not invalidate
  // the iteration.
  for (TView* view : std::vector<TView*>(Views))
    view->SetDocTitle(title);
}

std::string TFileDocument::GetTitle() const {
  if (Path.empty())
    return "NONAME";
  const auto slash = Path.find_last_of('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

bool TFileDocument::Open(const std::string& path) {
  if (!path.empty())
    SetDocPath(path);
  return true;
}

bool TFileDocument::Commit(bool) {
  Dirty = false;
  return true;
}

bool TFileDocument::CanClose() {
  if (!Dirty)
    return true;
  const TMsgAnswer answer = Services().MessageBox({.Text = TStringTable::Get(TStringTable::DocumentChanged),
                                                   .Caption = GetTitle(),
                                                   .Buttons = TMsgButtons::YesNoCancel,
                                                   .Icon = TMsgIcon::Question});
  if (answer == TMsgAnswer::Cancel)
    return false;
  // The dirty flag stays set here, so another call to CanClose would ask again.
  if (answer == TMsgAnswer::No)
    return true;
  return Manager.SaveOrChoose(*this);
}

bool TFileDocument::BeforeClose() { return true; }

void TFileDocument::NotifyViews(int number, const TNotifyArg& arg) const {
  // A view may react by closing another one; walk a copy.
  for (TView* view : std::vector<TView*>(Views))
    view->OnNotify(number, arg);
}

void TFileDocument::AttachView(TView& view) { Views.push_back(&view); }

void TFileDocument::DetachView(TView& view) { std::erase(Views, &view); }
