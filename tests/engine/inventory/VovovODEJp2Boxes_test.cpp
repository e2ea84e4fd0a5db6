// The JP2 box walk over hostile bytes: every length form, headers and
// lengths cut short or running past their superbox, nesting past the bound;
// and which boxes at the top count as metadata.
#include "inventory/VovovODEJp2Boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/TinyJp2.h"

namespace ostrinel {
namespace {

using test::BigEndianBytes;
using test::Jp2Box;
using test::Jp2Length;
using test::kJp2SignatureBox;

// A code stream as short as the walk needs: SOC, SIZ's marker and a few bytes.
const std::string kCodeStream("\xFF\x4F\xFF\x51\x00\x29\x00\x00", 8);

TEST(Jp2BoxesTest, ReadsEveryLengthFormAndRefusesWhatDoesNotFit) {
  // Bytes after the box keep its end apart from the end given, so a size taken from the wrong one
  // shows: the first case has 11 bytes of box and 32 of room, 43 in all.
  const std::string room(32, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    size_t position;
    size_t end;
    size_t header;  // 0: no box
    // Counts the header as well: "abc" makes 8 + 3 = 11 with a plain header and 16 + 3 = 19 with
    // XLBox.
    size_t size;
  };
  // A length must cover at least its own header, so LBox 4 (under 8) and XLBox 15 (under 16) are
  // refused. With 2^64 - 1, adding the position to the size could wrap round, so the size has to
  // be checked against the room left. LBox 0 takes its size from the end given, 20 here, although
  // 43 bytes are there.
  const Case cases[] = {
      {"LBox", Jp2Box("free", "abc") + room, 0, 43, 8, 11},
      {"LBox 1 and XLBox", Jp2Box("free", "abc", Jp2Length::kLong) + room, 0, 51, 16, 19},
      {"LBox 0 runs to the end given", Jp2Box("free", "abc", Jp2Length::kToTheEnd) + room, 0, 20, 8,
       20},
      {"at a position", "12345" + Jp2Box("free", "abc"), 5, 16, 8, 11},
      {"header cut short",
       std::string("\0\0\0\x09"
                   "fre",
                   7),
       0, 7, 0, 0},
      {"LBox 1 with XLBox cut short", BigEndianBytes(1, 4) + "free" + BigEndianBytes(0, 3), 0, 15,
       0, 0},
      {"XLBox smaller than its header",
       BigEndianBytes(1, 4) + "free" + BigEndianBytes(15, 8) + room, 0, 48, 0, 0},
      {"XLBox of 2^64 - 1", BigEndianBytes(1, 4) + "free" + BigEndianBytes(~uint64_t{0}, 8), 0, 16,
       0, 0},
      {"LBox 4", BigEndianBytes(4, 4) + "free" + room, 0, 40, 0, 0},
      {"LBox past the end given", Jp2Box("free", "abc") + room, 0, 10, 0, 0},
      {"end past the bytes", Jp2Box("free", "abc"), 0, 12, 0, 0},
      {"position past the end", Jp2Box("free", "abc"), 9, 8, 0, 0},
      {"position at the end", Jp2Box("free", "abc"), 11, 11, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<TJp2Box> box = ReadJp2BoxHeader(c.bytes, c.position, c.end);
    // An assertion that stops the test, since the lines below read the box and a refusal has none
    // to read.
    ASSERT_EQ(box.has_value(), c.header != 0) << c.what;
    if (!box) continue;
    EXPECT_EQ(box->Type, "free") << c.what;
    // Offsets count from the start of the bytes, not from the position's superbox or the header's
    // end: the box after "12345" is at 5.
    EXPECT_EQ(box->Offset, c.position) << c.what;
    EXPECT_EQ(box->HeaderSize, c.header) << c.what;
    EXPECT_EQ(box->Size, c.size) << c.what;
  }
}

// depth superboxes, each inside the one before, around an empty box.
std::string Nested(size_t depth) {
  // Built from the inside out: each round wraps what is there so far, so the empty box ends up at
  // a depth equal to the number of rounds.
  std::string box = Jp2Box("free", "");
  for (size_t i = 0; i < depth; ++i) box = Jp2Box("asoc", box);
  return box;
}

// The walk's listing of Nested(depth).
std::string NestedTypes(size_t depth) {
  // Parents come before their children, and the top is depth 0: for 2 this gives "asoc/0 asoc/1
  // free/2 ".
  std::string types;
  for (size_t i = 0; i < depth; ++i) types += "asoc/" + std::to_string(i) + " ";
  return types + "free/" + std::to_string(depth) + " ";
}

TEST(Jp2BoxesTest, WalksInsideSuperboxesAndRefusesBrokenStructure) {
  // Box types are four characters, so the space in "res " belongs to the name. It is a superbox
  // inside a superbox, which puts resc at depth 2.
  const std::string header =
      Jp2Box("jp2h", Jp2Box("ihdr", std::string(14, '\0')) +
                         Jp2Box("res ", Jp2Box("resc", std::string(10, '\0'))));
  struct Case {
    const char* what;
    std::string bytes;
    std::string types;  // "type/depth " for each box; "none" when the walk refuses
  };
  // The bound is inclusive: a box at depth kMaxJp2BoxDepth is still listed, one deeper refuses the
  // whole file. The jp2h of 16 bytes leaves 8 for its children while ihdr needs 22; ihdr would fit
  // in the file, so only a check against the superbox catches it. The three bytes "abc" are too
  // few for another header.
  const Case cases[] = {
      {"superboxes", kJp2SignatureBox + header + Jp2Box("jp2c", kCodeStream),
       "jP  /0 jp2h/0 ihdr/1 res /1 resc/2 jp2c/0 "},
      {"code stream to the end",
       kJp2SignatureBox + Jp2Box("xml ", "<a/>") +
           Jp2Box("jp2c", kCodeStream, Jp2Length::kToTheEnd),
       "jP  /0 xml /0 jp2c/0 "},
      {"64-bit lengths",
       kJp2SignatureBox + Jp2Box("jp2c", kCodeStream, Jp2Length::kLong) +
           Jp2Box("uinf", Jp2Box("ulst", "u"), Jp2Length::kLong),
       "jP  /0 jp2c/0 uinf/0 ulst/1 "},
      {"empty superbox", kJp2SignatureBox + Jp2Box("asoc", ""), "jP  /0 asoc/0 "},
      {"deepest nesting", kJp2SignatureBox + Nested(kMaxJp2BoxDepth),
       "jP  /0 " + NestedTypes(kMaxJp2BoxDepth)},
      {"nesting past the bound", kJp2SignatureBox + Nested(kMaxJp2BoxDepth + 1), "none"},
      {"no signature", Jp2Box("jp2c", kCodeStream), "none"},
      {"bare code stream", kCodeStream, "none"},
      {"box past the end", kJp2SignatureBox + Jp2Box("xml ", "<a/>").substr(0, 10), "none"},
      {"child past its superbox",
       kJp2SignatureBox + BigEndianBytes(16, 4) + "jp2h" + Jp2Box("ihdr", std::string(14, '\0')),
       "none"},
      {"bytes after the last box", kJp2SignatureBox + Jp2Box("jp2c", kCodeStream) + "abc", "none"},
  };
  for (const Case& c : cases) {
    std::optional<std::vector<TJp2Box>> boxes = WalkJp2Boxes(c.bytes);
    // A refusal is spelled "none" to keep it apart from a walk that lists no boxes; the loop then
    // runs over an empty list and adds nothing.
    std::string types = boxes ? "" : "none";
    for (const TJp2Box& box : boxes.value_or(std::vector<TJp2Box>{})) {
      types += box.Type + "/" + std::to_string(box.Depth) + " ";
    }
    EXPECT_EQ(types, c.types) << c.what;
  }
}

TEST(Jp2BoxesTest, RefusesMoreBoxesThanTheBound) {
  std::string many = kJp2SignatureBox;
  // With the signature box this makes one box more than the bound.
  for (size_t i = 0; i < kMaxJp2Boxes; ++i) many += Jp2Box("free", "");
  EXPECT_FALSE(WalkJp2Boxes(many).has_value());
  // An empty box is just its 8-byte header, so this drops exactly the last one and leaves
  // kMaxJp2Boxes, which must pass.
  many.resize(many.size() - 8);
  EXPECT_TRUE(WalkJp2Boxes(many).has_value());
}

TEST(Jp2BoxesTest, ListsTheMetadataBoxesAtTheTop) {
  // A uuid box counts as XMP by the 16-byte identifier at its start, so this one, with another
  // identifier, must stay off the list.
  const std::string otherUuid = Jp2Box("uuid", std::string(16, '\x11') + "geo");
  // The xml box in here is not listed because it lies inside an asoc box, not at the top.
  const std::string label = Jp2Box("asoc", Jp2Box("lbl ", "a") + Jp2Box("xml ", "<a/>"));
  const std::string xmp = test::Jp2XmpBox("Jane");
  const std::string file = kJp2SignatureBox + otherUuid + label + xmp + test::Jp2UuidInfoBox() +
                           Jp2Box("jp2c", kCodeStream) + Jp2Box("jp2i", "(c)");
  std::optional<std::vector<TJp2MetadataBox>> found = FindJp2Metadata(file);
  ASSERT_TRUE(found.has_value());
  std::string listed;
  for (const TJp2MetadataBox& box : *found) {
    listed += box.Box.Type + (box.Kind == TJpegMetadata::kXmp ? "=xmp " : "=comment ");
    // Offset has to point at the length field, not the content, and Size has to be the whole box,
    // for these four bytes to match.
    EXPECT_EQ(file.substr(box.Box.Offset, 4), BigEndianBytes(box.Box.Size, 4)) << box.Box.Type;
  }
  EXPECT_EQ(listed, "uuid=xmp uinf=comment jp2i=comment ");

  // Unlike WalkJp2Boxes, which refuses a bare code stream, this gives an empty list: there are no
  // boxes to hold metadata. Only a file that has the signature but does not walk gives no value.
  std::optional<std::vector<TJp2MetadataBox>> bare = FindJp2Metadata(kCodeStream);
  ASSERT_TRUE(bare.has_value());
  EXPECT_TRUE(bare->empty());
  EXPECT_FALSE(FindJp2Metadata(kJp2SignatureBox + "abc").has_value());
}

}  // namespace
}  // namespace ostrinel
