#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

#include "MetadataWorkflow.h"
#include "WorkflowView.h"

namespace ostrinel {

// The result list of a batch: when several files are opened at once (a drop, say),
// one row per file with its status and, once removed, what was removed, instead of
// only the last file's summary. The remove of such a batch cleans every file of it
// that opened, one message at the end instead of one per file.
class BatchResults : public QTreeWidget {
  Q_OBJECT

 public:
  explicit BatchResults(QWidget* parent = nullptr);

  // The window's view reports the open of a batch through these. The batch starts at
  // file 1 of count; each file begins with its name; messages and the full view belong
  // to the current file.
  void FileNumber(int number, int count);
  void FileStarted(const std::string& name);
  void FileMessage(const std::string& text);
  void FileShown(const std::string& full_view_path);
  // An error that ended the batch at the current file.
  void FileError(const std::string& text);
  // The open of the batch has ended.
  void BatchEnded();

  // True when the last open took more than one file and they await a remove.
  bool HoldsBatch() const { return entries_.size() > 1 && !removed_; }

  // Removes what request asks for (the XMP metadata, or everything) from every file of
  // the batch that opened, writing each over itself, with the wait window counting
  // files; then shows one message: finished when every file was written, else the error
  // message. Each row shows its outcome and what went.
  void RemoveAll(MetadataWorkflow& workflow, WorkflowView& view, const RemoveRequest& request);

 private:
  struct Entry {
    std::string file;
    bool opened = false;
  };

  void SetRow(std::size_t index, const QString& status, const QString& removed);

  std::vector<Entry> entries_;
  bool opening_ = false;   // an open of files runs
  bool removing_ = false;  // RemoveAll runs: its progress starts no batch
  bool removed_ = false;
};

}  // namespace ostrinel
