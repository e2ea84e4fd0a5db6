// The one object through which an application uses the PDF engine: a list of
// documents with one selected, and whole-file operations on the selected one.
// No operation throws: failures are answers (0, nil, false, empty).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ostrinel {

class TPDFDocument;
class TPDFFont;
class TVovovODEStream;

class TVovovODE {
 public:
  // Holds one new blank one-page document, selected, with /Producer and
  // /Creator set to the engine's identification and /CreationDate and
  // /ModDate to now. Should even that fail (memory exhausted), the facade
  // holds no document and every operation answers failure.
  TVovovODE();
  // Frees every document, loaded or blank.
  virtual ~TVovovODE();
  TVovovODE(const TVovovODE&) = delete;
  TVovovODE& operator=(const TVovovODE&) = delete;

  // Loads the file named by name, in PDF text form (FE FF and UTF-16BE, or
  // else UTF-8), into a new document. 1: loaded, appended and selected. 2:
  // the file was read but its page tree root was out of reach. 0: no regular
  // file of that name, or it could not be opened or loaded. On 2 and 0 the
  // documents and the selection are unchanged.
  int LoadFromFile(const std::string& name);
  // LoadFromFile's road from an open stream, read from its position to its
  // end.
  int LoadFromStream(TVovovODEStream& stream);
  // Sets the selected document's /ModDate to now (which stays even when the
  // save fails) and writes the document in full to the file named by name
  // (PDF text form), replacing it only once the new file is complete. 1 when
  // written, else 0.
  int SaveToFile(const std::string& name);
  // After a SaveToFile that answered 1: false when the file written could not
  // be given the owner and group of the file it replaced.
  bool LastSaveKeptOwner() const { return lastSaveKeptOwner_; }
  // Replaces the selected document's XMP packet by text, stored
  // uncompressed; the empty text leaves an empty metadata stream. 1 when
  // done; 0 when the document's objects cannot be changed (an encryption the
  // engine cannot handle, or no accepted password), which leaves it as it
  // was.
  int SetXMPMetadata(const std::string& text);
  // The selected document's XMP packet, decoded (and decrypted); empty when
  // it has none or it cannot be read.
  std::string GetXMPMetadata();
  // GetXMPMetadata into packet. 1 when read (or there is none); 0 when the
  // packet would decode to more than kMaxXmpPacketBytes, which is not
  // inflated further (packet empty).
  int ReadXMPMetadata(std::string& packet);

  // Selects document and its first font (or none). 0, changing nothing, when
  // document is not one of Documents().
  int SelectDocument(TPDFDocument* document);
  // Selects page n (1-based) of the selected document, keeping the selected
  // font and text size on it. True when page n is the current page after.
  bool SelectPage(int32_t n);
  // Selects font, lists it in the current page's resources and sets it at
  // size 12. 0 when font is not one of the selected document's fonts.
  int SelectFont(TPDFFont* font);
  // Adds standard font index (0 to 13, 4 is Helvetica) to the selected
  // document and selects it. Nil for another index.
  TPDFFont* AddStandardFont(int index);
  // Sets the selected font at size (1 when size is not above 0) on the
  // current page, adding Helvetica first when the document has no font. 0
  // when there is no font to use.
  int SetTextSize(double size);
  // The current page's text size; 0 when none is set.
  double GetTextSize();

  // Frees every document but the blank one made at construction, which
  // becomes the selected document again. Loading a file keeps every earlier
  // document in memory; a caller done with them calls this.
  void ReleaseLoadedDocuments();

  // The documents, the blank one first, then the loaded ones in load order.
  // Owned by the facade.
  const std::vector<std::unique_ptr<TPDFDocument>>& Documents() const { return documents_; }
  // Owned by the facade; nil only when construction failed.
  TPDFDocument* SelectedDocument() const { return selectedDocument_; }
  // Owned by the selected document; nil when none is selected.
  TPDFFont* SelectedFont() const { return selectedFont_; }

 private:
  void AddBlankDocument();
  bool OwnsFont(const TPDFFont* font) const;

  std::vector<std::unique_ptr<TPDFDocument>> documents_;
  // The blank document made at construction, one of documents_; nil when
  // construction failed.
  TPDFDocument* blank_ = nullptr;
  TPDFDocument* selectedDocument_ = nullptr;
  TPDFFont* selectedFont_ = nullptr;
  // Handed to every document before it loads; nothing changes it, so
  // documents open with the empty password only.
  std::string openPassword_;
  bool lastSaveKeptOwner_ = true;
};

}  // namespace ostrinel
