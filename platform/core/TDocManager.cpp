#include "TDocManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "TFileDocument.h"
#include "TRecentFiles.h"
#include "TStringTable.h"
#include "TUserServices.h"
#include "TView.h"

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
      char text[4096];
      std::snprintf(text, sizeof text, TStringTable::Get(TStringTable::CannotOpenFile).c_str(), path.c_str());
      UserServices.MessageBox({.Text = text, .Caption = "ERROR", .Icon = TMsgIcon::Stop});
      DestroyDocument(document, false);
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
  const auto choice = UserServices.ChooseFile({.Mode = TFileDialogMode::Open,
                                               .Kinds = FileKinds(visible),
                                               .Path = StartPath(visible.front(), {})});
  if (!choice || choice->Path.empty())
    return nullptr;
  TDocTemplate* docTemplate = visible[std::clamp<size_t>(choice->Kind, 0, visible.size() - 1)];
  RememberFolder(docTemplate, choice->Path);
  return CreateDoc(*docTemplate, choice->Path);
}

TFileDocument* TDocManager::OpenPath(const std::string& path) {
  TDocTemplate* docTemplate = MatchTemplate(path);
  return docTemplate ? CreateDoc(*docTemplate, path) : nullptr;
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
  // A name typed without extension gets the kind's own, as the file dialog of old did.
  if (!std::filesystem::path(save.Path).has_extension() && !save.Template->GetDefaultExt().empty())
    save.Path += "." + save.Template->GetDefaultExt();
  RememberFolder(save.Template, save.Path);
  return save;
}

void TDocManager::ApplySaveChoice(TFileDocument& document, const TSaveChoice& choice) {
  if (choice.Template && choice.Template != document.GetTemplate())
    document.SetTemplate(choice.Template);
  document.SetDocPath(choice.Path);
}

bool TDocManager::FileSaveAs(TFileDocument& document) {
  const auto choice = SelectSave(document);
  if (!choice)
    return false;
  ApplySaveChoice(document, *choice);
  return document.Commit(true);
}

TView* TDocManager::CreateView(TFileDocument& document, const TDocTemplate& docTemplate) {
  TView* view = docTemplate.CreateView(document);
  if (!view)
    return nullptr;
  view->SetDocTitle(document.GetTitle());
  PostViewCreated(*view);
  return view;
}

void TDocManager::CloseView(TView& view) {
  TFileDocument& document = view.GetDocument();
  DestroyView(view);
  const bool managed = std::any_of(Documents.begin(), Documents.end(),
                                   [&](const auto& owned) { return owned.get() == &document; });
  if (managed && document.GetViews().empty() && document.GetTemplate() &&
      document.GetTemplate()->HasFlag(TDocTemplate::AutoDelete))
    DestroyDocument(document, true);
}

bool TDocManager::CloseDoc(TFileDocument& document) {
  if (!document.CanClose())
    return false;
  DestroyDocument(document, true);
  return true;
}

bool TDocManager::CanCloseAll() {
  for (TFileDocument* document : GetDocuments())
    if (!document->CanClose())
      return false;
  return true;
}

void TDocManager::CloseAll() {
  while (!Documents.empty())
    DestroyDocument(*Documents.front(), true);
}

void TDocManager::PostViewCreated(TView&) {}

void TDocManager::DestroyView(TView& view) { delete &view; }

void TDocManager::DestroyAllDocuments() {
  while (!Documents.empty())
    DestroyDocument(*Documents.front(), false);
}

void TDocManager::DestroyDocument(TFileDocument& document, bool beforeClose) {
  // Views detach themselves as they are destroyed.
  while (!document.GetViews().empty())
    DestroyView(*document.GetViews().back());
  if (beforeClose)
    document.BeforeClose();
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
