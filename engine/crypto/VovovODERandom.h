#pragma once

#include <cstddef>
#include <string>

namespace ostrinel {

// `count` bytes from the system's cryptographically secure random source, or
// an empty string when the source cannot give them.
std::string SecureRandomBytes(size_t count);

}  // namespace ostrinel
