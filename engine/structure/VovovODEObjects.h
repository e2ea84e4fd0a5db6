// The nine kinds of PDF object. Every object is made, owned and freed by one
// TPDFStructure (VovovODEStructure.h): nothing else constructs or deletes one.
// Containers (dictionary entries, array items, a stream's dictionary) hold
// plain pointers to objects of that same store and never free what they hold;
// one object may be held by several containers at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filters/VovovODEDecodeLimit.h"

namespace ostrinel {

class TPDFStructure;
class TPDFObjectStream;
class TPDFParser;

class TPDFObject {
 public:
  TPDFObject(const TPDFObject&) = delete;
  TPDFObject& operator=(const TPDFObject&) = delete;
  // Only the store deletes objects.
  virtual ~TPDFObject() = default;

  // The PDF syntax of the object: the exact bytes the writer puts between
  // "obj" and "endobj".
  virtual std::string Serialize();
  // Appends Serialize's text to out.
  virtual void AppendSerialized(std::string& out) = 0;
  // Offers the object to its store's ReleaseObject; containers first offer
  // their children. Frees at most this object, and only when no container of
  // the store holds it.
  virtual void ReleaseTree();
  // Adds delta to the object number of every reference in the object's tree.
  virtual void ShiftObjectNumbers(int32_t delta);
  // True when this object directly holds obj (a stream: its dictionary does).
  virtual bool RefersTo(const TPDFObject* obj) const;

  // Marks the object as the top object of indirect object objectNumber.
  void SetIndirect(int32_t objectNumber, int32_t generation);
  bool IsIndirect() const { return indirect_; }
  int32_t IndirectNumber() const { return indirectNumber_; }
  int32_t IndirectGeneration() const { return indirectGeneration_; }

  TPDFStructure* Store() const { return store_; }
  // "B" boolean, "D" dictionary, "N" name, "n" numeric, "s" string, "A" array,
  // "S" stream, "I" indirect reference, "0" null.
  char Kind() const { return kind_; }

 protected:
  TPDFObject(TPDFStructure* store, char kind) : store_(store), kind_(kind) {}

  // Counts child as held by this container when it belongs to the same store.
  void Hold(TPDFObject* child);
  void Unhold(TPDFObject* child);

 private:
  friend class TPDFStructure;
  // Called by the store as it frees this object: the object stops holding
  // its children.
  virtual void Unlink() {}

  TPDFStructure* store_;  // owns this object
  bool indirect_ = false;
  int32_t indirectNumber_ = 0;
  int32_t indirectGeneration_ = 0;
  char kind_;
  size_t slot_ = 0;       // index in the store's list
  uint32_t holders_ = 0;  // holds by containers of the same store
};

// obj as a T when it is of T's kind, else nil (also for a nil obj).
template <class T>
T* PDFCast(TPDFObject* obj) {
  return obj != nullptr && obj->Kind() == T::kKind ? static_cast<T*>(obj) : nullptr;
}

class TPDFNull : public TPDFObject {
 public:
  static constexpr char kKind = '0';
  void AppendSerialized(std::string& out) override;

 private:
  friend class TPDFStructure;
  explicit TPDFNull(TPDFStructure* store) : TPDFObject(store, kKind) {}
};

class TPDFBoolean : public TPDFObject {
 public:
  static constexpr char kKind = 'B';
  void AppendSerialized(std::string& out) override;
  bool GetBoolean() const { return value_; }
  void SetBoolean(bool value) { value_ = value; }

 private:
  friend class TPDFStructure;
  explicit TPDFBoolean(TPDFStructure* store) : TPDFObject(store, kKind) {}
  bool value_ = false;
};

class TPDFNumeric : public TPDFObject {
 public:
  static constexpr char kKind = 'n';
  // Written with the nine decimal places the parser reads.
  void AppendSerialized(std::string& out) override;
  double GetNumber() const { return value_; }
  // Rounded to nearest, exact halves to even; saturates at the int64 range,
  // NaN gives 0.
  int64_t GetInteger() const;
  void SetNumber(double value) { value_ = value; }

 private:
  friend class TPDFStructure;
  explicit TPDFNumeric(TPDFStructure* store) : TPDFObject(store, kKind) {}
  double value_ = 0;
};

class TPDFName : public TPDFObject {
 public:
  static constexpr char kKind = 'N';
  // "/" and the text, with "#xx" for bytes that cannot stand in a name.
  void AppendSerialized(std::string& out) override;
  // The name without its "/", escapes decoded.
  const std::string& GetName() const { return text_; }
  void SetName(const std::string& text) { text_ = text; }
  // Set on names made by the store's MakeKeyName; such names are never freed
  // before the store is cleared.
  bool IsKeyName() const { return keyName_; }

 private:
  friend class TPDFStructure;
  explicit TPDFName(TPDFStructure* store) : TPDFObject(store, kKind) {}
  std::string text_;
  bool keyName_ = false;
};

class TPDFString : public TPDFObject {
 public:
  static constexpr char kKind = 's';
  // "(...)" with eight bytes escaped, or "<...>" in upper-case hex.
  void AppendSerialized(std::string& out) override;
  const std::string& GetBytes() const { return bytes_; }
  void SetBytes(const std::string& bytes) { bytes_ = bytes; }
  bool IsHex() const { return hex_; }

 private:
  friend class TPDFStructure;
  explicit TPDFString(TPDFStructure* store) : TPDFObject(store, kKind) {}
  std::string bytes_;
  bool hex_ = false;
};

class TPDFIndRef : public TPDFObject {
 public:
  static constexpr char kKind = 'I';
  // "<object number> <generation> R".
  void AppendSerialized(std::string& out) override;
  void ShiftObjectNumbers(int32_t delta) override;
  int32_t GetObjectNumber() const { return objectNumber_; }
  int32_t GetGeneration() const { return generation_; }
  // The object the store's OnResolveReference gives for this reference; nil
  // when the store has no handler or the handler has no such object.
  TPDFObject* Resolve();

 private:
  friend class TPDFStructure;
  explicit TPDFIndRef(TPDFStructure* store) : TPDFObject(store, kKind) {}
  int32_t generation_ = 0;
  int32_t objectNumber_ = 0;
};

class TPDFDictionary : public TPDFObject {
 public:
  static constexpr char kKind = 'D';
  // "<<", one entry per line in insertion order, ">>", each line ending in LF.
  void AppendSerialized(std::string& out) override;
  void ReleaseTree() override;
  void ShiftObjectNumbers(int32_t delta) override;
  bool RefersTo(const TPDFObject* obj) const override;

  int Count() const { return static_cast<int>(entries_.size()); }
  // Index of the first entry whose key text equals key byte for byte, or -1.
  int IndexOfKey(const std::string& key) const;
  // The value of key, nil when absent. With resolve, a reference value is
  // resolved one level (nil when that fails).
  TPDFObject* GetValue(const std::string& key, bool resolve = false) const;
  // The value (a reference resolved one level) as an integer when it is a
  // numeric, saturated to the 32-bit range; otherwise fallback.
  int32_t GetIntegerEntry(const std::string& key, int32_t fallback) const;
  // The text of /Type when it is a name (not resolved), else empty.
  std::string GetTypeName() const;
  // Sets key (a key name from the store) to value; ignored when value is the
  // dictionary itself.
  void SetValue(const std::string& key, TPDFObject* value);
  // An entry with the same key text gets key and value replaced in place (the
  // old value is not released); otherwise the pair is appended.
  void SetEntry(TPDFName* key, TPDFObject* value);
  // Removes the first entry of key; nothing is released.
  void RemoveKey(const std::string& key);
  // Removes the first entry of key after offering its value (when a
  // dictionary or array: its tree) and its key (unless a common name) to the
  // store for release.
  void DeleteKey(const std::string& key);
  // Takes over source's entries, sharing its key and value objects. A source
  // of another store is copied through its text into this store first.
  void AssignFrom(TPDFDictionary* source);
  // Entry index; both nil and false when index is out of range.
  bool GetEntry(int index, TPDFName*& key, TPDFObject*& value) const;
  // Offers every key and value to the store for release, then empties the
  // dictionary.
  void ReleaseEntries();

 private:
  friend class TPDFStructure;
  friend class TPDFStream;
  friend class TPDFParser;
  explicit TPDFDictionary(TPDFStructure* store) : TPDFObject(store, kKind) {}
  void Unlink() override;
  // Replaces the entry at index, or appends for -1; no key search.
  void PutEntry(int index, TPDFName* key, TPDFObject* value);
  void SetEntries(std::vector<std::pair<TPDFName*, TPDFObject*>> entries);
  void UnholdEntries();
  void ReleaseEntryTrees();

  std::vector<std::pair<TPDFName*, TPDFObject*>> entries_;
};

class TPDFArray : public TPDFObject {
 public:
  static constexpr char kKind = 'A';
  // "[ ", the items separated by spaces, a line break after the item that
  // carries a line past 80 bytes, "]".
  void AppendSerialized(std::string& out) override;
  void ReleaseTree() override;
  void ShiftObjectNumbers(int32_t delta) override;
  bool RefersTo(const TPDFObject* obj) const override;

  int Count() const { return static_cast<int>(items_.size()); }
  void Add(TPDFObject* item);
  // Makes room for count more items without regrowing.
  void Reserve(int count);
  // Item at index, nil out of range; references are not resolved.
  TPDFObject* GetItem(int index) const;
  // Offers the old item to the store for release and puts item in its place;
  // ignored for an index out of range.
  void ReplaceItem(int index, TPDFObject* item);

 private:
  friend class TPDFStructure;
  explicit TPDFArray(TPDFStructure* store) : TPDFObject(store, kKind) {}
  void Unlink() override;

  std::vector<TPDFObject*> items_;
};

class TPDFStream : public TPDFObject {
 public:
  static constexpr char kKind = 'S';
  // The dictionary's text, "stream", LF, the raw data, LF, "endstream".
  void AppendSerialized(std::string& out) override;
  // Offers the dictionary's entries, then the stream; the store frees the
  // stream's dictionary together with the stream.
  void ReleaseTree() override;
  void ShiftObjectNumbers(int32_t delta) override;
  bool RefersTo(const TPDFObject* obj) const override;

  TPDFDictionary* GetDictionary() const { return dictionary_; }
  // Offers the current dictionary to the store for release, then holds
  // dictionary; ignored for nil or the current dictionary.
  void SetDictionary(TPDFDictionary* dictionary);
  // The bytes as they stand in the file: still filtered, and still encrypted
  // in an encrypted file until the decryption pass. Data left in the file
  // (SetRawDataSource) is copied in on this first call.
  const std::string& GetRawData() const;
  // The same bytes without that copy: a view of the data held, or of the
  // range of the file it was left in. Valid until the data changes.
  std::string_view RawDataView() const;
  // True while the data is a range of the file, not yet copied in.
  bool RawDataInSource() const { return inSource_; }
  // Stores data as the raw data and sets /Length to its size. Taken by
  // value: a caller that gives its bytes up moves them in uncopied.
  void SetRawData(std::string data);
  // Takes source, bytes that outlive the stream (the loaded file's bytes),
  // as the raw data without copying it and without touching /Length: a
  // stream of any size is parsed, walked and written without being held.
  void SetRawDataSource(std::string_view source);
  // Stores unfiltered data: SetRawData, then DeleteKey("Filter").
  void SetData(std::string data);
  // The raw data run through the stream's filter chain. A filter whose
  // output would pass limit bytes stops there and gives empty bytes, as
  // damaged data does; *limitPassed (when given) is then set.
  std::string GetDecodedData(size_t limit = kMaxDecodedStreamBytes, bool* limitPassed = nullptr);

  // The decoded object-stream record cached on this stream; the document
  // owns it and keeps it alive as long as the stream.
  TPDFObjectStream* GetObjectStream() const { return objectStream_; }
  void SetObjectStream(TPDFObjectStream* record) { objectStream_ = record; }

 private:
  friend class TPDFStructure;
  TPDFStream(TPDFStructure* store, TPDFDictionary* dictionary);
  void Unlink() override;

  TPDFDictionary* dictionary_;
  // Filled from source_ by the first GetRawData.
  mutable std::string rawData_;
  mutable std::string_view source_;
  mutable bool inSource_ = false;
  TPDFObjectStream* objectStream_ = nullptr;
};

}  // namespace ostrinel
