#pragma once

// exiftool's view of the JPEG images inside a PDF, the outside judge of what
// the deep clean leaves in them: qpdf writes each image's bytes apart, and
// exiftool reads them as the JPEG files they are. Link ostrinel_test_json.

#include <string>
#include <vector>

#include "support/Json.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel::testing {

// The exiftool groups (-G0) of the metadata the deep clean removes from a
// JPEG: EXIF and its maker notes, XMP, IPTC and Photoshop's resources, and
// comments. A colour profile (ICC_Profile), JFIF and Adobe's segment describe
// the picture and stay.
inline bool IsImageMetadataTag(const std::string& tag) {
  for (const char* group : {"EXIF:", "MakerNotes:", "XMP:", "IPTC:", "Photoshop:"}) {
    if (tag.starts_with(group)) return true;
  }
  return tag == "File:Comment";
}

// The data files qpdf wrote (--json-stream-data=file) of the image streams
// whose one filter is DCTDecode: their bytes are a whole JPEG file.
inline std::vector<std::string> JpegDataFiles(const JsonValue& qpdf) {
  std::vector<std::string> files;
  const JsonValue* list = qpdf.Find("qpdf");
  if (list == nullptr || list->items.size() != 2) return files;
  for (const auto& [key, object] : list->items[1].members) {
    const JsonValue* stream = object.Find("stream");
    const JsonValue* dict = stream != nullptr ? stream->Find("dict") : nullptr;
    const JsonValue* data = stream != nullptr ? stream->Find("datafile") : nullptr;
    if (dict == nullptr || data == nullptr) continue;
    const JsonValue* subtype = dict->Find("/Subtype");
    const JsonValue* filter = dict->Find("/Filter");
    if (subtype != nullptr && subtype->text == "/Image" && filter != nullptr &&
        filter->text == "/DCTDecode") {
      files.push_back(data->text);
    }
  }
  return files;
}

// Every metadata tag exiftool reads in the JPEG images of the file at path,
// one "image file | group:tag" a line; empty when there is none, or none of
// the images is a plain JPEG stream.
inline std::vector<std::string> ImageMetadataLeftovers(const std::string& path,
                                                       const std::string& password = "") {
  const TempDir dir;
  const std::string prefix = (dir / "stream").string();
  const ToolResult run = RunTool({"qpdf", "--json=2", "--json-key=qpdf", "--password=" + password,
                                  "--decode-level=generalized", "--json-stream-data=file",
                                  "--json-stream-prefix=" + prefix, path});
  const std::optional<JsonValue> qpdf = ParseJson(run.out);
  std::vector<std::string> left;
  if (!qpdf) return {"qpdf does not read the file: " + run.err};
  std::vector<std::string> exiftool = {"exiftool", "-j", "-G0", "-a", "-q"};
  const std::vector<std::string> files = JpegDataFiles(*qpdf);
  if (files.empty()) return left;
  exiftool.insert(exiftool.end(), files.begin(), files.end());
  const std::optional<JsonValue> tags = ParseJson(RunTool(exiftool).out);
  if (!tags) return {"exiftool does not read the images of the file"};
  for (const JsonValue& image : tags->items) {
    for (const auto& [tag, value] : image.members) {
      if (IsImageMetadataTag(tag)) left.push_back(image.Find("SourceFile")->text + " | " + tag);
    }
  }
  return left;
}

}  // namespace ostrinel::testing
