// The one object through which an application uses the PDF engine: a list of
// documents with one selected, and whole-file operations on the selected one.
// No operation throws: failures are answers (0, nil, false, empty).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inventory/VovovODEFinding.h"
#include "inventory/VovovODEInformation.h"

namespace ostrinel {

class TPDFDocument;
class TPDFFont;
class TVovovODEStream;

// How the facade's SaveToFile writes.
struct TVovovODESaveOptions {
  // /ModDate is set to now first. Off for a document whose information
  // dictionary was removed, which the stamp would bring back.
  bool StampModDate = true;
  // The written file is loaded again before it takes the target's place
  // (VerifyWrittenFile) and refused unless it loads, has the saved
  // document's page count and XMP packet, and holds no finding of the kinds
  // in AbsentKinds.
  bool Verify = false;
  std::vector<std::string> AbsentKinds;
  // The target must not be a symbolic link: one is refused, not followed
  // (for a name whose folders the caller opened without following links).
  bool RefuseLinkTarget = false;
};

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
  // else the name's own bytes, UTF-8 or not), into a new document. 1:
  // loaded, appended and selected. 2: the file was read but its page tree
  // root was out of reach. 0: no regular file of that name, or it could not
  // be opened or loaded. On 2 and 0 the documents and the selection are
  // unchanged.
  int LoadFromFile(const std::string& name);
  // LoadFromFile of the file whose name is exactly the bytes name, as the
  // file system, argv and readdir give them: any bytes but NUL, also a name
  // that begins with FE FF.
  int LoadFromNativeFile(const std::string& name);
  // LoadFromFile's road from an open stream, read from its position to its
  // end.
  int LoadFromStream(TVovovODEStream& stream);
  // Sets the selected document's /ModDate to now (which stays even when the
  // save fails) and writes the document in full to the file named by name
  // (PDF text form), replacing it only once the new file is complete. 1 when
  // written, else 0 (also when the loaded file was cut short by another
  // program meanwhile).
  int SaveToFile(const std::string& name);
  // SaveToFile as options say; 0 too when the verification refuses the
  // written file, which is then removed, the target left as it was.
  int SaveToFile(const std::string& name, const TVovovODESaveOptions& options);
  // SaveToFile to the file whose name is exactly the bytes name (see
  // LoadFromNativeFile); its new file is made beside it, named after those
  // bytes.
  int SaveToNativeFile(const std::string& name, const TVovovODESaveOptions& options);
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
  // it has none or it cannot be read, also when the document's file was cut
  // short by another program while it was loaded.
  std::string GetXMPMetadata();
  // GetXMPMetadata into packet. 1 when read (or there is none); 0 when the
  // packet would decode to more than kMaxXmpPacketBytes, which is not
  // inflated further, or the document's decode budget is spent (LastFailure
  // then says so); the packet is then empty.
  int ReadXMPMetadata(std::string& packet);

  // --- Metadata inventory (VovovODEInventory.cpp) ---

  // Where the selected document holds metadata: the findings of every kind
  // the engine knows (MetadataKinds), in report order. Empty when there are
  // none or the document's objects cannot be read (an encryption the engine
  // cannot handle, or no accepted password), and when the document's decode
  // budget ran out (LastFailure then says so).
  std::vector<TPDFFinding> ListFindings();
  // The selected document's information dictionary, entry by entry
  // (ReadInformation); empty when it has none or its objects cannot be read,
  // and when the decode budget ran out (as ListFindings).
  std::vector<TPDFInformationEntry> GetInformation();
  // Sets the selected document's information entry entry.Key, making the
  // dictionary when /Info names none: to the text string of entry.Value
  // (UTF-8) when entry.IsText, else to the name entry.Value writes ("/True";
  // letters and digits only). 1 when done; 0 for another value or when the
  // document's objects cannot be changed.
  int SetInformationEntry(const TPDFInformationEntry& entry);
  // Removes from the selected document in memory every kind that has a
  // remover: the catalog's XMP packet, the information dictionary and the
  // rest. 1 when every remover did its work; 0 when the document's objects
  // cannot be changed or some remover failed (the others have still run),
  // or the document's decode budget ran out (LastFailure then says so).
  int RemoveAllMetadata();
  // Removes the selected document's attachments in memory (RemoveAttachments,
  // VovovODEEmbeddedFiles.h). 1 when done; 0 as RemoveAllMetadata.
  int RemoveAttachments();
  // The selected document's page count (its page tree root's /Count); 0
  // without a document or page tree.
  int GetPageCount();
  // The password every later load offers after the empty one, as the user
  // typed it (UTF-8): the user or the owner password of an encrypted file.
  // Kept in memory only, never written anywhere.
  void SetOpenPassword(const std::string& password);
  // Later loads offer the empty password only.
  void ForgetOpenPassword();
  // The last load met an encryption the engine handles that none of the
  // passwords offered opened: the file needs a (different) password. A load
  // may still answer 1 then, with the document's contents out of reach.
  bool LastLoadNeedsPassword() const { return lastLoadNeedsPassword_; }
  // What the last load mended or warns of, one line each ("repaired: ...",
  // "warning: ..."); empty for a file read as written.
  const std::vector<std::string>& LastLoadNotes() const { return lastLoadNotes_; }
  // Why the last LoadFromFile or SaveToFile that answered other than 1
  // failed, for people: the path and the system's reason ("/a/b.pdf: No such
  // file or directory"), "not a PDF file", a limit that was hit. Empty after
  // a call that succeeded, or when no reason is known. After ReadXMPMetadata,
  // ListFindings, GetInformation, RemoveAllMetadata and SaveToFile, also the
  // reason why the selected document is not read further once its decode
  // budget ran out ("the file decompresses to more than 256 MiB; it is not
  // read"), empty while it lasts.
  const std::string& LastFailure() const { return lastFailure_; }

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
  // True, with the budget's reason as lastFailure_, when the selected
  // document's decode budget is spent.
  bool BudgetSpent();

  std::vector<std::unique_ptr<TPDFDocument>> documents_;
  // The blank document made at construction, one of documents_; nil when
  // construction failed.
  TPDFDocument* blank_ = nullptr;
  TPDFDocument* selectedDocument_ = nullptr;
  TPDFFont* selectedFont_ = nullptr;
  // Handed to every document before it loads: the no-password marker
  // unless SetOpenPassword gave a password.
  std::string openPassword_;
  bool lastLoadNeedsPassword_ = false;
  std::vector<std::string> lastLoadNotes_;
  bool lastSaveKeptOwner_ = true;
  std::string lastFailure_;  // see LastFailure
};

}  // namespace ostrinel
