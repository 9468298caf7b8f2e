#pragma once
// The model vectors view: the spreadsheet in which the user edits a document's model, one row per
// model vector, one column per variable and a last column for each vector's comment. Values are
// typed or pasted straight into the model vectors; everything that changes the model's structure
// or settings goes through the document's commands, and the view follows the document's
// notifications. While the model is normalized the view is read-only and its title says so.
//
// The prediction and error distribution views derive from it and replace what differs.

#include <string>

#include "TSSView.h"

class ORVNDoc;

class ORVNEditView : public TSSView {
  Q_OBJECT
public:
  enum : int {
    CmNormalizationSettings = 1,
    CmViewStatistic = 2,
    CmAddRows = 3,
    CmAddColumns = 4,
    CmInsertRowColumn = 5,
    CmDeleteRowColumn = 6,
    CmDeleteEmptyRows = 13,
    CmCommentWidth = 104,
    CmNormalize = 108,
    CmDenormalize = 109,
    CmSelectAll = 110,
    CmFileSave = 24333,
    CmFileSaveAs = 24334,
    CmCloseView = 24340,
    CmEditUndo = 24321,
    CmEditRedo = 24327,
  };

  // Fills an empty model with the size of the last new-model dialog first: variables P:1, P:2,
  // ... (excluded) and model vectors without values.
  explicit ORVNEditView(ORVNDoc& document, QWidget* parent = nullptr);

  ORVNDoc& GetDoc() const;
  // 0 for this view; the derived views answer 1 (prediction) and 2 (error distribution).
  virtual int GetViewKind() const { return 0; }

  // "Model Vectors View [title]", with " (Normalized)" while the model is.
  void SetDocTitle(const std::string& title) override;
  void OnNotify(int number, const TNotifyArg& arg) override;

  void DeleteSelection() override;
  void InsertAtSelection() override;
  bool CanEditStructure() const override;
  void RebuildColumnEdges() override;
  void PasteText(const std::string& text) override;

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

  void AddRows();
  void AddColumns();
  void ChangeCommentWidth();
  void Save();
  void SaveAs();

  // The view menu: an Edit popup and a Model popup.
  static TMenuDescr Menu();

protected:
  struct WithoutGrids {};
  // The view alone, for the prediction and error distribution views, which make grids of their
  // own (InstallGrids) and set their counts.
  ORVNEditView(ORVNDoc& document, WithoutGrids, QWidget* parent);

  // Follow the document's notice of inserted or deleted rows or columns: the column edges anew
  // and one row or column more or fewer in the grids per item.
  void FollowRows(bool inserted, const TNotifyArg& arg);
  void FollowColumns(bool inserted, const TNotifyArg& arg);
  // The main grid's and the row strip's last row.
  void SetRowCounts(int lastRow);
  // "Do you really want to remove selected rows?"; true for Yes.
  bool ConfirmRowsRemoval();
  // "<missing> row(s) must be added to fit the clipboard data..."; true for Yes.
  bool ConfirmRowsForPaste(int missing);
  // A Yes/No question ("QUESTION"); true for Yes.
  bool Ask(const std::string& question);

private:
  void FillEmptyModel();
  // The shared cell editor holds an edit of this view's cell.
  bool IsEditingCell() const;
  // Refuses, with a warning, to write a normalized model as comma-delimited text.
  bool RefuseNormalizedCsv(bool csv);
};
