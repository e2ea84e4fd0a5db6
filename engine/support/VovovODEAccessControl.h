// The extended attributes that say who may use a file, which a file written
// in another's place takes over from it.
#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// True for the attributes that control access: the POSIX ACLs
// ("system.posix_acl_access", "system.posix_acl_default") and the security
// labels ("security.*": SELinux, Smack, AppArmor). Not for the integrity
// records of the old content ("security.ima", "security.evm"), which the new
// content would fail, nor for file capabilities ("security.capability"),
// privileges that belong to the old content. Everything else (user.*,
// trusted.*) is data about the file, not access.
bool IsAccessControlAttribute(std::string_view name);

// Makes the access control attributes of the file open on handle those of the
// regular file at path (a final link is not followed): each is copied, and any
// that path lacks is removed (a folder's default ACL, inherited on creation,
// would otherwise open the new file wider). True when both files agree
// afterwards, also when path has none; false when an attribute could not be
// read or set, and then the file on handle may be partly changed.
bool CopyAccessControl(const std::string& path, int handle);

}  // namespace ostrinel
