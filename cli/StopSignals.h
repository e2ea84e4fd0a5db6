#pragma once

#include <pthread.h>
#include <signal.h>

#include <string>
#include <thread>

namespace ostrinel {

// SIGINT (Ctrl-C), SIGTERM and SIGHUP: the signals that ask the command line to end.
// While a StopSignals object lives they do not end the program where it stands. Each
// becomes a stop request (VovovODEStopRequest.h): the saves under way fail at their
// next write and remove their new files, the batch takes no further file, and the
// program ends through its normal returns, its destructors run, with the status
// ExitStatusAfterStop gives. A signal that the program was started with ignored
// (nohup) stays ignored. The blocked signals would pass to a program started from
// this one: the command line starts none. (The window, which does, takes the
// signals through a handler instead: StopSignalPipe.h.)
//
// The signals are blocked in every thread and taken by a thread of the object's own.
// A thread that waits on the terminal takes them itself for that time
// (StopSignalsHere), so that the signal also ends its wait.
class StopSignals {
 public:
  // Must be made before any other thread starts: the threads inherit the blocked
  // signals from the thread that starts them.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Watch();

  sigset_t signals_;  // the stop signals not ignored at the start
  bool any_ = false;  // signals_ is not empty
  std::thread watcher_;
};

// While it lives, a stop signal reaches the thread that made it: its handler makes the
// stop request and ends a wait of the thread in a system call (a read from the terminal)
// with EINTR. For a thread that waits on the terminal; make it before the wait, and
// look at StopRequested() after it. Does nothing where no StopSignals object lives.
class StopSignalsHere {
 public:
  StopSignalsHere();
  ~StopSignalsHere();
  StopSignalsHere(const StopSignalsHere&) = delete;
  StopSignalsHere& operator=(const StopSignalsHere&) = delete;

 private:
  bool active_;  // a StopSignals object lived when this was made
};

// The exit status of a program whose work answered status: 128 + the signal when a
// stop signal asked it to end (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP), as
// shells report a program that a signal ended; status otherwise.
int ExitStatusAfterStop(int status);

// The name of a stop signal ("SIGINT"), for the message that tells why the program
// ended early.
std::string StopSignalName(int signal);

}  // namespace ostrinel
