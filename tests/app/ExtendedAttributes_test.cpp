// A file's extended attributes as "file-xattr" findings, and their end with a
// remove: the rewritten file carries none of them.
#include "ExtendedAttributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineAdapter.h"
#include "MetadataWorkflow.h"
#include "app/RecordingView.h"
#include "helpers/PosixAcl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RecordingView;
using testing::TempDir;

// What a browser leaves on a download, and a note of the user's.
const struct {
  const char* name;
  std::string value;
} kAttributes[] = {
    {"user.xdg.origin.url", "https://example.com/files/report.pdf"},
    {"user.xdg.referrer.url", "https://example.com/"},
    {"user.note", ""},  // an empty value is an attribute too
};

// Sets kAttributes on the file; false when the file system takes no user
// attributes (tmpfs before Linux 6.6, some containers).
bool SetAttributes(const std::string& path) {
  for (const auto& attribute : kAttributes) {
    if (::setxattr(path.c_str(), attribute.name, attribute.value.data(), attribute.value.size(),
                   0) != 0) {
      return false;
    }
  }
  return true;
}

// The findings as "kind|where|detail" lines, in no particular order (the file
// system lists the names in its own).
std::set<std::string> Lines(const std::vector<MetadataFinding>& findings) {
  std::set<std::string> lines;
  for (const MetadataFinding& finding : findings) {
    EXPECT_EQ(finding.removal, Removal::kByRewrite) << finding.detail;
    lines.insert(finding.kind + "|" + finding.where + "|" + finding.detail);
  }
  return lines;
}

std::filesystem::path SamplePdf() {
  return std::filesystem::path(OSTRINEL_TEST_DATA_DIR).parent_path().parent_path() / "samples" /
         "sample.pdf";
}

class ExtendedAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.Write("a.pdf", testing::ReadFile(SamplePdf())).string();
    if (!SetAttributes(path_)) GTEST_SKIP() << "the file system takes no user.* attributes";
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(ExtendedAttributesTest, EachAttributeIsAFindingWithItsSize) {
  const std::set<std::string> expected = {
      "file-xattr|file|user.xdg.origin.url (36 bytes)",
      "file-xattr|file|user.xdg.referrer.url (20 bytes)",
      "file-xattr|file|user.note (0 bytes)",
  };
  EXPECT_EQ(Lines(ListExtendedAttributes(path_)), expected);
  // A link is followed to the file, as the rewrite follows it.
  const std::filesystem::path link = dir_ / "link.pdf";
  std::filesystem::create_symlink(path_, link);
  EXPECT_EQ(Lines(ListExtendedAttributes(link.string())), expected);

  const std::string plain = dir_.Write("plain.pdf", "x").string();
  EXPECT_TRUE(ListExtendedAttributes(plain).empty());
  EXPECT_TRUE(ListExtendedAttributes((dir_ / "missing.pdf").string()).empty());
}

TEST_F(ExtendedAttributesTest, RemoveLeavesAFileWithoutThem) {
  RecordingView view((dir_ / "cache").string());
  MetadataWorkflow workflow(std::make_unique<EngineAdapter>(), view);
  workflow.OpenFiles({path_});
  view.log.clear();
  workflow.RemoveMetadata();
  EXPECT_EQ(view.log, (std::vector<std::string>{
                          "wait", "message " + std::string(kClearFinishedMessage), "close"}));
  EXPECT_EQ(::listxattr(path_.c_str(), nullptr, 0), 0) << "attributes left on the file";
  EXPECT_TRUE(ListExtendedAttributes(path_).empty());
}

// Who may read the file is no metadata: its ACL and security label are not listed,
// and the remove gives them to the new file while the user attributes go.
TEST_F(ExtendedAttributesTest, AccessControlIsNotListedAndSurvivesTheRemove) {
  const std::string acl = test::AclGivingOneUserRead(65534);
  ::chmod(path_.c_str(), 0600);
  if (::setxattr(path_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system takes no ACLs here";
  }
  const bool labelled = ::setxattr(path_.c_str(), "security.ostrinel", "label", 5, 0) == 0;
  EXPECT_EQ(ListExtendedAttributes(path_).size(), std::size(kAttributes));

  RecordingView view((dir_ / "cache").string());
  MetadataWorkflow workflow(std::make_unique<EngineAdapter>(), view);
  workflow.OpenFiles({path_});
  ASSERT_EQ(workflow.RemoveMetadata(), RemoveOutcome::kFinished);
  std::string value(256, '\0');
  const ssize_t size = ::getxattr(path_.c_str(), "system.posix_acl_access", value.data(), 256);
  EXPECT_EQ(value.substr(0, size < 0 ? 0 : static_cast<std::size_t>(size)), acl);
  if (labelled) {
    EXPECT_EQ(::getxattr(path_.c_str(), "security.ostrinel", nullptr, 0), 5);
  }
  EXPECT_EQ(::getxattr(path_.c_str(), "user.note", nullptr, 0), -1);
  EXPECT_TRUE(ListExtendedAttributes(path_).empty());
}

}  // namespace
}  // namespace ostrinel
