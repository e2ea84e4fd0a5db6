// AES from the system's cipher service, for the AES-256 security handler
// (the AESV3 crypt filter and its key checks). The AES-128 of the AESV2
// filter is the engine's own (VovovODEAES.h).
#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

inline constexpr size_t kAES256KeySize = 32;
inline constexpr size_t kAESBlockSize = 16;

// CBC without padding over data, whose length must be a multiple of 16,
// under a 32-byte key (AES-256) or a 16-byte key (AES-128) and a 16-byte IV.
// Empty when the sizes are wrong or the cipher service fails.
std::string AESEncryptCBCNoPadding(std::string_view key, std::string_view iv,
                                   std::string_view data);
std::string AESDecryptCBCNoPadding(std::string_view key, std::string_view iv,
                                   std::string_view data);

// One 16-byte block through AES-256 in ECB mode (the /Perms value). Empty
// when the sizes are wrong or the cipher service fails.
std::string AES256DecryptBlock(std::string_view key, std::string_view block);
std::string AES256EncryptBlock(std::string_view key, std::string_view block);

// Encrypts plain for the AESV3 crypt filter: a fresh random 16-byte IV, then
// the CBC ciphertext of plain padded to whole blocks (n bytes of value n,
// 1 <= n <= 16). Empty when the random source or the cipher fails.
std::string AES256Encrypt(std::string_view key, std::string_view plain);

// Reverses AES256Encrypt: the first 16 bytes are the IV. The last decrypted
// byte v says how many bytes to cut; as for AESV2 the padding is not checked
// further, so a wrong key gives garbage. Whole blocks only: a trailing
// partial block is dropped. Empty for data of 16 bytes or fewer, v above the
// length, or a wrong key size.
std::string AES256Decrypt(std::string_view key, std::string_view data);

}  // namespace ostrinel
