// The kinds of metadata the engine knows: where a document holds each, and
// how to take it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inventory/VovovODEFinding.h"
#include "structure/VovovODEObjects.h"

namespace ostrinel {

class TPDFDocument;

// A kind of metadata: its finder and its remover side by side, one file each
// (engine/inventory/VovovODEKind<Name>.cpp). Both work on a loaded document
// whose objects can be read (decrypted where the document is encrypted and
// its password accepted).
struct TPDFMetadataKind {
  std::string_view Kind;
  // Appends to findings every place of this kind in document.
  void (*Find)(TPDFDocument& document, std::vector<TPDFFinding>& findings);
  // Removes every place of this kind from the document in memory (the writer
  // then leaves it out). False when it cannot. nullptr for kinds that are
  // reported only (embedded-file, earlier-revision, unreferenced-object: the
  // rewrite itself drops the last two).
  bool (*Remove)(TPDFDocument& document);
};

// Every kind the engine knows, in report order. Adding a kind is one new file
// plus one row here.
const std::vector<TPDFMetadataKind>& MetadataKinds();

// True for the kinds that every rewrite drops (earlier-revision,
// unreferenced-object): the writer writes one revision and only what the
// trailer reaches.
bool IsDroppedByRewrite(std::string_view kind);

// True for the kinds that only a removal of the attachments themselves
// (RemoveAttachments, VovovODEEmbeddedFiles.h) takes out: embedded-file.
bool IsRemovedWithAttachments(std::string_view kind);

// The kind named kind, or nil.
const TPDFMetadataKind* FindMetadataKind(std::string_view kind);

// The detail of a finding that is an XMP packet: "XMP packet, N bytes", its
// decoded size, counted as it decodes; a packet past kMaxXmpPacketBytes is
// not inflated further and reads "XMP packet, more than 16 MiB".
std::string XmpPacketDetail(TPDFStream& stream);

}  // namespace ostrinel
