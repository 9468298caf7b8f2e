/*
 * Sets up and drives a spreadsheet that lays model vectors out in rows of triple height, so an
 * output cell has room for more than one line. User commands pass through HandlesCommand,
 * UpdateCommand and ExecuteCommand, and an id not dealt with here falls through to the base view.
 * Document notifications come in through OnNotify, which adjusts the grids and redraws.
 * ErrorsShown is the shared test behind copying and the global report, while ShowDifference is the
 * only state the view itself keeps.
 */
#include "ORVNErrorView.h"

#include "AppValues.h"
#include "CopyErrorToClipboardDlg.h"
#include "ErrorParamDlg.h"
#include "NNErrorCellWindow.h"
#include "NNLeftColErrorWindow.h"
#include "NNTopRowErrorWindow.h"
#include "PredParamDlg.h"
#include "RMSErrorDlg.h"
#include "document/ORVNDoc.h"

// The WithoutGrids base constructor makes no grids, so they must be installed here before row
// heights, column edges or counts can be set.
ORVNErrorView::ORVNErrorView(ORVNDoc& document, QWidget* parent) : ORVNEditView(document, WithoutGrids{}, parent) {
  InstallGrids(new NNErrorCellWindow(this), new NNTopRowErrorWindow(this),
               new NNLeftColErrorWindow(this));
  // The cast drops the fraction before multiplying, so the height is an exact multiple of three
  // and the three lines of a cell are equally tall. With a CharHeight of 20, 17.78 becomes 17 and
  // the row is 51 high; multiplying first would give 53.
  const int height = 3 * static_cast<int>(App().CharHeight * 0.8888888888888888);
  MainGrid->SetRowHeight(height);
  RowStrip->SetRowHeight(height);
  RebuildColumnEdges();
  // The grids take the index of the last row and column rather than a count, hence the minus one:
  // 12 vectors give 11, and an empty model gives -1.
  SetRowCounts(document.GetModel().vectorCount() - 1);
  const int lastCol = document.GetModel().variableCount() - 1;
  MainGrid->SetColumnCount(lastCol);
  ColumnStrip->SetColumnCount(lastCol);
  SetViewMenu(Menu());
}

void ORVNErrorView::SetDocTitle(const std::string& title) {
  const QString disabled = GetDoc().IsLocked() ? QString() : QStringLiteral(" is DISABLED");
  setWindowTitle(QStringLiteral("Error Distribution View [%1]%2").arg(QString::fromStdString(title), disabled));
}

// Row and column changes adjust the grids and then share the Refresh at the end. The other
// branches return early, so whatever the base view does with its notifications is not followed by
// a second redraw from here.
void ORVNErrorView::OnNotify(int number, const TNotifyArg& arg) {
  switch (number) {
  case ORVNDoc::vnColumnsInserted:
  case ORVNDoc::vnColumnsDeleted: FollowColumns(number == ORVNDoc::vnColumnsInserted, arg); break;
  case ORVNDoc::vnModelRowsInserted:
  case ORVNDoc::vnModelRowsDeleted: FollowRows(number == ORVNDoc::vnModelRowsInserted, arg); break;
  // This view has no rows for prediction vectors, so changes to them leave its grids as they are.
  case ORVNDoc::vnPredictRowsInserted:
  case ORVNDoc::vnPredictRowsDeleted: return;
  default: ORVNEditView::OnNotify(number, arg); return;
  }
  Refresh();
}

bool ORVNErrorView::ErrorsShown() const {
  const EcaModel& model = GetDoc().GetModel();
  // Both conditions count: the estimation may be switched on while its error models no longer
  // match the model, and then there is nothing valid to show.
  return model.localErrorSwitch() != 0 && model.errorModelsMatch();
}

bool ORVNErrorView::HandlesCommand(int id) const {
  switch (id) {
  case CmShowDifference:
  case CmShowPredictedValue:
  case CmCalculate:
  case CmGlobalErrorReport:
  case CmPenaltySettings:
  case CmLocalErrorSettings: return true;
  // The model vectors view's own: the model's variables and normalization are changed there.
  case CmAddColumns:
  case CmNormalize:
  case CmDenormalize: return false;
  default: return ORVNEditView::HandlesCommand(id);
  }
}

void ORVNErrorView::UpdateCommand(int id, TCommandState& state) {
  const bool locked = GetDoc().IsLocked();
  switch (id) {
  // The two display commands work like a pair of radio buttons: the active one is checked and
  // disabled, leaving just the other to choose. ExecuteCommand depends on this, because it toggles
  // for either id.
  case CmShowDifference:
    state.Enabled = !ShowDifference;
    state.Checked = ShowDifference;
    break;
  case CmShowPredictedValue:
    state.Enabled = ShowDifference;
    state.Checked = !ShowDifference;
    break;
  // Copy and the report depend on existing errors, whereas the commands below that compute or
  // configure them depend on the lock.
  case CmEditCopy:
  case CmGlobalErrorReport: state.Enabled = ErrorsShown(); break;
  case CmCalculate:
  case CmPenaltySettings:
  case CmNormalizationSettings:
  case CmLocalErrorSettings: state.Enabled = locked; break;
  default: ORVNEditView::UpdateCommand(id, state); break;
  }
}

// Normalization settings are enabled in UpdateCommand but have no case here, so the base view
// carries them out.
void ORVNErrorView::ExecuteCommand(int id) {
  ORVNDoc& doc = GetDoc();
  switch (id) {
  case CmShowDifference:
  case CmShowPredictedValue: ToggleDifference(); break;
  case CmEditCopy: CopyResults(); break;
  case CmCalculate: Calculate(); break;
  case CmGlobalErrorReport: ShowGlobalErrorReport(); break;
  case CmPenaltySettings: EditPenaltySettings(*this, doc); break;
  case CmLocalErrorSettings: EditLocalErrorSettings(*this, doc); break;
  default: ORVNEditView::ExecuteCommand(id); break;
  }
}

void ORVNErrorView::ToggleDifference() {
  ShowDifference = !ShowDifference;
  Refresh();
}

void ORVNErrorView::Calculate() {
  // The document turns the estimation on only once it has checked that it can compute one.
  ORVNDoc& doc = GetDoc();
  doc.EstimateErrors(this);
  // Views are notified whatever the outcome of the estimation, since its result is not examined
  // here.
  doc.NotifyViews(ORVNDoc::vnModelChanged);
}

// Repeats the test that enables the Copy command, so a direct call without matching errors opens
// no dialog.
void ORVNErrorView::CopyResults() {
  if (!ErrorsShown())
    return;
  CopyErrorToClipboardDlg copy(this, GetDoc().Services(), GetDoc().GetModel());
  copy.exec();
}

void ORVNErrorView::ShowGlobalErrorReport() {
  const EcaModel& model = GetDoc().GetModel();
  RMSErrorDlg report(this, GetDoc().Services(), model.filtrationErrorModel(), model.verificationErrorModel());
  report.exec();
}

// Being static, this hides the base view's Menu instead of overriding it, so the constructor has
// to pass its own menu to SetViewMenu. Entries with id 0 separate the groups.
TMenuDescr ORVNErrorView::Menu() {
  TMenuDescr menu;
  menu.Add(TMenuDescr::EditGroup, {QStringLiteral("&Edit"),
                                   {{CmEditUndo, QStringLiteral("&Undo\tCtrl+Z")},
                                    {CmEditRedo, QStringLiteral("&Redo\tCtrl+Y")},
                                    {0},
                                    {CmEditCopy, QStringLiteral("&Copy\tCtrl+C")},
                                    {0},
                                    {CmSelectAll, QStringLiteral("&Select all")}}});
  menu.Add(TMenuDescr::ObjectGroup, {QStringLiteral("E&rrors"),
                                     {{CmCalculate, QStringLiteral("&Calculate error distribution\tF5")},
                                      {0},
                                      {CmShowDifference, QStringLiteral("Show &difference")},
                                      {CmShowPredictedValue, QStringLiteral("Show &predicted value")},
                                      {0},
                                      {CmGlobalErrorReport, QStringLiteral("&Global error report...")},
                                      {0},
                                      {CmPenaltySettings, QStringLiteral("&Penalty settings...")},
                                      {CmNormalizationSettings, QStringLiteral("&Normalization settings...")},
                                      {CmLocalErrorSettings, QStringLiteral("&Local error settings...")}}});
  return menu;
}
