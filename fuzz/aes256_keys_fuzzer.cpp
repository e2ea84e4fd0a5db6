// Arbitrary bytes as the entries of an AES-256 Encrypt dictionary and a
// password: the key checks of revisions 5 and 6 and the /Perms check. Nothing
// may crash; a file key given is 32 bytes; the empty input checks nothing.
// Layout: byte 0 picks the revision, then /O, /U (48 each), /OE, /UE (32
// each), /Perms (16), then the password; missing bytes make short entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/VovovODEStandardSecurityAES256.h"

namespace {

std::string Take(std::string_view& rest, size_t count) {
  const std::string_view part = rest.substr(0, count);
  rest.remove_prefix(part.size());
  return std::string(part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  TAES256SecurityInputs in;
  in.Revision = (data[0] & 1) != 0 ? 6 : 5;
  in.EncryptMetadata = (data[0] & 2) != 0;
  in.OwnerEntry = Take(rest, kAES256ValueBytes);
  in.UserEntry = Take(rest, kAES256ValueBytes);
  in.OwnerKeyEntry = Take(rest, kAES256WrappedKeyBytes);
  in.UserKeyEntry = Take(rest, kAES256WrappedKeyBytes);
  in.PermsEntry = Take(rest, kAES256PermsBytes);
  const std::string password = PrepareAES256Password(rest);
  if (password.size() > kMaxAES256PasswordBytes) std::abort();
  for (const std::string& key : {ComputeFileKeyFromOwnerAES256(password, in),
                                 ComputeFileKeyFromUserAES256(password, in)}) {
    if (!key.empty() && key.size() != 32) std::abort();
    PermsMatch(key, in);
  }
  return 0;
}
