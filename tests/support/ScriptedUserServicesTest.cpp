/*
 * Checks the scripted services themselves, first with a run that follows its script and then with
 * one that departs from it. Both give the services a collecting report function and let them go
 * out of scope before the failures are examined, so that what the destructor reports is included.
 * The last test covers the path without a report function, which ends the process.
 */
#include "ScriptedUserServices.h"

#include <gtest/gtest.h>

namespace {

// Collects failures instead of failing, so that the tests can check what is reported.
struct Collected {
  std::vector<std::string> Failures;
  // The function returned holds a pointer to this object, so a Collected must be declared before
  // the services that use it and must not be moved meanwhile.
  ScriptedUserServices::Report Report() {
    return [this](const std::string& failure) { Failures.push_back(failure); };
  }
};

TEST(ScriptedUserServicesTest, AnswersTheScriptInOrderAndRecordsEverything) {
  Collected collected;
  {
    ScriptedUserServices services(collected.Report());
    // The first expectation sets all its optional fields, so buttons, icon and default are
    // compared too. The last one names none and leaves its answer at OK.
    services.ExpectMessage({.Text = "Save?", .Caption = "WARNING", .Answer = TMsgAnswer::No,
                            .Buttons = TMsgButtons::YesNo, .Icon = TMsgIcon::Stop, .Default = TMsgAnswer::No})
        .ExpectFile(TFileChoice{"/tmp/a.orv", 0}, TFileDialogMode::Save)
        .ExpectMessage({.Text = "Done", .Caption = "Information"});

    EXPECT_EQ(services.MessageBox({.Text = "Save?", .Caption = "WARNING", .Buttons = TMsgButtons::YesNo,
                                   .Icon = TMsgIcon::Stop, .Default = TMsgAnswer::No}),
              TMsgAnswer::No);
    const auto file = services.ChooseFile({.Mode = TFileDialogMode::Save});
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Path, "/tmp/a.orv");
    // The icon given here is not compared, since the expectation names none.
    EXPECT_EQ(services.MessageBox({.Text = "Done", .Caption = "Information", .Icon = TMsgIcon::Information}),
              TMsgAnswer::Ok);
    services.ShowProgress("Wait, please!", "Loading in progress...", true);
    services.SetProgress(37);
    services.HideProgress();
    services.BeginWaitCursor();
    services.EndWaitCursor();
    services.ErrorBeep();

    EXPECT_TRUE(services.AllUsed());
    // Only the two message boxes count here; the file dialog is kept in FileRequests.
    EXPECT_EQ(services.Messages().size(), 2u);
    EXPECT_EQ(services.ProgressLog(),
              (std::vector<std::string>{"show Wait, please!|Loading in progress...|segmented", "set 37", "hide"}));
    EXPECT_EQ(services.WaitCursorDepth(), 0);
    EXPECT_EQ(services.Beeps(), 1);
  }
  EXPECT_TRUE(collected.Failures.empty());
}

// Eight calls to the services and one leftover expectation give seven failures: the second
// ChooseFile is the failure for an empty script, while the first is answered properly.
TEST(ScriptedUserServicesTest, ReportsEveryDepartureFromTheScript) {
  Collected collected;
  {
    ScriptedUserServices services(collected.Report());
    // Nothing expected: an unexpected question is answered No, the safe choice.
    EXPECT_EQ(services.MessageBox({.Text = "Delete?", .Caption = "QUESTION", .Buttons = TMsgButtons::YesNo}),
              TMsgAnswer::No);
    // Only the text differs. The entry is used up all the same, and its answer OK fits the box, so
    // this makes one failure and not two.
    services.ExpectMessage({.Text = "A", .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    services.MessageBox({.Text = "B", .Caption = "ERROR", .Icon = TMsgIcon::Stop});   // wrong text
    services.ExpectMessage({.Text = "C", .Caption = "ERROR", .Answer = TMsgAnswer::Yes});
    services.MessageBox({.Text = "C", .Caption = "ERROR"});                           // Yes is no button of OK
    services.ExpectFile(std::nullopt);
    // The file expectation survives this failure, which is why the first ChooseFile below
    // succeeds.
    services.MessageBox({.Text = "D", .Caption = "ERROR"});                           // file dialog expected
    services.ChooseFile({});                                                          // still expected
    services.ChooseFile({});                                                          // nothing left
    services.EndWaitCursor();
    // Left over on purpose: the destructor reports it at the closing brace, as the seventh
    // failure.
    services.ExpectMessage({.Text = "never", .Caption = "asked"});
  }
  // An ASSERT, because the lines below index up to 6.
  ASSERT_EQ(collected.Failures.size(), 7u);
  EXPECT_NE(collected.Failures[0].find("unexpected message \"Delete?\""), std::string::npos);
  EXPECT_NE(collected.Failures[1].find("expected message \"A\""), std::string::npos);
  EXPECT_NE(collected.Failures[2].find("scripted answer Yes"), std::string::npos);
  EXPECT_NE(collected.Failures[3].find("expected a file dialog"), std::string::npos);
  EXPECT_NE(collected.Failures[4].find("unexpected file dialog"), std::string::npos);
  EXPECT_NE(collected.Failures[5].find("EndWaitCursor"), std::string::npos);
  EXPECT_NE(collected.Failures[6].find("never asked: message \"never\""), std::string::npos);
}

// The death test runs its block in a child process and matches the pattern against what that
// prints to stderr. With no report function, Fail prints the reason there and aborts inside
// MessageBox.
TEST(ScriptedUserServicesDeathTest, WithoutReportAFailureAbortsWithTheReason) {
  EXPECT_DEATH(
      {
        ScriptedUserServices services;
        services.MessageBox({.Text = "Surprise", .Caption = "ERROR"});
      },
      "unexpected message \"Surprise\"");
}

}  // namespace
