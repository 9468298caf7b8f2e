#pragma once
// The chart view: for one output variable at a time, the values stored in the model against the
// values the model predicts for its own model vectors, from the error distribution (filtration:
// each model vector predicted with itself taking part; verification: left out). Three charts of
// the same data: predicted against stored values (PRD), the errors by model vector (ERR) and both
// values along the model vectors (LINE), each with the filtration data, the verification data or
// both. The view shows the RMS errors of the output, names the model vectors inside a rectangle
// dragged over the PRD chart, copies the data shown as an error report and saves the chart as a
// picture (context menu).
//
// It shows data only while the model is normalized and its error distribution computed. A model
// vector takes part only where every value drawn for it exists: one without a value at all, without
// its own value of the output or with an error that could not be computed is left out, so that the
// series line up point by point with PlottedVectors().
//
// The controls are placed in character units (App().CharWidth, CharHeight) at every resize; the
// chart is drawn at every paint from the series built when the data, the output or a button
// changed.

#include <QPoint>
#include <memory>
#include <vector>

#include "BarChart2D.h"
#include "CorrelationChart2D.h"
#include "LineChart2D.h"
#include "TWindowView.h"

class LabelledChart;
class ORVNDoc;
class QComboBox;
class QLabel;
class QPushButton;
class QRubberBand;

class ORVCorrGraphView : public TWindowView {
  Q_OBJECT
public:
  enum : int {
    IdFiltration = 1112,
    IdVerification = 1113,
    IdBoth = 1114,
    IdOutputs = 1115,
    IdFiltrationRms = 1116,
    IdVerificationRms = 1117,
    IdCorrelation = 1118,
    IdBars = 1119,
    IdLines = 2120,
  };
  enum : int {
    CmNormalizationSettings = 1,
    CmLocalErrorSettings = 10,
    CmPenaltySettings = 72,
    CmGlobalErrorReport = 112,
    CmCalculate = 139,
    CmEditCopy = 24323,
  };
  // The chart shown; Copy writes the error report of the same number.
  enum Mode : int { CorrelationMode = 1, BarMode = 2, LineMode = 3 };

  explicit ORVCorrGraphView(ORVNDoc& document, QWidget* parent = nullptr);

  ORVNDoc& GetDoc() const;
  const char* GetViewName() const override { return "Window View"; }

  // "Chart View [title]".
  void SetDocTitle(const std::string& title) override;
  void OnNotify(int number, const TNotifyArg& arg) override;

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

  // The six buttons: the chart and the contents chosen. While the model is normalized the chart
  // follows at once; otherwise nothing changes.
  void SetMode(int mode);
  void ChooseContents(bool filtration, bool verification);
  int GetMode() const { return CurrentMode; }
  bool FiltrationChosen() const { return ShowFiltration; }
  bool VerificationChosen() const { return ShowVerification; }
  // The output shown, 0-based among the output variables; -1 when there is none.
  int SelectedOutput() const;

  // What the charts were built with last: the contents drawn (verification is left out of a drawing
  // when the error distribution holds no verification error at all) and the model vectors of the
  // points, 1-based, in series order.
  bool FiltrationDrawn() const { return DrawsFiltration; }
  bool VerificationDrawn() const { return DrawsVerification; }
  const std::vector<int>& PlottedVectors() const { return Plotted; }

  Chart2D& CurrentChart();
  CorrelationChart2D& GetCorrelationChart() { return Correlation; }
  BarChart2D& GetBarChart() { return Bars; }
  LineChart2D& GetLineChart() { return Lines; }

  // The output list, the series and the RMS texts anew, then a repaint.
  void Refresh();
  // F5: the document computes the error distribution; every view follows.
  void Calculate();
  // The error report of the data shown on the clipboard.
  void Copy();
  void ShowGlobalErrorReport();
  // The chart as a picture of its own: the chart shown, with the output, the mode, the RMS
  // figures and a legend of its series above it. Saved as PNG or SVG, or copied as an image.
  std::unique_ptr<LabelledChart> ExportedChart();
  void SaveChartAs();
  void CopyChart();
  // The model vectors whose points the PRD chart drew inside the rectangle (in the view's
  // coordinates; left and top edges in, right and bottom out), each once, in ascending order.
  std::vector<int> VectorsInRect(int left, int top, int right, int bottom) const;

  QSize sizeHint() const override;

  static TMenuDescr Menu();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  // The model is normalized and its error distribution is on and lines up with the model vectors.
  bool HasErrors() const;
  void RefillOutputs();
  void RebuildSeries();
  void RebuildRmsTexts();
  // The series, the RMS texts and a repaint, after a button or another output.
  void Rebuild();
  void PlaceControls();
  void ShowButtonStates();
  // Tells which model vectors the rectangle holds.
  void ReportSelection(int left, int top, int right, int bottom);
  QRect SelectionRect() const;

  CorrelationChart2D Correlation;
  BarChart2D Bars;
  LineChart2D Lines;
  int CurrentMode = CorrelationMode;
  bool ShowFiltration = true;
  bool ShowVerification = true;
  bool DrawsFiltration = false;
  bool DrawsVerification = false;
  std::vector<int> Plotted;

  QComboBox* Outputs;
  QLabel* FiltrationRms;
  QLabel* VerificationRms;
  std::vector<QPushButton*> Buttons;  // in the order of their ids

  QRubberBand* Band;
  bool Selecting = false;
  QPoint Anchor;
  QPoint Current;
};
