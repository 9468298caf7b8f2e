/*
 * Drives the dialog that copies calculated errors to the clipboard and compares the clipboard with
 * what the report writer gives for the same choices. The tests build a small estimated model, set
 * check boxes and the output list, then press a button or call CopyAs directly. Messages are
 * scripted on the fixture's services before the action that shows them. Two things outlive a
 * dialog: its shared record of choices, which is reset before each test, and the clipboard, which
 * tests preload with "before" where they must tell a copy from no copy.
 */
#include <QCheckBox>
#include <QListWidget>
#include <QtTest>
#include <sstream>

#include "AnalysisTestSupport.h"
#include "CopyErrorToClipboardDlg.h"
#include "TClipboard.h"
#include "document/WriteErrorReport.h"

using namespace analysistest;

namespace {

constexpr const char* Copied =
    "Data is now copyed to the Clipboard.\nSwitch to your target application and select Paste to view the data!";

// Two inputs and two outputs on a 3 x 3 grid, normalized, with an error estimation.
struct Estimated : DocumentFixture {
  // The nine rows are the full grid of a and b from 0 to 2, with the outputs y and z after them.
  // The model is filled before it is normalized, and the errors are estimated last, from the
  // normalized model.
  Estimated() {
    Fill(Model(), {"a", "b", "y", "z"}, {In, In, Out, Out},
         {{0, 0, 0, 5}, {0, 1, 2, 4}, {0, 2, 4, 6}, {1, 0, 1, 3}, {1, 1, 3, 7}, {1, 2, 5, 2}, {2, 0, 2, 8},
          {2, 1, 4, 1}, {2, 2, 6, 5}});
    Normalize();
    QCOMPARE(Document.EstimateErrors(nullptr), 0);
  }
};

// The report the error report writer gives for these choices, as the clipboard takes it.
std::string Report(const EcaModel& model, int output, bool verification, bool filtration, int kind) {
  // The writer's text is cut at its first NUL, since text taken from the clipboard ends there.
  // Without a NUL, find gives npos and substr returns the whole text. A refusal becomes "(no
  // report)", so a comparison with real clipboard contents fails visibly.
  std::ostringstream out;
  if (!WriteErrorReport(model, out, output, verification, filtration, kind))
    return "(no report)";
  const std::string text = out.str();
  return text.substr(0, text.find('\0'));
}

QCheckBox* Box(QWidget& dialog, int id) { return Child<QCheckBox>(dialog, id); }

}  // namespace

class CopyErrorToClipboardDlgTest : public QObject {
  Q_OBJECT

private slots:
  // The record is static and keeps the choices of the last dialog, so without this reset the
  // outcome of a test would depend on those run before it.
  void init() { CopyErrorToClipboardDlg::SharedRecord() = {}; }

  void firstUseChecksBothAndSelectsTheFirstOutput() {
    Estimated fixture;
    CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Copy calculated results to the Clipboard ..."));
    QCOMPARE(dialog.HelpContext(), quint32(5075));
    QVERIFY(Box(dialog, CopyErrorToClipboardDlg::IdFiltration)->isChecked());
    QVERIFY(Box(dialog, CopyErrorToClipboardDlg::IdVerification)->isChecked());
    auto* outputs = Child<QListWidget>(dialog, CopyErrorToClipboardDlg::IdOutputs);
    QCOMPARE(outputs->count(), 2);
    QCOMPARE(outputs->item(0)->text(), QStringLiteral("y"));
    QVERIFY(outputs->item(0)->isSelected());
    // The ids come from two classes; the casts to int give the braced list the single element type
    // it needs.
    for (int id : {int(CopyErrorToClipboardDlg::IdModelAgainstPredicted), int(CopyErrorToClipboardDlg::IdErrors),
                   int(CopyErrorToClipboardDlg::IdIndexModelPredicted), int(THelpDialog::IdCancel),
                   int(THelpDialog::IdHelp)})
      QVERIFY(Child<QPushButton>(dialog, id));
  }

  // Each row pairs a button with the kind number it must leave in the record and hand to the
  // report writer. The headings also depend on the boxes: with verification only, the error report
  // has the columns "MV Index" and "Ver. Error" and none for filtration.
  void eachModeCopiesItsReport_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("filtration");
    QTest::addColumn<bool>("verification");
    QTest::addColumn<QString>("heading");
    QTest::newRow("model against predicted, both")
        << int(CopyErrorToClipboardDlg::IdModelAgainstPredicted) << 1 << true << true
        << "z\t(Quasi Correlation Data)\r\nModel\tFiltration\tVerification\r\n";
    QTest::newRow("errors, verification only") << int(CopyErrorToClipboardDlg::IdErrors) << 2 << false << true
                                               << "z\t(Error Data)\r\nMV Index\tVer. Error\r\n";
    QTest::newRow("index, model, predicted, filtration only")
        << int(CopyErrorToClipboardDlg::IdIndexModelPredicted) << 3 << true << false
        << "z\t(Prediction Data)\r\nMV Index\tModel\tFiltration\r\n";
  }
  void eachModeCopiesItsReport() {
    QFETCH(int, button);
    QFETCH(int, kind);
    QFETCH(bool, filtration);
    QFETCH(bool, verification);
    QFETCH(QString, heading);
    Estimated fixture;
    TClipboard::SetText("before");
    CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
    // Row 1 is z. The dialog opens with y selected, so a heading starting with z proves that the
    // choice in the list was used.
    Child<QListWidget>(dialog, CopyErrorToClipboardDlg::IdOutputs)->setCurrentRow(1);
    Box(dialog, CopyErrorToClipboardDlg::IdFiltration)->setChecked(filtration);
    Box(dialog, CopyErrorToClipboardDlg::IdVerification)->setChecked(verification);
    // The confirmation appears while the press is being handled, so it has to be scripted first.
    fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information", .Icon = TMsgIcon::Information});
    Press(dialog, button);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::string copied = TClipboard::Text();
    QVERIFY(QString::fromStdString(copied).startsWith(heading));
    // Report takes verification before filtration, the reverse of the data columns. Both are bool,
    // so swapped arguments would still compile.
    QCOMPARE(copied, Report(fixture.Model(), 1, verification, filtration, kind));
    const CopyErrorToClipboardRecord& record = CopyErrorToClipboardDlg::SharedRecord();
    QCOMPARE(std::tuple(record.Kind, record.OutputIndex, record.Filtration, record.Verification),
             std::tuple(kind, 1, filtration, verification));
  }

  void refusesWithoutContentsOrOutput() {
    Estimated fixture;
    TClipboard::SetText("before");
    CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
    Box(dialog, CopyErrorToClipboardDlg::IdFiltration)->setChecked(false);
    Box(dialog, CopyErrorToClipboardDlg::IdVerification)->setChecked(false);
    Child<QListWidget>(dialog, CopyErrorToClipboardDlg::IdOutputs)->clearSelection();
    // Both complaints follow one another on the same press.
    fixture.Services
        .ExpectMessage({.Text = "At least one option must be checked.\nCheck either Filtration or Verification!",
                        .Caption = "ERROR",
                        .Icon = TMsgIcon::Stop})
        .ExpectMessage(
            {.Text = "No output variable is selected.\nSelect one!", .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    // CopyAs is called directly because its return value is part of the check: false, with the
    // dialog not accepted and the clipboard unchanged.
    QVERIFY(!dialog.CopyAs(2));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(TClipboard::Text(), std::string("before"));
    // Settles the two scripted messages here, so that the second half starts with nothing
    // outstanding and its single complaint is judged alone.
    fixture.Services.VerifyDone();

    // With only the contents missing, only that complaint.
    Child<QListWidget>(dialog, CopyErrorToClipboardDlg::IdOutputs)->setCurrentRow(0);
    fixture.Services.ExpectMessage(
        {.Text = "At least one option must be checked.\nCheck either Filtration or Verification!", .Caption = "ERROR"});
    QVERIFY(!dialog.CopyAs(1));
    QCOMPARE(TClipboard::Text(), std::string("before"));
  }

  void choicesPersistAndCancelCopiesNothing() {
    Estimated fixture;
    {
      // The inner blocks destroy the first dialog before the second is built, so the unchecked box
      // can only come back through the shared record.
      CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
      Box(dialog, CopyErrorToClipboardDlg::IdFiltration)->setChecked(false);
      fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information"});
      Press(dialog, CopyErrorToClipboardDlg::IdErrors);
      QVERIFY(QString::fromStdString(TClipboard::Text()).startsWith("y\t(Error Data)\r\nMV Index\tVer. Error\r\n"));
    }
    TClipboard::SetText("before");
    {
      CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
      QVERIFY(!Box(dialog, CopyErrorToClipboardDlg::IdFiltration)->isChecked());
      QVERIFY(Box(dialog, CopyErrorToClipboardDlg::IdVerification)->isChecked());
      // The list is filled anew with the first output selected.
      QVERIFY(Child<QListWidget>(dialog, CopyErrorToClipboardDlg::IdOutputs)->item(0)->isSelected());
      Press(dialog, THelpDialog::IdCancel);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(TClipboard::Text(), std::string("before"));
    // The one message is the confirmation of the first copy; cancelling the second dialog added
    // none.
    QCOMPARE(fixture.Services.Messages().size(), std::size_t(1));
  }

  void withoutEstimationNothingIsCopied() {
    // The error distribution view offers Copy only with an estimation; should it come here anyway,
    // the report writer refuses and the clipboard keeps what it had, without a confirmation.
    DocumentFixture fixture;
    Fill(fixture.Model(), {"a", "y"}, {In, Out}, {{0, 1}, {1, 2}, {2, 2}});
    TClipboard::SetText("before");
    CopyErrorToClipboardDlg dialog(nullptr, fixture.Services, fixture.Model());
    // A new dialog has both boxes checked and the first output selected, so neither complaint
    // about missing choices applies and the refusal comes from the report writer.
    QVERIFY(!dialog.CopyAs(1));
    QCOMPARE(TClipboard::Text(), std::string("before"));
  }
};

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CopyErrorToClipboardDlgTest)
#include "CopyErrorToClipboardDlgTest.moc"
