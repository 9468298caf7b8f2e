// The program orvex as a shell starts it: help and version whose output cannot be written, and
// closed standard streams. Its window is not needed for either.
#include <QtTest>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

// Runs orvex through /bin/sh, which sets the scene in `script` (ending with exec "$@").
ProcessResult Orvex(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"-c", script, "sh", ORVEX_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProcess("/bin/sh", words);
}

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

private slots:
  // A full device used to be ignored: the text was lost and the exit code said success.
  void HelpAndVersionToAFullDeviceFail() {
    for (const char* option : {"--help", "--version"}) {
      const ProcessResult run = Orvex("exec \"$@\" > /dev/full", {option});
      QCOMPARE(run.exitCode, 2);
      QCOMPARE(run.err, std::string("orvex: standard output could not be written\nNo space left on device\n"));
    }
    const ProcessResult shown = Orvex("exec \"$@\"", {"--version"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.out.rfind("orvex ", 0) == 0);
  }

  // Closed streams are opened on /dev/null first, so the output goes nowhere and harms nothing.
  void ClosedStreamsAreOpenedOnDevNull() {
    const ProcessResult run = Orvex("exec \"$@\" <&- >&- 2>&-", {"--version"});
    QCOMPARE(run.exitCode, 0);
  }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
