/*
 * Plots the errors or predictions of one output in one of three charts: predicted against stored
 * values, error bars, or value lines. The buttons and the output list set the state, RebuildSeries
 * turns the model's error tables into series for the current chart, and paintEvent draws it.
 * HasErrors decides whether there is anything to plot, and nearly all interaction waits until the
 * document is locked. A rectangle dragged over the correlation chart is traced back to model
 * vectors through Plotted. Copying and exporting follow what was last drawn, held in
 * DrawsFiltration and DrawsVerification, which can be less than the user chose.
 */
#include "ORVCorrGraphView.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <algorithm>
#include <cmath>
#include <memory>

#include "AppValues.h"
#include "ChartMath.h"
#include "CopyErrorToClipboardDlg.h"
#include "DPairSeries.h"
#include "LabelledChart.h"
#include "TChartFile.h"
#include "TClipboard.h"
#include "ErrorParamDlg.h"
#include "NormParamDlg.h"
#include "PredParamDlg.h"
#include "RMSErrorDlg.h"
#include "TChartWindow.h"
#include "TNamedColor.h"
#include "TPainterCanvas.h"
#include "TServiceWaitCursor.h"
#include "document/ChartSeries.h"
#include "document/ORVNDoc.h"

namespace {

// The layout units: W a column of eight characters, H a row and a half.
int UnitW() { return 8 * App().CharWidth; }
// The fraction is cut off: a character height of 17 gives 25.
int UnitH() { return static_cast<int>(1.5 * App().CharHeight); }
// Where the output list and the charts begin. The column of buttons ends at 72 pixels: a font
// narrower than 9 pixels a character must not slide them over it.
int ListLeft() { return std::max(UnitW() * 7 / 5, 81); }

// The buttons, top to bottom, with the modes and contents they choose.
struct ButtonSpec {
  int Id;
  const char* Caption;
};
// The order matters beyond the layout: ShowButtonStates pairs its list of states with these
// buttons by position, so a new or moved entry must be matched there.
constexpr ButtonSpec ButtonSpecs[] = {
    {ORVCorrGraphView::IdFiltration, "F"}, {ORVCorrGraphView::IdVerification, "V"},
    {ORVCorrGraphView::IdBoth, "F+V"},      {ORVCorrGraphView::IdCorrelation, "PRD"},
    {ORVCorrGraphView::IdBars, "ERR"},      {ORVCorrGraphView::IdLines, "LINE"},
};

// The series differ in what carries the colour: the brush for the filled bars here, the pen for
// the lines in PenSeries.
std::unique_ptr<DSeries> BrushSeries(int capacity, const QColor& color) {
  auto series = std::make_unique<DSeries>(capacity);
  series->Brush.Color = color;
  return series;
}

std::unique_ptr<DSeries> PenSeries(int capacity, const QColor& color) {
  auto series = std::make_unique<DSeries>(capacity);
  series->Pen.Color = color;
  return series;
}

// Points are circles filled with the colour and outlined in the default black pen.
std::unique_ptr<DPairSeries> PairSeries(int capacity, const QColor& color) {
  auto series = std::make_unique<DPairSeries>(capacity);
  series->Brush.Color = color;
  return series;
}

}  // namespace

// The order of the calls at the end counts: the output list must be filled before the series and
// the RMS texts, since both read the selected output from it.
ORVCorrGraphView::ORVCorrGraphView(ORVNDoc& document, QWidget* parent)
    : TWindowView(document, parent), Outputs(new QComboBox(this)), FiltrationRms(new QLabel(this)),
      VerificationRms(new QLabel(this)), Band(new QRubberBand(QRubberBand::Rectangle, this)) {
  setAutoFillBackground(true);
  Correlation.XTitle = QStringLiteral("Values from the model");
  Correlation.YTitle = QStringLiteral("Predicted values");
  Bars.XTitle = QStringLiteral("Model vector index");
  Bars.YTitle = QStringLiteral("Prediction error");
  Lines.XTitle = QStringLiteral("Model vector index");
  Lines.YTitle = QStringLiteral("Predicted values");
  for (Chart2D* chart : {static_cast<Chart2D*>(&Correlation), static_cast<Chart2D*>(&Bars),
                         static_cast<Chart2D*>(&Lines)})
    chart->Margin = UnitH() / 3;

  for (const ButtonSpec& spec : ButtonSpecs) {
    auto* button = new QPushButton(QString::fromLatin1(spec.Caption), this);
    button->setObjectName(QString::number(spec.Id));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The id is captured by value, so the handler does not depend on the loop's reference.
    connect(button, &QPushButton::clicked, this, [this, id = spec.Id] {
      switch (id) {
      case IdFiltration: ChooseContents(true, false); break;
      case IdVerification: ChooseContents(false, true); break;
      case IdBoth: ChooseContents(true, true); break;
      case IdCorrelation: SetMode(CorrelationMode); break;
      case IdBars: SetMode(BarMode); break;
      default: SetMode(LineMode); break;
      }
      ShowButtonStates();  // a click toggles the button it hits, whatever the model allows
    });
    Buttons.push_back(button);
  }
  // Unsorted, so the outputs keep the order of the variables; the list drops about six lines.
  Outputs->setObjectName(QString::number(IdOutputs));
  Outputs->setMaxVisibleItems(5);
  FiltrationRms->setObjectName(QString::number(IdFiltrationRms));
  VerificationRms->setObjectName(QString::number(IdVerificationRms));
  // This signal also comes when code changes the selection, which is why RefillOutputs blocks it.
  // While the document is unlocked a new choice is only remembered by the list.
  connect(Outputs, &QComboBox::currentIndexChanged, this, [this] {
    if (GetDoc().IsLocked())
      Rebuild();
  });
  Band->hide();

  SetViewMenu(Menu());
  ShowButtonStates();
  PlaceControls();
  RefillOutputs();
  RebuildSeries();
  RebuildRmsTexts();
}

// The cast needs no check, as the constructor accepts nothing but an ORVNDoc.
ORVNDoc& ORVCorrGraphView::GetDoc() const { return static_cast<ORVNDoc&>(GetDocument()); }

void ORVCorrGraphView::SetDocTitle(const std::string& title) {
  setWindowTitle(QStringLiteral("Chart View [%1]").arg(QString::fromStdString(title)));
}

// Inserted or deleted columns refresh the view whether or not the document is locked, because the
// output list is built from the variables. A model change counts only while it is locked.
void ORVCorrGraphView::OnNotify(int number, const TNotifyArg& arg) {
  switch (number) {
  case ORVNDoc::vnModelChanged:
    if (GetDoc().IsLocked())
      Refresh();
    break;
  case ORVNDoc::vnTitleChanged: SetDocTitle(arg.Text); break;
  case ORVNDoc::vnColumnsInserted:
  case ORVNDoc::vnColumnsDeleted: Refresh(); break;
  case ORVNDoc::vnModelRowsInserted:
  case ORVNDoc::vnModelRowsDeleted: update(); break;
  default: break;
  }
}

// Three things must hold together: the document is locked, the local errors are switched on, and
// the error tables fit the model's present rows and outputs. The series, the RMS texts and the
// copy command all rest on this test.
bool ORVCorrGraphView::HasErrors() const {
  // Errors of a model that is no longer normalized belong to values the user has since been free
  // to change.
  const EcaModel& model = GetDoc().GetModel();
  return GetDoc().IsLocked() && model.localErrorSwitch() != 0 && model.errorModelsMatch();
}

// This is a position among the outputs, not a variable index: with outputs at variables 2 and 4,
// choosing the second gives 1. It is -1 when the model has no output.
int ORVCorrGraphView::SelectedOutput() const { return Outputs->currentIndex(); }

Chart2D& ORVCorrGraphView::CurrentChart() {
  switch (CurrentMode) {
  case CorrelationMode: return Correlation;
  case BarMode: return Bars;
  default: return Lines;
  }
}

// The list comes first because the selected output may move or vanish with it. Rebuild leaves the
// list alone and is enough when only the mode, the contents or the selection changed.
void ORVCorrGraphView::Refresh() {
  RefillOutputs();
  RebuildSeries();
  RebuildRmsTexts();
  update();
}

void ORVCorrGraphView::Rebuild() {
  RebuildSeries();
  RebuildRmsTexts();
  update();
}

// The charts not in use hold no series, so a new mode needs a rebuild and not just a repaint.
void ORVCorrGraphView::SetMode(int mode) {
  if (!GetDoc().IsLocked())
    return;
  CurrentMode = mode;
  ShowButtonStates();
  Rebuild();
}

// These flags hold the user's wish. What can really be drawn is settled in RebuildSeries, which
// leaves them untouched.
void ORVCorrGraphView::ChooseContents(bool filtration, bool verification) {
  if (!GetDoc().IsLocked())
    return;
  ShowFiltration = filtration;
  ShowVerification = verification;
  ShowButtonStates();
  Rebuild();
}

// The first three states exclude one another: F and V are pressed only when the other kind is not
// shown, and F+V only when both are. The order is that of ButtonSpecs.
void ORVCorrGraphView::ShowButtonStates() {
  const bool checked[] = {ShowFiltration && !ShowVerification, ShowVerification && !ShowFiltration,
                          ShowFiltration && ShowVerification,  CurrentMode == CorrelationMode,
                          CurrentMode == BarMode,              CurrentMode == LineMode};
  for (std::size_t i = 0; i < Buttons.size(); ++i)
    Buttons[i]->setChecked(checked[i]);
}

void ORVCorrGraphView::RefillOutputs() {
  // The selection is remembered by name, since positions shift: if B is second of A and B and a
  // new output X comes before them, B is found again at position 2 instead of 1.
  const QString remembered = Outputs->currentIndex() >= 0 ? Outputs->currentText() : QString();
  // Without the blocker, clearing the list and adding its first item would each report a changed
  // selection and start a rebuild with the list half filled.
  const QSignalBlocker quiet(Outputs);  // the caller rebuilds once
  Outputs->clear();
  const EcaModel& model = GetDoc().GetModel();
  for (int v : model.indexList(Parameter::Output))
    Outputs->addItem(QString::fromStdString(model.variable(v).name));
  int index = remembered.isNull() ? -1 : Outputs->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A vanished or missing selection falls back to the first output; with an empty list the index
  // stays -1.
  if (index < 0 && Outputs->count() > 0)
    index = 0;
  Outputs->setCurrentIndex(index);
}

// All three charts are emptied, but only the one of the current mode is filled again. The early
// return therefore leaves no series, no plotted vectors and both drawing flags off, which also
// disables the copy command.
void ORVCorrGraphView::RebuildSeries() {
  Correlation.ClearSeries();
  Bars.ClearSeries();
  Lines.ClearSeries();
  Plotted.clear();
  DrawsFiltration = DrawsVerification = false;
  const int k = SelectedOutput();
  if (k < 0 || !HasErrors())
    return;
  const ChartSeries data = BuildChartSeries(GetDoc().GetModel(), k, ShowFiltration, ShowVerification);
  if (data.VerificationUnavailable)
    // Left out of this drawing only: the user's choice stays for the next error distribution.
    GetDoc().Services().MessageBox({.Text = "Penalty coefficient is too small!\nVerification gave no results!",
                                    .Caption = "WARNING",
                                    .Icon = TMsgIcon::Stop,
                                    .Owner = this});
  const bool filtration = data.Filtration;
  const bool verification = data.Verification;
  DrawsFiltration = filtration;
  DrawsVerification = verification;
  // Kept for VectorsInRect: entry i is the number of the model vector behind point i of the
  // series.
  Plotted = data.Plotted;

  // The extra one keeps the capacity above zero even when no vector can be plotted.
  const int capacity = static_cast<int>(data.Plotted.size()) + 1;
  const QColor green = TNamedColor::LtGreen();
  const QColor red = TNamedColor::LtRed();
  auto filtrationErrorSeries = BrushSeries(capacity, green);
  auto verificationErrorSeries = BrushSeries(capacity, red);
  auto filtrationPairs = PairSeries(capacity, green);
  auto verificationPairs = PairSeries(capacity, red);
  auto storedValues = PenSeries(capacity, TNamedColor::Black());
  auto filtrationValues = PenSeries(capacity, green);
  auto verificationValues = PenSeries(capacity, red);
  // Every kind of series is filled whatever the mode; those not moved into a chart below are freed
  // when the method returns.
  for (std::size_t i = 0; i < data.Plotted.size(); ++i) {
    const float a = data.Stored[i];
    const float f = data.FiltrationErrors[i];
    const float e = data.VerificationErrors[i];
    // The errors are added with their sign: a stored value of 10 with an error of -0.5 gives a
    // prediction of 9.5.
    const float filtered = a + f;
    const float verified = a + e;
    filtrationErrorSeries->Add(f);
    verificationErrorSeries->Add(e);
    filtrationPairs->Add(a, filtered);
    verificationPairs->Add(a, verified);
    storedValues->Add(a);
    filtrationValues->Add(filtered);
    verificationValues->Add(verified);
  }

  switch (CurrentMode) {
  case BarMode:
    if (filtration)
      Bars.AddSeries(std::move(filtrationErrorSeries));
    if (verification)
      Bars.AddSeries(std::move(verificationErrorSeries));
    break;
  // Each point has the stored value as x and the prediction as y, so an error of 0 puts a stored
  // 10 at (10, 10), on the diagonal.
  case CorrelationMode:
    if (filtration)
      Correlation.AddSeries(std::move(filtrationPairs));
    if (verification)
      Correlation.AddSeries(std::move(verificationPairs));
    break;
  default:
    // The stored values are drawn in every line chart, as the reference for the predictions.
    Lines.AddSeries(std::move(storedValues));
    if (filtration)
      Lines.AddSeries(std::move(filtrationValues));
    if (verification)
      Lines.AddSeries(std::move(verificationValues));
    break;
  }
}

// Both figures are shown whichever of the two kinds the buttons select, so a change of contents
// does not alter them.
void ORVCorrGraphView::RebuildRmsTexts() {
  const int k = SelectedOutput();
  if (k < 0 || !HasErrors()) {
    // No figures of an error distribution that is gone.
    FiltrationRms->clear();
    VerificationRms->clear();
    return;
  }
  const EcaModel& model = GetDoc().GetModel();
  // The wait cursor lasts until the method returns and so covers both sums.
  TServiceWaitCursor wait(GetDoc().Services());
  // Outputs count from 1 in the error models, so the first entry of the list asks for output 1.
  const double filtration = model.filtrationErrorModel().outputRms(k + 1);
  const double verification = model.verificationErrorModel().outputRms(k + 1);
  FiltrationRms->setText(QStringLiteral("Filt. RMS: ") + QString::fromStdString(RMSErrorDlg::Format(filtration)));
  VerificationRms->setText(QStringLiteral("Verif. RMS: ") + QString::fromStdString(RMSErrorDlg::Format(verification)));
}

// Places the buttons in fixed pixels and the rest by the font. The tops are cut to whole pixels:
// 7, 54 and 101 for the first three, which leaves about 8 pixels between buttons 39 high.
void ORVCorrGraphView::PlaceControls() {
  const int w = UnitW(), h = UnitH();
  for (int i = 0; i < static_cast<int>(Buttons.size()); ++i)
    Buttons[static_cast<std::size_t>(i)]->setGeometry(9, 39 * (1 + 6 * i) / 5, 63, 39);
  const int listX = ListLeft();
  Outputs->setGeometry(listX, h / 5, 3 * w, App().CharHeight);
  // Each field is 3 units wide and the next starts 3.2 units on. With w = 80 the list begins at
  // 112 and the two RMS texts at 368 and 624, with gaps of 16 pixels.
  const int firstX = static_cast<int>(3.2 * w + listX);
  const int secondX = static_cast<int>(3.2 * w + firstX);
  FiltrationRms->setGeometry(firstX, h / 5, 3 * w, App().CharHeight);
  VerificationRms->setGeometry(secondX, h / 5, 3 * w, App().CharHeight);
  // The charts not on show get the same rectangle, so a change of mode needs no new layout.
  for (Chart2D* chart : {static_cast<Chart2D*>(&Correlation), static_cast<Chart2D*>(&Bars),
                         static_cast<Chart2D*>(&Lines)}) {
    chart->Left = listX;
    chart->Top = h;
    chart->Right = width() - h / 3;
    chart->Bottom = height() - h / 3;
  }
}

// Adds to a chart area of 600 by 400 pixels the margins that PlaceControls takes off again:
// ListLeft and h / 3 across, h and h / 3 down.
QSize ORVCorrGraphView::sizeHint() const {
  const int h = UnitH();
  return {ListLeft() + 600 + h / 3, h + 400 + h / 3};
}

void ORVCorrGraphView::resizeEvent(QResizeEvent* event) {
  TWindowView::resizeEvent(event);
  PlaceControls();
}

void ORVCorrGraphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TPainterCanvas canvas(painter);
  // Axis titles in a 10-point Arial, in whole logical units per point.
  ChartFont title;
  title.FaceName = QStringLiteral("ARIAL");
  // The 100 is in tenths of a point. Truncation makes a ratio of 1.33 units per point count as 1.
  title.Height = TenthPointsToLogical(std::trunc(LogicalPerPoint(canvas)), 100);
  title.Weight = 400;
  // The fonts go to all three charts even while nothing is drawn. ExportedChart takes its font
  // from the current chart, so it relies on this having run.
  for (Chart2D* chart : {static_cast<Chart2D*>(&Correlation), static_cast<Chart2D*>(&Bars),
                         static_cast<Chart2D*>(&Lines)}) {
    chart->XTitleFont = title;
    chart->YTitleFont = title;
  }
  // An unlocked document leaves only the background and the child controls.
  if (!GetDoc().IsLocked())
    return;
  Chart2D& chart = CurrentChart();
  chart.SetLabelSizes(canvas, 100);
  chart.Draw(canvas);
}

std::vector<int> ORVCorrGraphView::VectorsInRect(int left, int top, int right, int bottom) const {
  // Both series hold the same model vectors at the same positions.
  std::vector<int> vectors;
  // Points count from 1, Plotted from 0. If Plotted is {2, 5, 9} and the rectangle holds point 1
  // of one series and point 3 of both, the list becomes 2, 9, 9 and, without the repeat, 2, 9.
  for (int position : Correlation.PointsInRect(left, top, right, bottom))
    vectors.push_back(Plotted[static_cast<std::size_t>(position - 1)]);
  std::sort(vectors.begin(), vectors.end());
  // unique removes only neighbours that are equal, so the sort above must come first.
  vectors.erase(std::unique(vectors.begin(), vectors.end()), vectors.end());
  return vectors;
}

// Works for a drag in any direction: from (50, 80) to (20, 30) it gives left 20, top 30, width 30
// and height 50. The size is the plain difference of the corners, so a click without movement has
// size 0.
QRect ORVCorrGraphView::SelectionRect() const {
  const int left = std::min(Anchor.x(), Current.x()), right = std::max(Anchor.x(), Current.x());
  const int top = std::min(Anchor.y(), Current.y()), bottom = std::max(Anchor.y(), Current.y());
  return {left, top, right - left, bottom - top};
}

void ORVCorrGraphView::mousePressEvent(QMouseEvent* event) {
  TWindowView::mousePressEvent(event);
  // A press with a selection still open means its release went elsewhere: it starts anew.
  if (event->button() != Qt::LeftButton || CurrentMode != CorrelationMode || !GetDoc().IsLocked())
    return;
  Selecting = true;
  // Both corners start at the press, so a release without a move does not measure from an earlier
  // selection.
  Anchor = Current = event->position().toPoint();
  Band->setGeometry(SelectionRect());
  Band->show();
}

void ORVCorrGraphView::mouseMoveEvent(QMouseEvent* event) {
  TWindowView::mouseMoveEvent(event);
  // Moves without the left button held leave the rectangle where it was.
  if (!Selecting || !(event->buttons() & Qt::LeftButton))
    return;
  Current = event->position().toPoint();
  Band->setGeometry(SelectionRect());
}

void ORVCorrGraphView::mouseReleaseEvent(QMouseEvent* event) {
  TWindowView::mouseReleaseEvent(event);
  // Releasing another button does not end the selection.
  if (!Selecting || event->button() != Qt::LeftButton)
    return;
  // The selection is closed and the band hidden before the report opens its message, so neither
  // lingers behind it.
  Selecting = false;
  Current = event->position().toPoint();
  Band->hide();
  const QRect rect = SelectionRect();
  // Anything without both width and height selects nothing and stays silent. The far corner is
  // left plus width, because QRect's own right() would be one less.
  if (rect.width() > 0 && rect.height() > 0)
    ReportSelection(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void ORVCorrGraphView::ReportSelection(int left, int top, int right, int bottom) {
  const std::vector<int> vectors = VectorsInRect(left, top, right, bottom);
  TUserServices& services = GetDoc().Services();
  if (vectors.empty()) {
    services.MessageBox({.Text = "No model vectors were selected!", .Owner = this});
    return;
  }
  // The vectors 2 and 9 read "Indexes: 2, 9." in the message.
  std::string text = "Indexes: ";
  for (std::size_t i = 0; i < vectors.size(); ++i)
    text += (i ? ", " : "") + std::to_string(vectors[i]);
  services.MessageBox({.Text = text + ".", .Caption = "Selected model vectors:", .Owner = this});
}

// The menu can live on the stack because exec returns only after it has closed.
void ORVCorrGraphView::contextMenuEvent(QContextMenuEvent* event) {
  if (!GetDoc().IsLocked())
    return;
  QMenu menu(this);
  menu.addAction(QStringLiteral("Save chart as..."), this, &ORVCorrGraphView::SaveChartAs);
  menu.addAction(QStringLiteral("Copy chart"), this, &ORVCorrGraphView::CopyChart);
  menu.exec(event->globalPos());
}

// Builds a picture of the current chart with heading, RMS notes and legend for both saving and
// copying.
std::unique_ptr<LabelledChart> ORVCorrGraphView::ExportedChart() {
  Chart2D& chart = CurrentChart();
  auto picture = std::make_unique<LabelledChart>(chart);
  picture->Font = chart.XTitleFont;
  // The heading names what was drawn, not what was chosen: if verification was dropped for lack of
  // results, F+V becomes F.
  const QString mode = DrawsFiltration && DrawsVerification ? QStringLiteral("F+V")
                       : DrawsVerification                 ? QStringLiteral("V")
                                                           : QStringLiteral("F");
  if (SelectedOutput() >= 0)
    picture->Heading = Outputs->currentText() + QStringLiteral(" - ") + mode;
  // The notes repeat the labels as they stand; cleared labels add none.
  for (const QLabel* rms : {FiltrationRms, VerificationRms})
    if (!rms->text().isEmpty())
      picture->Notes.push_back(rms->text());
  const QColor green = TNamedColor::LtGreen();
  const QColor red = TNamedColor::LtRed();
  // Only the bars show errors themselves, so only there does the legend say "Filtration error";
  // the other charts plot predictions and name just the kind.
  const QString what = CurrentMode == BarMode ? QStringLiteral(" error") : QString();
  if (CurrentMode == LineMode && (DrawsFiltration || DrawsVerification))
    picture->Legend.push_back({QStringLiteral("Values from the model"), TNamedColor::Black()});
  if (DrawsFiltration)
    picture->Legend.push_back({QStringLiteral("Filtration") + what, green});
  if (DrawsVerification)
    picture->Legend.push_back({QStringLiteral("Verification") + what, red});
  picture->Left = chart.Left;
  // The header is added above the chart's own top, so the plot area keeps its size: a top of 25
  // and a header of 60 give -35.
  picture->Top = chart.Top - picture->HeaderHeight();
  picture->Right = chart.Right;
  picture->Bottom = chart.Bottom;
  return picture;
}

void ORVCorrGraphView::SaveChartAs() {
  const std::unique_ptr<LabelledChart> picture = ExportedChart();
  TChartWindow::SaveChartAs(*picture, GetDoc().Services(), logicalDpiY(), this);
}

// Rendered at the view's own vertical resolution, the same value SaveChartAs passes on.
void ORVCorrGraphView::CopyChart() {
  const std::unique_ptr<LabelledChart> picture = ExportedChart();
  TClipboard::SetImage(TChartFile::Render(*picture, logicalDpiY()));
}

// A new command needs an entry here and in ExecuteCommand, and in Menu if it is to appear there.
// UpdateCommand treats every id but the copy as one that needs a locked document.
bool ORVCorrGraphView::HandlesCommand(int id) const {
  switch (id) {
  case CmNormalizationSettings:
  case CmLocalErrorSettings:
  case CmPenaltySettings:
  case CmGlobalErrorReport:
  case CmCalculate:
  case CmEditCopy: return true;
  default: return false;
  }
}

void ORVCorrGraphView::UpdateCommand(int id, TCommandState& state) {
  // This is the same condition that Copy checks, so the two must be changed together.
  if (id == CmEditCopy)
    state.Enabled = HasErrors() && SelectedOutput() >= 0 && (DrawsFiltration || DrawsVerification);
  else
    state.Enabled = GetDoc().IsLocked();
}

void ORVCorrGraphView::ExecuteCommand(int id) {
  ORVNDoc& doc = GetDoc();
  switch (id) {
  case CmNormalizationSettings: EditNormalizationSettings(*this, doc); break;
  case CmLocalErrorSettings: EditLocalErrorSettings(*this, doc); break;
  case CmPenaltySettings: EditPenaltySettings(*this, doc); break;
  case CmGlobalErrorReport: ShowGlobalErrorReport(); break;
  case CmCalculate: Calculate(); break;
  case CmEditCopy: Copy(); break;
  default: break;
  }
}

// The views are notified whatever the estimation came to. OnNotify answers with Refresh while the
// document is locked, which replaces the series and the RMS texts.
void ORVCorrGraphView::Calculate() {
  ORVNDoc& doc = GetDoc();
  doc.EstimateErrors(this);
  doc.NotifyViews(ORVNDoc::vnModelChanged);
}

void ORVCorrGraphView::Copy() {
  // Checked again here, so that a call which did not pass through UpdateCommand copies nothing
  // when nothing is drawn.
  if (!HasErrors() || SelectedOutput() < 0 || !(DrawsFiltration || DrawsVerification))
    return;
  CopyErrorToClipboardDlg::CopyReport(GetDoc().Services(), GetDoc().GetModel(), SelectedOutput(), DrawsVerification,
                                      DrawsFiltration, CurrentMode, this);
}

// The report gets both error models of the whole network, independent of the selected output and
// of the contents on show.
void ORVCorrGraphView::ShowGlobalErrorReport() {
  const EcaModel& model = GetDoc().GetModel();
  RMSErrorDlg report(this, GetDoc().Services(), model.filtrationErrorModel(), model.verificationErrorModel());
  report.exec();
}

// The ids offered here are the ones HandlesCommand accepts; the constructor hands the result to
// SetViewMenu once.
TMenuDescr ORVCorrGraphView::Menu() {
  TMenuDescr menu;
  menu.Add(TMenuDescr::EditGroup, {QStringLiteral("&Edit"), {{CmEditCopy, QStringLiteral("&Copy\tCtrl+C")}}});
  menu.Add(TMenuDescr::ObjectGroup, {QStringLiteral("&Error distribution"),
                                     {{CmCalculate, QStringLiteral("&Calculate error distribution\tF5")},
                                      {CmGlobalErrorReport, QStringLiteral("&Global error report...")},
                                      {0},
                                      {CmPenaltySettings, QStringLiteral("&Penalty settings...")},
                                      {CmNormalizationSettings, QStringLiteral("&Normalization settings...")},
                                      {CmLocalErrorSettings, QStringLiteral("&Local error settings...")}}});
  return menu;
}
