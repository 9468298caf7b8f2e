/*
 * Adds the program's rules to the Qt document manager: when Open is enabled, which icon a new
 * view's window gets, and which template opens a file.
 */
#include "orvexDocManager.h"

#include "AppValues.h"
#include "TWindowView.h"
#include "document/ORVNDoc.h"
#include "orvexIcons.h"
#include "orvexViewClasses.h"

orvexDocManager::orvexDocManager(TUserServices& services, TMDIFrame& frame, const orvexViewClasses& viewClasses)
    : TQtDocManager(services, frame), ViewClasses(viewClasses) {}

void orvexDocManager::UpdateCommand(int id, TCommandState& state) {
  if (id == CmFileOpen)
    state.Enabled = ViewClasses.Exists(orvexViewClasses::ModelVectors);
}

void orvexDocManager::PostViewCreated(TView& view) {
  int icon = App().NextChildIcon;
  // Reset at once, so that the request serves this view only and not the next one.
  App().NextChildIcon = 0;
  // A requested icon skips this loop; otherwise the first matching kind decides.
  for (int kind = 0; icon == 0 && kind < orvexViewClasses::KindCount; ++kind)
    if (ViewClasses.IsKind(view, static_cast<orvexViewClasses::Kind>(kind)))
      icon = orvexViewClasses::SmallIcon(static_cast<orvexViewClasses::Kind>(kind));
  if (auto* windowView = dynamic_cast<TWindowView*>(&view); windowView && orvexIcons::HasIcon(icon))
    windowView->SetSmallIcon(orvexIcons::Icon(icon));
  TQtDocManager::PostViewCreated(view);
}

TDocTemplate* orvexDocManager::TemplateForFile(const std::string& path) {
  const int kind = ORVNDoc::KindOfContents(path);
  if (kind != ORVNDoc::NoKind)
    for (TDocTemplate* docTemplate : VisibleTemplates())
      if (ORVNDoc::KindOfTemplate(docTemplate) == kind)
        return docTemplate;
  // Reached when the contents give no kind or no visible template has it.
  return TQtDocManager::TemplateForFile(path);
}
