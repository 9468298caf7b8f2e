// orvex_screenshots: renders the main window into PNG files, so that anyone can look at the
// program without a display. Run it on the offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen orvex_screenshots <output folder> [model file]
//
// The model file, when given, is opened as if named on the command line. The user's own settings
// are left alone: the program runs with a configuration folder of its own.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <clocale>

#include "ORVNEditView.h"
#include "TCellWindow.h"
#include "TMDIFrame.h"
#include "document/ORVNDoc.h"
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
  return failures == 0 ? 0 : 1;
}
