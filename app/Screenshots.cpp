// orvex_screenshots: renders the main window, the views and the analysis dialogs into PNG files, so
// that anyone can look at the program without a display. Run it on the offscreen platform:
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
#include "ORVCorrGraphView.h"
#include "ORVNEditView.h"
#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "OptPenCoefReportDlg.h"
#include "OptPenCoeffDlg.h"
#include "RMSErrorDlg.h"
#include "StatisticDlg.h"
#include "TCellWindow.h"
#include "LabelledChart.h"
#include "TChartFile.h"
#include "TDocManager.h"
#include "TMDIChild.h"
#include "TMDIFrame.h"
#include "TSilentUserServices.h"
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
class QuietServices : public TSilentUserServices {
public:
  TMsgAnswer MessageBox(const TMessageRequest& request) override {
    QTextStream(stderr) << request.Caption.c_str() << ": " << request.Text.c_str() << '\n';
    return request.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes;
  }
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

  // The report of the search just made, as it stood in its sixth iteration, curve included.
  OptPenCoefReportDlg report(nullptr, services);
  PenaltySearchReport record = search.LastSearch();
  if (record.evaluations.size() > 7)
    record.evaluations.resize(7);
  record.iteration = 6;
  record.lower = 0.472136;
  record.upper = 0.763932;
  record.result = 0.583592;
  report.resize(420, 520);
  report.ShowProgress(record, 45);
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

// The chart view in each of its modes, filling the main window, and each chart also alone as PNG
// and as SVG, the form for reports. Answers the number of pictures that failed.
int SaveChartView(orvexApp& app, const QDir& folder) {
  auto* view = dynamic_cast<ORVCorrGraphView*>(app.MainWindow().ActiveView());
  if (!view)
    return 1;
  app.MainWindow().ActiveChild()->showMaximized();
  const std::pair<int, const char*> modes[] = {{ORVCorrGraphView::CorrelationMode, "correlation"},
                                               {ORVCorrGraphView::BarMode, "bars"},
                                               {ORVCorrGraphView::LineMode, "lines"}};
  int failures = 0;
  for (const auto& [mode, name] : modes) {
    view->SetMode(mode);
    failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("chart-view-%1.png").arg(name)));
    for (const auto format : {TChartFile::Format::Png, TChartFile::Format::Svg}) {
      const QString path = folder.filePath(
          QStringLiteral("chart-%1.%2").arg(name, format == TChartFile::Format::Png ? "png" : "svg"));
      // As Save chart as... writes it: with the output, the mode, the RMS figures and a legend.
      if (!TChartFile::Save(*view->ExportedChart(), path, format, view->logicalDpiY())) {
        ++failures;
        continue;
      }
      QTextStream(stdout) << path << '\n';
    }
  }
  return failures;
}

// The Friedman example in the program's own windows: its new cases predicted with their local errors
// shown, then its error distribution and its charts, each view filling the main window. Answers the
// number of pictures that failed.
int SaveFriedmanViews(orvexApp& app, const QDir& folder) {
  app.OpenFile(QStringLiteral(ORVEX_EXAMPLES_DIR "/friedman.orv"));
  auto* model = dynamic_cast<ORVNEditView*>(app.MainWindow().ActiveView());
  if (!model)
    return 2;
  ORVNDoc& doc = model->GetDoc();
  if (doc.EstimateErrors(model) != 0 || !doc.OpenPrediction(model, ORVEX_EXAMPLES_DIR "/friedman-new.PRD"))
    return 2;
  int failures = 0;
  app.ShowPredictionView(model, doc);
  if (auto* prediction = dynamic_cast<ORVNPredictionView*>(app.MainWindow().ActiveView())) {
    app.MainWindow().ActiveChild()->showMaximized();
    prediction->ExecuteCommand(ORVNPredictionView::CmShowLocalError);
    prediction->ExecuteCommand(ORVNPredictionView::CmCalculate);
    failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("prediction-view.png")));
  } else {
    ++failures;
  }
  app.ShowErrorView(model, doc);
  if (dynamic_cast<ORVNErrorView*>(app.MainWindow().ActiveView())) {
    app.MainWindow().ActiveChild()->showMaximized();
    failures += !Save(app.MainWindow(), folder.filePath(QStringLiteral("error-distribution-view.png")));
  } else {
    ++failures;
  }
  app.ShowChartView(model, doc);
  failures += SaveChartView(app, folder);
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
    // The statistics dialog on that model.
    if (auto* view = dynamic_cast<ORVNEditView*>(app.MainWindow().ActiveView())) {
      ORVNDoc& doc = view->GetDoc();
      StatisticDlg statistics(&app.MainWindow(), doc.Services(), doc.GetModel());
      statistics.show();
      failures += !Save(statistics, folder.filePath(QStringLiteral("statistics-dialog.png")));
      statistics.close();
    }
    failures += SaveFriedmanViews(app, folder);
    orvexAboutDlg about(&app.MainWindow());
    about.show();
    failures += !Save(about, folder.filePath(QStringLiteral("about-box.png")));
  }
  failures += SaveAnalysisDialogs(folder);
  return failures == 0 ? 0 : 1;
}
