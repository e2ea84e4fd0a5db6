#pragma once

#include <QString>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "RemoveReport.h"

namespace ostrinel {

// The result list of a batch: when several files are opened at once (a drop, a folder,
// several files in the open dialog), one row per file: its name (the folder elided in
// the middle, the whole path as the tooltip), its status in words, and once a remove
// ran, what was removed and what was left. The window drives it; selecting a row asks
// the window to show that file.
class BatchResults : public QTreeWidget {
  Q_OBJECT

 public:
  struct Entry {
    std::string file;
    bool opened = false;
    bool signed_file = false;  // its inventory lists a digital signature
    bool cleaned = false;      // a remove of this batch wrote it
    bool cleaned_all = false;  // ... with everything ticked
    std::string reason;        // why it could not be read or cleaned
  };

  explicit BatchResults(QWidget* parent = nullptr);

  // A new batch of files, none of them opened yet; Clear leaves no batch.
  void Start(const std::vector<std::string>& files);
  void Clear();

  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // True when the last open took more than one file: the remove works on all of them.
  bool HoldsBatch() const { return entries_.size() > 1; }

  // The open of file index ended.
  void Opened(int index, bool signed_file);
  void NotRead(int index, const std::string& reason);
  // The outcome of a remove of file index. NeedsRemove: false when a remove of this
  // batch already took what a remove with `all` takes.
  bool NeedsRemove(int index, bool all) const;
  void Cleaned(int index, const RemoveReport& report);
  void NotCleaned(int index, const std::string& reason);
  void KeptSigned(int index);
  void AlreadyCleaned(int index);

  // One line for the end of an open: "3 opened, 1 could not be read: NAME (reason)".
  QString OpenSummary() const;
  // One line for the end of a remove, counting each outcome of it.
  QString RemoveSummary() const;

 signals:
  // The user selected the row of a file that opened.
  void FileChosen(int index);

 private:
  enum class Outcome { kNone, kCleaned, kAlreadyCleaned, kNotCleaned, kKeptSigned };

  void SetRow(int index, const QString& status, const QString& removed = QString(),
              const QString& left = QString());
  void SelectionChanged();

  std::vector<Entry> entries_;
  std::vector<Outcome> outcomes_;  // of the last remove, one per entry
};

}  // namespace ostrinel
