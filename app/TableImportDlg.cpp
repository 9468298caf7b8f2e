/*
 * Previews a plain table and collects how to read it. The constructor keeps the start of the file
 * in Head, so a changed form box is tried again without going back to the disk. Each change runs
 * Refresh, which has PlainTableReader fill Report and the sample rows and rebuilds both tables
 * from them; UpdateOk then sets the message and the OK button. Options reads the choices back from
 * the widgets, which hold the user's edits; Report does not.
 */
#include "TableImportDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>
#include <vector>

#include "document/PlainTableReader.h"
#include "engine/Parameter.h"

namespace {

// The start of the file: enough for the preview rows, however wide.
constexpr std::size_t HeadBytes = 256 * 1024;

using Choice = PlainTableOptions::Choice;

// Index 1 is Yes and 2 is No for both boxes read this way, so their item order matters: Yes is the
// comma in Decimal and the line of names in Header.
Choice ChoiceOf(const QComboBox* box) {
  return box->currentIndex() == 1 ? Choice::Yes : box->currentIndex() == 2 ? Choice::No : Choice::Detect;
}

}  // namespace

TableImportDlg::TableImportDlg(QWidget* parent, TUserServices& services, const std::string& path)
    : THelpDialog(parent, services, HelpTopic) {
  setObjectName(QStringLiteral("TableImportDlg"));
  setWindowTitle(QStringLiteral("Import table - %1").arg(QFileInfo(QString::fromStdString(path)).fileName()));
  {
    std::ifstream file(path, std::ios::binary);
    Head.resize(HeadBytes);
    file.read(Head.data(), static_cast<std::streamsize>(Head.size()));
    // A short file ends the read early and gcount tells what arrived: 1000 bytes leave Head at
    // 1000, a file that did not open leaves it empty.
    Head.resize(static_cast<std::size_t>(file.gcount()));
  }

  Delimiter = new QComboBox(this);
  Delimiter->setObjectName(QStringLiteral("Delimiter"));
  Delimiter->addItems({QStringLiteral("Detect"), QStringLiteral("Comma"), QStringLiteral("Semicolon"),
                       QStringLiteral("Tab")});
  Decimal = new QComboBox(this);
  Decimal->setObjectName(QStringLiteral("Decimal"));
  Decimal->addItems({QStringLiteral("Detect"), QStringLiteral("Comma (1,5)"), QStringLiteral("Point (1.5)")});
  Header = new QComboBox(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->addItems({QStringLiteral("Detect"), QStringLiteral("Line 1 holds names"),
                    QStringLiteral("No names (V1, V2, ...)")});
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Delimiter:"), Delimiter);
  form->addRow(QStringLiteral("D&ecimal mark:"), Decimal);
  form->addRow(QStringLiteral("&Header:"), Header);

  PreviewTable = new QTableWidget(this);
  PreviewTable->setObjectName(QStringLiteral("Preview"));
  PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ColumnTable = new QTableWidget(this);
  ColumnTable->setObjectName(QStringLiteral("Columns"));
  ColumnTable->setColumnCount(5);
  ColumnTable->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Values"),
                                          QStringLiteral("Status"), QStringLiteral("Discrete"),
                                          QStringLiteral("Categories")});
  ColumnTable->horizontalHeader()->setStretchLastSection(true);
  ColumnTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MessageLabel = new QLabel(this);
  MessageLabel->setObjectName(QStringLiteral("Message"));
  MessageLabel->setWordWrap(true);

  QHBoxLayout* buttons = CreateStandardButtons();
  // Found by its id as object name, so this follows CreateStandardButtons; it precedes the first
  // Refresh because UpdateOk uses Ok.
  Ok = findChild<QPushButton*>(QString::number(IdOk));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("The first %1 rows as they will be read:").arg(PreviewRows), this));
  layout->addWidget(PreviewTable, 2);
  layout->addWidget(new QLabel(QStringLiteral("Columns:"), this));
  layout->addWidget(ColumnTable, 1);
  layout->addWidget(MessageLabel);
  layout->addLayout(buttons);
  resize(760, 600);

  // Connected only after the boxes are filled: the first items move the index from -1 to 0, and
  // that signal would run Refresh before the tables exist.
  for (QComboBox* box : {Delimiter, Decimal, Header})
    connect(box, &QComboBox::currentIndexChanged, this, &TableImportDlg::Refresh);
  Refresh();
}

PlainTableOptions TableImportDlg::FormChoices() const {
  PlainTableOptions options;
  // The item index picks the character, so the string keeps the order of the Delimiter items: 0
  // gives the null character for Detect, 2 a semicolon.
  options.Delimiter = "\0,;\t"[Delimiter->currentIndex()];
  options.DecimalComma = ChoiceOf(Decimal);
  options.Header = ChoiceOf(Header);
  return options;
}

// Each row of the column table goes into exactly one of Outputs, Inputs and Excluded. The check
// box is read apart from that, so an excluded column with its box checked is listed in both
// Excluded and Discrete.
PlainTableOptions TableImportDlg::Options() const {
  PlainTableOptions options = FormChoices();
  for (int c = 0; c < ColumnTable->rowCount(); ++c) {
    const std::string name = ColumnTable->item(c, 0)->text().toStdString();
    const auto* status = static_cast<QComboBox*>(ColumnTable->cellWidget(c, 2));
    switch (status->currentIndex()) {
    case ChooseOutput: options.Outputs.push_back(name); break;
    case ChooseInput: options.Inputs.push_back(name); break;
    default: options.Excluded.push_back(name); break;
    }
    if (ColumnTable->item(c, 3)->checkState() == Qt::Checked)
      options.Discrete.push_back(name);
  }
  return options;
}

void TableImportDlg::Refresh() {
  // A decimal comma needs another delimiter; the reader would refuse the pair.
  const bool commaDelimiter = Delimiter->currentIndex() == 1;
  // Setting the box emits its signal, so Refresh runs nested here. The inner call finds index 0,
  // skips this step and completes; the outer one then repeats the work with the same choices.
  if (commaDelimiter && Decimal->currentIndex() == 1)
    Decimal->setCurrentIndex(0);
  std::vector<std::vector<std::string>> cells;
  PreviewRead = PlainTableReader::Preview(Head, FormChoices(), PreviewRows, Report, cells);

  const int columns = static_cast<int>(Report.Columns.size());
  PreviewTable->clear();
  PreviewTable->setColumnCount(columns);
  PreviewTable->setRowCount(static_cast<int>(cells.size()));
  QStringList names;
  for (const PlainTableReport::Column& column : Report.Columns)
    names << QString::fromStdString(column.Name);
  PreviewTable->setHorizontalHeaderLabels(names);
  // A row may hold fewer cells than there are columns; the second bound leaves the rest of it
  // blank.
  for (int r = 0; r < PreviewTable->rowCount(); ++r)
    for (int c = 0; c < columns && c < static_cast<int>(cells[r].size()); ++c)
      PreviewTable->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[r][c])));

  ColumnTable->setRowCount(columns);
  for (int c = 0; c < columns; ++c) {
    const PlainTableReport::Column& column = Report.Columns[static_cast<std::size_t>(c)];
    ColumnTable->setItem(c, 0, new QTableWidgetItem(QString::fromStdString(column.Name)));
    ColumnTable->setItem(c, 1, new QTableWidgetItem(column.NoValue ? QStringLiteral("none")
                                                    : column.Text  ? QStringLiteral("text")
                                                                   : QStringLiteral("numbers")));
    auto* status = new QComboBox(ColumnTable);
    status->addItems({QStringLiteral("Input"), QStringLiteral("Output"), QStringLiteral("Excluded")});
    status->setCurrentIndex(column.Status == Parameter::Output  ? ChooseOutput
                            : column.Status == Parameter::Input ? ChooseInput
                                                                : ChooseExcluded);
    // Connected after setCurrentIndex, since UpdateOk visits the status box of each row, and on
    // the first fill the later rows have none yet.
    connect(status, &QComboBox::currentIndexChanged, this, &TableImportDlg::UpdateOk);
    // The table owns the box from here and deletes the one it replaces.
    ColumnTable->setCellWidget(c, 2, status);
    auto* discrete = new QTableWidgetItem;
    discrete->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    discrete->setCheckState(column.Discrete ? Qt::Checked : Qt::Unchecked);
    ColumnTable->setItem(c, 3, discrete);
    // Numbered from 1: the categories red and blue show as "1 = red, 2 = blue".
    QStringList categories;
    for (std::size_t i = 0; i < column.Categories.size(); ++i)
      categories << QStringLiteral("%1 = %2").arg(i + 1).arg(QString::fromStdString(column.Categories[i]));
    ColumnTable->setItem(c, 4, new QTableWidgetItem(categories.join(QStringLiteral(", "))));
  }
  ColumnTable->resizeColumnsToContents();
  UpdateOk();
}

void TableImportDlg::UpdateOk() {
  bool anyOutput = false;
  for (int c = 0; c < ColumnTable->rowCount(); ++c)
    anyOutput = anyOutput || static_cast<QComboBox*>(ColumnTable->cellWidget(c, 2))->currentIndex() == ChooseOutput;
  // The text below tells the form from Report, not from the boxes, so a box left on Detect still
  // shows a definite form.
  const char* const form[] = {"", "comma", "semicolon", "tab"};
  QString text;
  if (!Report.Failure.empty())
    text = QString::fromStdString(Report.Failure);
  else if (!anyOutput)
    text = QStringLiteral("Choose at least one output column.");
  else
    text = QStringLiteral("Delimiter: %1; decimal %2; %3.")
               .arg(QString::fromLatin1(form[Report.Delimiter == ',' ? 1 : Report.Delimiter == ';' ? 2 : 3]))
               .arg(Report.DecimalComma ? QStringLiteral("comma") : QStringLiteral("point"))
               .arg(Report.Header ? QStringLiteral("line 1 holds the names") : QStringLiteral("no header line"));
  MessageLabel->setText(text);
  // Both are needed: an Output box in the table does not enable OK when the preview could not be
  // read.
  Ok->setEnabled(PreviewRead && anyOutput);
}
