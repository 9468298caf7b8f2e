// Plain tables in the program: the import dialog on the offscreen platform, Open with the dialog's
// choices or its Cancel, and File, Export table... read back by the table reader.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "ScriptedUserServices.h"
#include "TDocManager.h"
#include "TDocTemplate.h"
#include "TableExportChoice.h"
#include "TableImportDlg.h"
#include "document/ORVNDoc.h"
#include "document/PlainTableReader.h"
#include "engine/Parameter.h"

namespace {

// A German spreadsheet's export: semicolons, decimal commas, a text column, 30 rows.
std::string GermanTable() {
  // Semicolons separate the names and none holds a comma, so read with a comma as delimiter this
  // line is a single field.
  std::string text = "Temperatur;Sorte;Druck;Ertrag\r\n";
  // The last kind spells its umlaut as two UTF-8 bytes; the second hex escape ends at the n, which
  // is no hex digit.
  const char* const kinds[] = {"rot", "blau", "gr\xC3\xBCn"};
  // Row 3, for example, becomes "3,5;rot;3;6,25", which the open test expects back as 3.5 and
  // 6.25.
  for (int r = 0; r < 30; ++r)
    text += std::to_string(r) + ",5;" + kinds[r % 3] + ";" + std::to_string(r % 4) + ";" + std::to_string(2 * r) +
            ",25\r\n";
  return text;
}

// Binary mode keeps the \r\n line ends as given. The stream is a temporary, so the file is flushed
// and closed before the path is returned.
std::string Write(const QTemporaryDir& folder, const char* name, const std::string& text) {
  const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Each column of the data table is a row in Columns(), and cell 2 of that row holds its status
// box. The cast is unchecked, so `column` must be a column of the table.
QComboBox* StatusBox(const TableImportDlg& dialog, int column) {
  return static_cast<QComboBox*>(dialog.Columns()->cellWidget(column, 2));
}

}  // namespace

class TableImportTest : public QObject {
  Q_OBJECT

private slots:
  void DialogShowsTheTableAsItWillBeReadWithTheDefaultParts() {
    QTemporaryDir folder;
    ScriptedUserServices services;
    TableImportDlg dialog(nullptr, services, Write(folder, "ertrag.csv", GermanTable()));
    QCOMPARE(dialog.Preview()->rowCount(), TableImportDlg::PreviewRows);
    QCOMPARE(dialog.Preview()->columnCount(), 4);
    QCOMPARE(dialog.Preview()->horizontalHeaderItem(1)->text(), QStringLiteral("Sorte"));
    // The file holds "1,5" here: the decimal comma was recognized without a choice in the dialog.
    QCOMPARE(dialog.Preview()->item(1, 0)->text(), QStringLiteral("1.5"));
    QCOMPARE(dialog.Preview()->item(2, 1)->text(), QStringLiteral("gr\u00fcn"));
    QCOMPARE(dialog.Columns()->item(1, 1)->text(), QStringLiteral("text"));
    // Codes follow the first appearance in the file, not the alphabet, which would put blau before
    // rot.
    QCOMPARE(dialog.Columns()->item(1, 4)->text(), QStringLiteral("1 = rot, 2 = blau, 3 = gr\u00fcn"));
    QCOMPARE(dialog.Columns()->item(1, 3)->checkState(), Qt::Checked);
    // Without a choice by the user the last column is the output and the others are inputs, the
    // text column included.
    const int defaults[] = {TableImportDlg::ChooseInput, TableImportDlg::ChooseInput, TableImportDlg::ChooseInput,
                            TableImportDlg::ChooseOutput};
    for (int c = 0; c < 4; ++c)
      QCOMPARE(StatusBox(dialog, c)->currentIndex(), defaults[c]);
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(dialog.Message()->text().contains(QStringLiteral("semicolon")));

    // The user's parts go to the reader by name.
    StatusBox(dialog, 2)->setCurrentIndex(TableImportDlg::ChooseExcluded);
    // A numeric column can be marked discrete too. Sorte was already checked as text, so both
    // names are expected in Discrete below.
    dialog.Columns()->item(0, 3)->setCheckState(Qt::Checked);
    const PlainTableOptions options = dialog.Options();
    QCOMPARE(options.Outputs, std::vector<std::string>{"Ertrag"});
    QCOMPARE(options.Inputs, (std::vector<std::string>{"Temperatur", "Sorte"}));
    QCOMPARE(options.Excluded, std::vector<std::string>{"Druck"});
    QCOMPARE(options.Discrete, (std::vector<std::string>{"Temperatur", "Sorte"}));

    // No output: nothing to open.
    StatusBox(dialog, 3)->setCurrentIndex(TableImportDlg::ChooseInput);
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.Message()->text(), QStringLiteral("Choose at least one output column."));

    // Another delimiter reads the table again: the comma splits the lines of values, not the names.
    dialog.DelimiterBox()->setCurrentIndex(1);
    // The header has no comma and stays one field, while "0,5;rot;0;0,25" breaks at its two
    // decimal commas into three, hence the message below.
    QCOMPARE(dialog.Preview()->columnCount(), 1);
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.Message()->text(), QStringLiteral("Line 2: the line has 3 fields, but line 1 has 1."));
    dialog.DelimiterBox()->setCurrentIndex(2);
    // With this choice the first line counts as data: the columns get made-up names and the old
    // header becomes row 0. That its first cell is Temperatur alone shows the semicolon splits
    // again.
    dialog.HeaderBox()->setCurrentIndex(2);
    QCOMPARE(dialog.Preview()->horizontalHeaderItem(0)->text(), QStringLiteral("V1"));
    QCOMPARE(dialog.Preview()->item(0, 0)->text(), QStringLiteral("Temperatur"));
  }

  void OpenTakesTheChoicesAndCancelOpensNothing() {
    QTemporaryDir folder;
    const std::string path = Write(folder, "ertrag.csv", GermanTable());
    ScriptedUserServices services;
    TDocManager manager(services);
    const auto makeDocument = [](TDocManager& owner) { return std::make_unique<ORVNDoc>(owner, 0, 0.15); };
    // The documents are checked without any window, so the template's view factory gives none.
    const auto noView = [](TFileDocument&) -> TView* { return nullptr; };
    TDocTemplate& csv = manager.AddTemplate({"Comma delimited", "*.CSV", "CSV", TDocTemplate::NoAutoView,
                                             makeDocument, noView});

    int asked = 0;
    // An empty optional stands for Cancel in the dialog. The lambda counts its calls in the local
    // `asked`, so it must not stay installed after this test returns.
    ORVNDoc::SetTableChooser([&](const std::string&) -> std::optional<PlainTableOptions> {
      ++asked;
      return std::nullopt;
    });
    QCOMPARE(manager.CreateDoc(csv, path), nullptr);
    QCOMPARE(asked, 1);
    QVERIFY(manager.GetDocuments().empty());
    QVERIFY(services.AllUsed());

    // Only two of the four columns are named; the statuses checked below show that the unnamed
    // ones end up excluded.
    ORVNDoc::SetTableChooser([](const std::string&) -> std::optional<PlainTableOptions> {
      PlainTableOptions options;
      options.Outputs = {"Ertrag"};
      options.Inputs = {"Druck"};
      return options;
    });
    auto* document = static_cast<ORVNDoc*>(manager.CreateDoc(csv, path));
    // The chooser is static and would outlive this test. It is reset before the next check,
    // because a failing QVERIFY returns at once.
    ORVNDoc::SetTableChooser(nullptr);
    QVERIFY(document);
    // Untitled, with changes to save: Save asks for a name and never writes over the table.
    QVERIFY(document->GetDocPath().empty());
    QVERIFY(document->IsDirty());
    const EcaModel& model = document->GetModel();
    QCOMPARE(model.vectorCount(), 30);
    const int statuses[] = {Parameter::Excluded, Parameter::Excluded, Parameter::Input, Parameter::Output};
    for (int v = 0; v < 4; ++v)
      QCOMPARE(model.variable(v).status, statuses[v]);
    // Excluded columns keep their values in the vectors: column 0 is excluded and still holds 3.5.
    QCOMPARE(model.vector(3)[0], 3.5f);
    QCOMPARE(model.vector(3)[3], 6.25f);

    // Each view's table exported and read back by the reader: the same values.
    for (const char delimiter : {',', ';', '\t'}) {
      const std::string exported = folder.filePath(QStringLiteral("export.csv")).toStdString();
      QVERIFY(TableExportChoice::Write(*document, TableExportChoice::ModelVectors, exported, delimiter));
      // No errors were estimated for this document, so this export must be refused. It names the
      // same path as the good export, and the read below still has to find the model vectors
      // there.
      QVERIFY(!TableExportChoice::Write(*document, TableExportChoice::ErrorDistribution, exported, delimiter));
      EcaModel back;
      PlainTableReport report;
      // Default options leave the delimiter to the reader, and the report tells which one it
      // found.
      QVERIFY(PlainTableReader::ReadFile(exported, {}, back, report));
      QCOMPARE(report.Delimiter, delimiter);
      QCOMPARE(back.vectorCount(), 30);
      for (int r = 0; r < 30; ++r)
        for (int v = 0; v < 4; ++v)
          QCOMPARE(back.vector(r)[v], model.vector(r)[v]);
    }
  }
};

// The dialog is a widget and needs the QApplication that this macro creates.
QTEST_MAIN(TableImportTest)
#include "TableImportTest.moc"
