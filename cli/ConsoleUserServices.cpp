/*
 * Answers the program's messages, questions and progress calls on a console without waiting for
 * anyone. Progress passes from ShowProgress through SetProgress to DrawBar, while BarShown tells
 * that an operation is running and BarOnScreen that its bar occupies the line. Say wipes the line
 * before it prints, so text and bar never mix.
 */
#include "ConsoleUserServices.h"

#include <algorithm>

namespace {

constexpr int BarWidth = 30;
constexpr std::chrono::milliseconds BarDelay{250};

}  // namespace

ConsoleUserServices::ConsoleUserServices(std::FILE* err, bool showProgress) : Err(err), BarWanted(showProgress) {}

ConsoleUserServices::~ConsoleUserServices()
{
    ClearProgressLine();
}

TMsgAnswer ConsoleUserServices::MessageBox(const TMessageRequest& request)
{
    // A question is answered without being printed: its own default counts, or Yes if it has none.
    // Only plain messages reach Say.
    switch (request.Buttons) {
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel:
        return request.Default.value_or(TMsgAnswer::Yes);
    case TMsgButtons::Ok:
        break;
    }
    Say(request.Caption.empty() ? request.Text : request.Caption + ": " + request.Text);
    return TMsgAnswer::Ok;
}

std::optional<TFileChoice> ConsoleUserServices::ChooseFile(const TFileRequest&)
{
    return std::nullopt;
}

void ConsoleUserServices::ShowProgress(const std::string&, const std::string& text, bool)
{
    // A second ShowProgress without HideProgress changes the text but keeps the start time, so the
    // delay does not begin anew.
    if (!BarShown)
        Shown = std::chrono::steady_clock::now();
    BarShown = true;
    BarText = text;
    // No real percentage equals -1, so SetProgress(0) redraws a visible bar with the new text even
    // if it stood at 0.
    Percent = -1;
    SetProgress(0);
}

void ConsoleUserServices::SetProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // An unchanged percentage is skipped only while the bar is visible; after ClearProgressLine
    // the same value draws it again.
    if (!BarWanted || !BarShown || (percent == Percent && BarOnScreen))
        return;
    Percent = percent;
    if (BarOnScreen || std::chrono::steady_clock::now() - Shown >= BarDelay)
        DrawBar();
}

void ConsoleUserServices::HideProgress()
{
    ClearProgressLine();
    BarShown = false;
}

void ConsoleUserServices::ClearProgressLine()
{
    if (!BarOnScreen)
        return;
    // Back to the start of the line and erase to its end.
    std::fputs("\r\033[K", Err);
    std::fflush(Err);
    BarOnScreen = false;
}

void ConsoleUserServices::Say(const std::string& text)
{
    ClearProgressLine();
    std::fprintf(Err, "%s\n", text.c_str());
    std::fflush(Err);
}

void ConsoleUserServices::DrawBar()
{
    // Rounds down: 50% fills 15 of 30 places, 99% fills 29, and only 100% fills all.
    const int filled = Percent * BarWidth / 100;
    // Erasing what is left to the right covers the end of a longer text drawn before.
    std::fprintf(Err, "\r%s [%s%s] %3d%%\033[K", BarText.c_str(), std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(BarWidth - filled), '.').c_str(), Percent);
    std::fflush(Err);
    BarOnScreen = true;
}
