// Finds object headers ("n g obj") in the bytes of a file without the help of
// its cross-reference data, for the repair of files whose cross-reference
// data cannot be used, and for entries that point a few bytes off their
// object. Works on any view of the file's bytes; never reads outside it, and
// every search costs a bounded amount per byte, so a scan is linear in the
// size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrinel {

// One object header found: where its first digit stands, and its numbers.
struct TPDFFoundObject {
  int32_t ObjectNumber = 0;
  int32_t Generation = 0;
  int64_t Offset = 0;
};

// What a scan of a whole file found, each list in file order.
struct TPDFObjectHeaderScan {
  std::vector<TPDFFoundObject> Objects;
  // Offsets of the keywords "trailer" and "xref" (not the "xref" of
  // "startxref"): places where object texts end.
  std::vector<int64_t> TrailerOffsets;
  std::vector<int64_t> XRefOffsets;
};

// Every object header of data: an object number and a generation, each a run
// of digits standing alone, white space between them and before "obj", and
// no regular character right before the number (but for "endobj" or
// "endstream", which some writers run into the next header) or right after
// "obj".
// Numbers above maxObjectNumber and generations above 65535 are left out.
TPDFObjectHeaderScan ScanObjectHeaders(std::string_view data, int32_t maxObjectNumber);

// True when data holds an object header as ScanObjectHeaders finds them; the
// search ends at the first one.
bool HoldsObjectHeader(std::string_view data, int32_t maxObjectNumber);

// True when the header "objectNumber generation obj" starts at data[pos],
// after any white space.
bool ObjectHeaderAt(std::string_view data, size_t pos, int32_t objectNumber, int32_t generation);

// The offset of the header "objectNumber generation obj" whose first digit
// lies nearest to pos, at most slack bytes before or after it; -1 when there
// is none.
int64_t FindObjectHeaderNear(std::string_view data, size_t pos, int32_t objectNumber,
                             int32_t generation, size_t slack);

// True when the name token "/" + name (followed by a non-regular byte or the
// end) occurs in text; name is given without its slash.
bool HasNameToken(std::string_view text, std::string_view name);

}  // namespace ostrinel
