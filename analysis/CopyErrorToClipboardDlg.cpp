/*
 * Lets the user pick an output variable and the report contents, and turns a press of a mode
 * button into a text report on the clipboard. The constructor fills the list from the model and
 * the check boxes from a record that all instances share. CopyAs checks the choices, stores them
 * in that record and hands them to the static CopyReport, which writes the report, fills the
 * clipboard and confirms. CopyReport reads no dialog state, so it also works without a dialog. One
 * kind number, 1 to 3, selects a button's icon and its report alike.
 */
#include "CopyErrorToClipboardDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>
#include <vector>

#include "AnalysisTexts.h"
#include "TClipboard.h"
#include "TUserServices.h"
#include "document/DocumentTexts.h"
#include "document/WriteErrorReport.h"
#include "engine/EcaModel.h"

namespace {

// The shape of the table a copy-mode button copies, drawn as a tiny sheet: a heading row and the
// columns of the kind, in grey the narrow index, in blue the model value, in green the predicted
// values and in orange the errors.
QIcon TableIcon(int kind) {
  QPixmap picture(40, 32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  struct Column {
    int Width;
    QColor Fill;
  };
  const QColor index(230, 230, 230);
  const QColor model(190, 215, 245);
  const QColor predicted(200, 235, 200);
  const QColor error(250, 215, 180);
  std::vector<Column> columns;
  // Kind 1 draws the model and two predicted columns, kind 2 the index and two error columns, kind
  // 3 the index, the model and two predicted columns.
  if (kind != 1)
    columns.push_back({6, index});
  if (kind != 2)
    columns.push_back({11, model});
  columns.push_back({11, kind == 2 ? error : predicted});
  columns.push_back({11, kind == 2 ? error : predicted});
  // Kind 3 is the widest: 6 + 11 + 11 + 11 = 39 pixels starting at x = 1, which just fills the
  // 40-pixel picture.
  int x = 1;
  for (const Column& column : columns) {
    painter.fillRect(x, 7, column.Width, 24, column.Fill);
    painter.fillRect(x, 1, column.Width, 6, QColor(120, 120, 120));
    x += column.Width;
  }
  painter.setPen(QColor(90, 90, 90));
  // The lines fall on y = 7, 11, 15, 19, 23 and 27 and divide the 24-pixel body into six rows.
  for (int y = 7; y < 31; y += 4)
    painter.drawLine(1, y, x - 1, y);
  // The outline reaches one pixel beyond the width it is given, so x - 2 puts the right edge on
  // the last filled column.
  painter.drawRect(1, 1, x - 2, 29);
  return QIcon(picture);
}

}  // namespace

CopyErrorToClipboardDlg::CopyErrorToClipboardDlg(QWidget* parent, TUserServices& services, const EcaModel& model)
    : THelpDialog(parent, services, HelpTopic), Model(model), Record(SharedRecord()) {
  setWindowTitle(QStringLiteral("Copy calculated results to the Clipboard ..."));

  OutputList = new QListWidget(this);
  OutputList->setObjectName(QString::number(IdOutputs));
  OutputList->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* listLabel = new QLabel(QStringLiteral("Select &output variable:"), this);
  listLabel->setBuddy(OutputList);

  auto* contents = new QGroupBox(QStringLiteral("Copy &contents:"), this);
  VerificationBox = new QCheckBox(QStringLiteral("Verification"), contents);
  VerificationBox->setObjectName(QString::number(IdVerification));
  FiltrationBox = new QCheckBox(QStringLiteral("Filtration"), contents);
  FiltrationBox->setObjectName(QString::number(IdFiltration));
  auto* contentsLayout = new QVBoxLayout(contents);
  contentsLayout->addWidget(VerificationBox);
  contentsLayout->addWidget(FiltrationBox);

  auto* modes = new QGroupBox(QStringLiteral("Copy &mode:"), this);
  auto* modesLayout = new QVBoxLayout(modes);
  const std::pair<int, const char*> kinds[] = {
      {IdModelAgainstPredicted, "Model against predicted values"},
      {IdErrors, "Model vector index and errors"},
      {IdIndexModelPredicted, "Index, model and predicted values"},
  };
  // The position in the table is the kind: reordering the entries would change which report and
  // icon a button gets. The click handler captures the number by value because the counter moves
  // on.
  for (int kind = 1; const auto& [id, text] : kinds) {
    QPushButton* button = CreateButton(id, QString::fromLatin1(text));
    button->setParent(modes);
    button->setIcon(TableIcon(kind));
    button->setIconSize(QSize(40, 32));
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px;"));
    connect(button, &QPushButton::clicked, this, [this, kind] { CopyAs(kind); });
    modesLayout->addWidget(button);
    ++kind;
  }

  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(OutputList, 1);
  left->addWidget(contents);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left);
  middle->addWidget(modes, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CreateButton(IdCancel, QStringLiteral("Cancel")));
  buttons->addWidget(CreateButton(IdHelp, QStringLiteral("&Help")));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);

  // The record outlives the dialog, so names from an earlier opening must go first. The list rows
  // follow the order of Outputs, which lets CopyAs use a row number as the output index.
  Record.Outputs.clear();
  for (int output : Model.indexList(Parameter::Output))
    Record.Outputs.push_back(Model.variable(output).name);
  // CopyAs stores the flags only when at least one is set, so both being false is the state of a
  // record not used yet.
  if (!Record.Verification && !Record.Filtration)
    Record.Verification = Record.Filtration = true;
  for (const std::string& name : Record.Outputs)
    OutputList->addItem(QString::fromStdString(name));
  // Making a row current also selects it, so CopyAs finds a choice at once. A model without
  // outputs leaves the list empty, and CopyAs then refuses.
  if (OutputList->count() > 0)
    OutputList->setCurrentRow(0);
  VerificationBox->setChecked(Record.Verification);
  FiltrationBox->setChecked(Record.Filtration);
}

// The static is built at the first call and lasts until the program ends, so the reference each
// dialog keeps in Record stays valid.
CopyErrorToClipboardRecord& CopyErrorToClipboardDlg::SharedRecord() {
  static CopyErrorToClipboardRecord record;
  return record;
}

bool CopyErrorToClipboardDlg::CopyAs(int kind) {
  const auto refuse = [this](const char* text) {
    Services().MessageBox({.Text = text, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop});
  };
  const bool nothingChecked = !VerificationBox->isChecked() && !FiltrationBox->isChecked();
  const QList<QListWidgetItem*> chosen = OutputList->selectedItems();
  // The two checks are independent: with no contents and no output chosen, the user gets both
  // messages before the return.
  if (nothingChecked)
    refuse(AnalysisTexts::NoContentsChecked);
  if (chosen.isEmpty())
    refuse(AnalysisTexts::NoOutputSelected);
  if (nothingChecked || chosen.isEmpty())
    return false;

  // Stored only after both checks pass, and before the copy, so a refusal leaves the record alone
  // while a failed report still remembers the choices.
  Record.Kind = kind;
  Record.OutputIndex = OutputList->row(chosen.front());
  Record.Verification = VerificationBox->isChecked();
  Record.Filtration = FiltrationBox->isChecked();
  const bool copied =
      CopyReport(Services(), Model, Record.OutputIndex, Record.Verification, Record.Filtration, Record.Kind);
  // The dialog closes with Accepted even when no report could be written; only the return value
  // tells the difference.
  done(Accepted);
  return copied;
}

bool CopyErrorToClipboardDlg::CopyReport(TUserServices& services, const EcaModel& model, int outputIndex,
                                         bool verification, bool filtration, int kind, const TView* owner) {
  std::ostringstream report;
  // The report goes into a local stream first, so a failure leaves the clipboard as it was and
  // shows no confirmation.
  if (!WriteErrorReport(model, report, outputIndex, verification, filtration, kind))
    return false;
  // The clipboard takes the text before the report's terminating zero byte.
  std::string text = report.str();
  if (const std::size_t end = text.find('\0'); end != std::string::npos)
    text.resize(end);
  TClipboard::SetText(text);
  services.MessageBox({.Text = AnalysisTexts::CopiedToClipboard,
                       .Caption = AnalysisTexts::InformationCaption,
                       .Icon = TMsgIcon::Information,
                       .Owner = owner});
  return true;
}
