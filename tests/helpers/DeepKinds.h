#pragma once

// The kinds of metadata in pages, images, annotations and old revisions: every
// kind the deep clean adds to the XMP packet and the information dictionary.

#include <gtest/gtest.h>

#include <vector>

#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel::test {

inline std::vector<TPDFMetadataKind> DeepKinds() {
  std::vector<TPDFMetadataKind> kinds;
  for (const char* name :
       {"object-xmp", "piece-info", "thumbnail", "annotation-author", "annotation-date",
        "image-exif", "image-xmp", "image-iptc", "image-comment", "embedded-file",
        "embedded-file-params", "web-capture", "earlier-revision", "unreferenced-object"}) {
    const TPDFMetadataKind* kind = FindMetadataKind(name);
    EXPECT_NE(kind, nullptr) << name;
    if (kind != nullptr) kinds.push_back(*kind);
  }
  return kinds;
}

}  // namespace ostrinel::test
