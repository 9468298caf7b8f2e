// orvex: the interactive program.
#include <QApplication>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "TProcessStart.h"
#include "TSystemReason.h"
#include "engine/LaneKernels.h"
#include "orvexApp.h"
#include "orvexIcons.h"
#include "orvexVersion.h"

namespace {

constexpr const char* Usage = R"(Usage: orvex [MODEL]
       orvex --help | --version

The interactive program of Orvex: prediction from examples. Edits a table of measured cases (the
model vectors), normalizes it, predicts new cases with local error estimates, computes the error
distribution of the model and searches the best penalty coefficient.

  MODEL      a model file (*.orv) or a CSV model to open at start; the rest of the command line is
             taken whole as one file name, blanks included
  --help     show this text and exit
  --version  show the version and exit

orvex needs a display (X11 or Wayland). orvex-cli runs the same method without one.
)";

// What is printed on the console and could not be written (a full device, a closed pipe) ends
// the program with 2, as orvex-cli ends for a file it cannot write.
constexpr int OutputFailed = 2;

// --version and --help are answered on the console before Qt looks for a display, so that both
// work on a machine without one: the exit code, or nothing for any other command line, which
// names a file to open.
std::optional<int> AnswerOnConsole(int argc, char* argv[]) {
  if (argc != 2)
    return std::nullopt;
  if (std::strcmp(argv[1], "--version") == 0)
    std::printf("orvex %s\n", ORVEX_PRODUCT_VERSION);
  else if (std::strcmp(argv[1], "--help") == 0)
    std::fputs(Usage, stdout);
  else
    return std::nullopt;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout))
    return 0;
  const std::string message = TSystemReason::Append("orvex: standard output could not be written", errno);
  std::fprintf(stderr, "%s\n", message.c_str());
  return OutputFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!TProcessStart::Prepare())
    return OutputFailed;
  if (const std::optional<int> code = AnswerOnConsole(argc, argv))
    return *code;
  if (const std::string warning = LaneKernels::requestWarning(); !warning.empty())
    std::fprintf(stderr, "orvex: %s\n", warning.c_str());
  QApplication qt(argc, argv);
  // Qt has switched the process to the user's locale; files, settings and cells read and write
  // numbers with a decimal point whatever the locale says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QString::fromLatin1(orvexApp::Title));
  // Ties the windows to the desktop entry orvex.desktop (its icon and name in task bars).
  QGuiApplication::setDesktopFileName(QStringLiteral("orvex"));
  QApplication::setWindowIcon(orvexIcons::Icon(2));

  orvexApp app(orvexApp::CommandLine(QApplication::arguments()));
  app.Start();
  return QApplication::exec();
}
