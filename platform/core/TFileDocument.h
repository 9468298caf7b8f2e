#pragma once
// Base of a document kept in a file: its path, the template (file kind) it was made by, a
// dirty flag, its views, and the Open / Commit pair that a concrete document fills in.
//
// Failure reporting: when Open answers false the document manager reports that the file could
// not be opened; a failed Commit is reported by the document itself (most saves call Commit
// directly), so the manager stays quiet about it.
//
// Reading goes through a plain std::ifstream on GetDocPath(); writing should go through
// TAtomicFile, so that a failed save leaves the previous file as it was.

#include <string>
#include <vector>

#include "TView.h"

class TDocManager;
class TDocTemplate;
class TUserServices;

class TFileDocument {
public:
  explicit TFileDocument(TDocManager& manager);
  virtual ~TFileDocument();
  TFileDocument(const TFileDocument&) = delete;
  TFileDocument& operator=(const TFileDocument&) = delete;

  TDocManager& GetDocManager() const { return Manager; }
  // The user services of the document manager: messages, questions, progress.
  TUserServices& Services() const;

  const std::string& GetDocPath() const { return Path; }
  // Sets the path and hands the new title to every view.
  void SetDocPath(const std::string& path);
  // The file name part of the path; "NONAME" when there is no path.
  virtual std::string GetTitle() const;

  TDocTemplate* GetTemplate() const { return Template; }
  void SetTemplate(TDocTemplate* docTemplate) { Template = docTemplate; }

  // Has the document changed since it was opened or last saved? The base answers its flag, which
  // SetDirty sets and a successful Commit clears; a document that keeps a record of its changes
  // answers from that too.
  virtual bool IsDirty() const { return Dirty; }
  void SetDirty(bool dirty) { Dirty = dirty; }

  // Loads the document. A non-empty path becomes the document path first; with no path at all
  // the document stays new and empty. Answers false when the file cannot be opened or holds
  // nothing the document can read; the manager then reports it and drops the document, unless
  // the document told the user why itself (FailureReported). The base only takes the path and
  // answers true.
  virtual bool Open(const std::string& path);
  // Open failed and the document has said why already (a damaged file gets its own message).
  bool FailureReported() const { return ReportedFailure; }
  // Open failed because the system would not give the file: its error number (errno), which the
  // manager's message adds as the reason. 0 otherwise.
  int OpenError() const { return OpenErrorNumber; }

  // Saves the document when it is dirty or force is set. Answers true on success or when
  // there was nothing to save. The base clears the dirty flag and answers true.
  virtual bool Commit(bool force);

  // May the document close? A dirty document asks "The document has been changed..." with
  // Yes, No and Cancel: Yes saves (choosing a file first when there is no path, and again after a
  // save that failed), No closes without saving, Cancel keeps it open. A clean document answers
  // true.
  virtual bool CanClose();

  // Called by the document manager before it closes the document, while its last view is
  // still on the screen: the place for a last question about saving. False keeps the document
  // and that view open (the user cancelled). The base answers true.
  virtual bool BeforeClose();

  const std::vector<TView*>& GetViews() const { return Views; }

  // A long computation of the document runs (TUserServices::RunComputation): its commands are
  // disabled and its views take no input until it ends, and none of them closes.
  bool IsBusy() const { return Busy; }

  // Tells every view, in the order they were attached.
  void NotifyViews(int number, const TNotifyArg& arg = {}) const;

protected:
  void SetBusy(bool busy) { Busy = busy; }
  void SetFailureReported(bool reported) { ReportedFailure = reported; }
  void SetOpenError(int error) { OpenErrorNumber = error; }

private:
  friend class TView;
  void AttachView(TView& view);
  void DetachView(TView& view);

  TDocManager& Manager;
  TDocTemplate* Template = nullptr;
  std::string Path;
  bool Dirty = false;
  bool Busy = false;
  bool ReportedFailure = false;
  int OpenErrorNumber = 0;
  std::vector<TView*> Views;
};
