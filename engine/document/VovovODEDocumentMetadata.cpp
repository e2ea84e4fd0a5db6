// The document information dictionary and the XMP metadata stream. In an
// encrypted document whose password was accepted, every object read or
// changed here is decrypted first; the writer encrypts it again with its own
// key, so the saved file keeps its encryption.
#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

// The names a metadata stream carries; /SubType, with a capital T, is a
// spelling some writers use.
constexpr char kMetadataType[] = "Metadata";
constexpr char kXMLSubtype[] = "XML";

bool IsName(TPDFObject* obj, const char* text) {
  auto* name = PDFCast<TPDFName>(obj);
  return name != nullptr && name->GetName() == text;
}

}  // namespace

TPDFObject* TPDFDocument::ReadableObject(TPDFObject* value) {
  auto* ref = PDFCast<TPDFIndRef>(value);
  if (ref == nullptr) return value;
  if (TPDFIndObj* obj = FindIndObj(ref->GetObjectNumber())) obj->Decrypt();
  return ref->Resolve();
}

bool TPDFDocument::CanChangeObjects() {
  const int state = GetEncryptionState();
  return state == 0 || (state == 1 && !AcceptedPassword.empty());
}

TPDFDictionary* TPDFDocument::GetInfo() {
  if (auto* info = PDFCast<TPDFDictionary>(ReadableObject(Trailer->GetValue("Info")))) {
    return info;
  }
  TPDFDictionary* info = Structure->MakeDictionary();
  Trailer->SetValue("Info", AddIndirect(info));
  return info;
}

bool TPDFDocument::SetInformation(const std::string& key, const std::u16string& value) {
  return SetInformationBytes(key, WideToPDFText(value));
}

// A string keeps its literal or hexadecimal form and, when a reference names
// it, its place in its own indirect object.
bool TPDFDocument::SetInformationBytes(const std::string& key, const std::string& bytes) {
  if (!CanChangeObjects()) return false;
  TPDFDictionary* info = GetInfo();
  TPDFObject* value = ReadableObject(info->GetValue(key));
  if (auto* text = PDFCast<TPDFString>(value)) {
    text->SetBytes(bytes);
    return true;
  }
  if (auto* stream = PDFCast<TPDFStream>(value)) stream->SetData(std::string());
  info->SetValue(key, Structure->MakeString(bytes, false));
  return true;
}

// A name with other characters would need # escapes both ways; the names an
// information dictionary holds (/Trapped's /True, /False, /Unknown) need none.
bool TPDFDocument::SetInformationName(const std::string& key, const std::string& written) {
  if (!CanChangeObjects() || written.size() < 2 || written[0] != '/') return false;
  for (std::size_t i = 1; i < written.size(); ++i) {
    const char c = written[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain) return false;
  }
  GetInfo()->SetValue(key, Structure->MakeName(written.substr(1)));
  return true;
}

// An entry that names no stream is replaced by a reference to a new one; the
// old object stays in the document, but the writer leaves out what nothing
// reaches.
bool TPDFDocument::SetXMPMetadata(const std::string& text) {
  if (!CanChangeObjects()) return false;
  TPDFDictionary* root = GetRoot();
  auto* stream = PDFCast<TPDFStream>(ReadableObject(root->GetValue("Metadata")));
  if (stream == nullptr) {
    stream = Structure->MakeStream(std::string());
    root->SetValue("Metadata", AddIndirect(stream));
  }
  TPDFDictionary* dict = stream->GetDictionary();
  dict->SetValue("Type", Structure->MakeName(kMetadataType));
  dict->SetValue("Subtype", Structure->MakeName(kXMLSubtype));
  stream->SetData(text);
  return true;
}

std::string TPDFDocument::GetXMPMetadata() {
  std::string packet;
  ReadXMPMetadata(packet);
  return packet;
}

bool TPDFDocument::ReadXMPMetadata(std::string& packet) {
  packet.clear();
  if (!CanChangeObjects()) return true;
  auto* stream = PDFCast<TPDFStream>(ReadableObject(GetRoot()->GetValue("Metadata")));
  if (stream == nullptr) return true;
  TPDFDictionary* dict = stream->GetDictionary();
  if (dict->GetTypeName() != kMetadataType) return true;
  if (IsName(dict->GetValue("Subtype", true), kXMLSubtype) ||
      IsName(dict->GetValue("SubType", true), kXMLSubtype)) {
    bool tooLarge = false;
    packet = stream->GetDecodedData(kMaxXmpPacketBytes, &tooLarge);
    return !tooLarge;
  }
  return true;
}

}  // namespace ostrinel
