#pragma once

#include <string>

namespace ostrinel {

// The PDF engine as the metadata workflow uses it: load a file into a new document
// that becomes the selected one, read and replace that document's XMP packet, and save
// it. File names are UTF-8. No call throws; failures are answers.
class MetadataEngine {
 public:
  virtual ~MetadataEngine() = default;

  // 1: the file was loaded and its document is now the selected one. 2: the file was
  // read but its page tree root was out of reach. 0: not loaded. On 2 and 0 the
  // selection is unchanged.
  virtual int LoadFromFile(const std::string& utf8Name) = 0;

  // The selected document's XMP packet as stored (any bytes); empty when it has none.
  virtual std::string GetXMPMetadata() = 0;
  // GetXMPMetadata into packet. 1 when read (or there is none); 0 when the packet is
  // larger than the engine reads (its decoding stopped there; packet empty).
  virtual int ReadXMPMetadata(std::string& packet) = 0;

  // Replaces the selected document's XMP packet by text (the empty text leaves an
  // empty metadata stream). 1 when done; 0 when the document's metadata cannot be
  // changed (an encrypted document whose keys are unknown), and a save would keep it.
  virtual int SetXMPMetadata(const std::string& text) = 0;

  // Writes the selected document in full to utf8Name. 1 when written, else 0.
  virtual int SaveToFile(const std::string& utf8Name) = 0;
  // After a SaveToFile that answered 1: false when the file written could not be given
  // the owner and group of the file it replaced.
  virtual bool LastSaveKeptOwner() = 0;

  // Frees every document loaded from a file; what a later load selects is unaffected.
  virtual void ReleaseDocuments() = 0;
};

}  // namespace ostrinel
