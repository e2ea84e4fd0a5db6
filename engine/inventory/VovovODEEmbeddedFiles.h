// The files a document embeds: the streams that file specifications name in
// their /EF dictionaries, however the specifications are reached (the
// /EmbeddedFiles name tree, file attachment annotations, /AF arrays, actions).
// Read by the embedded-file and embedded-file-params kinds; taken out, with
// everything that points at them, by RemoveAttachments.
#pragma once

#include <cstdint>
#include <functional>

namespace ostrinel {

class TPDFDictionary;
class TPDFDocument;
class TPDFStream;

// One embedded file stream as a walk meets it.
struct TPDFEmbeddedFile {
  TPDFDictionary* Spec = nullptr;  // the file specification; owned by the document's store
  TPDFStream* File = nullptr;      // the embedded file stream; owned by the document's store
  // The stream's indirect object, or that of the /Filespec dictionary holding it
  // when the stream is written in place.
  int32_t ObjectNumber = 0;
  int32_t Generation = 0;
};

// Calls visit once for every embedded file stream reached from the trailer
// (VisitReachableDictionaries), in walk order; a stream named by several
// specifications, or under several keys of one /EF, is visited once.
void VisitEmbeddedFiles(TPDFDocument& document,
                        const std::function<void(const TPDFEmbeddedFile&)>& visit);

// Takes the attachments out of the document in memory: the catalog's
// /EmbeddedFiles name tree and /Collection (the portfolio that shows them),
// /AF arrays wherever they are, the pages' file attachment annotations (and
// the pop-ups that belong to them), and /EF and /RF of every file
// specification still reached, which then names an outside file only. The
// writer drops the streams no longer reached. False when the document's
// objects cannot be changed.
bool RemoveAttachments(TPDFDocument& document);

}  // namespace ostrinel
