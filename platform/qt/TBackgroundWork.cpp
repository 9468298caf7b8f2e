/*
 * Runs the work on a second thread while a local event loop with a timer calls poll on the
 * caller's thread. Two locals shared by both threads carry back the end of the work and its
 * exception.
 */
#include "TBackgroundWork.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

void TBackgroundWork::Run(const std::function<void()>& work, const std::function<void()>& poll) {
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  const auto guarded = [&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Set after failure is stored, so a caller that sees done also sees the exception.
    done = true;
  };

  std::thread thread;
  try {
    thread = std::thread(guarded);
  } catch (const std::system_error&) {
    guarded();
  }
  if (thread.joinable()) {
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(PollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      if (poll)
        poll();
      if (done)
        loop.quit();
    });
    timer.start();
    if (!done)
      loop.exec();
    timer.stop();
    thread.join();
  }
  // Progress reported after the last timer tick still arrives through this call.
  if (poll)
    poll();
  if (failure)
    std::rethrow_exception(failure);
}
