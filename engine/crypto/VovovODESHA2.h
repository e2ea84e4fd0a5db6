// SHA-2 digests (FIPS 180-4) from the system's digest service, as the
// AES-256 security handler needs them: whole digests of byte strings.
#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// The 32, 48 and 64 digest bytes of bytes. Each throws std::runtime_error
// when the system's digest service cannot be used.
std::string SHA256(std::string_view bytes);
std::string SHA384(std::string_view bytes);
std::string SHA512(std::string_view bytes);

}  // namespace ostrinel
