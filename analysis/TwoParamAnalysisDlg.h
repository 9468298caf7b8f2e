#pragma once
// "3D - Surface Chart Generation ...": predicts the model over a regular grid of two input
// variables, the other inputs held at the values of the document's first prediction vector, and
// puts one tab-separated table per chosen output on the clipboard, for a spreadsheet or charting
// program to draw as a surface. The grid lives in a prediction set of the dialog's own; the
// document's prediction set is never changed.
//
// Besides the clipboard (Generate, which closes the dialog as before), Preview draws the surface of
// the first chosen output as a colour map in the dialog, with the model vectors' positions
// marked, and "Save as CSV..." writes the tables to a file; both leave the dialog open.
//
// The prediction view opens it on its document; a model with fewer than two inputs or without an
// output is refused with a message, and so is a model that is not normalized:
//
//   TwoParamAnalysisDlg analysis(this, services, document, view);
//   analysis.exec();

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "THelpDialog.h"
#include "document/TwoParamAnalysisRecord.h"

class NNPredictBase;
class ORVNDoc;
class QComboBox;
class QLineEdit;
class QListWidget;
class TDoubleValidator;
class TIntValidator;
class TSurfaceMap;
class TView;
struct TwoParamSurface;

class TwoParamAnalysisDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdInput1 = 101,
    IdInput2 = 102,
    IdOutputs = 103,
    IdFrom1 = 104,
    IdTo1 = 105,
    IdIntervals1 = 106,
    IdFrom2 = 107,
    IdTo2 = 108,
    IdIntervals2 = 109,
    IdSelectAll = 110,
    IdGenerate = 183,
    IdPreview = 184,
    IdSaveCsv = 185,
  };
  enum : quint32 { HelpTopic = 5080 };

  // `view` (may be nullptr) owns the document's messages and is handed to its Predict.
  TwoParamAnalysisDlg(QWidget* parent, TUserServices& services, ORVNDoc& document, const TView* view = nullptr);
  ~TwoParamAnalysisDlg() override;

  // Why the document's model cannot be analysed, told to the user; true when it can.
  bool CheckModel();
  // Refuses a model that cannot be analysed (CheckModel) without showing the dialog.
  int exec() override;

  // The three buttons, as pressing them does. Each answers whether it did its job; a refused
  // field, a refused or failed prediction or a failed write keeps the dialog open.
  bool Generate();
  bool Preview();
  bool SaveCsv();

  // The memory a grid may take, in bytes; a larger grid is refused before anything is computed.
  // 0 (the default) stands for half the computer's memory.
  static std::size_t MemoryLimit();
  static void SetMemoryLimit(std::size_t bytes);

  const TwoParamAnalysisRecord& Record() const { return Fields; }
  // The surface computed last; nullptr before the first computation.
  const TwoParamSurface* Surface() const { return LastSurface.get(); }
  TSurfaceMap* Map() const { return MapWidget; }

private:
  // Validates the fields and reads them into the record; false after a message.
  bool ReadFields();
  // ReadFields, then predicts the grid into LastSurface (TwoParamAnalysis::Compute). False after a
  // message, and when the user stopped the prediction.
  bool Compute();
  bool GridFitsInMemory();
  void ShowRange(QComboBox* input, QLineEdit* from, QLineEdit* to);
  void SelectAllOutputs();
  void ForgetSurface();

  ORVNDoc& Document;
  const TView* Owner;
  std::vector<int> InputPositions;
  std::vector<int> OutputPositions;
  TwoParamAnalysisRecord Fields;
  std::unique_ptr<TwoParamSurface> LastSurface;
  QComboBox* Input1Box;
  QComboBox* Input2Box;
  QListWidget* OutputList;
  QLineEdit* From1Edit;
  QLineEdit* To1Edit;
  QLineEdit* Intervals1Edit;
  QLineEdit* From2Edit;
  QLineEdit* To2Edit;
  QLineEdit* Intervals2Edit;
  TDoubleValidator* RangeValidator;
  TIntValidator* IntervalsValidator;
  TSurfaceMap* MapWidget;
};
