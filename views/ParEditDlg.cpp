/*
 * Moves one variable's description between a Parameter, a plain record and the controls of a form.
 * The constructor copies the descriptor into the shared record and fills the controls from it. For
 * OK, ValidateTogether compares the two bounds, and TransferFromControls reads the controls back
 * into the same record and applies it to the descriptor. The shared record has to keep the loaded
 * bounds until then, because Minimum and Maximum fall back on it when a bound's text was not
 * edited.
 */
#include "ParEditDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <iterator>

#include "TDoubleValidator.h"
#include "TGridNavigation.h"
#include "TIntValidator.h"
#include "TNameValidator.h"
#include "engine/Parameter.h"

namespace {

// Sets the id in decimal as the object name (101 becomes "101"), by which findChild can look the
// control up, and returns the pointer with its own type so that the call can wrap a construction.
template <class Control>
Control* Named(Control* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

// An edit of `validator`, which limits what the user types to `length` characters.
QLineEdit* LimitedEdit(QWidget* parent, int id, TFilterValidator* validator, int length) {
  auto* edit = Named(new QLineEdit(parent), id);
  edit->setValidator(validator);
  validator->LimitTyping(edit, length);
  return edit;
}

// Three or so radio buttons under a title, exclusive among themselves only.
QGroupBox* Choice(QWidget* parent, const QString& title, std::initializer_list<QRadioButton*> buttons) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  auto* exclusive = new QButtonGroup(group);
  for (QRadioButton* button : buttons) {
    // The buttons arrive without a parent; from here the box owns them and deletes them with
    // itself.
    button->setParent(group);
    layout->addWidget(button);
    exclusive->addButton(button);
  }
  return group;
}

// A range bound as the model keeps it: a float, so a typed bound beyond the float range is
// held at the largest float rather than becoming infinite.
float RangeBound(double value) { return static_cast<float>(std::clamp(value, double(-FLT_MAX), double(FLT_MAX))); }

}  // namespace

// The validators are made in the initializer list because LimitedEdit needs them when the edits
// are built. The body fills in the values last, once every control exists. `descriptor` is kept by
// reference and written on OK, so it must outlive the dialog.
ParEditDlg::ParEditDlg(QWidget* parent, TUserServices& services, Parameter& descriptor)
    : THelpDialog(parent, services, HelpTopic), Descriptor(descriptor),
      NameValidator(new TNameValidator(this)), MinimumValidator(new TDoubleValidator(0, 0, 3, this)),
      MaximumValidator(new TDoubleValidator(0, 0, 3, this)),
      DecimalsValidator(new TIntValidator(0, 8, this)), CellWidthValidator(new TIntValidator(1, 500, this)) {
  setWindowTitle(QStringLiteral("Variable description ...."));

  // Any character but a control character, and no longer than a name can be.
  NameEdit = LimitedEdit(this, IdName, NameValidator, NameLength);
  InputButton = Named(new QRadioButton(QStringLiteral("input")), IdInput);
  OutputButton = Named(new QRadioButton(QStringLiteral("output")), IdOutput);
  ExcludeButton = Named(new QRadioButton(QStringLiteral("exclude")), IdExclude);
  QGroupBox* status = Choice(this, QStringLiteral("Status :"), {InputButton, OutputButton, ExcludeButton});
  DiscreteBox = Named(new QCheckBox(QStringLiteral("&enable"), this), IdDiscrete);
  MinimumEdit = LimitedEdit(this, IdMinimum, MinimumValidator, NumberLength);
  MaximumEdit = LimitedEdit(this, IdMaximum, MaximumValidator, NumberLength);
  DecimalsEdit = LimitedEdit(this, IdDecimals, DecimalsValidator, NumberLength);
  LeftButton = Named(new QRadioButton(QStringLiteral("left")), IdAlignLeft);
  CenterButton = Named(new QRadioButton(QStringLiteral("center")), IdAlignCenter);
  RightButton = Named(new QRadioButton(QStringLiteral("right")), IdAlignRight);
  QGroupBox* alignment = Choice(this, QStringLiteral("A&lignment :"), {LeftButton, CenterButton, RightButton});
  CellWidthEdit = LimitedEdit(this, IdCellWidth, CellWidthValidator, NumberLength);

  auto* nameLabel = new QLabel(QStringLiteral("&Name :"), this);
  nameLabel->setBuddy(NameEdit);
  auto* minimumLabel = new QLabel(QStringLiteral("m&in"), this);
  minimumLabel->setBuddy(MinimumEdit);
  auto* maximumLabel = new QLabel(QStringLiteral("m&ax"), this);
  maximumLabel->setBuddy(MaximumEdit);
  auto* decimalsLabel = new QLabel(QStringLiteral("Number of &decimals :"), this);
  decimalsLabel->setBuddy(DecimalsEdit);
  auto* widthLabel = new QLabel(QStringLiteral("Cell &width :"), this);
  widthLabel->setBuddy(CellWidthEdit);

  auto* range = new QGroupBox(QStringLiteral("Range :"), this);
  auto* rangeLayout = new QGridLayout(range);
  // The labels and edits were created as children of the dialog; adding them to this layout moves
  // them into the Range box.
  rangeLayout->addWidget(minimumLabel, 0, 0);
  rangeLayout->addWidget(MinimumEdit, 0, 1);
  rangeLayout->addWidget(maximumLabel, 1, 0);
  rangeLayout->addWidget(MaximumEdit, 1, 1);

  auto* grid = new QGridLayout;
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(NameEdit, 0, 1, 1, 3);
  grid->addWidget(status, 1, 0, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Discrete :"), this), 1, 2);
  grid->addWidget(DiscreteBox, 1, 3);
  grid->addWidget(range, 2, 2, 1, 2);
  grid->addWidget(alignment, 3, 0, 2, 2);
  grid->addWidget(decimalsLabel, 3, 2);
  grid->addWidget(DecimalsEdit, 3, 3);
  grid->addWidget(widthLabel, 4, 2);
  grid->addWidget(CellWidthEdit, 4, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(CreateStandardButtons());

  // Tab follows the layout: down the left column of each band, then its right column.
  QWidget* order[] = {NameEdit,    InputButton, OutputButton, ExcludeButton, DiscreteBox, MinimumEdit,
                      MaximumEdit, LeftButton,  CenterButton, RightButton,   DecimalsEdit, CellWidthEdit};
  // Each call links one neighbouring pair, so the 12 controls take 11 calls. A new control needs
  // its place in the array, or Tab reaches it out of turn.
  for (std::size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
  // Only the text fields get the filter; Enter on a radio button or the check box keeps the
  // dialog's usual handling.
  for (QLineEdit* edit : {NameEdit, MinimumEdit, MaximumEdit, DecimalsEdit, CellWidthEdit})
    edit->installEventFilter(this);

  ParEditRecord& record = SharedRecord();
  // Replaces whatever the previous opening left in the shared record, so no old value shows up for
  // another variable.
  record = LoadRecord(Descriptor);
  NameValidator->SetText(NameEdit, QString::fromStdString(record.Name));
  InputButton->setChecked(record.Input);
  OutputButton->setChecked(record.Output);
  ExcludeButton->setChecked(record.Exclude);
  DiscreteBox->setChecked(record.Discrete);
  MinimumValidator->SetText(MinimumEdit, MinimumValidator->Text(record.Minimum));
  MaximumValidator->SetText(MaximumEdit, MaximumValidator->Text(record.Maximum));
  // Taken from the edit after SetText, so that the later comparison is with exactly what the field
  // displayed, however the validator wrote the number.
  LoadedMinimum = MinimumEdit->text();
  LoadedMaximum = MaximumEdit->text();
  DecimalsValidator->SetText(DecimalsEdit, DecimalsValidator->Text(record.Decimals));
  LeftButton->setChecked(record.AlignLeft);
  CenterButton->setChecked(record.AlignCenter);
  RightButton->setChecked(record.AlignRight);
  CellWidthValidator->SetText(CellWidthEdit, CellWidthValidator->Text(record.CellWidth));
}

// Returning true consumes the key. Otherwise Enter would travel on to the dialog and press its
// default button while the user is still moving through the fields.
bool ParEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const TGridNavigation::Step step = TGridNavigation::StepOfKey(key->key(), key->modifiers());
    if (step == TGridNavigation::Up) {
      focusPreviousChild();
      return true;
    }
    // In the cell width field a forward step is not consumed, so Enter gets through to the dialog
    // as OK. The backward step above has no such exception and works there too.
    if (step == TGridNavigation::Down && watched != CellWidthEdit) {
      focusNextChild();
      return true;
    }
  }
  return THelpDialog::eventFilter(watched, event);
}

// The record is created on the first call and lives until the program ends. A second dialog opened
// meanwhile would overwrite the bounds the first one still reads.
ParEditRecord& ParEditDlg::SharedRecord() {
  static ParEditRecord record;
  return record;
}

// A fresh record starts with Exclude and AlignRight set, so every flag is assigned here, including
// those that become false; a default left standing would check a second button in its group.
ParEditRecord ParEditDlg::LoadRecord(const Parameter& descriptor) {
  ParEditRecord record;
  record.Name = descriptor.name;
  record.AlignCenter = descriptor.alignment == 6;
  record.AlignRight = descriptor.alignment == 2;
  // Left is whatever is neither 6 nor 2, so exactly one alignment flag is set for any stored code.
  record.AlignLeft = !record.AlignCenter && !record.AlignRight;
  record.Discrete = descriptor.isDiscrete();
  record.Input = descriptor.status == Parameter::Input;
  record.Exclude = descriptor.status == Parameter::Excluded;
  record.Output = descriptor.status == Parameter::Output;
  record.Minimum = descriptor.rangeMinimum;
  record.Maximum = descriptor.rangeMaximum;
  record.CellWidth = descriptor.cellWidth;
  record.Decimals = descriptor.decimals;
  return record;
}

void ParEditDlg::ApplyRecord(const ParEditRecord& record, Parameter& descriptor) {
  // The flags are tested in the order center, right, left. Left is written as 0, also when the
  // descriptor held another code that LoadRecord took for left.
  descriptor.alignment = record.AlignCenter ? 6 : record.AlignRight ? 2 : 0;
  descriptor.discrete = record.Discrete ? 1 : 0;
  // Without an input or output flag the variable becomes excluded, so a record with no status flag
  // set still gives a valid status.
  descriptor.status = record.Input ? Parameter::Input : record.Output ? Parameter::Output : Parameter::Excluded;
  descriptor.name = record.Name;
  // The record holds doubles and the descriptor floats: a maximum of 1e39 is stored as FLT_MAX.
  descriptor.rangeMaximum = RangeBound(record.Maximum);
  descriptor.rangeMinimum = RangeBound(record.Minimum);
  descriptor.cellWidth = record.CellWidth;
  descriptor.decimals = record.Decimals;
}

TMessageRequest ParEditDlg::MinimumAboveMaximum() {
  return {.Text = "The minimum of the range is above its maximum!", .Caption = "Error", .Icon = TMsgIcon::Warning};
}

// The edits show the range with three decimals; a bound nobody touched keeps its exact value.
double ParEditDlg::Minimum() const {
  // The text decides, not the number. A bound of 0.12345 shows as 0.123: left alone it stays
  // 0.12345, and typing 0.5 gives 0.5. Retyping 0.123 matches the loaded text and also keeps
  // 0.12345.
  return MinimumEdit->text() != LoadedMinimum ? MinimumValidator->Value(MinimumEdit->text()) : SharedRecord().Minimum;
}

double ParEditDlg::Maximum() const {
  return MaximumEdit->text() != LoadedMaximum ? MaximumValidator->Value(MaximumEdit->text()) : SharedRecord().Maximum;
}

bool ParEditDlg::ValidateTogether() {
  // One changed bound is enough to have both checked. If only the maximum of an empty range is set
  // to 10, the minimum is still the largest float and OK is refused until it is changed too.
  const bool rangeEdited = MinimumEdit->text() != LoadedMinimum || MaximumEdit->text() != LoadedMaximum;
  // The bounds are compared as the floats that will be stored, not as typed. Equal bounds pass,
  // and so do 2e39 and 1e39, which both become FLT_MAX.
  if (!rangeEdited || !(RangeBound(Minimum()) > RangeBound(Maximum())))
    return true;
  Services().MessageBox(MinimumAboveMaximum());
  // Selecting the whole minimum lets the user's next keystroke replace it.
  MinimumEdit->setFocus();
  MinimumEdit->selectAll();
  return false;
}

void ParEditDlg::TransferFromControls() {
  ParEditRecord& record = SharedRecord();
  record.Name = NameEdit->text().toStdString();
  record.Input = InputButton->isChecked();
  record.Output = OutputButton->isChecked();
  record.Exclude = ExcludeButton->isChecked();
  record.Discrete = DiscreteBox->isChecked();
  // Minimum and Maximum may read the very fields assigned here; an untouched bound is simply
  // written back to itself.
  record.Minimum = Minimum();
  record.Maximum = Maximum();
  record.Decimals = DecimalsValidator->Value(DecimalsEdit->text());
  record.AlignLeft = LeftButton->isChecked();
  record.AlignCenter = CenterButton->isChecked();
  record.AlignRight = RightButton->isChecked();
  record.CellWidth = CellWidthValidator->Value(CellWidthEdit->text());
  // The dialog writes to the descriptor only at this point, which is why Cancel leaves it as it
  // was.
  ApplyRecord(record, Descriptor);
}
