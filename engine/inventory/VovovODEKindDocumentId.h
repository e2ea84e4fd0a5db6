// The document-id kind's check of a written file (the finder and the remover
// are in the list of kinds, VovovODEMetadataKinds.h).
#pragma once

namespace ostrinel {

class TPDFDocument;

// True when the /ID of written holds none of the elements the document-id
// remover took from saved (ReplacedDocumentId), but a first element from
// which saved's encryption key derives (RC4 and AES-128), which stays.
bool DocumentIdReplaced(TPDFDocument& written, TPDFDocument& saved);

}  // namespace ostrinel
