/*
 * Tests the five small dialogs by driving their controls and reading back the record each one
 * edits. The dialogs are never run modally: a test fills fields through Child or Edit, clicks OK
 * or Cancel with Press, and then looks at result(), at isVisible() or at the record. Message boxes
 * go to a ScriptedUserServices, so an expected refusal has to be scripted before the click that
 * causes it, and a box that no test scripted fails the run. Variable descriptions start from the
 * same descriptor, Described().
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cfloat>

#include "AddRowColDlg.h"
#include "NewNNDlg.h"
#include "NormParamDlg.h"
#include "ParDlg.h"
#include "ParEditDlg.h"
#include "QtTestSupport.h"
#include "engine/Parameter.h"

using namespace qttest;

namespace {

// The out-of-range box of an integer edit.
ScriptedUserServices::ExpectedMessage OutOfRange(int min, int max) {
  // The text is compared for equality, so its layout counts: OutOfRange(1, 500) is three lines,
  // with a tab before Min and Max and a blank before the exclamation mark.
  return {.Text = "Value is out of range:\n\tMin: " + std::to_string(min) + "\n\tMax: " + std::to_string(max) + " !",
          .Caption = "Error",
          .Icon = TMsgIcon::Warning};
}

// A descriptor with recognisable values in its fields. Alignment 6 is what the dialog shows as
// centered. The tests change offset and scale through no control, so they tell whether OK carries
// over what it does not edit. The bound -0.5 is exact as a float, so it can be compared with ==.
Parameter Described() {
  Parameter variable("Temperature", Parameter::Output, -0.5f, 1000);
  variable.discrete = 1;
  variable.alignment = 6;
  variable.decimals = 3;
  variable.cellWidth = 12;
  variable.offset = 4;
  variable.scale = 2;
  return variable;
}

}  // namespace

// Qt Test runs each private slot as a test of its own and takes the rows of a slot from the one
// with the same name plus _data. No state is shared: each test slot builds its services, record
// and dialogs afresh.
class DialogsTest : public QObject {
  Q_OBJECT

private slots:
  void captionsAndHelpTopics() {
    // Declared before the dialogs here and below, so that it is destroyed after them. QtFailure
    // marks the test as failed but does not leave the slot, so the code after a bad message box
    // still runs.
    ScriptedUserServices services(QtFailure());
    int count = 3;
    NormParamRecord normalization;
    Parameter variable = Described();
    AddRowColDlg rows(nullptr, services, count);
    NewNNDlg size(nullptr, services);
    NormParamDlg method(nullptr, services, normalization);
    ParDlg range(nullptr, services, variable, 5);
    ParEditDlg description(nullptr, services, variable);
    // The dialogs are reached through their common base class, so a single loop checks them all.
    const std::pair<THelpDialog*, std::pair<QString, quint32>> expected[] = {
        {&rows, {"Add rows or columns ...", 5005}},
        {&size, {"New Neural Network ...", 5015}},
        {&method, {"Normalization settings...", 5020}},
        {&range, {"Value is out of range! How to proceed?", 5025}},
        {&description, {"Variable description ....", 5030}},
    };
    for (const auto& [dialog, captionAndTopic] : expected) {
      QCOMPARE(dialog->windowTitle(), captionAndTopic.first);
      QCOMPARE(dialog->HelpContext(), captionAndTopic.second);
      // Child ends the program with the id if a button is missing, so a null pointer never gets as
      // far as QVERIFY.
      for (int button : {THelpDialog::IdOk, THelpDialog::IdCancel, THelpDialog::IdHelp})
        QVERIFY(Child<QPushButton>(*dialog, button));
    }
  }

  void variableDescriptionShowsTheDescriptor() {
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    ParEditDlg dialog(nullptr, services, variable);
    QCOMPARE(Edit(dialog, ParEditDlg::IdName)->text(), QStringLiteral("Temperature"));
    QVERIFY(Child<QRadioButton>(dialog, ParEditDlg::IdOutput)->isChecked());
    QVERIFY(Child<QCheckBox>(dialog, ParEditDlg::IdDiscrete)->isChecked());
    QCOMPARE(Edit(dialog, ParEditDlg::IdMinimum)->text(), QStringLiteral("-0.5"));
    // The range does not follow the variable's three decimals here: 1000 appears with a bare
    // point. ParDlg shows the same bound as 1000.000.
    QCOMPARE(Edit(dialog, ParEditDlg::IdMaximum)->text(), QStringLiteral("1000."));
    QCOMPARE(Edit(dialog, ParEditDlg::IdDecimals)->text(), QStringLiteral("3"));
    QVERIFY(Child<QRadioButton>(dialog, ParEditDlg::IdAlignCenter)->isChecked());
    QCOMPARE(Edit(dialog, ParEditDlg::IdCellWidth)->text(), QStringLiteral("12"));

    // Typing stops at 39 characters of a name and 15 of a number.
    QLineEdit* name = Edit(dialog, ParEditDlg::IdName);
    // Cleared first, so that the count covers typed characters alone: 45 are sent and 39 stay.
    name->clear();
    QTest::keyClicks(name, QString(45, QLatin1Char('n')));
    QCOMPARE(name->text().size(), 39);
    QLineEdit* width = Edit(dialog, ParEditDlg::IdCellWidth);
    // The limit is on length only. Fifteen ones are far above the permitted width of 500, but that
    // is refused on OK and not while typing.
    width->clear();
    QTest::keyClicks(width, QString(20, QLatin1Char('1')));
    QCOMPARE(width->text().size(), 15);

    // Characters outside a field's set cannot be typed.
    QLineEdit* minimum = Edit(dialog, ParEditDlg::IdMinimum);
    minimum->clear();
    QTest::keyClicks(minimum, "1x3");  // the x is refused, the e of an exponent is not
    QCOMPARE(minimum->text(), QStringLiteral("13"));
    QTest::keyClicks(minimum, "e2");
    QCOMPARE(minimum->text(), QStringLiteral("13e2"));
    for (int id : {ParEditDlg::IdDecimals, ParEditDlg::IdCellWidth}) {
      QLineEdit* edit = Edit(dialog, id);
      edit->clear();
      // These fields take digits but no sign: of the two keys only the 4 arrives.
      QTest::keyClicks(edit, "-4");
      QCOMPARE(edit->text(), QStringLiteral("4"));
    }
  }

  // Tab goes through the fields as they stand on the screen, Enter in a field to the next one and
  // Shift+Enter back; Enter in the last field is OK.
  void variableDescriptionMovesWithTabAndEnter() {
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    ParEditDlg dialog(nullptr, services, variable);
    dialog.show();
    // focusWidget() belongs to the application and is null until one of its windows is active, and
    // the loop below dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Edit(dialog, ParEditDlg::IdName)->setFocus();
    QStringList order;
    // Sixteen steps are twice the number of stops checked below, so the walk may pass through
    // other controls or wrap round. That does no harm, because indexOf finds the first visit.
    for (int i = 0; i < 16; ++i) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Down the left column of each band, then its right column: the status before the discrete
    // box and the range, the alignment before the decimals and the cell width.
    // A group of radio buttons is one Tab stop, whichever of its buttons takes it.
    const std::vector<std::vector<int>> stops = {
        {ParEditDlg::IdName},      {ParEditDlg::IdInput, ParEditDlg::IdOutput, ParEditDlg::IdExclude},
        {ParEditDlg::IdDiscrete},  {ParEditDlg::IdMinimum},
        {ParEditDlg::IdMaximum},   {ParEditDlg::IdAlignLeft, ParEditDlg::IdAlignCenter, ParEditDlg::IdAlignRight},
        {ParEditDlg::IdDecimals},  {ParEditDlg::IdCellWidth}};
    // One before the first position, so the first stop must be at 0.
    int last = -1;
    for (const std::vector<int>& stop : stops) {
      // Starts beyond the list, so a stop that was never visited fails the check. For a radio
      // group the earliest of its buttons counts.
      int at = int(order.size());
      for (int control : stop)
        if (const int found = int(order.indexOf(QString::number(control))); found >= 0)
          at = std::min(at, found);
      // Stops must follow each other directly: the name at 0, one of the status buttons at 1, the
      // discrete box at 2. A foreign control in between would fail, and the message then lists the
      // ids in the order visited.
      QVERIFY2(at == last + 1, qPrintable(order.join(QLatin1Char(' '))));
      last = at;
    }

    Edit(dialog, ParEditDlg::IdMinimum)->setFocus();
    // In a plain QDialog, Enter would press the default button. The visibility check below
    // confirms that these two presses only moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Edit(dialog, ParEditDlg::IdMaximum));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Edit(dialog, ParEditDlg::IdMinimum));
    QVERIFY(dialog.isVisible());
    // The dialog is still open at this point, so the Accepted result can only come from this
    // Enter.
    Edit(dialog, ParEditDlg::IdCellWidth)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void variableDescriptionAppliesTheRecordOnOk() {
    // Changing only the name hands back the whole descriptor otherwise unchanged.
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    {
      // The dialog is not shown here. click() works on an enabled button all the same, and
      // result() tells how the dialog ended.
      ParEditDlg dialog(nullptr, services, variable);
      Edit(dialog, ParEditDlg::IdName)->setText(QStringLiteral("Pressure"));
      Press(dialog, THelpDialog::IdOk);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Built afresh rather than copied from the variable, so a field that the dialog altered by
    // mistake cannot slip into the expected values.
    Parameter expected = Described();
    expected.name = "Pressure";
    QCOMPARE(variable.name, expected.name);
    QCOMPARE(std::tuple(variable.status, variable.discrete, variable.rangeMinimum, variable.rangeMaximum,
                        variable.decimals, variable.cellWidth, variable.alignment, variable.offset, variable.scale),
             std::tuple(expected.status, expected.discrete, expected.rangeMinimum, expected.rangeMaximum,
                        expected.decimals, expected.cellWidth, expected.alignment, expected.offset, expected.scale));

    // Every field goes back, 1e3 as the range maximum included; Cancel changes nothing.
    {
      // Loads the variable as the first dialog left it and changes all its fields except the name.
      ParEditDlg dialog(nullptr, services, variable);
      Child<QRadioButton>(dialog, ParEditDlg::IdInput)->setChecked(true);
      Child<QCheckBox>(dialog, ParEditDlg::IdDiscrete)->setChecked(false);
      Edit(dialog, ParEditDlg::IdMinimum)->setText(QStringLiteral("7"));
      Edit(dialog, ParEditDlg::IdMaximum)->setText(QStringLiteral("1e3"));
      Edit(dialog, ParEditDlg::IdDecimals)->setText(QStringLiteral("0"));
      Child<QRadioButton>(dialog, ParEditDlg::IdAlignLeft)->setChecked(true);
      Edit(dialog, ParEditDlg::IdCellWidth)->setText(QStringLiteral("500"));
      Press(dialog, THelpDialog::IdOk);
    }
    // The last 0 is left alignment. Zero decimals and a width of 500 are themselves limits of
    // their ranges, so this also shows that the limits are accepted.
    QCOMPARE(std::tuple(variable.status, variable.discrete, variable.rangeMinimum, variable.rangeMaximum,
                        variable.decimals, variable.cellWidth, variable.alignment),
             std::tuple(Parameter::Input, 0, 7.0f, 1000.0f, 0, 500, 0));
    {
      ParEditDlg dialog(nullptr, services, variable);
      QCOMPARE(Edit(dialog, ParEditDlg::IdMaximum)->text(), QStringLiteral("1000."));
      // Something must have changed before Cancel, or the check of the status below would prove
      // nothing.
      Child<QRadioButton>(dialog, ParEditDlg::IdExclude)->setChecked(true);
      Press(dialog, THelpDialog::IdCancel);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(variable.status, Parameter::Input);
  }

  // Regression: the dialog cut the texts it loaded to the typing limits, and a range shown with
  // three decimals came back rounded, so OK after a mere rename changed the variable.
  void variableDescriptionKeepsWhatNobodyTouched() {
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    // Six characters more than may be typed.
    variable.name = std::string(45, 'x');
    // Rounded to three decimals this would come back as 0.
    variable.rangeMinimum = 0.00012345f;
    // Written out in full this has 15 digits, so a point after them already exceeds the typing
    // limit for numbers.
    variable.rangeMaximum = 3.5e14f;
    // Copied before the dialog exists, since OK writes into the variable.
    const Parameter loaded = variable;
    {
      ParEditDlg dialog(nullptr, services, variable);
      QCOMPARE(Edit(dialog, ParEditDlg::IdName)->text().size(), 45);
      Press(dialog, THelpDialog::IdOk);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(variable.name, loaded.name);
    // Exact equality is meant: a bound nobody edited must not pass through its displayed text and
    // come back changed.
    QCOMPARE(variable.rangeMinimum, loaded.rangeMinimum);
    QCOMPARE(variable.rangeMaximum, loaded.rangeMaximum);

    // A text longer than the limit can only get shorter.
    ParEditDlg dialog(nullptr, services, variable);
    QLineEdit* name = Edit(dialog, ParEditDlg::IdName);
    // Typing goes in at the cursor, so it is moved to the end first. The first y is refused at 45
    // characters. After the Backspace there are 44, still above 39, so the second one is refused
    // as well.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "y");
    QCOMPARE(name->text().size(), 45);
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, "y");
    QCOMPARE(name->text(), QString(44, QLatin1Char('x')));
  }

  void variableDescriptionRefusesOutOfRangeNumbers_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // The rows are the nearest values outside the permitted ranges: 0 and 501 for a width of 1 to
    // 500, and 9 for 0 to 8 decimals. The casts give each id the exact type of its column, which
    // Qt Test insists on.
    QTest::newRow("cell width 0") << int(ParEditDlg::IdCellWidth) << "0" << 1 << 500;
    QTest::newRow("cell width 501") << int(ParEditDlg::IdCellWidth) << "501" << 1 << 500;
    QTest::newRow("9 decimals") << int(ParEditDlg::IdDecimals) << "9" << 0 << 8;
  }
  void variableDescriptionRefusesOutOfRangeNumbers() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(int, min);
    QFETCH(int, max);
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    ParEditDlg dialog(nullptr, services, variable);
    // Shown first, since a dialog that was never shown is not visible anyway and the check after
    // OK would fail.
    dialog.show();
    Edit(dialog, id)->setText(text);
    // Must come before the click, because the box is asked for while Press is still running.
    services.ExpectMessage(OutOfRange(min, max));
    Press(dialog, THelpDialog::IdOk);
    QVERIFY(dialog.isVisible());
    services.VerifyDone();
    // Both fields are checked in every row, so neither the refused value nor its neighbour may
    // have reached the variable.
    QCOMPARE(variable.cellWidth, 12);
    QCOMPARE(variable.decimals, 3);
  }

  // Regression: a name with a line break was taken, and gave a CSV file that was then refused; a
  // minimum above the maximum was taken too.
  void variableDescriptionRefusesControlCharactersAndAnInvertedRange_data() {
    // An empty name or bound means that the field keeps its loaded text, and an empty refusal
    // means that OK must succeed. The loaded range is -0.5 to 1000.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("refusal");
    const QString controls = QStringLiteral("A name cannot hold control characters such as line breaks or tabs!");
    const QString inverted = QStringLiteral("The minimum of the range is above its maximum!");
    QTest::newRow("line break") << "two\nlines" << "" << "" << controls;
    QTest::newRow("carriage return") << "cr\r" << "" << "" << controls;
    QTest::newRow("tab") << "a\tb" << "" << "" << controls;
    QTest::newRow("minimum above maximum") << "" << "7" << "3" << inverted;
    // Changes one bound only, so the comparison has to be made with the other as loaded: 1001 is
    // above 1000, and in the next row -0.75 is below -0.5.
    QTest::newRow("minimum above the loaded maximum") << "" << "1001" << "" << inverted;
    QTest::newRow("maximum below the loaded minimum") << "" << "" << "-0.75" << inverted;
    // Only a minimum above the maximum is refused; a range of a single value is allowed.
    QTest::newRow("equal bounds") << "" << "5" << "5" << QString();
    QTest::newRow("comma, quote and blanks") << "A,\"B\" c" << "" << "" << QString();
  }
  void variableDescriptionRefusesControlCharactersAndAnInvertedRange() {
    QFETCH(QString, name);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, refusal);
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    ParEditDlg dialog(nullptr, services, variable);
    dialog.show();
    // Set by code and not typed, because the field refuses control characters from the keyboard.
    // This is how one reaches the check made on OK.
    if (!name.isEmpty())
      Edit(dialog, ParEditDlg::IdName)->setText(name);
    if (!minimum.isEmpty())
      Edit(dialog, ParEditDlg::IdMinimum)->setText(minimum);
    if (!maximum.isEmpty())
      Edit(dialog, ParEditDlg::IdMaximum)->setText(maximum);
    if (!refusal.isEmpty())
      services.ExpectMessage({.Text = refusal.toStdString(), .Caption = "Error", .Icon = TMsgIcon::Warning});
    Press(dialog, THelpDialog::IdOk);
    // Reports a scripted refusal that never appeared. In the rows without a refusal it is the
    // empty script that turns an unwanted box into a failure.
    services.VerifyDone();
    // A refused OK leaves the dialog open and an accepted one closes it.
    QCOMPARE(dialog.isVisible(), !refusal.isEmpty());
    if (refusal.isEmpty()) {
      QCOMPARE(QString::fromStdString(variable.name), name.isEmpty() ? QStringLiteral("Temperature") : name);
      QVERIFY(variable.rangeMinimum <= variable.rangeMaximum);
      return;
    }
    // A refusal must write nothing at all, so the fields that were not at fault are compared as
    // well.
    QCOMPARE(variable.name, Described().name);
    QCOMPARE(variable.rangeMinimum, Described().rangeMinimum);
    QCOMPARE(variable.rangeMaximum, Described().rangeMaximum);
  }

  // Control characters cannot be typed or pasted into the name; a variable that never had a value
  // keeps its empty range (the largest float down to its negative) through a mere rename.
  void variableDescriptionNameAndEmptyRange() {
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();
    // The minimum is above the maximum here, which is refused when a user enters it. Since neither
    // bound is edited below, OK has to let it through.
    variable.rangeMinimum = FLT_MAX;
    variable.rangeMaximum = -FLT_MAX;
    {
      ParEditDlg dialog(nullptr, services, variable);
      QLineEdit* name = Edit(dialog, ParEditDlg::IdName);
      name->clear();
      // Unlike setText, insert() validates the result as pasting does. The whole insertion is
      // dropped, not just the line break, so the field stays empty.
      name->insert(QStringLiteral("two\nlines"));
      QCOMPARE(name->text(), QString());
      QTest::keyClicks(name, "Renamed");
      Press(dialog, THelpDialog::IdOk);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(variable.name, std::string("Renamed"));
    QCOMPARE(variable.rangeMinimum, FLT_MAX);
    QCOMPARE(variable.rangeMaximum, -FLT_MAX);
  }

  void countDialogCaptionsAndTransfer() {
    ScriptedUserServices services(QtFailure());
    int count = 3;
    {
      AddRowColDlg plain(nullptr, services, count);
      QCOMPARE(Child<QLabel>(plain, AddRowColDlg::IdPrompt)->text(),
               QStringLiteral("&How many rows or columns do you want to add ?"));
      QCOMPARE(Edit(plain, AddRowColDlg::IdCount)->text(), QStringLiteral("3"));
      plain.show();
      // One below the permitted 1 to 10000. The same dialog then takes 25, so a refused OK leaves
      // it usable.
      Edit(plain, AddRowColDlg::IdCount)->setText(QStringLiteral("0"));
      services.ExpectMessage(OutOfRange(1, 10000));
      Press(plain, THelpDialog::IdOk);
      QVERIFY(plain.isVisible());
      Edit(plain, AddRowColDlg::IdCount)->setText(QStringLiteral("25"));
      Press(plain, THelpDialog::IdOk);
      QCOMPARE(plain.result(), int(QDialog::Accepted));
    }
    QCOMPARE(count, 25);
    {
      // With a prompt of its own the dialog changes its caption from the usual one to a general
      // one. The last dialog of this test passes a caption too, which replaces both.
      AddRowColDlg prompted(nullptr, services, count, QStringLiteral("How many rows do you want to have?"));
      QCOMPARE(prompted.windowTitle(), QStringLiteral("Enter a value ..."));
      QCOMPARE(Child<QLabel>(prompted, AddRowColDlg::IdPrompt)->text(),
               QStringLiteral("How many rows do you want to have?"));
      Edit(prompted, AddRowColDlg::IdCount)->setText(QStringLiteral("40"));
      Press(prompted, THelpDialog::IdCancel);
    }
    // Still the value from the first dialog: the 40 was dropped by Cancel.
    QCOMPARE(count, 25);
    AddRowColDlg titled(nullptr, services, count, QStringLiteral("How wide shall comment row be?"),
                        QStringLiteral("The comment row width"));
    QCOMPARE(titled.windowTitle(), QStringLiteral("The comment row width"));
  }

  void newModelSizeLimits() {
    ScriptedUserServices services(QtFailure());
    NewNNRecord record;
    NewNNDlg dialog(nullptr, services, record);
    dialog.show();
    QCOMPARE(Edit(dialog, NewNNDlg::IdModelVectors)->text(), QStringLiteral("20"));
    QCOMPARE(Edit(dialog, NewNNDlg::IdVariables)->text(), QStringLiteral("3"));
    // One field at a time is out of range, so each OK brings up exactly one box. A second one
    // would find the script empty and fail the test.
    Edit(dialog, NewNNDlg::IdVariables)->setText(QStringLiteral("1"));
    services.ExpectMessage(OutOfRange(2, 500));
    Press(dialog, THelpDialog::IdOk);
    // Valid from here on, so the next refusal can only be about the model vectors.
    Edit(dialog, NewNNDlg::IdVariables)->setText(QStringLiteral("7"));
    Edit(dialog, NewNNDlg::IdModelVectors)->setText(QStringLiteral("20001"));
    services.ExpectMessage(OutOfRange(2, 20000));
    Press(dialog, THelpDialog::IdOk);
    QVERIFY(dialog.isVisible());
    QCOMPARE(record.ModelVectors, 20);  // nothing reaches the record before a valid OK
    // The upper limit itself is accepted, where 20001 was refused just before.
    Edit(dialog, NewNNDlg::IdModelVectors)->setText(QStringLiteral("20000"));
    Press(dialog, THelpDialog::IdOk);
    QCOMPARE(record.ModelVectors, 20000);
    QCOMPARE(record.Variables, 7);
    // This dialog was given a record of its own, so the shared record must not pick up the 20000.
    QCOMPARE(NewNNDlg::SharedRecord().ModelVectors, 20);
  }

  void normalizationSettingsAdvancedChangesNothing() {
    ScriptedUserServices services(QtFailure());
    NormParamRecord record{.Regular = true, .Statistical = false};
    NormParamDlg dialog(nullptr, services, record);
    QVERIFY(Child<QRadioButton>(dialog, NormParamDlg::IdRegular)->isChecked());
    // The unfinished advanced settings are off, and say why where the user points.
    auto* advanced = Child<QPushButton>(dialog, NormParamDlg::IdAdvanced);
    QVERIFY(!advanced->isEnabled());
    QCOMPARE(advanced->toolTip(), QStringLiteral("This option is now in the testing phase!\n"
                                                 "It will be fully implemented in the future releases!"));
    // click() does nothing on a disabled button, so the choice made above has to stand.
    Press(dialog, NormParamDlg::IdAdvanced);
    QVERIFY(Child<QRadioButton>(dialog, NormParamDlg::IdRegular)->isChecked());
    Child<QRadioButton>(dialog, NormParamDlg::IdStatistical)->setChecked(true);
    Press(dialog, THelpDialog::IdOk);
    // The two flags exclude each other: choosing one method must also clear the other.
    QVERIFY(!record.Regular && record.Statistical);
  }

  void outOfRangeShowsTheVariableInItsCellFormat() {
    ScriptedUserServices services(QtFailure());
    Parameter variable = Described();  // 3 decimals, range -0.5 to 1000
    // Above the maximum of 1000. The variable's three decimals round the value to 1234.568 and pad
    // the bounds with zeros, as in -0.500.
    ParDlg dialog(nullptr, services, variable, 1234.5678);
    QCOMPARE(Child<QLabel>(dialog, ParDlg::IdName)->text(), QStringLiteral("Temperature"));
    QCOMPARE(Child<QLabel>(dialog, ParDlg::IdMinimum)->text(), QStringLiteral("-0.500"));
    QCOMPARE(Child<QLabel>(dialog, ParDlg::IdMaximum)->text(), QStringLiteral("1000.000"));
    QCOMPARE(Edit(dialog, ParDlg::IdValue)->text(), QStringLiteral("1234.568"));
    QVERIFY(Edit(dialog, ParDlg::IdValue)->isReadOnly());
    // The value is still out of range, yet OK accepts it without a message box; the script is
    // empty, so a box would fail the test.
    Press(dialog, THelpDialog::IdOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
};

// Supplies a main() that creates the QApplication and runs the slots. The generated moc file has
// to be included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
