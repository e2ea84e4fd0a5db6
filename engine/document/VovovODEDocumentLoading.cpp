// The road of a load: the file mapped (or, for a stream that is no file,
// read whole into memory), its header, its cross-reference data, the catalog
// and page tree, and the linearization dictionary. Everything later slices
// FileData; nothing seeks in the file.
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEObjectHeaderScan.h"
#include "document/VovovODEPageTree.h"
#include "document/VovovODEXRef.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEIntegerSet.h"
#include "support/VovovODEStream.h"
#include "support/VovovODETextFunctions.h"

namespace ostrinel {
namespace {

// The header and the linearization dictionary stand in this many leading bytes.
constexpr size_t kHeadBytes = 1024;
constexpr char kPdfHeader[] = "%PDF-";
constexpr char kPostScriptHeader[] = "%!PS-Adobe-";
constexpr char kPdfMark[] = "PDF-";
// Bytes after the header that may hold the version.
constexpr size_t kVersionBytes = 10;
// Bytes after a PostScript header searched for the PDF mark.
constexpr size_t kPostScriptMarkBytes = 20;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The leading run of digits and points of text when it holds at most one
// point (an empty run included); nothing for an empty text or a run with
// two points.
std::optional<std::string> VersionIn(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t end = 0;
  int points = 0;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
    if (text[end++] == '.') ++points;
  }
  if (points > 1) return std::nullopt;
  return text.substr(0, end);
}

// The text after position at (a 0-based index into head, npos allowed),
// at most count bytes.
std::string BytesAfter(const std::string& head, size_t at, size_t count) {
  return at < head.size() ? head.substr(at, count) : std::string();
}

// The object number written before the first " obj" of head: digits, one
// separating byte, the generation's digits. Nothing when there is no such
// number or it does not fit.
std::optional<int32_t> FirstObjectNumber(const std::string& head) {
  size_t end = head.find(" obj");
  if (end == std::string::npos) return std::nullopt;
  while (end > 0 && IsDigit(head[end - 1])) --end;
  if (end == 0) return std::nullopt;
  --end;
  size_t start = end;
  while (start > 0 && IsDigit(head[start - 1])) --start;
  if (start == end) return std::nullopt;
  int32_t number = TextToIntDef(head.substr(start, end - start), -1);
  if (number < 0) return std::nullopt;
  return number;
}

// Takes the bytes of stream from its position as doc.FileData: a map of the
// file under it when it has one that can be mapped, else one read of as
// many bytes as the stream holds. False on a size that cannot be told or a
// short read.
bool TakeWholeStream(TPDFDocument& doc, TVovovODEStream& stream) {
  const int64_t size = stream.Size();
  const int64_t from = stream.Position();
  if (size < 0 || from < 0) return false;
  doc.SourceFileSize = size;
  if (stream.Handle() >= 0 && doc.FileData.MapFile(stream.Handle(), from) &&
      static_cast<int64_t>(doc.FileData.size()) == size - from) {
    return true;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  if (stream.Read(bytes.data(), size) != size) return false;
  doc.FileData = std::move(bytes);
  return true;
}

// Cross-reference offsets of a file with bytes before its header count from
// the header: parse again without those bytes.
bool ParseWithoutLeadingJunk(TPDFDocument& doc) {
  const size_t found = doc.FileData.View().find(kPdfHeader);
  if (found == std::string_view::npos || found == 0) return false;
  doc.RegisteredObjectNumbers->Clear();
  // The sections the first parse noted are positions in the bytes before
  // the cut; the parse below notes its own.
  doc.XRefSectionOffsets.clear();
  doc.FileData.RemovePrefix(found);
  return doc.ParseFileData();
}


// Objects after the end of the revision the last "startxref" closes belong to
// a newer revision whose cross-reference data was cut off (a download that
// stopped short): the table found lists the objects of an older revision.
// Only those bytes are scanned, so a sound file costs nothing more.
bool ObjectsFollowLastRevision(std::string_view bytes) {
  const int64_t end = TPDFXRefReader(bytes).LastRevisionEnd();
  return end >= 0 && static_cast<size_t>(end) < bytes.size() &&
         HoldsObjectHeader(bytes.substr(static_cast<size_t>(end)), kMaxObjectNumber);
}

// A file whose newest revision lost its cross-reference data is read as
// repaired, so that the newest definition of each object wins. When that
// fails, what was set up is forgotten and the file takes the ordinary road.
bool RepairCutShortFile(TPDFDocument& doc) {
  if (!ObjectsFollowLastRevision(doc.FileData.View()) || !doc.ReadHeader()) return false;
  if (doc.RebuildXRef() && doc.OpenPageTree()) {
    doc.LoadNotes.push_back(
        "repaired: the file ends short of the cross-reference data of its last revision; the "
        "object list was rebuilt from the " +
        std::to_string(doc.IndObjs.size()) + " objects found in the file");
    return true;
  }
  doc.RegisteredObjectNumbers->Clear();
  doc.XRefSectionOffsets.clear();
  return false;
}

// Only cross-reference data that cannot be used is repaired; a file whose
// table is sound but whose catalog is missing keeps the answer of its parse,
// as does a file the repair cannot help.
bool RepairIfUnusable(TPDFDocument& doc) {
  if (doc.XRefUsable) return false;
  const bool pagesMissing = doc.PagesMissing;
  if (doc.RepairFileData()) return true;
  doc.PagesMissing = pagesMissing;
  return false;
}

// A saved copy must not claim to be linearized: its parameter dictionary,
// named by the first object of the file, is emptied.
void EmptyLinearizationDictionary(TPDFDocument& doc) {
  const std::string head(doc.FileData.View().substr(0, kHeadBytes));
  if (head.find("/Linearized") == std::string::npos) return;
  std::optional<int32_t> number = FirstObjectNumber(head);
  TPDFIndObj* obj = number ? doc.FindIndObj(*number) : nullptr;
  if (obj == nullptr) return;
  auto* dict = PDFCast<TPDFDictionary>(obj->GetObject());
  if (dict != nullptr && dict->IndexOfKey("Linearized") >= 0) dict->ReleaseEntries();
}

// Why a load that took the file's bytes (taken) or not failed, judged from what
// is left of it before it is cleared.
std::string LoadFailureReason(TPDFDocument& doc, bool taken) {
  if (!taken) return "it could not be read";
  if (doc.FileData.Faulted()) return "it was cut short by another program while it was read";
  if (doc.DecodeBudget.Exhausted()) return doc.DecodeBudget.Reason();
  const std::string_view bytes = doc.FileData.View();
  if (bytes.find(kPdfHeader) == std::string_view::npos &&
      bytes.substr(0, kHeadBytes).find(kPostScriptHeader) == std::string_view::npos) {
    return "not a PDF file";
  }
  if (doc.PagesMissing) return "its page tree cannot be found";
  return "damaged beyond repair";
}

}  // namespace

// Errors raised while loading (exhausted memory, mostly) end the load like a
// failed parse, without the retry. A map that faulted gave zeros for the
// part of the file that another program cut off while it was parsed: what
// was parsed cannot be trusted.
bool TPDFDocument::LoadFromStream(TVovovODEStream& stream) {
  bool taken = false;
  bool loaded = false;
  std::string failure;
  LoadNotes.clear();
  LoadFailure.clear();
  PasswordNeeded = false;
  try {
    taken = TakeWholeStream(*this, stream);
    if (taken) DecodeBudget.Reset(TPDFDecodeBudget::ForFileSize(FileData.size()));
    loaded = taken &&
             (RepairCutShortFile(*this) || ParseFileData() || ParseWithoutLeadingJunk(*this) ||
              RepairIfUnusable(*this));
  } catch (const std::bad_alloc&) {
    failure = "there is not enough memory to read it";
  } catch (const std::exception&) {
    loaded = false;
  }
  // A load that spent the decode budget read the file only in part.
  if (loaded && !FileData.Faulted() && !DecodeBudget.Exhausted()) return true;
  if (failure.empty()) failure = LoadFailureReason(*this, taken);
  // What the load found out about the file is kept for the caller to report.
  std::vector<std::string> notes = std::move(LoadNotes);
  const bool passwordNeeded = PasswordNeeded;
  Clear();
  // Clear forgot any password offered during the load; the cleared document
  // gets the same offer as every loaded one.
  SetPassword(std::string());
  LoadNotes = std::move(notes);
  LoadFailure = failure;
  PasswordNeeded = passwordNeeded;
  return false;
}

bool TPDFDocument::ParseFileData() {
  if (!ReadHeader()) return false;
  bool read = ReadXRef();
  FileData.PlanPageReleases(XRefEntries.size());
  int moved = 0;
  bool placed = false;
  if (read && ChecksHeadersInFileOrder()) {
    BuildIndObjList();
    placed = CheckHeadersInFileOrder();
    if (!placed) {
      // Some entry is off its object: the entries are read again, to be
      // moved onto their objects where they can be.
      RegisteredObjectNumbers->Clear();
      XRefSectionOffsets.clear();
      read = ReadXRef();
    }
  }
  if (!placed) {
    placed = read && RelocateXRefEntries(&moved);
    BuildIndObjList();
  }
  OfferPasswords();
  // A /Root that names an object the table does not list (or a table that
  // lists nothing) says the table is not the file's.
  auto* root = PDFCast<TPDFIndRef>(Trailer->GetValue("Root"));
  XRefUsable = placed && !IndObjs.empty() &&
               (root == nullptr || FindIndObj(root->GetObjectNumber()) != nullptr);
  if (!XRefUsable) return false;
  if (!OpenPageTree()) return false;
  if (moved > 0) {
    LoadNotes.push_back("repaired: " + std::to_string(moved) +
                        " cross-reference entries pointed a few bytes off their objects");
  }
  return true;
}

bool TPDFDocument::RepairFileData() {
  if (!ReadHeader() || !RebuildXRef()) return false;
  if (!OpenPageTree()) return false;
  LoadNotes.push_back("repaired: the cross-reference data could not be used; the object list "
                      "was rebuilt from the " +
                      std::to_string(IndObjs.size()) + " objects found in the file");
  return true;
}

// The trailer just read replaces the one the encryption record was read
// from, so the record is read again first.
void TPDFDocument::OfferPasswords() {
  ReadEncryptDictionary();
  SetPassword(std::string());
  if (AcceptedPassword.empty() && Password != kNoPasswordMarker) SetPassword(Password);
  PasswordNeeded = GetEncryptionState() == 1 && AcceptedPassword.empty();
}

bool TPDFDocument::OpenPageTree() {
  PagesMissing = false;
  TPDFDictionary* pages = GetPagesDictionary();
  if (pages == nullptr) {
    PagesMissing = true;
    return false;
  }
  PageTree = std::make_unique<TPDFPageTree>(pages, &PageList);
  PageTree->OnPrepare = [this](int32_t objectNumber, int32_t generation) {
    PrepareIndObj(objectNumber, generation);
  };
  EmptyLinearizationDictionary(*this);
  return true;
}

// Bytes before the header are allowed here; only the retry of the load cuts
// them.
bool TPDFDocument::ReadHeader() {
  const std::string head(FileData.View().substr(0, kHeadBytes));
  const size_t pdf = head.find(kPdfHeader);
  const size_t postScript = head.find(kPostScriptHeader);
  if (pdf == std::string::npos && postScript == std::string::npos) return false;
  bool good = false;
  if (pdf != std::string::npos) {
    if (auto version = VersionIn(BytesAfter(head, pdf + sizeof(kPdfHeader) - 1, kVersionBytes))) {
      Version = *version;
      good = true;
    }
  }
  if (postScript == std::string::npos) return good;
  const size_t after = postScript + sizeof(kPostScriptHeader) - 1;
  const size_t mark = BytesAfter(head, after, kPostScriptMarkBytes).find(kPdfMark);
  if (mark == std::string::npos) return good;
  if (auto version =
          VersionIn(BytesAfter(head, after + mark + sizeof(kPdfMark) - 1, kVersionBytes))) {
    Version = *version;
    good = true;
  }
  return good;
}

TPDFDictionary* TPDFDocument::GetRoot() {
  if (auto* root = PDFCast<TPDFDictionary>(Trailer->GetValue("Root", true))) return root;
  TPDFDictionary* root = Structure->MakeDictionary();
  Trailer->SetValue("Root", AddIndirect(root));
  return root;
}

TPDFDictionary* TPDFDocument::GetPagesDictionary() {
  return PDFCast<TPDFDictionary>(GetRoot()->GetValue("Pages", true));
}

}  // namespace ostrinel
