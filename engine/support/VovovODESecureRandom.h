#pragma once

#include <cstddef>
#include <string>

// count bytes from the kernel's cryptographically secure source. Waits until
// the source is seeded; false when it cannot be read, leaving out unspecified.
bool SecureRandomBytes(std::size_t count, std::string& out);
