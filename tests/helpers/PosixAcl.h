#pragma once

// POSIX ACLs in the raw form the kernel keeps in "system.posix_acl_access",
// for tests that set one without libacl or setfacl.

#include <cstdint>
#include <string>

namespace ostrinel::test {

// The ACL of a 0600 file on which one other user (uid) may read, as
// `setfacl -m u:UID:r` leaves it: owner rw, user uid r, group none, mask r,
// others none. The value is the kernel's xattr form: version 2, then per entry
// tag, permissions and id, little-endian, entries in tag order.
inline std::string AclGivingOneUserRead(std::uint32_t uid) {
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const struct {
    std::uint16_t tag, perm;
    std::uint32_t id;
  } entries[] = {
      {0x01, 6, kNoId},  // ACL_USER_OBJ
      {0x02, 4, uid},    // ACL_USER
      {0x04, 0, kNoId},  // ACL_GROUP_OBJ
      {0x10, 4, kNoId},  // ACL_MASK
      {0x20, 0, kNoId},  // ACL_OTHER
  };
  std::string value("\x02\0\0\0", 4);
  for (const auto& entry : entries) {
    for (int i = 0; i < 2; ++i) value += static_cast<char>((entry.tag >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) value += static_cast<char>((entry.perm >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) value += static_cast<char>((entry.id >> (8 * i)) & 0xFF);
  }
  return value;
}

}  // namespace ostrinel::test
