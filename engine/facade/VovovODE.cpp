#include "facade/VovovODE.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "VovovODEIdentification.h"
#include "content/VovovODEFont.h"
#include "content/VovovODEPainter.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "facade/VovovODEGuarded.h"
#include "facade/VovovODEVerification.h"
#include "support/VovovODEFileNameBytes.h"
#include "support/VovovODEFiles.h"
#include "support/VovovODENativeFileName.h"
#include "support/VovovODEPDFDate.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

// The size a font is set at when it is selected.
constexpr double kDefaultTextSize = 12;
// The standard font SetTextSize adds to a document without fonts.
constexpr int kHelveticaIndex = 4;

std::u16string AsciiToWide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Why a save fails when the verification refuses the file it wrote.
constexpr char kWrittenFileRefused[] =
    "the file written did not pass the check of what it holds; the file was left as it was";

// The permission bits a file that a save creates may have: those of the file
// the document was loaded from (the one FileData maps), so that a copy of a
// private file stays private. A document held in memory sets no limit.
mode_t NewFileBits(const TPDFDocument& document) {
  struct stat info;
  const int handle = document.FileData.Handle();
  if (handle < 0 || ::fstat(handle, &info) != 0) return 0666;
  return info.st_mode & 0666;
}

// The system's reason why name is no regular file that can be opened:
// stat's error, "Is a directory", "not a regular file".
std::string WhyNotARegularFile(const std::u16string& name) {
  const std::optional<std::string> native = NativeFileName(name);
  if (!native) return "the name holds a NUL character";
  struct stat info;
  if (::stat(native->c_str(), &info) != 0) return std::strerror(errno);
  return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

// reason, prefixed with the file's name; "it could not be read" when no reason
// is known (an error raised past the load's own handling).
std::string FailureOfFile(const std::u16string& name, const std::string& reason) {
  return NativeFileName(name).value_or(std::string()) + ": " +
         (reason.empty() ? std::string("it could not be read") : reason);
}

}  // namespace

TVovovODE::TVovovODE() : openPassword_(kNoPasswordMarker) {
  Guarded(false, [this] {
    AddBlankDocument();
    return true;
  });
}

TVovovODE::~TVovovODE() = default;

// The dates are taken by two calls, as each information entry is set on its own.
void TVovovODE::AddBlankDocument() {
  auto document = std::make_unique<TPDFDocument>();
  document->NewDocument();
  document->SetInformation("Producer", PDFTextToWide(kEngineIdentification));
  document->SetInformation("Creator", PDFTextToWide(kEngineIdentification));
  document->SetInformation("CreationDate", AsciiToWide(CurrentPDFDate()));
  document->SetInformation("ModDate", AsciiToWide(CurrentPDFDate()));
  documents_.push_back(std::move(document));
  blank_ = documents_.back().get();
  SelectDocument(blank_);
  SelectPage(1);
}

// A name that stat does not find as a regular file is not opened at all.
int TVovovODE::LoadFromFile(const std::string& name) {
  lastFailure_.clear();
  const std::u16string wide = PDFTextFileNameToWide(name);
  const int answer = Guarded(0, [&] {
    lastLoadNeedsPassword_ = false;
    lastLoadNotes_.clear();
    if (!WideFileExists(wide)) {
      lastFailure_ = WhyNotARegularFile(wide);
      return 0;
    }
    std::unique_ptr<TVovovODEWideFileStream> stream;
    try {
      stream = OpenWideFileStream(
          wide, TVovovODEWideFileStream::kModeRead | TVovovODEWideFileStream::kShareRead);
    } catch (const EVovovODEFileCreateError&) {
      lastFailure_ = std::strerror(errno);
      return 0;
    }
    return LoadFromStream(*stream);
  });
  if (answer != 1) lastFailure_ = FailureOfFile(wide, lastFailure_);
  return answer;
}

int TVovovODE::LoadFromNativeFile(const std::string& name) {
  return LoadFromFile(FileNameBytesToPDFText(name));
}

int TVovovODE::LoadFromStream(TVovovODEStream& stream) {
  lastFailure_.clear();
  return Guarded(0, [&] {
    lastLoadNeedsPassword_ = false;
    lastLoadNotes_.clear();
    auto document = std::make_unique<TPDFDocument>();
    document->Password = openPassword_;
    const bool loaded = document->LoadFromStream(stream);
    lastLoadNeedsPassword_ = document->PasswordNeeded;
    lastLoadNotes_ = document->LoadNotes;
    lastFailure_ = document->LoadFailure;
    if (!loaded) return document->PagesMissing ? 2 : 0;
    TPDFDocument* held = document.get();
    documents_.push_back(std::move(document));
    SelectDocument(held);
    return 1;
  });
}

int TVovovODE::SaveToNativeFile(const std::string& name, const TVovovODESaveOptions& options) {
  return SaveToFile(FileNameBytesToPDFText(name), options);
}

int TVovovODE::SaveToFile(const std::string& name) {
  return SaveToFile(name, TVovovODESaveOptions());
}

// The verification's refusal is told apart from the document's own reasons
// (a file that could not be made, written or committed).
int TVovovODE::SaveToFile(const std::string& name, const TVovovODESaveOptions& options) {
  lastFailure_.clear();
  return Guarded(0, [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || BudgetSpent()) return 0;
    const std::u16string wide = PDFTextFileNameToWide(name);
    if (options.StampModDate) document->SetInformation("ModDate", AsciiToWide(CurrentPDFDate()));
    TVovovODEReplacementOptions replacement;
    replacement.RefuseLink = options.RefuseLinkTarget;
    replacement.NewFileBits = NewFileBits(*document);
    bool refused = false;
    std::function<bool(const std::string&)> check;
    if (options.Verify) {
      check = [&](const std::string& writtenPath) {
        // The scans served the write; the check loads a second document
        // beside this one and needs the memory more. A later walk or save
        // scans again what it needs.
        document->ScanIndex.Clear();
        refused = !VerifyWrittenFile(writtenPath, *document, options.AbsentKinds);
        return !refused;
      };
    }
    // A document whose decode budget ran out while it was written was read
    // only in part: the new file is not put in place.
    auto whole = [document, verify = std::move(check)](const std::string& writtenPath) {
      const bool verified = !verify || verify(writtenPath);
      return verified && !document->DecodeBudget.Exhausted();
    };
    const bool saved = document->SaveToFile(wide, whole, replacement);
    lastSaveKeptOwner_ = document->SaveKeptOwner;
    lastFailure_ = document->SaveFailure;
    if (refused) {
      lastFailure_ = NativeFileName(wide).value_or(std::string()) + ": " + kWrittenFileRefused;
    }
    // An object stream the budget no longer let decode is refused by the
    // writer; its reason is the budget's.
    if (BudgetSpent()) return 0;
    return saved ? 1 : 0;
  });
}

int TVovovODE::SetXMPMetadata(const std::string& text) {
  return Guarded(0, [&] {
    return selectedDocument_ != nullptr && selectedDocument_->SetXMPMetadata(text) ? 1 : 0;
  });
}

std::string TVovovODE::GetXMPMetadata() {
  std::string packet;
  ReadXMPMetadata(packet);
  return packet;
}

// A packet read from a mapped file that another program cut short meanwhile
// holds zeros where the file's bytes were; it is not handed out.
int TVovovODE::ReadXMPMetadata(std::string& packet) {
  packet.clear();
  lastFailure_.clear();
  return Guarded(0, [&] {
    if (selectedDocument_ == nullptr) return 1;
    const bool whole = selectedDocument_->ReadXMPMetadata(packet);
    if (selectedDocument_->FileData.Faulted()) packet.clear();
    if (BudgetSpent()) {
      packet.clear();
      return 0;
    }
    return whole ? 1 : 0;
  });
}

void TVovovODE::SetOpenPassword(const std::string& password) {
  openPassword_ = password;
}

void TVovovODE::ForgetOpenPassword() {
  openPassword_ = std::string(kNoPasswordMarker);
}

int TVovovODE::SelectDocument(TPDFDocument* document) {
  auto held = std::find_if(documents_.begin(), documents_.end(),
                           [document](const auto& item) { return item.get() == document; });
  if (document == nullptr || held == documents_.end()) return 0;
  selectedDocument_ = document;
  selectedFont_ = document->Fonts.empty() ? nullptr : document->Fonts.front().get();
  return 1;
}

// In an encrypted document the page is decrypted, with all it refers to,
// before it is read and changed. The text size is taken before the
// selection resets the painter, so that the new page keeps it.
bool TVovovODE::SelectPage(int32_t n) {
  return Guarded(false, [&] {
    if (selectedDocument_ == nullptr) return false;
    TPDFPageTree& tree = *selectedDocument_->PageTree;
    const double size = GetTextSize();
    if (selectedDocument_->GetEncryptionState() == 1) tree.PreparePage();
    tree.SelectPage(n);
    const bool selected = tree.CurrentPageNumber == n;
    SelectFont(selectedFont_);
    if (size > 0) SetTextSize(size);
    return selected;
  });
}

int TVovovODE::SelectFont(TPDFFont* font) {
  return Guarded(0, [&] {
    if (font == nullptr || !OwnsFont(font)) return 0;
    selectedFont_ = font;
    TPDFPageTree& tree = *selectedDocument_->PageTree;
    tree.AddFontToPage(*font);
    tree.Painter->SetFont(*font, kDefaultTextSize);
    return 1;
  });
}

TPDFFont* TVovovODE::AddStandardFont(int index) {
  return Guarded<TPDFFont*>(nullptr, [&]() -> TPDFFont* {
    if (selectedDocument_ == nullptr) return nullptr;
    TPDFFont* font = selectedDocument_->AddStandardFont(index);
    if (font != nullptr) SelectFont(font);
    return font;
  });
}

int TVovovODE::SetTextSize(double size) {
  return Guarded(0, [&] {
    if (selectedDocument_ == nullptr) return 0;
    if (selectedDocument_->Fonts.empty()) AddStandardFont(kHelveticaIndex);
    if (selectedFont_ == nullptr) return 0;
    selectedDocument_->PageTree->Painter->SetFont(*selectedFont_, size);
    return 1;
  });
}

double TVovovODE::GetTextSize() {
  if (selectedDocument_ == nullptr) return 0;
  return selectedDocument_->PageTree->Painter->FontSize();
}

void TVovovODE::ReleaseLoadedDocuments() {
  std::erase_if(documents_, [this](const auto& item) { return item.get() != blank_; });
  selectedDocument_ = nullptr;
  selectedFont_ = nullptr;
  SelectDocument(blank_);
}

bool TVovovODE::BudgetSpent() {
  if (selectedDocument_ == nullptr || !selectedDocument_->DecodeBudget.Exhausted()) return false;
  lastFailure_ = selectedDocument_->DecodeBudget.Reason();
  return true;
}

bool TVovovODE::OwnsFont(const TPDFFont* font) const {
  if (selectedDocument_ == nullptr) return false;
  const auto& fonts = selectedDocument_->Fonts;
  return std::any_of(fonts.begin(), fonts.end(),
                     [font](const auto& item) { return item.get() == font; });
}

}  // namespace ostrinel
