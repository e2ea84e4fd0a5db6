#pragma once

namespace ostrinel {

// A process-wide request that the work under way stop soon, made when the
// program is asked to end (a signal). Work that can be given up without harm
// looks at it: a replacement file refuses further writes, so its save fails
// and the new file is removed, and a batch takes no further file. Nothing
// is cleared or undone by the request itself.

// Asks every worker to stop; signal is the signal that asked (kept from the
// first request). Async-signal-safe: may be called from a signal handler.
void RequestStop(int signal) noexcept;

// True once RequestStop was called (and not cleared). Async-signal-safe.
bool StopRequested() noexcept;

// The signal of the first request; 0 when none.
int StopSignal() noexcept;

// Withdraws the request, for a program that goes on after it handled one
// (tests of the work that looks at it).
void ClearStopRequest() noexcept;

}  // namespace ostrinel
