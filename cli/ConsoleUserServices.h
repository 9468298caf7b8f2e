#pragma once

#include "TUserServices.h"

#include <chrono>
#include <cstdio>
#include <string>

// The user services of orvex-cli, for runs that nobody watches:
// - messages go to standard error as "CAPTION: text" (the program's texts word for word);
// - questions are answered at once with the box's default button, as if Enter were pressed: Yes for
//   the document's questions before it discards or recomputes results, No for the question whether
//   to save on closing; nothing is saved unless the command line names the file;
// - file choices are cancelled (every file the tool uses is named on the command line);
// - progress is a one-line bar on standard error, drawn only when that is a terminal and not
//   switched off (--quiet), so that logs and pipes stay clean, and only once an operation has run
//   for a quarter of a second, so that quick ones do not flicker.
class ConsoleUserServices : public TUserServices {
public:
    // `err` is where messages and the progress bar go; `showProgress` whether the bar is drawn.
    ConsoleUserServices(std::FILE* err, bool showProgress);
    // Leaves no bar behind, also when a command ends early.
    ~ConsoleUserServices() override;

    TMsgAnswer MessageBox(const TMessageRequest& request) override;
    std::optional<TFileChoice> ChooseFile(const TFileRequest& request) override;
    void ShowProgress(const std::string& caption, const std::string& text, bool segmented) override;
    void SetProgress(int percent) override;
    void HideProgress() override;
    void ErrorBeep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    // Wipes the progress bar off its line, for output that shares the terminal; the next progress
    // step draws it again.
    void ClearProgressLine();
    // A message of the tool's own on standard error, below any progress bar.
    void Say(const std::string& text);

private:
    void DrawBar();

    std::FILE* Err;
    bool BarWanted;
    bool BarShown = false;    // between ShowProgress and HideProgress
    bool BarOnScreen = false; // the line holds a drawn bar
    std::string BarText;
    int Percent = -1;
    std::chrono::steady_clock::time_point Shown;
};
