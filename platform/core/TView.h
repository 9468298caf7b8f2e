#pragma once
// A view shows one document. It attaches itself to the document when it is built and detaches
// when it is destroyed; the document tells all its views what changed through OnNotify.
//
// Views live on the heap. Whoever hosts them destroys them: the document manager's
// DestroyView (by default `delete`), which the windowing layer overrides to close the window
// that holds the view. Destroying a view never closes its document; TDocManager::CloseView does
// that when the last view goes.

#include <string>

class TFileDocument;

// Argument of a notification. Documents fill the fields that the number defines, e.g.
//   NotifyViews(vnColumnsInserted, {.First = position - 1, .Count = n});
//   NotifyViews(vnTitleChanged, {.Text = GetTitle()});
struct TNotifyArg {
  int First = 0;
  int Count = 0;
  std::string Text{};
};

class TView {
public:
  // Numbers from here on belong to the program's documents and views.
  static constexpr int vnCustomBase = 100;

  explicit TView(TFileDocument& document);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  TFileDocument& GetDocument() const { return Document; }

  // The kind of view, e.g. "Layout View"; used to tell views apart in lists and tests.
  virtual const char* GetViewName() const = 0;

  // The document's title (its file name, "NONAME" when it has none), handed over when the
  // view is created and whenever the document's path changes.
  virtual void SetDocTitle(const std::string& title);

  // A notification from the document; numbers from vnCustomBase up are the program's own.
  virtual void OnNotify(int number, const TNotifyArg& arg);

  // May this view close? The last view of a document asks the document, which may offer to
  // save it; other views answer true. No view of a busy document closes.
  virtual bool CanClose();

  // The view may close and is on its way out (its window closes it a moment later): it no longer
  // counts as a view of its document.
  void SetClosing() { Closing = true; }
  bool IsClosing() const { return Closing; }

private:
  TFileDocument& Document;
  bool Closing = false;
};
