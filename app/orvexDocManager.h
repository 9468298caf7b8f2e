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
  // A file is saved as the kind it holds, whatever its name or the filter it was opened through:
  // the first byte tells a model file from text, as the document reads it. A file that cannot be
  // read goes by its name (and the document then says it cannot be opened).
  TDocTemplate* TemplateForFile(const std::string& path) override;

private:
  const orvexViewClasses& ViewClasses;
};
