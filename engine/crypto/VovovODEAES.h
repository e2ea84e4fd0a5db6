#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrinel {

// The AES-128 block cipher of FIPS-197 with CBC chaining. One object serves
// one encryption or decryption call; it keeps no state between calls that a
// caller may rely on.
class TVovovODEAES128 {
 public:
  static constexpr size_t kBlockSize = 16;
  static constexpr size_t kKeySize = 16;
  static constexpr int kRounds = 10;

  // Takes the first 16 bytes of `key` (a shorter key is padded with zero
  // bytes) and expands them.
  void SetKey(std::string_view key);

  // One block through the cipher or the inverse cipher under the key last set.
  // `in` and `out` may be the same block.
  void EncryptBlock(const uint8_t* in, uint8_t* out);
  void DecryptBlock(const uint8_t* in, uint8_t* out);

  // CBC over the whole 16-byte blocks of `data` under `key` and `iv` (each
  // padded with zero bytes to 16 when shorter). The result has the data's
  // length; bytes after the last whole block come out as zero bytes.
  std::string EncryptCBC(std::string_view key, std::string_view iv, std::string_view data);
  std::string DecryptCBC(std::string_view key, std::string_view iv, std::string_view data);

 private:
  using TState = uint8_t[4][4];  // [row][column]

  void ExpandKey();
  void LoadState(const uint8_t* in);
  void StoreState(uint8_t* out) const;
  void AddRoundKey(int round);

  uint8_t Key[kKeySize] = {};
  uint8_t RoundKeys[kRounds + 1][4][4] = {};  // [round][row][column]
  TState State = {};
};

// Encrypts `plain` for the AESV2 crypt filter: a fresh random 16-byte IV
// followed by the CBC ciphertext of the plain bytes padded to whole blocks
// (n bytes of value n, 1 <= n <= 16). The result is 16 + padded length long,
// or empty when the system's random source fails.
std::string AESEncrypt(std::string_view key, std::string_view plain);

// Reverses AESEncrypt: the first 16 bytes of `data` are the IV, the rest the
// ciphertext. The last decrypted byte v says how many bytes to cut from the
// end; the padding is not checked, so a wrong key gives garbage of about the
// input's length. Data of 16 bytes or fewer, or v larger than the decrypted
// length, give an empty result.
std::string AESDecrypt(std::string_view key, std::string_view data);

}  // namespace ostrinel
