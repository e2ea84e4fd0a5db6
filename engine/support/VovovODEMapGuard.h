// Reads of a file map must survive the file being cut short by another
// program: a read of a page that the file no longer has raises SIGBUS. The
// guard's handler puts a page of zeros in place of the missing one, notes the
// fault against the map and lets the read go on, so that the parse of garbage
// ends as parses of damaged files end; the owner of the map asks afterwards
// whether a fault happened and then fails what it was doing.
#pragma once

#include <cstddef>

namespace ostrinel {

// Registers the map [begin, begin + length) and installs the handler (once
// per process; a SIGBUS that hits no registered map goes to the handler
// installed before, or ends the program as it would have). The slot for
// the map, or -1 when every slot is taken or the handler cannot be
// installed: the caller must not map the file then.
int GuardMap(const void* begin, std::size_t length);
// Unregisters the map of slot; call before the map is unmapped.
void ReleaseMapGuard(int slot);
// True once a read of slot's map faulted.
bool MapFaulted(int slot);

}  // namespace ostrinel
