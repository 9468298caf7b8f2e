/*
 * Turns the dialog's fields into a predicted grid and hands the result to the clipboard, the
 * colour map or a CSV file. Generate, Preview and SaveCsv all go through Compute, which checks the
 * model, reads the fields into Fields and estimates the grid's memory, in that order, before it
 * predicts. LastSurface and the map change together: an edited field or a new computation drops
 * both, and a successful one fills both. Input and output choices are kept as positions in
 * InputPositions and OutputPositions, not as variable numbers of the model.
 */
#include "TwoParamAnalysisDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <unistd.h>

#include "AnalysisTexts.h"
#include "TAtomicFile.h"
#include "TCNumber.h"
#include "TClipboard.h"
#include "TDoubleValidator.h"
#include "TIntValidator.h"
#include "TServiceWaitCursor.h"
#include "TSurfaceMap.h"
#include "TSystemReason.h"
#include "TUserServices.h"
#include "document/TwoParamAnalysis.h"
#include "document/TwoParamSurface.h"
#include "document/DocumentTexts.h"
#include "document/ORVNDoc.h"
#include "engine/EngineResult.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

namespace {

// Shared by all dialogs of the process; 0 means that no limit was given and MemoryLimit asks the
// system.
std::size_t GivenMemoryLimit = 0;

// The object name is the id in decimal, so findChild can reach a control by its id: the first From
// field is "104".
template <class Control>
Control* Named(Control* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

// Two reals count as equal when they are identical, when one is 0 and the other practically 0, or
// when they differ in the twelfth significant digit at most.
bool SameReal(double a, double b) {
  // Also settles two zeros and two equal infinities, whose difference below would not be a number.
  if (a == b)
    return true;
  // Exactly one of the two is 0 here, and a relative difference would be 1 or infinite however
  // small the other is, so the limit is absolute.
  if (a == 0 || b == 0)
    return std::fabs(a == 0 ? b : a) < 1e-12;
  // For 1000 and 1000.0000000001 this gives about 1e-13, so they are the same; 1 and 1.00000000001
  // give 1e-11 and differ.
  return std::fabs((a - b) / a) < 1e-12;
}

// A range as the grid can hold it: every grid value is stored as a float, so a bound beyond the float
// range is held at the largest float instead of becoming infinite (which also keeps To - From finite).
double FloatRange(double value) { return std::clamp(value, double(-FLT_MAX), double(FLT_MAX)); }

// The second comparison catches bounds that differ as doubles but fall on one float: 1 and
// 1.00000001 both become 1.0f, and every grid point between them would coincide. The bounds must
// already have passed FloatRange, or the casts could overflow.
bool SameBounds(double from, double to) {
  return SameReal(from, to) || SameReal(static_cast<float>(from), static_cast<float>(to));
}

QString Real(double value) { return QString::fromStdString(TCNumber::General(value, 6)); }

}  // namespace

// The position lists are taken from the model once, here; the rows of the boxes and of the output
// list index into them for the life of the dialog.
TwoParamAnalysisDlg::TwoParamAnalysisDlg(QWidget* parent, TUserServices& services, ORVNDoc& document,
                                         const TView* view)
    : THelpDialog(parent, services, HelpTopic), Document(document), Owner(view),
      InputPositions(document.GetModel().indexList(Parameter::Input)),
      OutputPositions(document.GetModel().indexList(Parameter::Output)),
      RangeValidator(new TDoubleValidator(0, 0, -1, this)), IntervalsValidator(new TIntValidator(3, 100, this)),
      MapWidget(new TSurfaceMap(this)) {
  setWindowTitle(QStringLiteral("3D - Surface Chart Generation ..."));
  const EcaModel& model = Document.GetModel();

  // The maximum length also cuts text set by code, so it has to hold whatever ShowRange writes.
  const auto numberEdit = [this](int id, QValidator* validator, int length) {
    auto* edit = Named(new QLineEdit(this), id);
    edit->setValidator(validator);
    edit->setMaxLength(length);
    return edit;
  };
  Input1Box = Named(new QComboBox(this), IdInput1);
  Input2Box = Named(new QComboBox(this), IdInput2);
  // Both boxes are filled in the order of InputPositions, so equal indexes in the two mean the
  // same variable, which is how ReadFields finds a doubled input.
  for (int input : InputPositions) {
    Input1Box->addItem(QString::fromStdString(model.variable(input).name));
    Input2Box->addItem(QString::fromStdString(model.variable(input).name));
  }
  From1Edit = numberEdit(IdFrom1, RangeValidator, 20);
  To1Edit = numberEdit(IdTo1, RangeValidator, 20);
  Intervals1Edit = numberEdit(IdIntervals1, IntervalsValidator, 10);
  From2Edit = numberEdit(IdFrom2, RangeValidator, 20);
  To2Edit = numberEdit(IdTo2, RangeValidator, 20);
  Intervals2Edit = numberEdit(IdIntervals2, IntervalsValidator, 10);
  OutputList = Named(new QListWidget(this), IdOutputs);
  OutputList->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int output : OutputPositions)
    OutputList->addItem(QString::fromStdString(model.variable(output).name));
  QPushButton* selectAll = CreateButton(IdSelectAll, QStringLiteral("Select All"));
  // Without autoDefault, Enter pressed while this button has the focus still goes to the default
  // button, Generate.
  selectAll->setAutoDefault(false);
  connect(selectAll, &QPushButton::clicked, this, &TwoParamAnalysisDlg::SelectAllOutputs);

  auto* fields = new QGridLayout;
  // The buddy takes the focus when the label's mnemonic is pressed, as with Alt+1 for the first
  // input.
  const auto label = [this](const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    return label;
  };
  // Fills two grid rows, the box above its three numbers, so the second input starts at row 2.
  const auto addInput = [&](int row, const QString& name, QComboBox* box, QLineEdit* from, QLineEdit* to,
                            QLineEdit* intervals) {
    fields->addWidget(label(name, box), row, 0);
    fields->addWidget(box, row, 1, 1, 5);
    fields->addWidget(label(QStringLiteral("From:"), from), row + 1, 0);
    fields->addWidget(from, row + 1, 1);
    fields->addWidget(label(QStringLiteral("To:"), to), row + 1, 2);
    fields->addWidget(to, row + 1, 3);
    fields->addWidget(label(QStringLiteral("Intervals:"), intervals), row + 1, 4);
    fields->addWidget(intervals, row + 1, 5);
  };
  addInput(0, QStringLiteral("Input &1:"), Input1Box, From1Edit, To1Edit, Intervals1Edit);
  addInput(2, QStringLiteral("Input &2:"), Input2Box, From2Edit, To2Edit, Intervals2Edit);
  Intervals1Edit->setMaximumWidth(6 * fontMetrics().averageCharWidth());
  Intervals2Edit->setMaximumWidth(6 * fontMetrics().averageCharWidth());

  auto* outputs = new QHBoxLayout;
  outputs->addWidget(OutputList, 1);
  outputs->addWidget(selectAll, 0, Qt::AlignTop);
  auto* note = new QLabel(
      QStringLiteral("NOTE:\nOther input variables take their values from the first row in prediction view."), this);
  note->setFrameStyle(QFrame::Box | QFrame::Plain);
  note->setWordWrap(true);
  note->setMargin(4);

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(label(QStringLiteral("&Output:"), OutputList));
  left->addLayout(outputs, 1);
  left->addWidget(note);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left);
  middle->addWidget(MapWidget, 1);

  QPushButton* generate = CreateButton(IdGenerate, QStringLiteral("&Generate"));
  generate->setToolTip(QStringLiteral("Predict the grid and copy one table per output to the clipboard"));
  generate->setDefault(true);
  connect(generate, &QPushButton::clicked, this, &TwoParamAnalysisDlg::Generate);
  QPushButton* preview = CreateButton(IdPreview, QStringLiteral("&Preview"));
  preview->setToolTip(QStringLiteral("Predict the grid and draw the first chosen output"));
  preview->setAutoDefault(false);
  connect(preview, &QPushButton::clicked, this, &TwoParamAnalysisDlg::Preview);
  QPushButton* save = CreateButton(IdSaveCsv, QStringLiteral("Save as CS&V..."));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TwoParamAnalysisDlg::SaveCsv);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(generate);
  buttons->addWidget(preview);
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(CreateButton(IdCancel, QStringLiteral("Cancel")));
  buttons->addWidget(CreateButton(IdHelp, QStringLiteral("&Help")));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);

  // Each input starts over its own range; choosing another input brings that one's range.
  connect(Input1Box, &QComboBox::currentIndexChanged, this, [this] { ShowRange(Input1Box, From1Edit, To1Edit); });
  connect(Input2Box, &QComboBox::currentIndexChanged, this, [this] { ShowRange(Input2Box, From2Edit, To2Edit); });
  Input1Box->setCurrentIndex(0);
  // Takes the second input when there is one; with a single input this gives 0 and with none -1,
  // which ShowRange ignores.
  Input2Box->setCurrentIndex(std::min(1, Input2Box->count() - 1));
  // Filling the box already made its first item current, so setting index 0 above signals no
  // change and the range has to be written explicitly.
  ShowRange(Input1Box, From1Edit, To1Edit);
  ShowRange(Input2Box, From2Edit, To2Edit);
  // Fields still holds the defaults of the record here, as nothing has been read yet.
  Intervals1Edit->setText(IntervalsValidator->Text(Fields.Intervals1));
  Intervals2Edit->setText(IntervalsValidator->Text(Fields.Intervals2));
  if (OutputList->count() > 0)
    OutputList->item(0)->setSelected(true);

  // A surface no longer matches fields that changed after it.
  for (QLineEdit* edit : {From1Edit, To1Edit, Intervals1Edit, From2Edit, To2Edit, Intervals2Edit})
    connect(edit, &QLineEdit::textEdited, this, &TwoParamAnalysisDlg::ForgetSurface);
  // ShowRange writes with setText, which does not emit textEdited, so a change of input needs a
  // connection of its own to drop the surface.
  connect(Input1Box, &QComboBox::currentIndexChanged, this, &TwoParamAnalysisDlg::ForgetSurface);
  connect(Input2Box, &QComboBox::currentIndexChanged, this, &TwoParamAnalysisDlg::ForgetSurface);
  connect(OutputList, &QListWidget::itemSelectionChanged, this, &TwoParamAnalysisDlg::ForgetSurface);
}

// Defined here because the header only declares TwoParamSurface, and unique_ptr needs the complete
// type to delete it.
TwoParamAnalysisDlg::~TwoParamAnalysisDlg() = default;

std::size_t TwoParamAnalysisDlg::MemoryLimit() {
  if (GivenMemoryLimit != 0)
    return GivenMemoryLimit;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // Halving the page count first keeps the product small: 4,000,000 pages of 4096 bytes give
  // 2,000,000 * 4096 = 8,192,000,000 bytes. When sysconf cannot tell, the limit is 1 GiB.
  return pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize)
                                   : std::size_t(1) << 30;
}

void TwoParamAnalysisDlg::SetMemoryLimit(std::size_t bytes) { GivenMemoryLimit = bytes; }

void TwoParamAnalysisDlg::ShowRange(QComboBox* input, QLineEdit* from, QLineEdit* to) {
  const int chosen = input->currentIndex();
  // The index is -1 when the box is empty, as for a model without inputs.
  if (chosen < 0 || chosen >= static_cast<int>(InputPositions.size()))
    return;
  const Parameter& variable = Document.GetModel().variable(InputPositions[static_cast<std::size_t>(chosen)]);
  // ReadFields later reads this text back, so the grid runs over the bounds as written here, not
  // over the stored ones.
  from->setText(Real(variable.rangeMinimum));
  to->setText(Real(variable.rangeMaximum));
}

void TwoParamAnalysisDlg::SelectAllOutputs() { OutputList->selectAll(); }

// The map draws from a copy of its own and must be cleared separately. A pointer obtained from
// Surface() is invalid afterwards.
void TwoParamAnalysisDlg::ForgetSurface() {
  LastSurface.reset();
  MapWidget->Clear();
}

// Compute asks this again, because the three button methods can be called without exec. The
// variable count is tested first, so its message wins when both reasons apply.
bool TwoParamAnalysisDlg::CheckModel() {
  const char* refusal = nullptr;
  if (InputPositions.size() < 2 || OutputPositions.empty())
    refusal = AnalysisTexts::TooFewVariablesToAnalyse;
  else if (!Document.IsLocked())
    // The document predicts a normalized model only.
    refusal = AnalysisTexts::ModelNotNormalized;
  if (!refusal)
    return true;
  Services().MessageBox(
      {.Text = refusal, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop, .Owner = Owner});
  return false;
}

int TwoParamAnalysisDlg::exec() {
  if (!CheckModel()) {
    // The dialog is never shown here, so the result is set by hand to make result() agree with the
    // answer.
    setResult(Rejected);
    return Rejected;
  }
  return THelpDialog::exec();
}

bool TwoParamAnalysisDlg::ReadFields() {
  if (!ValidateAll())
    return false;
  // Collected in a local record, so Fields stays untouched when validation fails and no outputs of
  // an earlier reading remain.
  TwoParamAnalysisRecord fields;
  fields.Input1 = Input1Box->currentIndex();
  fields.From1 = FloatRange(RangeValidator->Value(From1Edit->text()));
  fields.To1 = FloatRange(RangeValidator->Value(To1Edit->text()));
  fields.Intervals1 = IntervalsValidator->Value(Intervals1Edit->text());
  fields.Input2 = Input2Box->currentIndex();
  fields.From2 = FloatRange(RangeValidator->Value(From2Edit->text()));
  fields.To2 = FloatRange(RangeValidator->Value(To2Edit->text()));
  fields.Intervals2 = IntervalsValidator->Value(Intervals2Edit->text());
  // Rows are scanned from the top, so Outputs is ascending whatever the order of the clicks:
  // choosing row 3 and then row 1 gives 1, 3.
  for (int row = 0; row < OutputList->count(); ++row)
    if (OutputList->item(row)->isSelected())
      fields.Outputs.push_back(row);
  // With nothing selected the first output is taken; CheckModel has made sure that there is one.
  if (fields.Outputs.empty())
    fields.Outputs.push_back(0);
  // Stored before the checks below, so Record() shows the refused values when one of them fails.
  Fields = fields;

  const char* refusal = nullptr;
  if (Fields.Input1 == Fields.Input2)
    refusal = AnalysisTexts::SameInputs;
  else if (SameBounds(Fields.From1, Fields.To1) || SameBounds(Fields.From2, Fields.To2))
    refusal = AnalysisTexts::SameFromAndTo;
  if (!refusal)
    return true;
  Services().MessageBox(
      {.Text = refusal, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop, .Owner = Owner});
  return false;
}

bool TwoParamAnalysisDlg::GridFitsInMemory() {
  // n intervals have n + 1 grid points, both ends included. ReadFields must have filled Fields
  // before this.
  const std::size_t columns = static_cast<std::size_t>(Fields.Intervals1) + 1;
  const std::size_t rows = static_cast<std::size_t>(Fields.Intervals2) + 1;
  // A grid vector: its values, its two error rows, the slots its growth step adds, the objects and
  // what the allocator keeps beside each block.
  const std::size_t values = static_cast<std::size_t>(Document.GetModel().variableCount()) +
                             2 * OutputPositions.size() + 3 * ModelVector::DefaultGrowthStep;
  const std::size_t perVector = sizeof(PredictVector) + sizeof(PredictVector*) + values * sizeof(float) + 96;
  // Dividing the limit avoids a product that could overflow. With a limit of 1,000,000 and 400
  // bytes per vector, 2500 vectors fit: 50 by 50 passes, 51 by 50 is refused.
  if (columns * rows <= MemoryLimit() / perVector)
    return true;
  Services().MessageBox({.Text = TCNumber::Format(AnalysisTexts::GridTooLarge, int(columns), int(rows)),
                         .Caption = DocumentTexts::ErrorCaption,
                         .Icon = TMsgIcon::Stop,
                         .Owner = Owner});
  return false;
}

bool TwoParamAnalysisDlg::Compute() {
  // Dropped first, so that no refusal or failure below leaves an old surface beside fields it does
  // not match.
  ForgetSurface();
  if (!CheckModel() || !ReadFields() || !GridFitsInMemory())
    return false;
  // The memory check is only an estimate, so an allocation can still fail; the user then gets the
  // same message as for a grid that is too large.
  try {
    auto surface = std::make_unique<TwoParamSurface>();
    const int result = TwoParamAnalysis::Compute(Document, Owner, Fields, *surface);
    // The document has told the user why; a refused, failed or stopped prediction has nothing to
    // show.
    if (result != EngineResult::Success && result != EngineResult::NotAvailable)
      return false;
    // Handed over only after an accepted result, so LastSurface stays empty on each failing path.
    LastSurface = std::move(surface);
  } catch (const std::bad_alloc&) {
    Services().MessageBox({.Text = TCNumber::Format(AnalysisTexts::GridTooLarge, Fields.Intervals1 + 1,
                                                    Fields.Intervals2 + 1),
                           .Caption = DocumentTexts::ErrorCaption,
                           .Icon = TMsgIcon::Stop,
                           .Owner = Owner});
    return false;
  }
  MapWidget->Show(*LastSurface, 0);
  return true;
}

bool TwoParamAnalysisDlg::Generate() {
  if (!Compute())
    return false;
  {
    // The block ends the wait cursor before the message box appears.
    TServiceWaitCursor wait(Services());
    TClipboard::SetText(LastSurface->ClipboardText());
  }
  Services().MessageBox({.Text = AnalysisTexts::CopiedToClipboard,
                         .Caption = AnalysisTexts::InformationCaption,
                         .Icon = TMsgIcon::Information,
                         .Owner = Owner});
  done(Accepted);
  return true;
}

// Compute has already passed the first table to the map, so nothing is left to draw.
bool TwoParamAnalysisDlg::Preview() { return Compute(); }

bool TwoParamAnalysisDlg::SaveCsv() {
  // Predicts anew on each call, and before a file is asked for, so a refused grid never leads to
  // the file dialog.
  if (!Compute())
    return false;
  const std::optional<TFileChoice> choice =
      Services().ChooseFile({.Mode = TFileDialogMode::Save,
                             .Kinds = {{AnalysisTexts::CsvFiles, "*.CSV", "CSV"}},
                             .PromptOverwrite = true,
                             .Owner = Owner});
  // A cancelled choice is no error: there is no message, and the new surface stays on the map.
  if (!choice || choice->Path.empty())
    return false;
  TAtomicFile file(choice->Path, true);
  LastSurface->WriteCsv(file.Stream());
  // Commit alone decides whether the file counts as written; nothing is checked after WriteCsv.
  if (file.Commit())
    return true;
  Services().MessageBox({.Text = TSystemReason::Append(TCNumber::Format(DocumentTexts::WriteFailed, choice->Path.c_str()),
                                                      file.SystemError()),
                         .Caption = DocumentTexts::ErrorCaption,
                         .Icon = TMsgIcon::Stop,
                         .Owner = Owner});
  return false;
}
