/*
 * Tries the decision whether a link may be followed on made-up stat records, so no real links,
 * folders or second user accounts are needed.
 */
#include "support/VovovODELinkRule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ostrinel {
namespace {

// Three distinct ids, so that a link owner matches the caller, the folder's owner or neither, but
// not two at once.
constexpr uid_t kCaller = 1000;
constexpr uid_t kOther = 2000;
constexpr uid_t kFolderOwner = 3000;

// The kernel's rule, each way to be allowed and the one way to be refused.
TEST(LinkRuleTest, FollowsAsProtectedSymlinksDoes) {
  // Refusal takes both the sticky bit (01000) and write permission for others (0002): 01707 has
  // both, 01775 lacks the second.
  const struct {
    const char* comment;
    mode_t folderMode;
    uid_t linkOwner;
    bool allowed;
  } cases[] = {
      {"another user's link in a sticky folder all may write to", 01777, kOther, false},
      {"the caller's link there", 01777, kCaller, true},
      {"the folder owner's link there", 01777, kFolderOwner, true},
      {"not sticky", 0777, kOther, true},
      {"sticky, others may not write", 01775, kOther, true},
      {"sticky, only others may write", 01707, kOther, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    struct stat link {};
    struct stat folder {};
    link.st_mode = S_IFLNK | 0777;
    link.st_uid = cases[i].linkOwner;
    folder.st_mode = S_IFDIR | cases[i].folderMode;
    folder.st_uid = kFolderOwner;
    EXPECT_EQ(MayFollowLink(link, folder, kCaller), cases[i].allowed)
        << "row " << i << ": " << cases[i].comment;
  }
}

}  // namespace
}  // namespace ostrinel
