#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Runs `data` through the RC4 stream cipher keyed by `key`: the result is the
// data XOR the key stream, starting with the first key-stream byte, and has the
// data's length. The same call encrypts and decrypts. An empty key leaves the
// data unchanged.
std::string RC4Crypt(std::string_view key, std::string_view data);

}  // namespace ostrinel
