#pragma once
// The document manager of the program: the Qt document manager, plus the program's rules for the
// windows of new views and for Open.
//
// Every new view goes into an MDI child whose small icon is the one the view asked for through
// App().NextChildIcon (taken and reset to 0 here), or else the icon of its view class. Open
// (24332) is enabled only while the model vectors view exists: a document opened without a view
// would have no window to show it in.

#include <string>

#include "TQtDocManager.h"

class orvexViewClasses;

class orvexDocManager : public TQtDocManager {
public:
  // The view classes are the application's and outlive the manager.
  orvexDocManager(TUserServices& services, TMDIFrame& frame, const orvexViewClasses& viewClasses);

  void UpdateCommand(int id, TCommandState& state) override;

protected:
  void PostViewCreated(TView& view) override;
  // A file opened as "All files" under a name of no kind is saved as the kind it holds: a text
  // file stays text.
  TDocTemplate* TemplateForContents(const std::string& path) override;

private:
  const orvexViewClasses& ViewClasses;
};
