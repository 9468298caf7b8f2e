// The penalty and local error settings dialogs, on their own and as the views open them.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ErrorParamDlg.h"
#include "OptPenCoeffDlg.h"
#include "ORVNPredictionView.h"
#include "PredParamDlg.h"
#include "ViewTestSupport.h"

using namespace viewtest;

namespace {

// Finds the field again in the widget it is given, so the dialog handlers below, which receive
// only a QDialog&, can use it as well.
QLineEdit* Coefficient(QWidget& dialog) { return Edit(dialog, PredParamDlg::IdCoefficient); }

QRadioButton* Radio(QWidget& dialog, int id) { return Child<QRadioButton>(dialog, id); }

// A prediction view on the small model with a case typed in.
struct Fixture : DocumentWindow {
  Fixture() {
    App().NewPredictionRows = 3;
    FillSmallModel(Document);
    View = &Show<ORVNPredictionView>();
    // Columns follow the order in which FillSmallModel appends the variables: 0 and 1 are the
    // inputs A and B, 2 is the output C that Predicted reads. The case typed in is thus A = 2, B =
    // 3.
    Document.GetPredictBase().row(0)[0] = 2;
    Document.GetPredictBase().row(0)[1] = 3;
  }
  // Returned by value, so a test can keep the number from before a recomputation and compare it
  // with the new one.
  float Predicted() { return Document.GetPredictBase().row(0)[2]; }

  ORVNPredictionView* View;
};

}  // namespace

// Qt Test runs initTestCase first and then the other private slots as tests, each building its own
// model or Fixture. Where a dialog is opened modally, its DialogAnswer has to exist before the
// call that opens it, because that call does not return until the dialog has been closed.
class SettingsDialogsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(Settings.isValid());
    // On platforms that follow the XDG convention, Qt keeps user settings below this directory, so
    // the tests do not read or change those of the person running them. The directory is checked
    // first, since QTemporaryDir has no usable path if it could not be created.
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());
  }

  void captionsAndHelpTopics() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    PenaltyDefaultsRecord penalty;
    ErrorParamRecord errors;
    PredParamDlg penaltyDialog(nullptr, services, penalty, model);
    ErrorParamDlg errorDialog(nullptr, services, errors);
    QCOMPARE(penaltyDialog.windowTitle(), QStringLiteral("Penalty settings ..."));
    QCOMPARE(penaltyDialog.HelpContext(), 5010u);
    QCOMPARE(errorDialog.windowTitle(), QStringLiteral("Local error settings ..."));
    QCOMPARE(errorDialog.HelpContext(), 5040u);
    // The search needs a normalized model.
    QVERIFY(!Child<QPushButton>(penaltyDialog, PredParamDlg::IdOptimize)->isEnabled());
  }

  // Each row is one run of penaltyDialogShowsTheSettings. The text column is the exact content
  // expected in the field, so it also fixes the number format: 2.0 keeps its point as "2.", and
  // 0.58359213 is cut to six significant digits.
  void penaltyDialogShowsTheSettings_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("text");
    QTest::newRow("static") << int(EcaModel::Static) << 0.15 << int(PredParamDlg::IdStatic) << "0.15";
    QTest::newRow("dynamic, whole") << int(EcaModel::Dynamic) << 2.0 << int(PredParamDlg::IdDynamic) << "2.";
    QTest::newRow("nearest, smallest") << int(EcaModel::NearestNeighbour) << 0.00001 << int(PredParamDlg::IdNearest)
                                       << "1e-05";
    // Two decimals would show 0. (refused on OK) and make 0.125 into 0.13.
    QTest::newRow("below two decimals") << int(EcaModel::Static) << 0.004 << int(PredParamDlg::IdStatic) << "0.004";
    QTest::newRow("three decimals") << int(EcaModel::Static) << 0.125 << int(PredParamDlg::IdStatic) << "0.125";
    QTest::newRow("a search result") << int(EcaModel::Static) << 0.58359213 << int(PredParamDlg::IdStatic)
                                     << "0.583592";
  }
  void penaltyDialogShowsTheSettings() {
    QFETCH(int, method);
    QFETCH(double, coefficient);
    QFETCH(int, radio);
    QFETCH(QString, text);
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    PenaltyDefaultsRecord record;
    record.SetMethod(method);
    record.Coefficient = coefficient;
    PredParamDlg dialog(nullptr, services, record, model);
    QVERIFY(Radio(dialog, radio)->isChecked());
    QCOMPARE(Coefficient(dialog)->text(), text);
    // OK without a change hands back what the field shows.
    Press(dialog, THelpDialog::IdOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.Method(), method);
    // Compared with the text and not with the coefficient put in: in the search result row
    // 0.58359213 goes in and 0.583592 comes back.
    QCOMPARE(record.Coefficient, text.toDouble());
  }

  // The lower limit is 0.00001: a tenth of it is refused, the limit itself is taken. The message
  // prints its bounds with two decimals, which is why the minimum reads 0.00.
  void penaltyCoefficientRange() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    PenaltyDefaultsRecord record;
    PredParamDlg dialog(nullptr, services, record, model);
    Coefficient(dialog)->setText(QStringLiteral("0.000001"));
    services.ExpectMessage(
        {.Text = "Value is out of range:\n\tMin: 0.00\n\tMax: 10000.00 !", .Caption = "Error", .Icon = TMsgIcon::Warning});
    Press(dialog, THelpDialog::IdOk);
    services.VerifyDone();
    // The refused OK must not accept the dialog, so the same dialog can be corrected and confirmed
    // in the lines that follow.
    QVERIFY(dialog.result() != QDialog::Accepted);
    Coefficient(dialog)->setText(QStringLiteral("0.00001"));
    Radio(dialog, PredParamDlg::IdNearest)->setChecked(true);
    Press(dialog, THelpDialog::IdOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.Coefficient, 0.00001);
    QCOMPARE(record.Method(), int(EcaModel::NearestNeighbour));
  }

  // A new coefficient throws the results away after a question, then computes them again.
  void aChangeAsksAndRecomputes() {
    Fixture f;
    // Both results have to exist before the command, because the questions expected below are
    // about losing exactly these two and making them again.
    QCOMPARE(f.Document.EstimateErrors(nullptr), 0);
    QCOMPARE(f.Document.Predict(nullptr), 0);
    const float before = f.Predicted();
    const double rmsBefore = f.Model().verificationErrorModel().totalRms();
    // Scripted in the order the user meets them: first the loss of the old results, then the
    // calculation of new ones. Yes to both is what lets the comparisons with the earlier values
    // below succeed.
    f.Services
        .ExpectMessage({.Text = "The results of prediction and error estimation will be lost!\nDo you want to continue?",
                        .Caption = "WARNING",
                        .Answer = TMsgAnswer::Yes})
        .ExpectMessage({.Text = "Do you want to calculate a new prediction and a new error estimation?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::Yes});
    // The static method and 0.15 are what DocumentWindow gives its document, so these checks show
    // that the dialog starts from the document's model.
    DialogAnswer answer([](QDialog& dialog) {
      QVERIFY(Radio(dialog, PredParamDlg::IdStatic)->isChecked());
      QCOMPARE(Coefficient(dialog)->text(), QStringLiteral("0.15"));
      Coefficient(dialog)->setText(QStringLiteral("0.4"));
      Press(dialog, THelpDialog::IdOk);
    });
    f.View->ExecuteCommand(ORVNPredictionView::CmPenaltySettings);
    f.Services.VerifyDone();
    QCOMPARE(f.Model().penaltyCoefficient(), 0.4);
    QVERIFY(f.Predicted() != before);
    QVERIFY(f.Model().verificationErrorModel().totalRms() != rmsBefore);
    QCOMPARE(App().PenaltyDefaults.Coefficient, 0.4);

    // Cancel changes nothing, but the document's settings become those of the next new document.
    App().PenaltyDefaults.SetMethod(EcaModel::Dynamic);
    // Dynamic and 3 differ from the document's static method and 0.4, so the checks after the
    // cancel can tell defaults copied from the document from defaults merely left alone. The 7
    // typed before Cancel must turn up in neither place.
    App().PenaltyDefaults.Coefficient = 3;
    DialogAnswer cancel([](QDialog& dialog) {
      Coefficient(dialog)->setText(QStringLiteral("7"));
      Press(dialog, THelpDialog::IdCancel);
    });
    f.View->ExecuteCommand(ORVNPredictionView::CmPenaltySettings);
    QVERIFY(cancel.Shown);
    QCOMPARE(f.Model().penaltyCoefficient(), 0.4);
    QCOMPARE(App().PenaltyDefaults.Method(), int(EcaModel::Static));
    QCOMPARE(App().PenaltyDefaults.Coefficient, 0.4);
  }

  // Optimize searches for the method chosen in the dialog; only an optimum taken with OK changes
  // the field, and the model keeps its own method.
  void optimizeTakesTheOptimumOnlyOnOk() {
    Fixture f;
    PenaltyDefaultsRecord record;
    record.SetMethod(EcaModel::Static);
    record.Coefficient = 0.15;
    PredParamDlg dialog(nullptr, f.Services, record, f.Model());
    // Only the radio button changes; the record and the model still say static. The search can
    // therefore learn of the nearest neighbour method only from the control.
    Radio(dialog, PredParamDlg::IdNearest)->setChecked(true);
    {
      // The enclosing block ends this handler's life before Optimize runs a second time with
      // another one.
      DialogAnswer cancel([](QDialog& search) { Press(search, THelpDialog::IdCancel); });
      dialog.Optimize();
      QCOMPARE(cancel.Title, QStringLiteral("Penalty coefficient optimization ..."));
    }
    QCOMPARE(Coefficient(dialog)->text(), QStringLiteral("0.15"));
    QCOMPARE(f.Model().penaltyMethod(), int(EcaModel::Static));

    std::optional<double> found;
    int searchedMethod = -1;
    // A fixed seed makes the random part of the search repeatable, so the optimum compared below
    // does not vary between runs.
    OptPenCoeffDlg::SeedRandomGenerator(1);
    DialogAnswer take([&](QDialog& window) {
      auto& search = static_cast<OptPenCoeffDlg&>(window);
      // Read while the search window is open: the model carries the dialog's method during the
      // search, and the check after Optimize shows that it has its own back.
      searchedMethod = f.Model().penaltyMethod();
      Radio(search, OptPenCoeffDlg::IdFullModel)->setChecked(true);
      search.Search();
      found = search.Result();
      Press(search, THelpDialog::IdOk);
    });
    dialog.Optimize();
    // Has to come before the optimum is dereferenced; QVERIFY leaves the test when it fails.
    QVERIFY(found);
    QCOMPARE(searchedMethod, int(EcaModel::NearestNeighbour));
    QCOMPARE(f.Model().penaltyMethod(), int(EcaModel::Static));
    // The field holds rounded text, so the optimum goes through the same formatting before the
    // comparison.
    QCOMPARE(Coefficient(dialog)->text(), dialog.CoefficientText(*found));
    QVERIFY(Coefficient(dialog)->text() != QStringLiteral("0.15"));
  }

  void localErrorDialogShowsAndHandsBackTheSettings() {
    Fixture f;
    QCOMPARE(f.Document.Predict(nullptr), 0);
    // Checks Shown after the command because the assertions inside the handler would otherwise be
    // skipped silently if no dialog opened. A QVERIFY that fails in a lambda leaves only that
    // lambda, but Qt Test still records the failure.
    const auto open = [&](std::function<void(QDialog&)> answer) {
      DialogAnswer dialog(std::move(answer));
      f.View->ExecuteCommand(ORVNPredictionView::CmLocalErrorSettings);
      QVERIFY(dialog.Shown);
    };
    open([](QDialog& dialog) {
      QVERIFY(Radio(dialog, ErrorParamDlg::IdDisable)->isChecked());
      QVERIFY(Radio(dialog, ErrorParamDlg::IdSigned)->isChecked());
      Radio(dialog, ErrorParamDlg::IdEnable)->setChecked(true);
      Radio(dialog, ErrorParamDlg::IdUnsigned)->setChecked(true);
      // Each pair excludes only its partner.
      QVERIFY(Radio(dialog, ErrorParamDlg::IdEnable)->isChecked());
      Press(dialog, THelpDialog::IdOk);
    });
    QVERIFY(f.Document.IsErrorEstimationOn());
    QCOMPARE(f.Model().localErrorSignMode(), int(EcaModel::Unsigned));
    // The prediction was made again, with unsigned estimates.
    const PredictVector& row = f.Document.GetPredictBase().row(0);
    QVERIFY(row.hasErrorRows());
    // An average of signed errors could be negative, one of absolute errors cannot.
    QVERIFY(row.verificationErrors()[0] >= 0);

    // Cancel changes nothing.
    open([](QDialog& dialog) {
      QVERIFY(Radio(dialog, ErrorParamDlg::IdEnable)->isChecked());
      QVERIFY(Radio(dialog, ErrorParamDlg::IdUnsigned)->isChecked());
      Radio(dialog, ErrorParamDlg::IdDisable)->setChecked(true);
      Press(dialog, THelpDialog::IdCancel);
    });
    // Disable was checked when the dialog was cancelled, so a transfer on Cancel would have
    // switched the estimation off.
    QVERIFY(f.Document.IsErrorEstimationOn());
  }

private:
  // A member, so the directory lasts through all the tests and is removed together with the test
  // object.
  QTemporaryDir Settings;
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SettingsDialogsTest)
#include "SettingsDialogsTest.moc"
