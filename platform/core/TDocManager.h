#pragma once
// The document manager holds the document templates and the open documents. It creates
// documents over a template (New, Open, a path from the command line, a dropped file, a recent
// file), offers the Save As choice of a file and its kind, and closes views and documents.
// All questions and reports go through the user services given to it.
//
// Hosting views: the manager calls PostViewCreated for every view it makes and DestroyView for
// every view it closes. The windowing layer overrides both to put a view into a window and to
// close that window; without it views are deleted directly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TDocTemplate.h"
#include "TUserServices.h"

class TFileDocument;
class TRecentFiles;
class TView;

// The user's Save As answer: the kind chosen and the full file name (with the kind's default
// extension added when the name had none).
struct TSaveChoice {
  TDocTemplate* Template = nullptr;
  std::string Path{};
};

class TDocManager {
public:
  explicit TDocManager(TUserServices& services);
  // Destroys the remaining documents and their views without asking anything.
  virtual ~TDocManager();
  TDocManager(const TDocManager&) = delete;
  TDocManager& operator=(const TDocManager&) = delete;

  TUserServices& Services() const { return UserServices; }

  // Templates, in the order added.
  TDocTemplate& AddTemplate(TDocTemplate docTemplate);
  std::vector<TDocTemplate*> GetTemplates() const;
  // The templates offered in file dialogs (not hidden), in order.
  std::vector<TDocTemplate*> VisibleTemplates() const;
  // The first visible template whose filter matches the file name; nullptr if none.
  TDocTemplate* MatchTemplate(const std::string& path) const;

  // Recent-files list that every successfully opened path is added to; may be nullptr.
  void SetRecentFiles(TRecentFiles* recentFiles) { Recent = recentFiles; }

  // Open documents, oldest first.
  std::vector<TFileDocument*> GetDocuments() const;

  // Makes a document over the template. A non-empty path (or the AutoOpen flag) opens it;
  // if Open fails the manager reports it, destroys the document and answers nullptr.
  // Unless the template says NoAutoView, a first view is made.
  TFileDocument* CreateDoc(TDocTemplate& docTemplate, const std::string& path);
  // New document over the given template, or the first visible one.
  TFileDocument* FileNew(TDocTemplate* docTemplate = nullptr);
  // File dialog over the visible templates, then CreateDoc with the kind chosen; nullptr when
  // cancelled or failed.
  TFileDocument* FileOpen();
  // Opens a path by the template that matches it (command line, dropped file, recent file);
  // nullptr without a word when no template matches.
  TFileDocument* OpenPath(const std::string& path);

  // Save As choice for the document: file dialog over the visible templates, preselecting the
  // document's own kind. Changes nothing; nullopt when cancelled.
  std::optional<TSaveChoice> SelectSave(const TFileDocument& document);
  // Takes the choice over: switches the template if another was chosen, sets the path.
  void ApplySaveChoice(TFileDocument& document, const TSaveChoice& choice);
  // SelectSave, ApplySaveChoice and Commit(true); false when cancelled or not saved.
  bool FileSaveAs(TFileDocument& document);

  // Makes another view of the document over the template's view class.
  TView* CreateView(TFileDocument& document, const TDocTemplate& docTemplate);
  // Destroys the view; when it was the document's last view and the document's template has
  // AutoDelete, the document closes too (BeforeClose, then destroyed). Asks nothing itself:
  // callers ask TView::CanClose first where the user may still say no.
  void CloseView(TView& view);

  // Asks the document (CanClose); if it agrees, destroys its views and then the document.
  bool CloseDoc(TFileDocument& document);
  // Asks every document in turn; false as soon as one refuses.
  bool CanCloseAll();
  // Closes every document without CanClose (each still gets BeforeClose).
  void CloseAll();

protected:
  // A view has been made and handed its title.
  virtual void PostViewCreated(TView& view);
  // Destroys a view made by this manager.
  virtual void DestroyView(TView& view);
  // Closes every document without questions and without BeforeClose. A derived manager whose
  // DestroyView needs its own state calls this from its destructor.
  void DestroyAllDocuments();

private:
  void DestroyDocument(TFileDocument& document, bool beforeClose);
  std::vector<TFileKind> FileKinds(const std::vector<TDocTemplate*>& templates) const;
  std::string StartPath(const TDocTemplate* docTemplate, const std::string& path) const;
  void RememberFolder(const TDocTemplate* docTemplate, const std::string& path);

  TUserServices& UserServices;
  TRecentFiles* Recent = nullptr;
  std::vector<std::unique_ptr<TDocTemplate>> Templates;
  std::vector<std::unique_ptr<TFileDocument>> Documents;
  std::string LastFolder;
};
