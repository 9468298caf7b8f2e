#include "TDocManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "TFileDocument.h"
#include "TRecentFiles.h"
#include "TStringTable.h"
#include "TSystemReason.h"
#include "TUserServices.h"
#include "TView.h"

namespace {

// The path made absolute and without "." and ".." steps; empty when it cannot be.
std::filesystem::path Normalized(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::filesystem::path() : absolute.lexically_normal();
}

}  // namespace

TDocManager::TDocManager(TUserServices& services) : UserServices(services) {}

TDocManager::~TDocManager() { DestroyAllDocuments(); }

TDocTemplate& TDocManager::AddTemplate(TDocTemplate docTemplate) {
  Templates.push_back(std::make_unique<TDocTemplate>(std::move(docTemplate)));
  return *Templates.back();
}

std::vector<TDocTemplate*> TDocManager::GetTemplates() const {
  std::vector<TDocTemplate*> all;
  for (const auto& docTemplate : Templates)
    all.push_back(docTemplate.get());
  return all;
}

std::vector<TDocTemplate*> TDocManager::VisibleTemplates() const {
  std::vector<TDocTemplate*> visible;
  for (const auto& docTemplate : Templates)
    if (docTemplate->IsVisible())
      visible.push_back(docTemplate.get());
  return visible;
}

TDocTemplate* TDocManager::MatchTemplate(const std::string& path) const {
  for (const auto& docTemplate : Templates)
    if (docTemplate->Matches(path))
      return docTemplate.get();
  return nullptr;
}

std::vector<TFileDocument*> TDocManager::GetDocuments() const {
  std::vector<TFileDocument*> documents;
  for (const auto& document : Documents)
    documents.push_back(document.get());
  return documents;
}

TFileDocument* TDocManager::CreateDoc(TDocTemplate& docTemplate, const std::string& path) {
  std::unique_ptr<TFileDocument> created = docTemplate.CreateDocument(*this);
  if (!created)
    return nullptr;
  created->SetTemplate(&docTemplate);
  Documents.push_back(std::move(created));
  TFileDocument& document = *Documents.back();

  if (!path.empty() || docTemplate.HasFlag(TDocTemplate::AutoOpen)) {
    if (!document.Open(path)) {
      // Nothing of a file that could not be read stays behind: no window, no recent-files entry,
      // so no later save can overwrite the file with an empty document.
      if (!document.FailureReported()) {
        char text[4096];
        std::snprintf(text, sizeof text, TStringTable::Get(TStringTable::CannotOpenFile).c_str(), path.c_str());
        UserServices.MessageBox(
            {.Text = TSystemReason::Append(text, document.OpenError()), .Caption = "ERROR", .Icon = TMsgIcon::Stop});
      }
      DestroyDocument(document);
      return nullptr;
    }
    if (!path.empty() && Recent)
      Recent->SaveMenuChoice(path);
  }
  if (!docTemplate.HasFlag(TDocTemplate::NoAutoView))
    CreateView(document, docTemplate);
  return &document;
}

TFileDocument* TDocManager::FileNew(TDocTemplate* docTemplate) {
  if (!docTemplate) {
    const auto visible = VisibleTemplates();
    if (visible.empty())
      return nullptr;
    docTemplate = visible.front();
  }
  return CreateDoc(*docTemplate, {});
}

TFileDocument* TDocManager::FileOpen() {
  const auto visible = VisibleTemplates();
  if (visible.empty())
    return nullptr;
  std::vector<TFileKind> kinds = FileKinds(visible);
  kinds.push_back({"All files", "*", ""});
  const auto choice = UserServices.ChooseFile({.Mode = TFileDialogMode::Open,
                                               .Kinds = kinds,
                                               .Path = StartPath(visible.front(), {})});
  if (!choice || choice->Path.empty())
    return nullptr;
  // The filter the user looked through says nothing about the file: a text file shown under
  // model files must still be saved as text.
  RememberFolder(visible.front(), choice->Path);
  return OpenFile(choice->Path);
}

TFileDocument* TDocManager::OpenPath(const std::string& path) {
  return MatchTemplate(path) ? OpenFile(path) : nullptr;
}

TFileDocument* TDocManager::OpenFile(const std::string& path) {
  // A second document on the same file would keep edits of its own, and whichever is saved last
  // would silently undo the other's.
  if (TFileDocument* open = FindDocument(path)) {
    PresentDocument(*open);
    return open;
  }
  TDocTemplate* docTemplate = TemplateForFile(path);
  return docTemplate ? CreateDoc(*docTemplate, path) : nullptr;
}

TFileDocument* TDocManager::FindDocument(const std::string& path) const {
  if (path.empty())
    return nullptr;
  const std::filesystem::path wanted = Normalized(path);
  for (const auto& document : Documents) {
    const std::string& own = document->GetDocPath();
    if (own.empty())
      continue;
    // The same file under another name (a link, another spelling of its folder) is the same file;
    // one that is gone from the disk can only be told by its name.
    std::error_code error;
    if (std::filesystem::equivalent(own, path, error) || (!wanted.empty() && Normalized(own) == wanted))
      return document.get();
  }
  return nullptr;
}

std::optional<TSaveChoice> TDocManager::SelectSave(const TFileDocument& document) {
  const auto visible = VisibleTemplates();
  if (visible.empty())
    return std::nullopt;
  const auto own = std::find(visible.begin(), visible.end(), document.GetTemplate());
  const int kind = own == visible.end() ? 0 : static_cast<int>(own - visible.begin());
  const auto choice = UserServices.ChooseFile({.Mode = TFileDialogMode::Save,
                                               .Kinds = FileKinds(visible),
                                               .Kind = kind,
                                               .Path = StartPath(visible[kind], document.GetDocPath()),
                                               .PromptOverwrite = visible[kind]->HasFlag(TDocTemplate::OverwritePrompt)});
  if (!choice || choice->Path.empty())
    return std::nullopt;
  TSaveChoice save{visible[std::clamp<size_t>(choice->Kind, 0, visible.size() - 1)], choice->Path};
  // The extension the user typed says what the file is to hold: "model.csv" saved while the
  // dialog showed model files must not become a binary file under a text file's name.
  if (TDocTemplate* typed = MatchTemplate(save.Path))
    save.Template = typed;
  // A name typed without extension gets the kind's own, as the file dialog of old did.
  if (!std::filesystem::path(save.Path).has_extension() && !save.Template->GetDefaultExt().empty())
    save.Path += "." + save.Template->GetDefaultExt();
  RememberFolder(save.Template, save.Path);
  return save;
}

bool TDocManager::SaveAs(TFileDocument& document, const TSaveChoice& choice) {
  TDocTemplate* const formerTemplate = document.GetTemplate();
  const std::string formerPath = document.GetDocPath();
  if (choice.Template)
    document.SetTemplate(choice.Template);
  document.SetDocPath(choice.Path);
  if (document.Commit(true)) {
    // The file saved under its new name is one the user will want to open again, as one opened.
    if (Recent)
      Recent->SaveMenuChoice(choice.Path);
    return true;
  }
  // Nothing went to the new name: the document still belongs to the file it came from.
  document.SetTemplate(formerTemplate);
  document.SetDocPath(formerPath);
  return false;
}

bool TDocManager::FileSaveAs(TFileDocument& document) {
  const auto choice = SelectSave(document);
  return choice && SaveAs(document, *choice);
}

bool TDocManager::SaveOrChoose(TFileDocument& document) {
  if (!document.GetDocPath().empty() && document.Commit(true))
    return true;
  for (;;) {
    const auto choice = SelectSave(document);
    if (!choice)
      return false;
    if (SaveAs(document, *choice))
      return true;
  }
}

TView* TDocManager::CreateView(TFileDocument& document, const TDocTemplate& docTemplate) {
  TView* view = docTemplate.CreateView(document);
  if (!view)
    return nullptr;
  view->SetDocTitle(document.GetTitle());
  PostViewCreated(*view);
  return view;
}

bool TDocManager::ClosesWithLastView(const TFileDocument& document) const {
  const bool managed = std::any_of(Documents.begin(), Documents.end(),
                                   [&](const auto& owned) { return owned.get() == &document; });
  return managed && document.GetTemplate() && document.GetTemplate()->HasFlag(TDocTemplate::AutoDelete);
}

bool TDocManager::CanCloseView(TView& view) {
  TFileDocument& document = view.GetDocument();
  // A computation under way writes into the document and reports to its view when it ends.
  if (document.IsBusy())
    return false;
  // Views closed a moment ago may still be there: the last one still open is the last view.
  const auto open = std::count_if(document.GetViews().begin(), document.GetViews().end(),
                                  [](const TView* other) { return !other->IsClosing(); });
  if (open > 1 || view.IsClosing())
    return true;
  // The questions come while the view is still there to show which document they are about.
  PresentView(view);
  return view.CanClose() && (!ClosesWithLastView(document) || document.BeforeClose());
}

void TDocManager::CloseView(TView& view) {
  TFileDocument& document = view.GetDocument();
  DestroyView(view);
  if (document.GetViews().empty() && ClosesWithLastView(document))
    DestroyDocument(document);
}

bool TDocManager::CloseDoc(TFileDocument& document) {
  if (document.IsBusy())
    return false;
  PresentDocument(document);
  if (!document.CanClose() || !document.BeforeClose())
    return false;
  DestroyDocument(document);
  return true;
}

bool TDocManager::CanCloseAll() {
  for (TFileDocument* document : GetDocuments()) {
    if (document->IsBusy())
      return false;
    if (document->IsDirty())
      PresentDocument(*document);  // it is going to ask
    if (!document->CanClose())
      return false;
  }
  return true;
}

bool TDocManager::CloseAll() {
  while (!Documents.empty())
    if (!CloseDoc(*Documents.front()))
      return false;
  return true;
}

void TDocManager::PostViewCreated(TView&) {}

void TDocManager::PresentView(TView&) {}

void TDocManager::PresentDocument(TFileDocument& document) {
  const auto& views = document.GetViews();
  const auto open = std::find_if(views.rbegin(), views.rend(), [](const TView* view) { return !view->IsClosing(); });
  if (open != views.rend())
    PresentView(**open);
}

TDocTemplate* TDocManager::TemplateForFile(const std::string& path) {
  if (TDocTemplate* named = MatchTemplate(path))
    return named;
  const auto visible = VisibleTemplates();
  return visible.empty() ? nullptr : visible.front();
}

void TDocManager::DestroyView(TView& view) { delete &view; }

void TDocManager::DestroyAllDocuments() {
  while (!Documents.empty())
    DestroyDocument(*Documents.front());
}

void TDocManager::DestroyDocument(TFileDocument& document) {
  // Views detach themselves as they are destroyed.
  while (!document.GetViews().empty())
    DestroyView(*document.GetViews().back());
  std::erase_if(Documents, [&](const auto& owned) { return owned.get() == &document; });
}

std::vector<TFileKind> TDocManager::FileKinds(const std::vector<TDocTemplate*>& templates) const {
  std::vector<TFileKind> kinds;
  for (const TDocTemplate* docTemplate : templates)
    kinds.push_back({docTemplate->GetDescription(), docTemplate->GetFilter(), docTemplate->GetDefaultExt()});
  return kinds;
}

std::string TDocManager::StartPath(const TDocTemplate* docTemplate, const std::string& path) const {
  if (!path.empty())
    return path;
  return docTemplate && docTemplate->HasFlag(TDocTemplate::UpdateDir) ? LastFolder : std::string();
}

void TDocManager::RememberFolder(const TDocTemplate* docTemplate, const std::string& path) {
  if (docTemplate && docTemplate->HasFlag(TDocTemplate::UpdateDir))
    LastFolder = std::filesystem::path(path).parent_path().string();
}
