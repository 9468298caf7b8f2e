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
  // File dialog over the visible templates and "All files", then opens the file chosen as
  // OpenFile does: the filter shown in the dialog only narrows the list, it never decides the
  // kind. nullptr when cancelled or failed.
  TFileDocument* FileOpen();
  // Opens a path whose name matches a template (command line, dropped file, recent file) as
  // OpenFile does; nullptr without a word when no template matches.
  TFileDocument* OpenPath(const std::string& path);
  // Opens the file at path in the kind TemplateForFile tells, so that Save writes the kind of file
  // that was opened. A file that is open already is not read again: its document is brought to
  // the front and answered.
  TFileDocument* OpenFile(const std::string& path);
  // The open document of the file at path (the same file, however it is named); nullptr if none.
  TFileDocument* FindDocument(const std::string& path) const;

  // Save As choice for the document: file dialog over the visible templates, preselecting the
  // document's own kind. A name typed with the extension of a kind takes that kind, whatever
  // kind the dialog showed. Changes nothing; nullopt when cancelled.
  std::optional<TSaveChoice> SelectSave(const TFileDocument& document);
  // Takes the choice over (the template, if another was chosen, and the path) and saves with
  // Commit(true). A save that fails gives the document its former kind and path back, so it still
  // names the file it came from. False when not saved.
  bool SaveAs(TFileDocument& document, const TSaveChoice& choice);
  // SelectSave, then SaveAs; false when cancelled or not saved.
  bool FileSaveAs(TFileDocument& document);
  // Saves the document to its file; when it has none, or the save failed (the document has said
  // why), lets the user choose a file, until a save succeeds. False when the user cancels.
  bool SaveOrChoose(TFileDocument& document);

  // Makes another view of the document over the template's view class.
  TView* CreateView(TFileDocument& document, const TDocTemplate& docTemplate);
  // May the view close? Any but the last view of a document may; the last one (of a document
  // that closes with it) is brought to the front and the document is asked: TView::CanClose,
  // then BeforeClose, its last question about saving. False: the user wants to keep it.
  bool CanCloseView(TView& view);
  // Destroys the view; when it was the document's last view and the document's template has
  // AutoDelete, the document is destroyed too. Asks nothing: callers ask CanCloseView first
  // where the user may still say no.
  void CloseView(TView& view);

  // Asks the document (CanClose, then BeforeClose); if it agrees, destroys its views and then
  // the document.
  bool CloseDoc(TFileDocument& document);
  // Asks every document in turn; false as soon as one refuses.
  bool CanCloseAll();
  // Closes the documents one at a time: each, brought to the front, is asked (CanClose, then
  // BeforeClose) and closes when it agrees. False as soon as one refuses; that one and those after
  // it stay open.
  bool CloseAll();

protected:
  // A view has been made and handed its title.
  virtual void PostViewCreated(TView& view);
  // Brings the view to the front before the user is asked about its document; the base has no
  // screen and does nothing.
  virtual void PresentView(TView& view);
  // The template of the file at path, by what it holds and, where that tells nothing, by its
  // name. The base knows no contents: the template the name matches, or else the first visible
  // one.
  virtual TDocTemplate* TemplateForFile(const std::string& path);
  // Destroys a view made by this manager.
  virtual void DestroyView(TView& view);
  // Closes every document without questions and without BeforeClose. A derived manager whose
  // DestroyView needs its own state calls this from its destructor.
  void DestroyAllDocuments();

private:
  // Is the document one of the manager's that closes with its last view?
  bool ClosesWithLastView(const TFileDocument& document) const;
  void DestroyDocument(TFileDocument& document);
  void PresentDocument(TFileDocument& document);
  std::vector<TFileKind> FileKinds(const std::vector<TDocTemplate*>& templates) const;
  std::string StartPath(const TDocTemplate* docTemplate, const std::string& path) const;
  void RememberFolder(const TDocTemplate* docTemplate, const std::string& path);

  TUserServices& UserServices;
  TRecentFiles* Recent = nullptr;
  std::vector<std::unique_ptr<TDocTemplate>> Templates;
  std::vector<std::unique_ptr<TFileDocument>> Documents;
  std::string LastFolder;
};
