#pragma once
// A piece of work on a thread of its own while the user-interface thread goes on with its event
// loop: windows repaint, buttons answer, other documents stay usable. The caller waits in a local
// event loop and watches the work through `poll`, which runs on its thread every few milliseconds
// (to move a gauge, to show a report); the work stops itself, typically by throwing from its
// progress report once a flag that a Cancel button set is seen.
//
//   TBackgroundWork::Run([&] { result = copy->computeErrorDistribution(...); },
//                        [&] { window.SetValue(percent.load()); });

#include <functional>

class TBackgroundWork {
public:
  // Runs `work` to its end and answers then; an exception it throws is thrown again here. When the
  // system gives no thread, `work` runs on this thread instead (and `poll` once after it).
  static void Run(const std::function<void()>& work, const std::function<void()>& poll);

  static constexpr int PollMilliseconds = 25;
};
