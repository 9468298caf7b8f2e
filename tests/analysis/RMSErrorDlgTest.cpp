/*
 * Builds the RMS error dialog over small hand-made error models and compares the texts it shows
 * with values worked out beforehand. ErrorModels turns short lists of errors into a filtration and
 * a verification model. The dialog fills its fields while it is being constructed, so the tests
 * read them without showing it, then move the selection and read again. Services and models are
 * declared before the dialog and therefore destroyed after it.
 */
#include <QListWidget>
#include <QtTest>

#include "AnalysisTestSupport.h"
#include "RMSErrorDlg.h"
#include "engine/LocalErrorModel.h"

using namespace analysistest;

namespace {

// Two error models over the outputs "y" and "z", one row of errors per model vector.
struct ErrorModels {
  ErrorModels(std::initializer_list<std::initializer_list<float>> filtrationRows,
              std::initializer_list<std::initializer_list<float>> verificationRows) {
    // Both models receive the addresses of this object's own Y and Z, so an ErrorModels has to
    // stay where it was built: a copy could keep pointing at the parameters of the first.
    for (auto [errors, rows] : {std::pair{&Filtration, filtrationRows}, std::pair{&Verification, verificationRows}}) {
      errors->attachVariables({&Y, &Z});
      for (auto values : rows)
        errors->appendRow(Row(values));
    }
  }
  // Declared ahead of the models, the parameters are constructed first and destroyed last, which
  // keeps the attached pointers valid for as long as the models live.
  Parameter Y{"y", Out, 0, 0};
  Parameter Z{"z", Out, 0, 0};
  LocalErrorModel Filtration;
  LocalErrorModel Verification;
};

}  // namespace

class RMSErrorDlgTest : public QObject {
  Q_OBJECT

private slots:
  void formatsFiveSignificantDigits_data() {
    QTest::addColumn<double>("rms");
    QTest::addColumn<QString>("text");
    QTest::newRow("fixed") << 0.353553390593 << "0.35355";
    QTest::newRow("none") << -1.0 << "-1";
    QTest::newRow("whole") << 2.0 << "2";
    // With five digits, plain notation reaches down to exponent -4, as here; the next two rows
    // have exponents -7 and +5 and turn to scientific notation.
    QTest::newRow("small") << 0.000123456789 << "0.00012346";
    QTest::newRow("tiny") << 1.23456789e-7 << "1.2346e-07";
    QTest::newRow("large") << 123456.789 << "1.2346e+05";
  }
  void formatsFiveSignificantDigits() {
    QFETCH(double, rms);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(RMSErrorDlg::Format(rms)), text);
  }

  void showsTotalsAndTheChosenOutput() {
    ScriptedUserServices services(QtFailure());
    // Output y has the errors 0.3 and -0.4; z has only missing ones. Verification errors differ.
    ErrorModels errors({{0.3f, M}, {-0.4f, M}}, {{0.6f, M}, {M, M}});
    // The expected 0.35355 is sqrt((0.09 + 0.16) / 2): a missing error adds neither to the sum nor
    // to the count. Verification has one error left, giving sqrt(0.36 / 1) = 0.6.
    RMSErrorDlg dialog(nullptr, services, errors.Filtration, errors.Verification);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Global RMS error..."));
    QCOMPARE(dialog.HelpContext(), quint32(5035));
    QCOMPARE(services.WaitCursorDepth(), 0);

    QCOMPARE(Text(dialog, RMSErrorDlg::IdTotalFiltration), QStringLiteral("0.35355"));
    QCOMPARE(Text(dialog, RMSErrorDlg::IdTotalVerification), QStringLiteral("0.6"));
    auto* outputs = Child<QListWidget>(dialog, RMSErrorDlg::IdOutputs);
    QCOMPARE(outputs->count(), 2);
    QCOMPARE(outputs->item(1)->text(), QStringLiteral("z"));
    QCOMPARE(outputs->currentRow(), 0);
    QCOMPARE(Text(dialog, RMSErrorDlg::IdOutputFiltration), QStringLiteral("0.35355"));
    QCOMPARE(Text(dialog, RMSErrorDlg::IdOutputVerification), QStringLiteral("0.6"));

    // An output whose errors are all missing shows -1.
    outputs->setCurrentRow(1);
    QCOMPARE(Text(dialog, RMSErrorDlg::IdOutputFiltration), QStringLiteral("-1"));
    QCOMPARE(Text(dialog, RMSErrorDlg::IdOutputVerification), QStringLiteral("-1"));
    // Taking the selection away keeps what is shown.
    outputs->clearSelection();
    // clearSelection leaves the current row at 1, so the fields still belong to z.
    QCOMPARE(Text(dialog, RMSErrorDlg::IdOutputFiltration), QStringLiteral("-1"));
    QCOMPARE(services.WaitCursorDepth(), 0);
  }

  void withoutEstimationTheListIsEmpty() {
    // The error estimation is off: both error models are empty.
    ScriptedUserServices services(QtFailure());
    LocalErrorModel filtration;
    LocalErrorModel verification;
    RMSErrorDlg dialog(nullptr, services, filtration, verification);
    // Totals without errors read -1, whereas the fields for the chosen output stay blank because
    // there is no output to choose.
    QCOMPARE(Text(dialog, RMSErrorDlg::IdTotalFiltration), QStringLiteral("-1"));
    QCOMPARE(Text(dialog, RMSErrorDlg::IdTotalVerification), QStringLiteral("-1"));
    auto* outputs = Child<QListWidget>(dialog, RMSErrorDlg::IdOutputs);
    QCOMPARE(outputs->count(), 0);
    outputs->selectAll();
    outputs->setCurrentRow(0);
    QVERIFY(Text(dialog, RMSErrorDlg::IdOutputFiltration).isEmpty());
    QVERIFY(Text(dialog, RMSErrorDlg::IdOutputVerification).isEmpty());
  }
};

QTEST_MAIN(RMSErrorDlgTest)
#include "RMSErrorDlgTest.moc"
