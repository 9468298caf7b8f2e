#pragma once
// User services for a run that nobody watches (a script, a fuzz target, a picture taken for the
// manual, a test): no file is ever chosen, progress is not drawn, there is no beep and no wait
// cursor. How questions are answered is left to each user of it.

#include "TUserServices.h"

class TSilentUserServices : public TUserServices {
public:
  std::optional<TFileChoice> ChooseFile(const TFileRequest&) override { return std::nullopt; }
  void ShowProgress(const std::string&, const std::string&, bool) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
  void ErrorBeep() override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};
