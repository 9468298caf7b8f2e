#pragma once
// How everything below the windows talks to the user: questions, messages, file choice,
// progress, the error beep and the wait cursor. The document, the command-line tool and the
// tests each plug in their own implementation; the interactive program answers with real
// dialogs and the progress window. Nothing here knows about windows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TComputationStopped.h"

class TFileDocument;
class TView;

enum class TMsgButtons { Ok, YesNo, YesNoCancel };
enum class TMsgIcon { None, Stop, Question, Warning, Information };
enum class TMsgAnswer { Ok, Yes, No, Cancel };

// One message box. Designated initializers keep call sites readable:
//   services.MessageBox({.Text = "...", .Caption = "ERROR", .Icon = TMsgIcon::Stop});
struct TMessageRequest {
  std::string Text{};
  std::string Caption{};
  TMsgButtons Buttons = TMsgButtons::Ok;
  TMsgIcon Icon = TMsgIcon::None;
  // The button that Enter presses; nullopt means the first one (OK or Yes).
  std::optional<TMsgAnswer> Default{};
  // The view that asks, so that the box is centred on its window; nullptr: no owner.
  const TView* Owner = nullptr;
};

// One kind of file offered by a file dialog: "ORVEX files", "*.orv", "orv".
// Filter may hold several patterns separated by ';'.
struct TFileKind {
  std::string Description{};
  std::string Filter{};
  std::string DefaultExt{};
};

enum class TFileDialogMode { Open, Save };

struct TFileRequest {
  TFileDialogMode Mode = TFileDialogMode::Open;
  std::vector<TFileKind> Kinds{};
  int Kind = 0;             // index into Kinds selected when the dialog opens
  std::string Path{};       // initial file or folder; empty: the dialog's own choice
  bool PromptOverwrite = false;
  const TView* Owner = nullptr;
};

struct TFileChoice {
  std::string Path{};
  int Kind = 0;             // index into the request's Kinds
};

class TUserServices {
public:
  virtual ~TUserServices() = default;

  // Shows a message box and answers the button pressed. A box with OK only answers Ok;
  // closing a Yes/No/Cancel box without a button answers Cancel.
  virtual TMsgAnswer MessageBox(const TMessageRequest& request) = 0;

  // Lets the user choose a file; nullopt when cancelled.
  virtual std::optional<TFileChoice> ChooseFile(const TFileRequest& request) = 0;

  // Progress of a long computation, 0 to 100. ShowProgress while progress is already shown
  // only resets the value to 0 and replaces the text; caption and style stay as they were.
  // Outside RunComputation every call paints at once: the computation runs on this thread and
  // lets no events through.
  virtual void ShowProgress(const std::string& caption, const std::string& text, bool segmented) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void HideProgress() = 0;

  // Runs a long computation of `document` (nullptr: of none in particular) between ShowProgress and HideProgress, letting the user
  // stop it. `work` touches nothing that the rest of the program reads or writes meanwhile (it
  // computes into copies); its progress reports (SetProgress) throw TComputationStopped once the
  // user stopped it. Answers false when it was stopped, true when `work` ran to its end; any other
  // exception of `work` is thrown again here. The interactive program runs `work` on a thread of
  // its own and keeps its windows alive meanwhile, with the progress window's Cancel button;
  // this default runs it here, and a TComputationStopped thrown by SetProgress stops it too.
  virtual bool RunComputation(TFileDocument* document, const std::function<void()>& work)
  {
    static_cast<void>(document);
    try {
      work();
    } catch (const TComputationStopped&) {
      return false;
    }
    return true;
  }

  virtual void ErrorBeep() = 0;

  // The wait cursor nests: every Begin needs its End, the last End restores the cursor.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};
