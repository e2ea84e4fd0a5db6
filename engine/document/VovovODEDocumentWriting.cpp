// The document writer: a complete new file with one classic cross-reference
// table, never an update appended to the source. Objects keep their numbers;
// object streams are expanded into top-level objects.
#include <algorithm>
#include <cerrno>
#include <exception>
#include <string_view>

#include "crypto/VovovODEMD5Running.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEReachability.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEHugePageAllocator.h"
#include "support/VovovODEIntegerSet.h"
#include "support/VovovODERangeCopy.h"
#include "support/VovovODEReplacementFile.h"
#include "support/VovovODETextFunctions.h"

namespace ostrinel {
namespace {

// A table entry holds the offset as ten digits; a file whose objects lie
// further out cannot be described by a classic table.
constexpr int64_t kMaxTableOffset = 9'999'999'999;
// Generations are at most 65535; a larger one would break the five digits
// of a table entry.
constexpr int32_t kMaxGeneration = 65535;
// An entry of the table being written in 8 bytes, as a file of millions of
// objects writes millions of them: the offset (at most kMaxTableOffset, 34
// bits) above the generation (16 bits) above the in-use bit.
constexpr uint64_t kTableInUseBit = 1;
constexpr int kTableGenerationShift = 1;
constexpr int kTableOffsetShift = 17;
uint64_t PackTableEntry(int64_t offset, int32_t generation, bool inUse) {
  return (static_cast<uint64_t>(offset) << kTableOffsetShift) |
         (static_cast<uint64_t>(generation) << kTableGenerationShift) |
         (inUse ? kTableInUseBit : 0);
}

// Output is gathered into blocks of this size before it reaches the stream,
// so that small objects do not cost a write call each.
constexpr size_t kOutputBlockSize = 1 << 20;

// Source bytes go into the digest of a new /ID, and into an output that is
// no file, in pieces of this size, each counted towards the release of the
// map's pages.
constexpr size_t kSourcePieceBytes = 1 << 20;
// An element of a new /ID: an MD5 digest.
constexpr size_t kDocumentIdBytes = 16;

// A comment of four bytes above 127 tells transfer programs the file is binary.
constexpr std::string_view kBinaryMarkerLine{"%\xE2\xE3\xCF\xD3\n", 6};

// Trailer keys that describe the source's cross-reference data: the written
// file has one table and no previous section or stream.
constexpr const char* kSourceXRefKeys[] = {"XRefStm", "Prev",   "Type",   "W",
                                           "Index",   "Length", "Filter", "DecodeParms"};

// Unchanged ranges of a mapped source shorter than this go through the
// buffer: the kernel copy saves less than the write call it adds.
constexpr int64_t kMinKernelCopyBytes = 64 * 1024;

// Buffered output that counts the position and notes the first failed write;
// later writes are dropped. Bytes of the source file are gathered into runs
// (objects that follow each other in the source follow each other in the
// output), and a long run of a mapped source is copied by the kernel from
// the source file to the stream's file.
class TOutput {
 public:
  TOutput(TVovovODEStream& stream, int64_t start, TVovovODEFileData& source)
      : stream_(stream),
        source_(source),
        position_(start),
        kernelCopy_(source.Handle() >= 0 && stream.Handle() >= 0) {
    buffer_.reserve(kOutputBlockSize);
  }

  void Put(std::string_view bytes) {
    EndSourceRun();
    position_ += static_cast<int64_t>(bytes.size());
    if (digest_ != nullptr) digest_->Add(bytes);
    Append(bytes);
  }
  // bytes must be a range of the source's view.
  void PutSource(std::string_view bytes) {
    position_ += static_cast<int64_t>(bytes.size());
    if (digest_ != nullptr) DigestSource(bytes);
    if (!run_.empty() && run_.data() + run_.size() == bytes.data()) {
      run_ = std::string_view(run_.data(), run_.size() + bytes.size());
      return;
    }
    EndSourceRun();
    run_ = bytes;
  }
  bool Flush() {
    EndSourceRun();
    Send(buffer_);
    buffer_.clear();
    return ok_;
  }
  int64_t Position() const { return position_; }
  bool Ok() const { return ok_; }
  // Every byte put from now on is added to digest as well (none when nil);
  // digest is the caller's and must outlive its use here.
  void DigestInto(TVovovODEMD5Running* digest) { digest_ = digest; }

 private:
  void Append(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kOutputBlockSize) {
      Send(buffer_);
      buffer_.clear();
      if (bytes.size() >= kOutputBlockSize) return Send(bytes);
    }
    buffer_.append(bytes);
  }
  // The digest reads what the kernel copy would not: the pages it brings in
  // are released as a pass over the file releases them, so the file does
  // not become resident as a whole.
  void DigestSource(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size(); at += kSourcePieceBytes) {
      std::string_view piece = bytes.substr(at, kSourcePieceBytes);
      digest_->Add(piece);
      source_.PassedBytes(piece.size());
    }
  }
  void EndSourceRun() {
    std::string_view run = run_;
    run_ = std::string_view();
    if (run.empty()) return;
    if (kernelCopy_ && static_cast<int64_t>(run.size()) >= kMinKernelCopyBytes) return CopyRun(run);
    // Through the buffer in pieces, each counted towards the release of
    // the map's pages: a long run would otherwise stay resident whole.
    for (size_t at = 0; at < run.size(); at += kSourcePieceBytes) {
      std::string_view piece = run.substr(at, kSourcePieceBytes);
      Append(piece);
      source_.PassedBytes(piece.size());
    }
  }
  // From file to file by range (CopyFileRange): the run's bytes are never
  // held, whatever its size.
  void CopyRun(std::string_view run) {
    Send(buffer_);
    buffer_.clear();
    if (!ok_) return;
    auto size = static_cast<int64_t>(run.size());
    int64_t copied =
        CopyFileRange(source_.Handle(), source_.FileOffsetOf(run), stream_.Handle(), size);
    // Fewer bytes than the map shows: the source was cut short meanwhile.
    ok_ = copied == size;
  }
  void Send(std::string_view bytes) {
    if (!ok_ || bytes.empty()) return;
    auto size = static_cast<int64_t>(bytes.size());
    ok_ = stream_.Write(bytes.data(), size) == size;
  }

  TVovovODEStream& stream_;
  TVovovODEFileData& source_;
  int64_t position_;
  std::string buffer_;
  // Source bytes put but not yet written or copied.
  std::string_view run_;
  TVovovODEMD5Running* digest_ = nullptr;
  bool kernelCopy_;
  bool ok_ = true;
};

// True when obj holds bytes that a cipher would change: a non-empty string
// or non-empty stream data.
bool HoldsCipherText(TPDFObject* obj) {
  bool found = false;
  VisitObjectTree(obj, [&found](TPDFObject* item) {
    if (auto* text = PDFCast<TPDFString>(item)) found = found || !text->GetBytes().empty();
    if (auto* stream = PDFCast<TPDFStream>(item)) found = found || !stream->RawDataView().empty();
  });
  return found;
}

// One table entry: offset, generation, type, space and line feed, 20 bytes.
std::string_view FormatEntry(char (&line)[20], int64_t offset, int32_t generation, bool inUse) {
  for (int i = 9; i >= 0; --i, offset /= 10) line[i] = static_cast<char>('0' + offset % 10);
  line[10] = ' ';
  for (int i = 15; i >= 11; --i, generation /= 10)
    line[i] = static_cast<char>('0' + generation % 10);
  line[16] = ' ';
  line[17] = inUse ? 'n' : 'f';
  line[18] = ' ';
  line[19] = '\n';
  return std::string_view(line, sizeof line);
}

// What a save writes for obj, the object numbered number, generation: "n g
// obj", a line feed, obj serialised and ending in a line feed, "endobj" and
// a line feed. Empty for no object.
std::string WrittenText(int32_t number, int32_t generation, TPDFObject* obj) {
  if (obj == nullptr) return std::string();
  std::string text = IntToText(number) + " " + IntToText(generation) + " obj\n";
  obj->AppendSerialized(text);
  if (text.back() != '\n') text += '\n';
  text += "endobj\n";
  return text;
}

// The text WrittenText gives for stream, the object numbered number,
// generation, put in three parts: the stream's data goes to out as it is
// held, never copied into a text of the whole object, and data still in
// the source file is copied from there by range.
void PutWrittenStream(int32_t number, int32_t generation, TPDFStream& stream,
                      std::string_view source, TOutput& out) {
  std::string head = IntToText(number) + " " + IntToText(generation) + " obj\n";
  stream.GetDictionary()->AppendSerialized(head);
  head += "stream\n";
  out.Put(head);
  const std::string_view data = stream.RawDataView();
  const bool inSource = stream.RawDataInSource() && data.data() >= source.data() &&
                        data.data() + data.size() <= source.data() + source.size();
  if (inSource) {
    out.PutSource(data);
  } else {
    out.Put(data);
  }
  out.Put("\nendstream\nendobj\n");
}

// An object's bytes in the source, and whether they end a line: told by the
// scan index when it kept them, so that a copy need not read the last byte.
struct TSourceText {
  std::string_view Text;
  bool EndsWithLineEnd = false;
};

class TDocumentWriter {
 public:
  TDocumentWriter(TPDFDocument& document, TVovovODEStream& stream)
      : document_(document), stream_(stream) {}

  bool Write();

 private:
  void DropSourceXRefKeys();
  void PlanObjects();
  bool IsWritten(int32_t number) const;
  bool AllReadable();
  bool ParsesApart(const TPDFIndObj& obj) const;
  bool SlotReadable(size_t index);
  bool WriteObject(size_t index, TOutput& out);
  TSourceText SourceText(const TPDFIndObj& obj);
  void WriteTable(TOutput& out);
  bool SetNewDocumentId(const std::string& digest);
  void WriteTrailer(TOutput& out);

  TPDFDocument& document_;
  TVovovODEStream& stream_;
  int32_t highest_ = 0;
  DAVEZadeviDevivuVoradovUdiz objectStreams_;
  std::vector<bool> reachable_;
  int encryptionState_ = 0;
  // The document's cipher can encrypt: a supported handler and an accepted
  // password.
  bool cipherReady_ = false;
  // Holds one object parsed apart (ParsesApart) while it is written.
  TPDFStructure apart_;
  // The table being written, by object number (PackTableEntry).
  THugePageVector<uint64_t> table_;
};

bool TDocumentWriter::Write() {
  DropSourceXRefKeys();
  PlanObjects();
  if (!AllReadable()) return false;
  int64_t start = stream_.Position();
  if (start < 0) return false;
  TOutput out(stream_, start, document_.FileData);
  table_.assign(static_cast<size_t>(highest_) + 1, PackTableEntry(0, 0, false));
  table_[0] = PackTableEntry(0, kMaxGeneration, false);
  TVovovODEMD5Running digest;
  if (document_.NewDocumentId) out.DigestInto(&digest);
  out.Put("%PDF-" + document_.Version + "\n");
  out.Put(kBinaryMarkerLine);
  // By index: parsing an object never adds one, but the list is the
  // document's and this keeps the walk safe if it grew.
  for (size_t i = 0; i < document_.IndObjs.size() && out.Ok(); ++i) {
    if (!WriteObject(i, out)) return false;
    document_.FileData.PassedItem();
  }
  out.DigestInto(nullptr);
  if (document_.NewDocumentId && !SetNewDocumentId(digest.Finish())) return false;
  int64_t tablePosition = out.Position();
  WriteTable(out);
  WriteTrailer(out);
  out.Put("startxref\n" + IntToText(tablePosition) + "\n%%EOF\n");
  // Bytes read from a map that faulted were zeros, not the file's.
  return out.Flush() && !document_.FileData.Faulted();
}

// Keys are unlinked, never released: the document keeps using the trailer
// after the save.
void TDocumentWriter::DropSourceXRefKeys() {
  TPDFDictionary* trailer = document_.Trailer;
  for (const char* key : kSourceXRefKeys) {
    while (trailer->IndexOfKey(key) >= 0) trailer->RemoveKey(key);
  }
}

// The numbers of object streams are those that objects name as their
// holder; the table covers every number up to the highest in the list.
void TDocumentWriter::PlanObjects() {
  const TPDFIndObjList& objects = document_.IndObjs;
  for (size_t i = 0; i < objects.size(); ++i) {
    highest_ = std::max(highest_, objects.NumberAt(i));
    if (objects.StreamNumberAt(i) > 0) {
      objectStreams_.Include(static_cast<uint32_t>(objects.StreamNumberAt(i)));
    }
  }
  encryptionState_ = document_.GetEncryptionState();
  cipherReady_ = encryptionState_ == 1 && !document_.AcceptedPassword.empty();
  reachable_ = FindReachableObjects(document_, highest_, objectStreams_);
}

bool TDocumentWriter::IsWritten(int32_t number) const {
  return number > 0 && number <= highest_ && reachable_[static_cast<size_t>(number)] &&
         !objectStreams_.Contains(static_cast<uint32_t>(number));
}

// Expanding object streams writes their objects as top-level ones, so an
// object that could not be read from its stream would be written as null
// and its content lost for good. In an encrypted document whose cipher is
// not ready, objects of object streams are unreadable (the streams are
// still encrypted), and plain content made in memory could not be
// encrypted: writing either would damage the file.
bool TDocumentWriter::AllReadable() {
  bool cipherMissing = encryptionState_ != 0 && !cipherReady_;
  TPDFIndObj scratch;
  for (size_t i = 0; i < document_.IndObjs.size(); ++i) {
    // Objects not parsed yet are only read here, so their records are not
    // made; those of object streams are parsed, through their records.
    TPDFIndObj* obj = &document_.IndObjs.Peek(i, scratch);
    if (!IsWritten(obj->ObjectNumber)) continue;
    if (obj->InObjectStream) {
      if (cipherMissing || !SlotReadable(i)) return false;
      continue;
    }
    if (cipherMissing && obj->Parsed && obj->Decrypted && HoldsCipherText(obj->Object)) {
      return false;
    }
  }
  return true;
}

// An object of an object stream that no walk parsed is parsed apart for its
// save, into a store of the writer's that forgets it once it is written:
// the objects of every object stream would otherwise stay parsed in the
// document. Not in an encrypted document, where the writer encrypts each
// object it writes through its record.
bool TDocumentWriter::ParsesApart(const TPDFIndObj& obj) const {
  return obj.InObjectStream && !obj.Parsed && encryptionState_ == 0;
}

// The object of an object stream at index is readable unless no slot of its
// stream lists it: its text is then the unreadable-slot text, which parses
// as null.
bool TDocumentWriter::SlotReadable(size_t index) {
  TPDFIndObj scratch;
  TPDFIndObj* obj = &document_.IndObjs.Peek(index, scratch);
  if (ParsesApart(*obj)) return document_.GetIndObjText(obj) != obj->UnreadableSlotText();
  obj = document_.IndObjs[index];
  TPDFObject* parsed = obj->GetObject();
  if (parsed == nullptr) return false;
  return PDFCast<TPDFNull>(parsed) == nullptr ||
         document_.GetIndObjText(obj) != obj->UnreadableSlotText();
}

// Unparsed objects are copied from the file without the bytes that follow
// their "endobj" (see ScanObjectText), and only when they are whole; parsed
// ones, and those that are not whole, are serialised, after encryption when
// their content is plain.
bool TDocumentWriter::WriteObject(size_t index, TOutput& out) {
  // A copy reads only where the text lies, so the record is made only for
  // an object that is serialised.
  TPDFIndObj scratch;
  TPDFIndObj* obj = &document_.IndObjs.Peek(index, scratch);
  if (!IsWritten(obj->ObjectNumber)) return true;
  uint64_t& entry = table_[static_cast<size_t>(obj->ObjectNumber)];
  if ((entry & kTableInUseBit) != 0) return true;
  std::string built;
  TSourceText source;
  if (!obj->Parsed && !obj->InObjectStream) {
    std::string_view file = ObjectFileText(document_, *obj);
    if (file.empty()) return true;
    source = SourceText(*obj);
  }
  std::string_view text = source.Text;
  const bool fromSource = !text.empty();
  if (text.empty() && ParsesApart(*obj)) {
    apart_.Clear();
    built = WrittenText(obj->ObjectNumber, obj->Generation, obj->ParseInto(apart_));
    text = built;
  } else if (text.empty()) {
    obj = document_.IndObjs[index];
    if (obj->GetObject() != nullptr && encryptionState_ == 1 && obj->Decrypted) obj->Encrypt();
    if (auto* stream = PDFCast<TPDFStream>(obj->GetObject())) {
      if (out.Position() > kMaxTableOffset) return false;
      entry = PackTableEntry(out.Position(), std::clamp(obj->Generation, 0, kMaxGeneration), true);
      PutWrittenStream(obj->ObjectNumber, obj->Generation, *stream, document_.FileData.View(), out);
      return true;
    }
    built = obj->GetWrittenText();
    text = built;
  }
  if (text.empty()) return true;
  if (out.Position() > kMaxTableOffset) return false;
  entry = PackTableEntry(out.Position(), std::clamp(obj->Generation, 0, kMaxGeneration), true);
  if (fromSource) {
    out.PutSource(text);
  } else {
    out.Put(text);
  }
  // A text built from the parsed form ends with "endobj" and a line feed.
  if (fromSource && !source.EndsWithLineEnd) out.Put("\n");
  return true;
}

// The bytes to copy of obj, unparsed and in the file: from the walks' scan
// when it found them, so the copy reads no page of the source, else from a
// scan now. Empty when the object is not whole there.
TSourceText TDocumentWriter::SourceText(const TPDFIndObj& obj) {
  if (auto extent = document_.ScanIndex.CopyExtent(obj)) {
    return {ScannedText(document_, obj, extent->Begin, extent->End), extent->EndsWithLineEnd};
  }
  TPDFObjectScan scan = ScanIndObj(document_, obj);
  if (!ScanMatchesObject(scan, obj)) return {};
  return {ScannedText(document_, obj, scan), scan.EndsWithLineEnd};
}

void TDocumentWriter::WriteTable(TOutput& out) {
  out.Put("xref\n0 " + IntToText(highest_ + 1) + "\n");
  char line[20];
  for (const uint64_t entry : table_) {
    const auto offset = static_cast<int64_t>(entry >> kTableOffsetShift);
    const auto generation = static_cast<int32_t>((entry >> kTableGenerationShift) & 0xFFFF);
    out.Put(FormatEntry(line, offset, generation, (entry & kTableInUseBit) != 0));
  }
}

// The new /ID is the digest of what was written before it, so the same
// objects always give the same file, and nothing in it names the file it
// came from. Where the key derives from the first element (an encryption
// other than AES-256) that element stays, and a file without one (its key
// derived from empty bytes) keeps its /ID as it is.
bool TDocumentWriter::SetNewDocumentId(const std::string& digest) {
  if (digest.size() != kDocumentIdBytes) return false;
  TPDFDictionary* trailer = document_.Trailer;
  TPDFStructure& store = *document_.Structure;
  std::string first = digest;
  if (encryptionState_ != 0 && !document_.Encryption.UsesAESV3) {
    auto* ids = PDFCast<TPDFArray>(trailer->GetValue("ID", true));
    auto* kept = ids != nullptr ? PDFCast<TPDFString>(ids->GetItem(0)) : nullptr;
    if (kept == nullptr) return true;
    first = kept->GetBytes();
  }
  TPDFArray* made =
      store.MakeArrayOf({store.MakeString(first, true), store.MakeString(digest, true)});
  while (trailer->IndexOfKey("ID") >= 0) trailer->RemoveKey("ID");
  trailer->SetValue("ID", made);
  return true;
}

// The trailer keeps its entries (Root, Info, ID, Encrypt and the rest) less
// those of the source's cross-reference data, dropped before the objects
// were chosen; /Size counts the entries written.
void TDocumentWriter::WriteTrailer(TOutput& out) {
  TPDFDictionary* trailer = document_.Trailer;
  int64_t size = highest_ + 1;
  if (auto* number = PDFCast<TPDFNumeric>(trailer->GetValue("Size"))) {
    number->SetNumber(static_cast<double>(size));
  } else {
    trailer->SetValue("Size", document_.Structure->MakeNumeric(static_cast<double>(size)));
  }
  out.Put("trailer\n");
  out.Put(trailer->Serialize());
}

}  // namespace

std::string TPDFIndObj::GetWrittenText() {
  return WrittenText(ObjectNumber, Generation, GetObject());
}

bool TPDFDocument::SaveToStream(TVovovODEStream& stream) {
  bool written = false;
  try {
    written = TDocumentWriter(*this, stream).Write();
  } catch (const std::exception&) {
    written = false;
  }
  SourceFileSize = std::max<int64_t>(stream.Size(), 0);
  return written;
}

// The replacement file keeps the old file whole until the new one is
// complete and on the disk.
bool TPDFDocument::SaveToFile(const std::u16string& fileName) {
  return SaveToFile(fileName, nullptr);
}

bool TPDFDocument::SaveToFile(const std::u16string& fileName,
                              const std::function<bool(const std::string& writtenPath)>& check) {
  return SaveToFile(fileName, check, TVovovODEReplacementOptions());
}

// The replacement file removes its new file when it is destroyed uncommitted.
// A write that failed in a kernel copy, past the file's Write, left only
// errno to tell why.
bool TPDFDocument::SaveToFile(const std::u16string& fileName,
                              const std::function<bool(const std::string& writtenPath)>& check,
                              const TVovovODEReplacementOptions& options) {
  SaveKeptOwner = true;
  SaveFailure.clear();
  try {
    std::unique_ptr<TVovovODEReplacementFile> file =
        TVovovODEReplacementFile::Create(fileName, options, &SaveFailure);
    if (file == nullptr) return false;
    errno = 0;
    if (!SaveToStream(*file)) {
      file->NoteWriteError(errno);
      SaveFailure = file->Failure();
      return false;
    }
    if (check && !check(file->TemporaryPath())) return false;
    // The owner and group are given to the new file as it is committed.
    const bool committed = file->Commit();
    SaveKeptOwner = file->OwnerKept() && file->GroupKept();
    SaveFailure = file->Failure();
    return committed;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace ostrinel
