// orvex: the interactive program.
#include <QApplication>
#include <clocale>

#include "orvexApp.h"
#include "orvexIcons.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // Qt has switched the process to the user's locale; files, settings and cells read and write
  // numbers with a decimal point whatever the locale says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QString::fromLatin1(orvexApp::Title));
  QApplication::setWindowIcon(orvexIcons::Icon(2));

  orvexApp app(orvexApp::CommandLine(QApplication::arguments()));
  app.Start();
  return QApplication::exec();
}
