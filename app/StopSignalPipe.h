#pragma once

namespace ostrinel {

// For a program with an event loop (the window): while the object lives, SIGINT,
// SIGTERM and SIGHUP no longer end the program where it stands. The handler makes the
// stop request (VovovODEStopRequest.h: a save under way fails and leaves its file as
// it was) and writes a byte to a pipe whose read end the loop watches, to end itself
// its normal way. The handler calls only async-signal-safe functions, and system calls
// it interrupts go on (SA_RESTART). Handlers, unlike blocked signals, do not pass to
// the programs this one starts. A signal the program was started with ignored (nohup)
// stays ignored. One object at a time.
class StopSignalPipe {
 public:
  StopSignalPipe();
  // Puts back the handlers the signals had.
  ~StopSignalPipe();
  StopSignalPipe(const StopSignalPipe&) = delete;
  StopSignalPipe& operator=(const StopSignalPipe&) = delete;

  // The end to watch for reading; -1 when no pipe could be made (the signals then act
  // as before). Reads do not block.
  int ReadEnd() const { return read_end_; }

  // status, or 128 + the signal once a stop signal came, as shells report a program
  // that a signal ended.
  static int ExitStatus(int status);

 private:
  int read_end_ = -1;
  int write_end_ = -1;
};

}  // namespace ostrinel
