#pragma once
// User services for tests: the test scripts the questions it expects, in order, with the
// answers to give, and afterwards looks at everything that was shown.
//
//   ScriptedUserServices services;   // or ScriptedUserServices services(report) - see below
//   services.ExpectMessage({.Text = "Do you want ...?", .Caption = "WARNING", .Answer = TMsgAnswer::Yes});
//   services.ExpectFile(TFileChoice{"/tmp/a.orv", 0});
//   ... run the code ...
//   services.VerifyDone();             // also done by the destructor
//
// Every message box, one with OK only included, must match the next expectation: its text and
// caption always, buttons, icon and default button where the expectation names them. A call
// that does not match, a call with nothing left to expect, an answer the box does not offer
// and expectations left over are failures. Failures go to the report function given to the
// constructor (a test framework's failure macro); without one the message is printed and the
// process aborts, which fails any test clearly.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TUserServices.h"

class ScriptedUserServices : public TUserServices {
public:
  using Report = std::function<void(const std::string& failure)>;

  struct ExpectedMessage {
    std::string Text{};
    std::string Caption{};
    TMsgAnswer Answer = TMsgAnswer::Ok;
    std::optional<TMsgButtons> Buttons{};
    std::optional<TMsgIcon> Icon{};
    std::optional<TMsgAnswer> Default{};
  };

  explicit ScriptedUserServices(Report report = {});
  ~ScriptedUserServices() override;

  ScriptedUserServices& ExpectMessage(ExpectedMessage expected);
  // The next call must be a file dialog (of that mode, when given); nullopt answers Cancel.
  ScriptedUserServices& ExpectFile(std::optional<TFileChoice> answer,
                                   std::optional<TFileDialogMode> mode = std::nullopt);

  // Reports every expectation not yet used, and forgets them.
  void VerifyDone();
  bool AllUsed() const { return Script.empty(); }

  // Everything shown so far, in order.
  const std::vector<TMessageRequest>& Messages() const { return Shown; }
  const std::vector<TFileRequest>& FileRequests() const { return Files; }
  // Progress calls as text: "show <caption>|<text>|segmented" or "...|solid", "set <percent>",
  // "hide".
  const std::vector<std::string>& ProgressLog() const { return Progress; }
  int Beeps() const { return BeepCount; }
  // The user stops the next computation once its progress reaches `percent`, as Cancel does:
  // that progress report throws TComputationStopped, once. A negative percent: never.
  void StopAt(int percent) { StopPercent = percent; }
  // Begin minus End so far; 0 when balanced.
  int WaitCursorDepth() const { return WaitDepth; }
  // Failures reported so far (also when a report function is set).
  const std::vector<std::string>& Failures() const { return Failed; }

  TMsgAnswer MessageBox(const TMessageRequest& request) override;
  std::optional<TFileChoice> ChooseFile(const TFileRequest& request) override;
  void ShowProgress(const std::string& caption, const std::string& text, bool segmented) override;
  void SetProgress(int percent) override;
  void HideProgress() override;
  void ErrorBeep() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  static std::string Describe(const TMessageRequest& request);

private:
  struct ExpectedFile {
    std::optional<TFileChoice> Answer;
    std::optional<TFileDialogMode> Mode;
  };

  void Fail(const std::string& failure);
  std::string NextDescription() const;

  Report ReportFailure;
  std::vector<std::variant<ExpectedMessage, ExpectedFile>> Script;  // front is next
  std::vector<TMessageRequest> Shown;
  std::vector<TFileRequest> Files;
  std::vector<std::string> Progress;
  std::vector<std::string> Failed;
  int BeepCount = 0;
  int WaitDepth = 0;
  int StopPercent = -1;
};
