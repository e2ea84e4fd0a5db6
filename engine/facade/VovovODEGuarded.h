// The facade's guard: no error crosses the facade.
#pragma once

namespace ostrinel {

// Runs work and gives its answer, or failure when it throws: no error
// crosses the facade, whatever the engine below raises (exhausted memory, a
// file that cannot be opened).
template <class T, class Work>
T Guarded(T failure, Work work) {
  try {
    return work();
  } catch (...) {
    return failure;
  }
}

}  // namespace ostrinel
