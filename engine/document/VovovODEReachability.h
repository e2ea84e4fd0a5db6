// Which indirect objects a save writes: those reachable from the trailer
// through references. Objects that nothing reaches (an XMP packet or page
// replaced by an incremental update, a cross-reference stream, a
// linearization dictionary and its hint streams) are left out of the written
// file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "document/VovovODEObjectScan.h"

namespace ostrinel {

class DAVEZadeviDevivuVoradovUdiz;
class TPDFDocument;
class TPDFIndObj;
class TPDFObject;

// Calls visit for root and every object inside it: dictionary values, array
// items, a stream's dictionary. References are visited, not followed; a
// container held in several places is entered once, so shared and cyclic
// trees end.
void VisitObjectTree(TPDFObject* root, const std::function<void(TPDFObject*)>& visit);

// The bytes of FileData that obj's cross-reference entry spans; empty for an
// object with no text in the file or one in an object stream.
std::string_view ObjectFileText(const TPDFDocument& document, const TPDFIndObj& obj);

// ScanObjectText over obj's file text, an indirect /Length looked up in the
// document: parsed objects give their value, unparsed ones are scanned. When
// the text stops before the object's "endobj" (a table offset a few bytes
// early cuts the object before it short), the scan runs again over the text
// with a bounded number of the file's following bytes. Begin and End count
// from the start of obj's file text and may lie beyond its extent.
TPDFObjectScan ScanIndObj(TPDFDocument& document, const TPDFIndObj& obj);
// The same over bytes, the bytes FileTextFrom(document, obj,
// kEndObjSearchBytes) gives, as another reader of the file got them.
TPDFObjectScan ScanIndObj(TPDFDocument& document, const TPDFIndObj& obj, std::string_view bytes);
// The same with an indirect /Length given by lookup.
TPDFObjectScan ScanIndObj(const TPDFDocument& document, const TPDFIndObj& obj,
                          std::string_view bytes, const TPDFLengthLookup& lookup);

// The value of an indirect /Length told without parsing anything: the
// integer that the unparsed object numbered objectNumber holds in the file,
// -1 when it holds anything else or does not exist; nullopt when telling
// would take a parse (the object is parsed, or lies in an object stream).
std::optional<int64_t> UnparsedIndirectLength(const TPDFDocument& document, int32_t objectNumber);

// How far past its extent an object's "endobj" is looked for. A table
// offset that points early cuts the object before it by a few bytes; an
// object that needs more is parsed and written from its parsed form, and the
// bound keeps a file of many damaged objects from costing a scan of the rest
// of the file each.
constexpr uint64_t kEndObjSearchBytes = 4096;
// The bytes of FileData from obj's text on, extra bytes beyond its extent.
std::string_view FileTextFrom(const TPDFDocument& document, const TPDFIndObj& obj, uint64_t extra);

// True when scan, of obj's file text, found obj's own header "n g obj" and
// its "endobj", so that the bytes can be copied as they are. A text that
// holds another header (a damaged table pointing two numbers at one object)
// parses as null, and an object that is not whole is taken from its parsed
// form instead: a save never copies a piece of an object.
bool ScanMatchesObject(const TPDFObjectScan& scan, const TPDFIndObj& obj);

// The bytes of the file from Begin to End of scan, a ScanIndObj of obj.
std::string_view ScannedText(const TPDFDocument& document, const TPDFIndObj& obj,
                             const TPDFObjectScan& scan);
// The same for the Begin and End a scan found earlier (the scan index keeps
// them).
std::string_view ScannedText(const TPDFDocument& document, const TPDFIndObj& obj, size_t begin,
                             size_t end);

// Flags for the object numbers 0..highest: set for every number that a
// reference chain from the trailer reaches. Unparsed objects are followed
// from their scans (the document's ScanIndex) where a scan can stand in for
// the parse, else parsed; the writer parses the objects of object streams
// anyway, to write them from their parsed form. The numbers in objectStreams
// are flagged when reached but not followed: object streams are not written.
std::vector<bool> FindReachableObjects(TPDFDocument& document, int32_t highest,
                                       const DAVEZadeviDevivuVoradovUdiz& objectStreams);

}  // namespace ostrinel
