// orvex_screenshots: renders the main window and the analysis dialogs into PNG files, so that anyone
// can look at the program without a display. Run it on the offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen orvex_screenshots <output folder> [model file]
//
// The model file, when given, is opened as if named on the command line. The user's own settings
// are left alone: the program runs with a configuration folder of its own.
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <clocale>

#include "CopyErrorToClipboardDlg.h"
#include "ORVNEditView.h"
#include "OptPenCoefReportDlg.h"
#include "OptPenCoeffDlg.h"
#include "RMSErrorDlg.h"
#include "TCellWindow.h"
#include "TDocManager.h"
#include "TMDIFrame.h"
#include "TwoParamAnalysisDlg.h"
#include "document/ORVNDoc.h"
#include "engine/PenaltySearchReport.h"
#include "orvexAboutDlg.h"
#include "orvexApp.h"
#include "orvexIcons.h"

namespace {

bool Save(QWidget& window, const QString& file) {
  QApplication::processEvents();
  if (!window.grab().save(file))
    return false;
  QTextStream(stdout) << file << '\n';
  return true;
}

// User services for pictures: every message goes to the error stream and is answered with its first
// button, no file is chosen, and progress shows nothing.
class QuietServices : public TUserServices {
public:
  TMsgAnswer MessageBox(const TMessageRequest& request) override {
    QTextStream(stderr) << request.Caption.c_str() << ": " << request.Text.c_str() << '\n';
    return request.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes;
  }
  std::optional<TFileChoice> ChooseFile(const TFileRequest&) override { return std::nullopt; }
  void ShowProgress(const std::string&, const std::string&, bool) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
  void ErrorBeep() override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};

bool SaveDialog(QWidget& dialog, const QDir& folder, const char* name) {
  dialog.show();
  return Save(dialog, folder.filePath(QString::fromLatin1(name)));
}

// The analysis dialogs on the Friedman example with its error distribution and its new cases: a
// search done, the iteration report of one under way, the RMS report, the two-parametric analysis
// with its preview, and the copy of results. Answers the number of pictures that failed.
int SaveAnalysisDialogs(const QDir& folder) {
  QuietServices services;
  TDocManager manager(services);
  ORVNDoc document(manager, EcaModel::Dynamic, 0.15);
  if (!document.Open(ORVEX_EXAMPLES_DIR "/friedman.orv") ||
      !document.OpenPrediction(nullptr, ORVEX_EXAMPLES_DIR "/friedman-new.PRD") ||
      document.EstimateErrors(nullptr) != 0)
    return 5;
  EcaModel& model = document.GetModel();
  int failures = 0;

  OptPenCoeffDlg::SeedRandomGenerator(1);
  OptPenCoeffDlg search(nullptr, services, model);
  search.findChild<QRadioButton*>(QString::number(OptPenCoeffDlg::IdFullModel))->setChecked(true);
  search.Search();
  failures += !SaveDialog(search, folder, "penalty-search.png");
  search.reject();

  OptPenCoefReportDlg report(nullptr, services);
  PenaltySearchReport record;
  record.owner = &report;
  record.iteration = 6;
  record.lower = 0.472136;
  record.upper = 0.763932;
  record.result = 0.583592;
  OptPenCoefReportDlg::Progress(45, &record);
  failures += !SaveDialog(report, folder, "penalty-search-report.png");

  RMSErrorDlg rms(nullptr, services, model.filtrationErrorModel(), model.verificationErrorModel());
  failures += !SaveDialog(rms, folder, "global-rms-error.png");

  TwoParamAnalysisDlg surface(nullptr, services, document);
  surface.resize(920, 520);
  surface.Preview();
  failures += !SaveDialog(surface, folder, "two-parametric-analysis.png");

  CopyErrorToClipboardDlg copy(nullptr, services, model);
  failures += !SaveDialog(copy, folder, "copy-results.png");
  return failures;
}

}  // namespace

int main(int argc, char* argv[]) {
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(orvexIcons::Icon(2));

  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2 || arguments.size() > 3) {
    QTextStream(stderr) << "usage: orvex_screenshots <output folder> [model file]\n";
    return 2;
  }
  const QDir folder(arguments[1]);
  if (!folder.mkpath(QStringLiteral("."))) {
    QTextStream(stderr) << "cannot create " << arguments[1] << '\n';
    return 1;
  }

  int failures = 0;
  {
    orvexApp app(arguments.size() == 3 ? arguments[2] : QString());
    app.MainWindow().resize(1000, 680);
    app.Start();
    QApplication::processEvents();  // the command-line file opens here
    failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("main-window.png")));
    // The model of the command line in its model vectors view: with a block of cells selected,
    // then normalized.
    if (auto* view = dynamic_cast<ORVNEditView*>(app.MainWindow().ActiveView())) {
      view->window()->activateWindow();
      view->setFocus();
      view->GetMainGrid()->SetSelection(0, 1, 1, 2);
      failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("model-vectors-selection.png")));
      view->DeselectAll();
      view->GetDoc().Normalize(view);
      failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("model-vectors-normalized.png")));
    }
    orvexAboutDlg about(&app.MainWindow());
    about.show();
    failures += !Save(about, folder.filePath(QStringLiteral("about-box.png")));
  }
  failures += SaveAnalysisDialogs(folder);
  return failures == 0 ? 0 : 1;
}
