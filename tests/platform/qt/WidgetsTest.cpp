/*
 * Exercises the Qt widgets and services without a user: a gauge rendered to an image, a dialog
 * that validates on OK, the help window, message boxes, file dialogs and the clipboard. Modal
 * calls block, so whatever is to happen while a box or dialog is open has to be arranged before it
 * opens. The help folder and the current help window are static state of THelpWindow that outlives
 * a test, which is why the help tests quit the window, wait until it is gone and reset the folder.
 */
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "QtTestSupport.h"
#include "TClipboard.h"
#include "TFilterValidator.h"
#include "TGauge.h"
#include "THelpDialog.h"
#include "THelpWindow.h"
#include "TQtUserServices.h"

using namespace qttest;

namespace {

// A range check like the real number validators will have, to exercise the base.
class RangeValidator : public TFilterValidator {
public:
  RangeValidator() : TFilterValidator(QStringLiteral("0-9+-.Ee")) {}
  bool IsValid(const QString& text) const override {
    double value = 0;
    // The order matters: value is compared only after ReadDouble has succeeded. Both limits are
    // included, so 500 passes and 501 does not.
    return IsValidInput(text) && ReadDouble(text, value) && value >= 1 && value <= 500;
  }
  // The dialog test below expects this text character for character, tab and line breaks included.
  QString ErrorText() const override { return QStringLiteral("Value is out of range:\n\tMin: 1\n\tMax: 500 !"); }
};

// The Qt message boxes and file dialogs without a progress window.
class MessageBoxServices : public TQtUserServices {
public:
  void ShowProgress(const std::string&, const std::string&, bool) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
};

// A failing QVERIFY returns from this helper only; the failure is recorded, but the calling test
// goes on. The file is flushed and closed when `file` goes out of scope, so the text can be read
// as soon as the call returns.
void WriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

}  // namespace

class WidgetsTest : public QObject {
  Q_OBJECT

private slots:
  void gaugeShowsThePercentAndFillsThatMuch() {
    TGauge gauge;
    gauge.resize(240, 34);
    gauge.SetMargin(2);
    gauge.SetValue(37);
    QCOMPARE(gauge.Text(), QStringLiteral("37%"));
    // 37 of 200 is 18.5 percent; the text rounds down to 18.
    gauge.SetRange(0, 200);
    QCOMPARE(gauge.Text(), QStringLiteral("18%"));
    gauge.SetRange(0, 100);
    // A value above the range shows as 100%, not 150%.
    gauge.SetValue(150);
    QCOMPARE(gauge.Text(), QStringLiteral("100%"));

    gauge.SetValue(37);
    const QColor bar = gauge.palette().color(QPalette::Highlight);
    // The bar is drawn once solid (0) and once in segments (4), whose gaps leave some columns
    // unlit.
    for (int segmented : {0, 4}) {
      gauge.SetLed(segmented, 80);
      QImage image(gauge.size(), QImage::Format_RGB32);
      gauge.render(&image);
      const int y = 6;  // above the text
      // One row of pixels is scanned: lit counts the columns in the bar colour and last keeps the
      // rightmost of them.
      int lit = 0, last = -1;
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == bar) {
          ++lit;
          last = x;
        }
      // The bar may use 240 less 3 pixels on either side, the margin of 2 plus one more, which
      // leaves 234.
      const int inner = 240 - 2 * 3;
      // 37 percent of 234 is 86 in integer arithmetic, so the last lit column must lie below 3 +
      // 86 + 1 = 90, which allows one pixel for rounding.
      QVERIFY2(last < 3 + inner * 37 / 100 + 1, qPrintable(QString::number(last)));
      // A solid bar needs all 86 columns lit, a segmented one at least 60 percent of them, that is
      // 51.
      QVERIFY2(lit >= inner * 37 / 100 * (segmented ? 60 : 100) / 100, qPrintable(QString::number(lit)));
    }
  }

  void validatorFiltersTypingAndDialogChecksOnOk() {
    RangeValidator validator;
    QString text = QStringLiteral("1e3");
    int position = 0;
    QCOMPARE(validator.validate(text, position), QValidator::Acceptable);
    text = QStringLiteral("12,5");  // never a decimal comma
    QCOMPARE(validator.validate(text, position), QValidator::Invalid);
    text = QStringLiteral("x");
    QCOMPARE(validator.validate(text, position), QValidator::Invalid);
    QCOMPARE(TFilterValidator::LeadingInteger(QStringLiteral("12+3")), 12L);
    double value = 0;
    QVERIFY(TFilterValidator::ReadDouble(QStringLiteral("2.5"), value) && value == 2.5);
    QVERIFY(!TFilterValidator::ReadDouble(QStringLiteral("2.5.1"), value));

    ScriptedUserServices services(QtFailure());
    THelpDialog dialog(nullptr, services, 5030);
    auto* width = new QLineEdit(&dialog);
    width->setObjectName(QStringLiteral("112"));
    // The line edit does not take ownership of the validator. It is declared before the dialog, so
    // it is destroyed after the dialog and its line edit.
    width->setValidator(&validator);
    dialog.CreateButton(THelpDialog::IdOk, QStringLiteral("OK"));
    // 501 consists of permitted characters, so only the range check on OK can stop it.
    width->setText(QStringLiteral("501"));
    // The expected message has to be registered before the press, because the box is requested
    // during it.
    services.ExpectMessage({.Text = "Value is out of range:\n\tMin: 1\n\tMax: 500 !", .Caption = "Error",
                            .Icon = TMsgIcon::Warning});
    Press(dialog, THelpDialog::IdOk);
    // Rejected is also the result a QDialog starts with, so this shows that OK did not accept the
    // dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    services.VerifyDone();
    width->setText(QStringLiteral("500"));
    Press(dialog, THelpDialog::IdOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void helpOpensTheTopicOfTheContextNumber() {
    QTemporaryDir folder;
    WriteFile(folder.filePath("contents.html"), "<h1>Contents</h1>");
    WriteFile(folder.filePath("5030.html"), "<h1>Variable description</h1>");
    // The folder is static and would still point to the deleted temporary folder in later tests if
    // it were not reset at the end.
    THelpWindow::SetHelpFolder(folder.path());

    ScriptedUserServices services(QtFailure());
    THelpDialog described(nullptr, services, 5030);
    described.CreateButton(THelpDialog::IdHelp, QStringLiteral("Help"))->click();
    QVERIFY(THelpWindow::Current());
    // Only the file name is compared, since the temporary folder's path differs from run to run.
    QCOMPARE(QFileInfo(THelpWindow::Current()->Source().toLocalFile()).fileName(), QStringLiteral("5030.html"));
    QVERIFY(THelpWindow::Current()->Browser()->toPlainText().contains("Variable description"));

    THelpWindow::ShowTopic(5005);  // no such topic: the contents
    QCOMPARE(QFileInfo(THelpWindow::Current()->Source().toLocalFile()).fileName(), QStringLiteral("contents.html"));
    THelpWindow::Quit();
    // The window may go away only once events are processed; QTRY_VERIFY keeps the event loop
    // running until Current is null or its timeout expires.
    QTRY_VERIFY(!THelpWindow::Current());

    THelpDialog noTopic(nullptr, services, 0);  // Help does nothing without a topic
    noTopic.CreateButton(THelpDialog::IdHelp, QStringLiteral("Help"))->click();
    QVERIFY(!THelpWindow::Current());

    // The contents page shipped with the program is found in the build tree.
    THelpWindow::SetHelpFolder({});
    // With an empty folder name the search falls back to the program's own help pages, and topic 0
    // stands for the contents.
    QVERIFY(QFileInfo::exists(THelpWindow::TopicFile(0)));
  }

  // Regression: F1 in a dialog opened the help window behind the main window, and the dialog
  // blocked it. Now it is a window of the dialog while that runs, and its own afterwards.
  void helpFromADialogStandsInFrontOfIt() {
    QTemporaryDir folder;
    WriteFile(folder.filePath("contents.html"), "<h1>Contents</h1>");
    WriteFile(folder.filePath("5030.html"), "<h1>Variable description</h1>");
    THelpWindow::SetHelpFolder(folder.path());
    ScriptedUserServices services(QtFailure());
    THelpDialog dialog(nullptr, services, 5030);
    // QPointer turns null if the window is destroyed, so the checks after exec can tell whether it
    // outlived the dialog.
    QPointer<THelpWindow> help;
    QWidget* parentWhileOpen = nullptr;
    bool shownAsWindow = false;
    // exec blocks until the dialog ends, so this is queued first and runs inside the dialog's own
    // event loop. The parent and visibility are recorded there because the parent changes once the
    // dialog closes; reject then lets exec return.
    QTimer::singleShot(0, &dialog, [&] {
      dialog.ShowHelp();  // what F1 and the Help button do
      help = THelpWindow::Current();
      parentWhileOpen = help ? help->parentWidget() : nullptr;
      shownAsWindow = help && help->isVisible() && help->isWindow();
      dialog.reject();
    });
    dialog.exec();
    QCOMPARE(parentWhileOpen, &dialog);
    QVERIFY(shownAsWindow);
    QVERIFY(help);
    // The window has to be detached from the dialog, or Qt would delete it together with its
    // parent. Visibility is checked as well because QWidget::setParent hides a widget.
    QCOMPARE(help->parentWidget(), nullptr);
    QVERIFY(help->isVisible());
    THelpWindow::Quit();
    QTRY_VERIFY(!THelpWindow::Current());
    THelpWindow::SetHelpFolder({});
  }

  void messageBoxesAndFileDialogsFollowTheRequest() {
    // There is no parent to delete the box, so the unique_ptr owns it; the same goes for the file
    // dialog below.
    std::unique_ptr<QMessageBox> box(TQtUserServices::CreateMessageBox(
        {.Text = "The last view was closed!\nDo you want to save the document?", .Caption = "WARNING",
         .Buttons = TMsgButtons::YesNo, .Icon = TMsgIcon::Stop, .Default = TMsgAnswer::No},
        nullptr));
    QCOMPARE(box->windowTitle(), QStringLiteral("WARNING"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(TQtUserServices::AnswerOf(*box, box->button(QMessageBox::Yes), TMsgButtons::YesNo), TMsgAnswer::Yes);
    // A null button stands for a box closed without a click; with only Yes and No on offer that
    // counts as No.
    QCOMPARE(TQtUserServices::AnswerOf(*box, nullptr, TMsgButtons::YesNo), TMsgAnswer::No);

    // Kind is a zero-based index, so 1 selects the comma delimited files, whose extension also
    // becomes the default suffix.
    const TFileRequest request{.Mode = TFileDialogMode::Save,
                               .Kinds = {{"ORVEX files", "*.orv", "orv"}, {"Comma delimited", "*.CSV", "CSV"}},
                               .Kind = 1};
    std::unique_ptr<QFileDialog> dialog(TQtUserServices::CreateFileDialog(request, nullptr));
    // Each pattern is offered in both letter cases, with the requested one first.
    QCOMPARE(dialog->nameFilters(),
             (QStringList{"ORVEX files (*.orv *.ORV)", "Comma delimited (*.CSV *.csv)"}));
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Comma delimited (*.CSV *.csv)"));
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("CSV"));
    QCOMPARE(TQtUserServices::ChoiceOf(*dialog, request).Kind, 1);
  }

  // The closing question with Yes, No and Cancel: a key pressed by habit must not throw changes
  // away. Enter is Yes; Escape and the window's close button are Cancel.
  void yesNoCancelBoxAnswersKeysAndTheCloseButton_data() {
    // 0 presses Return, 1 presses Escape and 2 closes the box. The slot below decodes these
    // numbers.
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 0 << int(TMsgAnswer::Yes);
    QTest::newRow("Escape") << 1 << int(TMsgAnswer::Cancel);
    QTest::newRow("close button") << 2 << int(TMsgAnswer::Cancel);
  }

  void yesNoCancelBoxAnswersKeysAndTheCloseButton() {
    QFETCH(int, way);
    QFETCH(int, answer);
    MessageBoxServices services;
    // Set up before MessageBox is called, because that call returns only when the box has been
    // answered.
    DialogAnswer closer([way](QDialog& box) {
      if (way == 2)
        box.close();
      else
        QTest::keyClick(&box, way == 0 ? Qt::Key_Return : Qt::Key_Escape);
    });
    const TMsgAnswer given = services.MessageBox({.Text = "The last view was closed!\nDo you want to save the document?",
                                                  .Caption = "WARNING",
                                                  .Buttons = TMsgButtons::YesNoCancel,
                                                  .Icon = TMsgIcon::Stop,
                                                  .Default = TMsgAnswer::Yes});
    // Without this check an answer given without any box on screen could pass for the right one.
    QVERIFY(closer.Shown);
    QCOMPARE(int(given), answer);
  }

  void clipboardKeepsTheTextExactly() {
    // The empty cell between two tabs, the tab at the end of a row and the CR LF line ends must
    // all survive; turning CR LF into LF would already fail the comparison.
    const std::string text = "1.000000\t\t2.500000\r\n3.000000\t4.000000\t\r\n";
    TClipboard::SetText(text);
    QVERIFY(TClipboard::HasText());
    QCOMPARE(TClipboard::Text(), text);
  }
};

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
