#pragma once

#include <QCoreApplication>

#include "StopSignalPipe.h"

namespace ostrinel {

// Ends the window's event loop when the program is asked to end (SIGINT, SIGTERM,
// SIGHUP: a logout, `kill`, Ctrl-C in the terminal that started it), so that the window
// closes its normal way: a save under way fails and leaves its file as it was, and the
// full-view file and its run folder are removed (see StopSignalPipe.h).
class QuitOnSignal {
 public:
  QuitOnSignal() = default;
  QuitOnSignal(const QuitOnSignal&) = delete;
  QuitOnSignal& operator=(const QuitOnSignal&) = delete;

  // From now on a stop signal quits app's event loop; one that came before quits it as
  // soon as the loop runs. Call once, on the thread of app.
  void Watch(QCoreApplication& app);

  // The program's exit status after its event loop answered status.
  static int ExitStatus(int status) { return StopSignalPipe::ExitStatus(status); }

 private:
  StopSignalPipe pipe_;
};

}  // namespace ostrinel
