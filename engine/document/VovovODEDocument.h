// One PDF document held by the engine: the whole file in memory, its object
// store, its indirect objects, its trailer, its page tree, its fonts and the
// state of its security handler. The operations are split by concern across
// several .cpp files: the record and its construction (VovovODEDocument.cpp),
// the cross-reference handlers (VovovODEDocumentXRef.cpp), the indirect
// objects (VovovODEDocumentObjects.cpp), the security handler
// (VovovODEDocumentSecurity.cpp), loading (VovovODEDocumentLoading.cpp) and
// fonts (VovovODEDocumentFonts.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/VovovODEIndObjList.h"
#include "document/VovovODEObjectStreamCache.h"
#include "document/VovovODEScanIndex.h"
#include "document/VovovODEWalkMemo.h"
#include "document/VovovODEXRefEntry.h"
#include "filters/VovovODEDecodeBudget.h"
#include "support/VovovODEDateTime.h"
#include "support/VovovODEFileData.h"
#include "support/VovovODEReplacementFile.h"

namespace ostrinel {

class DAVEZadeviDevivuVoradovUdiz;
class TPDFArray;
class TPDFDictionary;
class TPDFFont;
class TPDFIndObj;
class TPDFIndRef;
class TPDFObject;
class TPDFObjectStream;
struct TPDFObjectHeaderScan;
class TPDFPageTree;
class TImageMetadataCuts;
class TPDFStructure;
class TVovovODEStream;

// The password a document holds when none was supplied. The leading NUL keeps
// it apart from every password a user can type.
inline constexpr std::string_view kNoPasswordMarker{"\0ostrinel:no-password", 21};

// Object numbers above this are ignored when cross-reference entries are
// gathered: the set of registered numbers grows with the highest number, and a
// hostile table must not make it allocate gigabytes.
inline constexpr int32_t kMaxObjectNumber = 8388607;

// How far a cross-reference entry may point off its object header and still
// be moved onto it: writers that miscount line ends or a BOM land a few
// bytes off; further off, the table is not trusted and the file is repaired.
inline constexpr size_t kEntrySlackBytes = 64;

// The kind bits of an entry stay clear of every object number.
static_assert(kMaxObjectNumber < TPDFXRefEntry::kMaxNumber / 2);

// What the trailer's /Encrypt entry says, as the security handler reads it.
struct TPDFEncryption {
  // The trailer has an /Encrypt entry.
  bool Encrypted = false;
  // The /Encrypt entry has been examined since the last reset.
  bool EncryptionRead = false;
  // 0 when the combination is not supported.
  int32_t KeyLengthBits = 0;
  // /R and /V when supported, else 0; EncryptVersion 0 marks "not supported".
  int32_t EncryptRevision = 0;
  int32_t EncryptVersion = 0;
  // The /O and /U strings (32 bytes in valid files) and /P.
  std::string OwnerEntry;
  std::string UserEntry;
  int32_t PermissionsEntry = 0;
  // The crypt filter's method is AESV2.
  bool UsesAESV2 = false;
  // False when a V4 or V5 /Encrypt dictionary says /EncryptMetadata false:
  // streams of /Type /Metadata are then stored plain and are neither
  // decrypted nor encrypted.
  bool EncryptMetadata = true;
  // V5 (AES-256): the crypt filter's method is AESV3, and the /OE, /UE and
  // /Perms strings that wrap the file key and seal /P.
  bool UsesAESV3 = false;
  std::string OwnerKeyEntry;
  std::string UserKeyEntry;
  std::string PermsEntry;
};

class TPDFDocument {
 public:
  // An empty document: no objects, an empty trailer, a page tree over no
  // dictionary. The store resolves references through LookupIndObj and
  // registers new indirect objects through RegisterNewIndObj.
  TPDFDocument();
  virtual ~TPDFDocument();
  TPDFDocument(const TPDFDocument&) = delete;
  TPDFDocument& operator=(const TPDFDocument&) = delete;

  // Resets to an empty document: frees every object of the store, gives a new
  // empty trailer, empties the indirect objects, the file data, the fonts, the
  // accepted password and the encryption record, and replaces the page tree by
  // one over no dictionary. Version is kept.
  void Clear();

  // --- Loading (VovovODEDocumentLoading.cpp) ---

  // Takes stream whole (as many bytes as its size, from its position: the
  // start for a stream just opened) as FileData, mapped when the stream is a
  // file and read otherwise. A file with object headers after the end of
  // the revision its last "startxref" closes (a newer revision whose
  // cross-reference data was cut off) is read as RepairFileData reads it,
  // with its own "repaired: ..." note. Otherwise it is parsed with
  // ParseFileData; when that fails and "%PDF-" first occurs after the first
  // byte, the bytes before it are cut and the parse runs once more; when
  // that fails too, RepairFileData rebuilds the object list. True when a
  // parse succeeded. A failed load, a short read, a mapped file cut short
  // while it was parsed, or an error raised while loading leaves the
  // document cleared (LoadNotes, LoadFailure and PasswordNeeded kept). The empty
  // password has been offered at the end, whatever the outcome.
  bool LoadFromStream(TVovovODEStream& stream);
  // The load of FileData: header, cross-reference data (entries a few bytes
  // off their object moved onto it), indirect objects, the passwords
  // (offered before any object is parsed, so object streams of an encrypted
  // file are decrypted on first read), then OpenPageTree. False when the
  // header or the cross-reference chain cannot be read, when an entry's
  // object is not found near its offset, or when there is no page tree root
  // (PagesMissing is then set).
  bool ParseFileData();
  // The load of FileData when its cross-reference data cannot be used: the
  // object list is rebuilt from the object headers found in the whole file
  // (RebuildXRef), then the passwords and OpenPageTree as in ParseFileData.
  // On success a "repaired: ..." line is added to LoadNotes.
  bool RepairFileData();
  // Rebuilds XRefEntries, the indirect objects and Trailer from a scan of
  // FileData: a later definition of a number wins over an earlier one, the
  // objects of the object streams found fill numbers defined nowhere else,
  // and /Root, /Info, /Encrypt and /ID come from the last trailer or
  // cross-reference stream dictionary, else /Root is the last dictionary of
  // /Type /Catalog. False when no object header is found.
  bool RebuildXRef();
  // Moves every in-use, uncompressed entry whose offset does not hold its
  // object header onto the header nearest to it, at most kEntrySlackBytes
  // away. False when some entry's header is nowhere near (the table cannot
  // be trusted). Each move adds to *moved.
  bool RelocateXRefEntries(int* moved);
  // For a file whose objects lie densely, the check RelocateXRefEntries
  // makes is made after BuildIndObjList, over the list in file order
  // (CheckHeadersInFileOrder): the pass reads the whole file in blocks, and
  // unless ScanObjectsOnLoad is off it scans each object
  // (TPDFScanIndex::ScanInPass) from the bytes read for its header, so the
  // walks that follow the load read the file no more.
  // True when that check applies: the objects lie densely and no in-use
  // entry has a negative generation (the list leaves such entries out).
  bool ChecksHeadersInFileOrder() const;
  // True when every object of the file that IndObjs lists has its header at
  // its offset; false at the first that has not, the entries then to be
  // read again and checked by RelocateXRefEntries.
  bool CheckHeadersInFileOrder();
  // Parts of RebuildXRef (VovovODEDocumentRepair.cpp): the trailer, the
  // entries of the object streams found (true when any was added), and the
  // catalog found by its /Type when /Root names none.
  void TakeRepairedTrailer(const TPDFObjectHeaderScan& scan);
  bool AddRepairedObjectStreams(const TPDFObjectHeaderScan& scan);
  void FindCatalog(const TPDFObjectHeaderScan& scan);
  // After the object list and the passwords: the page tree over the
  // catalog's /Pages with page 1 selected, and an emptied linearization
  // dictionary. False, with PagesMissing set, when there is no /Pages.
  bool OpenPageTree();
  // Looks for "%PDF-" or "%!PS-Adobe-" ... "PDF-" in the first 1024 bytes of
  // FileData; a version of digits and at most one point (empty allowed)
  // becomes Version. False when neither header gives such a version.
  bool ReadHeader();
  // The catalog: the trailer's /Root (resolved). When that is no dictionary,
  // a new empty one is registered as indirect object, stored as /Root and
  // given.
  TPDFDictionary* GetRoot();
  // The catalog's /Pages (resolved) when it is a dictionary, else nil.
  TPDFDictionary* GetPagesDictionary();

  // --- Fonts (VovovODEDocumentFonts.cpp) ---

  // Makes standard font index (0 to 13) as a new font of this document,
  // appends it to Fonts and gives it (owned by Fonts); nil for another index.
  TPDFFont* AddStandardFont(int index);

  // --- Cross-reference data (VovovODEDocumentXRef.cpp) ---

  // Reads the cross-reference chain of FileData from the offset after the
  // last "startxref": XRefEntries is gathered anew (XRefEntryCount
  // entries), and the newest trailer read replaces Trailer (an empty
  // dictionary when none could be read). True when every section of the
  // chain was read; entries and the trailer read before a failure are kept.
  // Loading then builds the object list and offers the empty password before
  // any object stream is read, so that encrypted ones are decrypted.
  bool ReadXRef();
  // The reader's entry handler. 'n' (first = offset, second = generation) and
  // 'c' (first = object stream number, second = index) store an entry unless
  // the number already has one or is above kMaxObjectNumber; other types are
  // ignored and leave the number free for older sections.
  void AddXRefEntry(int32_t objectNumber, int64_t first, char type, int32_t second);
  // Makes room in XRefEntries for count more entries.
  void ReserveXRefEntries(int64_t count);
  // The reader's trailer handler: the first text that parses as a dictionary
  // becomes Trailer, without its Prev, Type, W, Index, Length and Filter.
  void SetTrailer(const std::string& text);
  // The reader's section handler: an offset of 0 or more is appended to
  // XRefSectionOffsets; a negative one zeroes every element equal to -offset.
  void NoteXRefSection(int64_t offset);

  // --- Indirect objects (VovovODEDocumentObjects.cpp) ---

  // Builds IndObjs from the in-use entries of XRefEntries, in ascending order
  // of file offset (compressed objects first); each object's text ends at
  // the next object or cross-reference section. IndObjs takes the entries
  // over (XRefEntries is left empty; XRefEntryCount stays) and makes the
  // record of an object only when it is used. Ends with IndexIndObjs.
  void BuildIndObjList();
  // Rebuilds IndObjPositions after a change to IndObjs.
  void IndexIndObjs();
  // The indirect object numbered objectNumber, or nil.
  TPDFIndObj* FindIndObj(int32_t objectNumber) const;
  // As FindIndObj, but an object whose record was not made yet is described
  // in scratch (TPDFIndObjList::Peek): walks that pass millions of objects
  // by their scans make no record for them. Parse through FindIndObj.
  TPDFIndObj* PeekIndObj(int32_t objectNumber, TPDFIndObj& scratch) const;
  // The text to parse for obj: its span of FileData, or for an object in an
  // object stream its slot there behind an "n g obj" header; a placeholder
  // that parses as null when the slot cannot be found.
  std::string GetIndObjText(TPDFIndObj* obj);
  // The same text without copying a span of FileData: a view of it, or of
  // holder, which takes a slot's text. Valid while FileData and holder are.
  std::string_view IndObjTextView(TPDFIndObj* obj, std::string& holder);
  // The store's reference handler: the parsed object numbered objectNumber
  // (parsed on first use), or nil. The generation is not checked.
  TPDFObject* LookupIndObj(TPDFObject* sender, int32_t objectNumber, int32_t generation);
  // Registers obj, an object of Structure made in memory, as a new indirect
  // object numbered after the highest existing one, generation 0, and sets
  // the trailer's /Size to that number plus 1. The document owns the record.
  TPDFIndObj* AddIndObj(TPDFObject* obj);
  // The store's new-object handler: AddIndObj, answering the numbers.
  void RegisterNewIndObj(TPDFObject* sender, int32_t& objectNumber, int32_t& generation,
                         TPDFObject* obj);
  // AddIndObj, then a new reference to the object.
  TPDFIndRef* AddIndirect(TPDFObject* obj);
  // For an encrypted document whose password was accepted: decrypts the
  // object numbered objectNumber and, through PrepareReferences, everything it
  // refers to. Each object is decrypted at most once, so cycles end.
  void PrepareIndObj(int32_t objectNumber, int32_t generation = 0);
  // PrepareIndObj for every reference inside obj (dictionary values, array
  // items; a stream's dictionary is not walked).
  void PrepareReferences(TPDFObject* obj);

  // --- Standard security handler (VovovODEDocumentSecurity.cpp) ---

  // 0 not encrypted, 1 encrypted with a supported standard-handler
  // combination, 2 encrypted otherwise. Reads /Encrypt first if not yet read.
  int GetEncryptionState();
  // Fills Encryption from the trailer's /Encrypt entry.
  void ReadEncryptDictionary();
  // Stores p as PermissionBits.
  void SetPermissions(int32_t p);
  // The trailer's /ID array, created when there is none.
  TPDFArray* GetDocumentID();
  // The time a new /ID is the digest of: the current local time to the
  // millisecond unless a test sets a clock of its own. Clear keeps it.
  std::function<TVovovODEDateTime()> IdClock = NowAsDayCount;
  // The key derivation core: the owner key of password, and the document key
  // and /U value that password gives as user password. False when the
  // encryption is not a supported combination.
  bool DeriveKeys(const std::string& password, std::string& ownerKey, std::string& documentKey,
                  std::string& userValue);
  // Password tests; each leaves the document key it computed in ComputedKey.
  bool CheckUserPassword(const std::string& password);
  bool CheckOwnerPassword(const std::string& password);
  // Tests password as user, then as owner password: accepted, it is recorded
  // as "!" + password in AcceptedPassword and ComputedKey becomes
  // EncryptionKey; refused, AcceptedPassword is emptied.
  void SetPassword(const std::string& password);
  // Reads /Encrypt again and offers the empty password, then Password when
  // it is not the no-password marker; PasswordNeeded tells whether neither
  // opened a supported encryption.
  void OfferPasswords();
  // The key for the strings and streams of one indirect object.
  std::string GetObjectKey(int32_t objectNumber, int32_t generation);
  // Encrypt or decrypt every string and stream data inside obj under key;
  // references are not followed. AES encryption throws std::runtime_error
  // when the random source gives no IV.
  void EncryptObjectTree(const std::string& key, TPDFObject* obj);
  void DecryptObjectTree(const std::string& key, TPDFObject* obj);

  // --- Writing (VovovODEDocumentWriting.cpp) ---

  // Writes the whole document as a new file named fileName, replacing any
  // file of that name (a symbolic link is followed and stays a link). The
  // file is written under a temporary name in the same folder and renamed
  // over the target only when it is complete and flushed, so a failed save
  // leaves the old file as it was. True when the file was written.
  // SaveKeptOwner tells whether the file kept the owner and group of the
  // file it replaced.
  bool SaveToFile(const std::u16string& fileName);
  // SaveToFile, with check run on the complete new file (given its path)
  // before it takes the target's place: when check answers false, the new
  // file is removed, the target keeps every byte, and the answer is false.
  bool SaveToFile(const std::u16string& fileName,
                  const std::function<bool(const std::string& writtenPath)>& check);
  // SaveToFile with check, the new file made as options say (a final link
  // refused, the bits of a file where none was). SaveFailure tells why a
  // save failed.
  bool SaveToFile(const std::u16string& fileName,
                  const std::function<bool(const std::string& writtenPath)>& check,
                  const TVovovODEReplacementOptions& options);
  // Writes the whole document into stream from its current position: the
  // header, every object that the trailer reaches (unparsed objects copied
  // from FileData, parsed ones serialised and, in an encrypted document,
  // encrypted again), one classic cross-reference table, the trailer and
  // "startxref". Object streams are expanded; numbers of objects not written
  // get free entries. XRefEntries becomes the table written, the trailer
  // loses the keys of the source's cross-reference data and gets /Size, and
  // SourceFileSize becomes the stream's size. False, with nothing written,
  // when an object to write cannot be read (from a damaged object stream, or
  // from an encrypted one without an accepted password) or holds plain text
  // that cannot be encrypted; false too when a write fails or an offset
  // passes ten digits.
  bool SaveToStream(TVovovODEStream& stream);

  // --- Information, XMP metadata and the blank document ---
  // --- (VovovODEDocumentMetadata.cpp, VovovODEDocumentBlank.cpp) ---

  // True when changes to the document's objects can be saved: the document
  // is not encrypted, or its handler is supported and a password was
  // accepted. Objects are then decrypted before they are read or changed
  // and encrypted again by the writer.
  bool CanChangeObjects();
  // value with a reference resolved (nil when it names no object). The object
  // a reference names is decrypted first when the document's cipher is
  // ready, so its strings and data are plain to read, and whatever is written
  // into it is encrypted along with the rest on save.
  TPDFObject* ReadableObject(TPDFObject* value);
  // The information dictionary (the trailer's /Info, resolved and decrypted).
  // When /Info is no dictionary, a new empty one is registered as indirect
  // object and the trailer's /Info set to it. Owned by Structure.
  TPDFDictionary* GetInfo();
  // SetInformationBytes with value in PDF text form (PDFDocEncoding when
  // every character has a code, else FE FF and UTF-16BE).
  bool SetInformation(const std::string& key, const std::u16string& value);
  // Sets the information entry key (without the slash) to bytes: a string
  // value, reached through a reference or not, has its bytes replaced in
  // place; a stream value is emptied and, like any other value, replaced by
  // a new literal string. False, changing nothing, when !CanChangeObjects.
  bool SetInformationBytes(const std::string& key, const std::string& bytes);
  // Sets the information entry key to the name that written (PDF text, the
  // slash first: "/True") gives. Only a name of letters and digits is taken;
  // false, changing nothing, for another or when !CanChangeObjects.
  bool SetInformationName(const std::string& key, const std::string& written);
  // Stores text, uncompressed, as the catalog's /Metadata stream with /Type
  // /Metadata and /Subtype /XML (other keys of an existing stream stay; a
  // stream is created when /Metadata names none). False, changing nothing,
  // when !CanChangeObjects.
  bool SetXMPMetadata(const std::string& text);
  // The decoded data of the catalog's /Metadata stream when its /Type is the
  // name Metadata and its /Subtype (or /SubType) the name XML; empty
  // otherwise and when !CanChangeObjects. A packet that would decode to more
  // than kMaxXmpPacketBytes is not inflated further and gives empty bytes.
  std::string GetXMPMetadata();
  // GetXMPMetadata into packet; false (packet empty) when the packet would
  // decode to more than kMaxXmpPacketBytes.
  bool ReadXMPMetadata(std::string& packet);
  // Clears the document and builds a blank one: version 1.4, pages (1), one
  // US Letter page (2), catalog (3), an empty information dictionary (4),
  // the page's content stream (5), and a new /ID. Always true.
  bool NewDocument();

  // --- The record ---

  // Object numbers that already have a cross-reference entry; the first
  // registration wins.
  std::unique_ptr<DAVEZadeviDevivuVoradovUdiz> RegisteredObjectNumbers;
  // Entries gathered while reading (XRefEntryCount of them) until the object
  // list takes them.
  TPDFXRefEntries XRefEntries;
  int32_t XRefEntryCount = 0;
  int32_t FontCounter = 0;
  // File offsets of the cross-reference sections read; they end object texts.
  std::vector<int64_t> XRefSectionOffsets;
  // Decoded object streams; each is linked to its stream object, and the
  // decoded data held is bounded (VovovODEObjectStreamCache.h).
  TPDFObjectStreamCache ObjectStreams;
  // The header's version text, for example "1.7".
  std::string Version;
  // Every byte of the loaded file: a map of the file for a load from a file,
  // bytes in memory otherwise.
  TVovovODEFileData FileData;
  // The object store; every object of the document belongs to it.
  std::unique_ptr<TPDFStructure> Structure;
  // The indirect objects, and the index over them: for each object number
  // up to the highest listed, the position of its object in IndObjs (the
  // first one listed when a number is listed twice), -1 for none.
  TPDFIndObjList IndObjs;
  THugePageVector<int32_t> IndObjPositions;
  // Scans of unparsed objects, for the walks over the document; emptied
  // whenever the object list is.
  TPDFScanIndex ScanIndex;
  // What walks learned of the document's shape, while a TPDFWalkMemoScope
  // vouches that no object changes; nil otherwise. Emptied with ScanIndex.
  std::unique_ptr<TPDFWalkMemo> WalkMemo;
  // The kinds of image metadata a remove of every kind cuts out of the images
  // at once, while a TImageMetadataCuts gathers them (it owns the record);
  // nil otherwise.
  TImageMetadataCuts* ImageCuts = nullptr;
  // The document trailer, an object of Structure; never nil outside a
  // cross-reference read.
  TPDFDictionary* Trailer = nullptr;
  // Set by the document-id remover: the next save gives the trailer a new
  // /ID, the MD5 digest of the header and objects it writes, in both
  // elements, or in the second alone where the encryption key derives from
  // the first (RC4 and AES-128). The trailer holds the new /ID after the save.
  bool NewDocumentId = false;
  // The elements of the /ID the remover found, for the check of the written
  // file (none may be in its /ID, but a first element the key derives from).
  std::vector<std::string> ReplacedDocumentId;
  std::unique_ptr<TPDFPageTree> PageTree;
  // Handed to the page tree; nothing adds to it. The pages belong to the store.
  std::vector<TPDFDictionary*> PageList;
  // The fonts added, in the order added.
  std::vector<std::unique_ptr<TPDFFont>> Fonts;
  TPDFEncryption Encryption;
  // Empty while no password is accepted, else "!" + the accepted password.
  std::string AcceptedPassword;
  // Set when a load found no page tree.
  bool PagesMissing = false;
  // The last ParseFileData found cross-reference data it could use: the
  // chain read, every entry at (or a few bytes from) its object, and /Root,
  // when it is a reference, listed. Only a load whose data cannot be used
  // is repaired.
  bool XRefUsable = true;
  // The document key in force, and the key of the last password test.
  std::string EncryptionKey;
  std::string ComputedKey;
  // /P as it goes into key derivation.
  uint32_t PermissionBits = 0;
  // 0 RC4 with a 40-bit key, 1 RC4 with a longer key, 2 AES-128, 3 AES-256.
  uint8_t CipherKind = 0;
  // The last load found a supported encryption and no password it was
  // offered opened it; kept when a failed load clears the document.
  bool PasswordNeeded = false;
  // What the last load had to mend or warn about, one line each ("repaired:
  // ...", "warning: ..."); never holds a password. Kept when a failed load
  // clears the document.
  std::vector<std::string> LoadNotes;
  // Why the last load failed, for people ("not a PDF file", "damaged beyond
  // repair", ...); empty after a load that succeeded. Kept when a failed load
  // clears the document.
  std::string LoadFailure;
  std::string Password{kNoPasswordMarker};
  // Size in bytes of the file last loaded or written.
  int64_t SourceFileSize = 0;
  // What decoding this document's streams may cost in all: sized from the
  // file at each load (TPDFDecodeBudget::ForFileSize), charged by every
  // decoding of a stream of Structure. A load that spends it fails with its
  // Reason; once it is spent later, the document is not read further and the
  // facade's answers about it are failures.
  TPDFDecodeBudget DecodeBudget;
  // The last SaveToFile gave the file the owner and group of the file it
  // replaced (true when there was none).
  bool SaveKeptOwner = true;
  // Why the last SaveToFile could not make, write or commit the new file,
  // for people ("PATH: Permission denied", a link refused; see
  // TVovovODEReplacementFile); empty after a save that succeeded, one that
  // check refused, or when no reason is known.
  std::string SaveFailure;
  // The load's check of a densely packed file scans each object on the way
  // for the walks to come (ChecksHeadersInFileOrder). A load that will not
  // walk the document (the check of a file just written) turns this off and
  // spares the memory of the scans. Kept when a load clears the document.
  bool ScanObjectsOnLoad = true;
};

}  // namespace ostrinel
