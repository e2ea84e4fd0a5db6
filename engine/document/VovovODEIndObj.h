// The indirect objects of a loaded document. Each knows where its text lies,
// as a span of the file bytes or as a slot of an object stream, and parses
// it only when first asked for its object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrinel {

class TPDFArray;
class TPDFDocument;
class TPDFObject;
class TPDFStructure;

class TPDFIndObj {
 public:
  // A record of no document yet; the document's list (TPDFIndObjList)
  // makes its records so and sets Document.
  TPDFIndObj() = default;
  // document owns the new record (in its IndObjs) and outlives it.
  explicit TPDFIndObj(TPDFDocument* document) : Document(document) {}
  TPDFIndObj(const TPDFIndObj&) = delete;
  TPDFIndObj& operator=(const TPDFIndObj&) = delete;

  // The parsed object: parsed on first use; never nil once parsed, except
  // while the parse is under way.
  TPDFObject* GetObject();
  // Parses the object's text into Object: a null object when the text does
  // not start with "ObjectNumber Generation obj". A dictionary followed by
  // stream data becomes a stream whose /Length is the byte count taken.
  // Marks the object Parsed before anything else, so that a /Length that
  // leads back to it counts as missing.
  void Parse();
  // What Parse makes of the object's text, made in store and not kept: the
  // record is left as it is. For a save that writes each object of an
  // object stream once and need not keep them all parsed. Long data of a
  // stream in the file stays a range of the document's FileData
  // (TPDFStream::SetRawDataSource): store must not outlive the document.
  TPDFObject* ParseInto(TPDFStructure& store);
  // What ParseInto makes, but of a stream only the dictionary, made in
  // store: the data is neither read nor copied. text is the object's text
  // after its header (a view of the file, or of holder for a slot of an
  // object stream); length is the data's length as LocateStreamData finds
  // it, its first byte at start (1-based in text), -1 when the object is no
  // stream. The data ParseInto takes is text's bytes from start on, at most
  // length of them.
  TPDFObject* ParseHead(TPDFStructure& store, std::string& holder, std::string_view& text,
                        int64_t& start, int64_t& length);
  // Where the stream data lies in text, the bytes that follow "obj": a
  // dictionary followed by "stream" and a line end. start is 1-based. The
  // dictionary's /Length (an indirect one is looked up) gives the length;
  // when "endstream" does not stand right after it, the length is extended
  // up to "endstream"; when it runs past every "endstream", the data ends at
  // the first one. False when there is no dictionary, no "stream", no usable
  // /Length, or no "endstream" after the data.
  bool LocateStreamData(std::string_view text, int64_t& start, int64_t& length);
  // The data from dataStart (0-based) up to the first "endstream", without
  // the line end before it. False when there is no "endstream".
  static bool LocateDataUpToEndstream(std::string_view text, size_t dataStart, int64_t& start,
                                      int64_t& length);
  // Removes and gives the leading number token of text: bytes before the
  // first digit or "." are dropped, and the token never takes the last byte.
  // Empty when at most one byte is left.
  static std::string TakeNumber(std::string& text);
  // Removes and gives the leading keyword of text (after white space), and
  // the white space after it; "obj" directly followed by a delimiter ("<<",
  // "[", "/", "(" and the like) counts as "obj". Empty when at most one byte
  // is left or nothing ends the keyword.
  static std::string TakeKeyword(std::string& text);
  // The text an object of an object stream is given when no slot of the
  // stream lists it: its header and a null object.
  std::string UnreadableSlotText() const;
  // Decrypts the strings and stream data of the parsed object with its own
  // key, once. Only when the document is encrypted with a supported handler
  // and a password was accepted; otherwise nothing changes.
  void Decrypt();
  // Encrypts them again (the writer calls this before writing an object
  // whose contents are plain); under the same condition as Decrypt.
  void Encrypt();

  // --- Writing (VovovODEDocumentWriting.cpp) ---

  // The complete text of the object from its parsed form (parsed first when
  // needed): "n g obj", a line feed, the serialised object ending in a line
  // feed, "endobj" and a line feed. Empty when the object cannot be parsed.
  std::string GetWrittenText();

  // The fields are ordered by size, so that a record takes 56 bytes: files
  // list millions of them.
  // The owning document.
  TPDFDocument* Document = nullptr;
  // Owned by the document's store; nil until parsed.
  TPDFObject* Object = nullptr;
  // The object's text in the file; TextOffset 0 means there is none.
  int64_t TextOffset = 0;
  int64_t TextLength = 0;
  int32_t ObjectNumber = 0;
  int32_t Generation = 0;
  int32_t StreamObjectNumber = 0;
  int32_t StreamIndex = 0;
  bool Parsed = false;
  // The strings and stream data inside Object are plain.
  bool Decrypted = false;
  bool InObjectStream = false;

 private:
  // True when this object's strings and streams go through the cipher.
  bool UsesCipher();
};

// The decoded state of one object stream, linked to its stream object so
// that every object of the stream is cut from one decoding.
class TPDFObjectStream {
 public:
  TPDFObjectStream() = default;
  TPDFObjectStream(const TPDFObjectStream&) = delete;
  TPDFObjectStream& operator=(const TPDFObjectStream&) = delete;

  // The stream's data after its filters; empty while the document's cache
  // has dropped it (VovovODEObjectStreamCache.h), until it is decoded again.
  std::string DecodedData;
  // Pairs (object number, offset after FirstOffset) read from the first
  // FirstOffset bytes of DecodedData (ReadOffsetTable).
  std::vector<int64_t> OffsetTable;
  // /First and /N, 0 when not numbers.
  int32_t FirstOffset = 0;
  int32_t ObjectCount = 0;
  // (object number, slot index) of every slot of OffsetTable, sorted by
  // number, the first slot first for a number listed twice; built on the
  // first lookup by number.
  std::vector<std::pair<int64_t, int64_t>> SlotsByNumber;
  bool SlotsIndexed = false;
};

}  // namespace ostrinel
