/*
 * Plays the user for code under test: message boxes and file dialogs take their answers from one
 * queue, while progress, beep and wait cursor calls are only recorded or counted. ExpectMessage
 * and ExpectFile append to Script; MessageBox and ChooseFile log the request, then look at the
 * front entry and remove it if it is of their kind. Mismatches end in Fail, which keeps the text
 * and then reports it or aborts. VerifyDone drains what is left, and the destructor calls it too.
 */
#include "ScriptedUserServices.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char* Name(TMsgButtons buttons) {
  switch (buttons) {
  case TMsgButtons::Ok: return "OK";
  case TMsgButtons::YesNo: return "Yes/No";
  case TMsgButtons::YesNoCancel: return "Yes/No/Cancel";
  }
  // A value that matches no case still gives printable text, so a failure message can be built
  // from it.
  return "?";
}

const char* Name(TMsgIcon icon) {
  switch (icon) {
  case TMsgIcon::None: return "no icon";
  case TMsgIcon::Stop: return "stop";
  case TMsgIcon::Question: return "question";
  case TMsgIcon::Warning: return "warning";
  case TMsgIcon::Information: return "information";
  }
  return "?";
}

const char* Name(TMsgAnswer answer) {
  switch (answer) {
  case TMsgAnswer::Ok: return "OK";
  case TMsgAnswer::Yes: return "Yes";
  case TMsgAnswer::No: return "No";
  case TMsgAnswer::Cancel: return "Cancel";
  }
  return "?";
}

// Tells whether a box with these buttons can give this answer: Yes/No with Cancel is false. The
// Yes/No/Cancel case rules out only OK, so an answer added to TMsgAnswer would count as offered
// there.
bool Offers(TMsgButtons buttons, TMsgAnswer answer) {
  switch (buttons) {
  case TMsgButtons::Ok: return answer == TMsgAnswer::Ok;
  case TMsgButtons::YesNo: return answer == TMsgAnswer::Yes || answer == TMsgAnswer::No;
  case TMsgButtons::YesNoCancel: return answer != TMsgAnswer::Ok;
  }
  return false;
}

// Used as the default button when a request names none, both for comparing and for describing.
TMsgAnswer FirstButton(TMsgButtons buttons) { return buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes; }

}  // namespace

ScriptedUserServices::ScriptedUserServices(Report report) : ReportFailure(std::move(report)) {}

// May still call the report function, so whatever that function captures has to outlive this
// object.
ScriptedUserServices::~ScriptedUserServices() { VerifyDone(); }

ScriptedUserServices& ScriptedUserServices::ExpectMessage(ExpectedMessage expected) {
  Script.emplace_back(std::move(expected));
  return *this;
}

ScriptedUserServices& ScriptedUserServices::ExpectFile(std::optional<TFileChoice> answer,
                                                       std::optional<TFileDialogMode> mode) {
  Script.emplace_back(ExpectedFile{std::move(answer), mode});
  return *this;
}

// Each entry is described while it is still at the front, then erased before it is reported, so a
// second call does not report it again.
void ScriptedUserServices::VerifyDone() {
  while (!Script.empty()) {
    const std::string next = NextDescription();
    Script.erase(Script.begin());
    Fail("expected but never asked: " + next);
  }
}

std::string ScriptedUserServices::Describe(const TMessageRequest& request) {
  return "message \"" + request.Text + "\" caption \"" + request.Caption + "\" (" + Name(request.Buttons) + ", " +
         Name(request.Icon) + ", default " + Name(request.Default.value_or(FirstButton(request.Buttons))) + ")";
}

std::string ScriptedUserServices::NextDescription() const {
  if (Script.empty())
    return "nothing";
  if (const auto* message = std::get_if<ExpectedMessage>(&Script.front()))
    return "message \"" + message->Text + "\" caption \"" + message->Caption + "\"";
  return "a file dialog";
}

TMsgAnswer ScriptedUserServices::MessageBox(const TMessageRequest& request) {
  Shown.push_back(request);
  // Yes/No boxes have no Cancel, so both failure returns below replace this with No.
  const TMsgAnswer fallback = request.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Cancel;
  // A file dialog at the front gives null as well. It stays in the script, so a call of the wrong
  // kind does not use up the expectation.
  const auto* expected = Script.empty() ? nullptr : std::get_if<ExpectedMessage>(&Script.front());
  if (!expected) {
    Fail("unexpected " + Describe(request) + "; expected " + NextDescription());
    return request.Buttons == TMsgButtons::YesNo ? TMsgAnswer::No : fallback;
  }
  // A copy, because erasing the front entry invalidates the pointer.
  const ExpectedMessage want = *expected;
  Script.erase(Script.begin());
  const TMsgAnswer defaultAnswer = request.Default.value_or(FirstButton(request.Buttons));
  // Optional fields count only when set. The default is compared after it is resolved: a Yes/No
  // request without one matches an expected default of Yes. A mismatch is reported, yet the
  // scripted answer is still returned if the box offers it, so the code under test goes on.
  if (want.Text != request.Text || want.Caption != request.Caption ||
      (want.Buttons && *want.Buttons != request.Buttons) || (want.Icon && *want.Icon != request.Icon) ||
      (want.Default && *want.Default != defaultAnswer)) {
    std::string wanted = "message \"" + want.Text + "\" caption \"" + want.Caption + "\"";
    if (want.Buttons)
      wanted += std::string(" buttons ") + Name(*want.Buttons);
    if (want.Icon)
      wanted += std::string(" icon ") + Name(*want.Icon);
    if (want.Default)
      wanted += std::string(" default ") + Name(*want.Default);
    Fail("got " + Describe(request) + "; expected " + wanted);
  }
  if (!Offers(request.Buttons, want.Answer)) {
    Fail(std::string("scripted answer ") + Name(want.Answer) + " is not a button of " + Describe(request));
    return request.Buttons == TMsgButtons::YesNo ? TMsgAnswer::No : fallback;
  }
  return want.Answer;
}

std::optional<TFileChoice> ScriptedUserServices::ChooseFile(const TFileRequest& request) {
  Files.push_back(request);
  const auto* expected = Script.empty() ? nullptr : std::get_if<ExpectedFile>(&Script.front());
  if (!expected) {
    Fail(std::string("unexpected file dialog (") + (request.Mode == TFileDialogMode::Open ? "open" : "save") +
         "); expected " + NextDescription());
    return std::nullopt;
  }
  const ExpectedFile want = *expected;
  Script.erase(Script.begin());
  // The wrong mode is reported, but the scripted file is still handed back.
  if (want.Mode && *want.Mode != request.Mode)
    Fail(std::string("file dialog for ") + (request.Mode == TFileDialogMode::Open ? "open" : "save") +
         " where one for " + (*want.Mode == TFileDialogMode::Open ? "open" : "save") + " was expected");
  return want.Answer;
}

void ScriptedUserServices::ShowProgress(const std::string& caption, const std::string& text, bool segmented) {
  Progress.push_back("show " + caption + "|" + text + "|" + (segmented ? "segmented" : "solid"));
}

void ScriptedUserServices::SetProgress(int percent)
{
    // Logged before the check, so the value that stops the computation is in the log too.
    Progress.push_back("set " + std::to_string(percent));
    if (StopPercent >= 0 && percent >= StopPercent) {
        // Cleared before the throw so that it happens once: after StopAt(50), reports of 40, 55
        // and 60 throw at 55 only.
        StopPercent = -1;
        throw TComputationStopped{};
    }
}

void ScriptedUserServices::HideProgress() { Progress.push_back("hide"); }

void ScriptedUserServices::ErrorBeep() { ++BeepCount; }

void ScriptedUserServices::BeginWaitCursor() { ++WaitDepth; }

void ScriptedUserServices::EndWaitCursor() {
  if (WaitDepth == 0)
    Fail("EndWaitCursor without BeginWaitCursor");
  else
    --WaitDepth;
}

// Records the failure before reporting it, without the prefix the report function gets. With a
// report function it returns, so callers must still produce an answer afterwards.
void ScriptedUserServices::Fail(const std::string& failure) {
  Failed.push_back(failure);
  if (ReportFailure) {
    ReportFailure("ScriptedUserServices: " + failure);
    return;
  }
  std::fprintf(stderr, "ScriptedUserServices: %s\n", failure.c_str());
  std::abort();
}
