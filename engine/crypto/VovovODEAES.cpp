#include "crypto/VovovODEAES.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "crypto/VovovODERandom.h"

namespace ostrinel {
namespace {

using TByteTable = std::array<uint8_t, 256>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t GFMul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
    b >>= 1;
  }
  return product;
}

// The S-box as FIPS-197 defines it: the multiplicative inverse (0 for 0)
// followed by the affine transformation. Computing it removes any chance of
// a mistyped entry; the known-answer tests pin the result.
constexpr TByteTable MakeSBox() {
  TByteTable box{};
  for (int x = 0; x < 256; ++x) {
    uint8_t inverse = 0;
    if (x != 0) {
      uint8_t power = static_cast<uint8_t>(x);  // x^254 is the inverse of x
      inverse = 1;
      for (int e = 254; e != 0; e >>= 1) {
        if (e & 1) inverse = GFMul(inverse, power);
        power = GFMul(power, power);
      }
    }
    uint8_t b = inverse;
    uint8_t s = 0x63;
    for (int shift = 0; shift < 5; ++shift) {
      s ^= static_cast<uint8_t>((b << shift) | (b >> ((8 - shift) & 7)));
    }
    box[x] = s;
  }
  return box;
}

constexpr TByteTable MakeInverse(const TByteTable& box) {
  TByteTable inverse{};
  for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<uint8_t>(x);
  return inverse;
}

constexpr TByteTable MakeMulTable(uint8_t factor) {
  TByteTable table{};
  for (int x = 0; x < 256; ++x) table[x] = GFMul(static_cast<uint8_t>(x), factor);
  return table;
}

constexpr TByteTable kSBox = MakeSBox();
constexpr TByteTable kInvSBox = MakeInverse(kSBox);
constexpr TByteTable kMul2 = MakeMulTable(2);
constexpr TByteTable kMul3 = MakeMulTable(3);
constexpr TByteTable kMul9 = MakeMulTable(9);
constexpr TByteTable kMul11 = MakeMulTable(11);
constexpr TByteTable kMul13 = MakeMulTable(13);
constexpr TByteTable kMul14 = MakeMulTable(14);
constexpr uint8_t kRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10,
                                         0x20, 0x40, 0x80, 0x1b, 0x36};

using TState = uint8_t[4][4];

void SubBytes(TState& state, const TByteTable& box) {
  for (auto& row : state) {
    for (uint8_t& b : row) b = box[b];
  }
}

// Row r moves r places left (ShiftRows) or right (its inverse).
void ShiftRows(TState& state, bool inverse) {
  for (int r = 1; r < 4; ++r) {
    uint8_t row[4];
    for (int c = 0; c < 4; ++c) row[c] = state[r][(inverse ? c - r + 4 : c + r) % 4];
    std::memcpy(state[r], row, 4);
  }
}

void MixColumns(TState& state) {
  for (int c = 0; c < 4; ++c) {
    uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
    state[0][c] = kMul2[a0] ^ kMul3[a1] ^ a2 ^ a3;
    state[1][c] = a0 ^ kMul2[a1] ^ kMul3[a2] ^ a3;
    state[2][c] = a0 ^ a1 ^ kMul2[a2] ^ kMul3[a3];
    state[3][c] = kMul3[a0] ^ a1 ^ a2 ^ kMul2[a3];
  }
}

void InvMixColumns(TState& state) {
  for (int c = 0; c < 4; ++c) {
    uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
    state[0][c] = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
    state[1][c] = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
    state[2][c] = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
    state[3][c] = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
  }
}

uint32_t SubWord(uint32_t word) {
  return static_cast<uint32_t>(kSBox[word >> 24]) << 24 |
         static_cast<uint32_t>(kSBox[(word >> 16) & 0xff]) << 16 |
         static_cast<uint32_t>(kSBox[(word >> 8) & 0xff]) << 8 | kSBox[word & 0xff];
}

uint32_t RotWord(uint32_t word) {
  return word << 8 | word >> 24;
}

// Copies up to 16 bytes of `bytes` into `block`, zero-filling the rest.
void CopyPadded(std::string_view bytes, uint8_t* block) {
  std::memset(block, 0, TVovovODEAES128::kBlockSize);
  std::memcpy(block, bytes.data(), std::min(bytes.size(), TVovovODEAES128::kBlockSize));
}

}  // namespace

void TVovovODEAES128::SetKey(std::string_view key) {
  CopyPadded(key, Key);
  ExpandKey();
}

// Expands the key into words as FIPS-197 does, then lays each round's four
// words out as the state is laid out, so a round key is added byte for byte.
void TVovovODEAES128::ExpandKey() {
  uint32_t words[4 * (kRounds + 1)];
  for (int i = 0; i < 4; ++i) {
    words[i] = static_cast<uint32_t>(Key[4 * i]) << 24 | Key[4 * i + 1] << 16 |
               Key[4 * i + 2] << 8 | Key[4 * i + 3];
  }
  for (int i = 4; i < 4 * (kRounds + 1); ++i) {
    uint32_t temp = words[i - 1];
    if (i % 4 == 0)
      temp = SubWord(RotWord(temp)) ^ static_cast<uint32_t>(kRoundConstants[i / 4 - 1]) << 24;
    words[i] = words[i - 4] ^ temp;
  }
  for (int round = 0; round <= kRounds; ++round) {
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        RoundKeys[round][r][c] = static_cast<uint8_t>(words[4 * round + c] >> (24 - 8 * r));
      }
    }
  }
}

// Byte i of a block is row i mod 4, column i div 4 of the state.
void TVovovODEAES128::LoadState(const uint8_t* in) {
  for (int i = 0; i < 16; ++i) State[i % 4][i / 4] = in[i];
}

void TVovovODEAES128::StoreState(uint8_t* out) const {
  for (int i = 0; i < 16; ++i) out[i] = State[i % 4][i / 4];
}

// The round key has the state's shape, so one index walks both. (An earlier
// form read the key as words indexed apart from the state; GCC 12.2 at -O1 and
// above rewrote that read against the state's address with a null base, took
// the function for one without effects and dropped every call.)
void TVovovODEAES128::AddRoundKey(int round) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) State[r][c] ^= RoundKeys[round][r][c];
  }
}

void TVovovODEAES128::EncryptBlock(const uint8_t* in, uint8_t* out) {
  LoadState(in);
  AddRoundKey(0);
  for (int round = 1; round <= kRounds; ++round) {
    SubBytes(State, kSBox);
    ShiftRows(State, false);
    if (round != kRounds) MixColumns(State);
    AddRoundKey(round);
  }
  StoreState(out);
}

void TVovovODEAES128::DecryptBlock(const uint8_t* in, uint8_t* out) {
  LoadState(in);
  AddRoundKey(kRounds);
  for (int round = kRounds - 1; round >= 0; --round) {
    ShiftRows(State, true);
    SubBytes(State, kInvSBox);
    AddRoundKey(round);
    if (round != 0) InvMixColumns(State);
  }
  StoreState(out);
}

std::string TVovovODEAES128::EncryptCBC(std::string_view key, std::string_view iv,
                                        std::string_view data) {
  SetKey(key);
  uint8_t chain[kBlockSize];
  CopyPadded(iv, chain);
  std::string out(data.size(), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  for (size_t pos = 0; pos + kBlockSize <= data.size(); pos += kBlockSize) {
    for (size_t i = 0; i < kBlockSize; ++i) {
      chain[i] ^= static_cast<uint8_t>(data[pos + i]);
    }
    EncryptBlock(chain, chain);
    std::memcpy(bytes + pos, chain, kBlockSize);
  }
  return out;
}

std::string TVovovODEAES128::DecryptCBC(std::string_view key, std::string_view iv,
                                        std::string_view data) {
  SetKey(key);
  uint8_t chain[kBlockSize];
  CopyPadded(iv, chain);
  std::string out(data.size(), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  for (size_t pos = 0; pos + kBlockSize <= data.size(); pos += kBlockSize) {
    const auto* cipher = reinterpret_cast<const uint8_t*>(data.data() + pos);
    DecryptBlock(cipher, bytes + pos);
    for (size_t i = 0; i < kBlockSize; ++i) bytes[pos + i] ^= chain[i];
    std::memcpy(chain, cipher, kBlockSize);
  }
  return out;
}

std::string AESEncrypt(std::string_view key, std::string_view plain) {
  std::string iv = SecureRandomBytes(TVovovODEAES128::kBlockSize);
  // A predictable IV would weaken every string encrypted with it; better no
  // result than a silently weak one.
  if (iv.empty()) return {};
  size_t padLength = TVovovODEAES128::kBlockSize - plain.size() % TVovovODEAES128::kBlockSize;
  std::string padded(plain);
  padded.append(padLength, static_cast<char>(padLength));
  TVovovODEAES128 cipher;
  return iv + cipher.EncryptCBC(key, iv, padded);
}

std::string AESDecrypt(std::string_view key, std::string_view data) {
  if (data.size() <= TVovovODEAES128::kBlockSize) return {};
  TVovovODEAES128 cipher;
  std::string plain = cipher.DecryptCBC(key, data.substr(0, TVovovODEAES128::kBlockSize),
                                        data.substr(TVovovODEAES128::kBlockSize));
  size_t padLength = static_cast<uint8_t>(plain.back());
  if (padLength > plain.size()) return {};
  plain.resize(plain.size() - padLength);
  return plain;
}

}  // namespace ostrinel
