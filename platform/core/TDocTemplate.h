#pragma once
// A document template binds a file kind (description, filter, default extension) to the
// document class that reads it and the view class that shows it. Templates are owned by the
// document manager and live as long as it does.

#include <functional>
#include <memory>
#include <string>

class TDocManager;
class TFileDocument;
class TView;

class TDocTemplate {
public:
  enum Flag : unsigned {
    AutoDelete = 1u << 0,       // the document closes with its last view
    AutoOpen = 1u << 1,         // a new document is opened (read) as soon as it is created
    UpdateDir = 1u << 2,        // file dialogs start in the folder last used
    OverwritePrompt = 1u << 3,  // Save As asks before replacing a file
    Hidden = 1u << 4,           // not offered in file dialogs, never matched by file name
    NoAutoView = 1u << 5,       // creating a document creates no view
  };

  // Makes an empty document; the manager sets its template and opens it.
  using DocumentFactory = std::function<std::unique_ptr<TFileDocument>(TDocManager&)>;
  // Makes a view on the document (it attaches itself); the host owns it from then on.
  using ViewFactory = std::function<TView*(TFileDocument&)>;

  TDocTemplate(std::string description, std::string filter, std::string defaultExt, unsigned flags,
               DocumentFactory makeDocument, ViewFactory makeView);

  const std::string& GetDescription() const { return Description; }
  const std::string& GetFilter() const { return Filter; }
  const std::string& GetDefaultExt() const { return DefaultExt; }
  unsigned GetFlags() const { return Flags; }
  bool HasFlag(Flag flag) const { return (Flags & flag) != 0; }
  bool IsVisible() const { return !HasFlag(Hidden); }

  // Does the file name of path match one of the filter's patterns ('*' and '?', separated by
  // ';', letters compared without regard to case)? Hidden templates match nothing.
  bool Matches(const std::string& path) const;

  std::unique_ptr<TFileDocument> CreateDocument(TDocManager& manager) const;
  TView* CreateView(TFileDocument& document) const;

private:
  std::string Description;
  std::string Filter;
  std::string DefaultExt;
  unsigned Flags;
  DocumentFactory MakeDocument;
  ViewFactory MakeView;
};
