#include "BatchResults.h"

#include <QHeaderView>
#include <fstream>
#include <iterator>

namespace ostrinel {
namespace {

enum Column { kFile, kStatus, kRemoved };

const QString kOpened = QStringLiteral("Opened");
const QString kXmpPacket = QStringLiteral("XMP metadata");

}  // namespace

BatchResults::BatchResults(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("BatchResults"));
  setColumnCount(3);
  setHeaderLabels({QStringLiteral("File"), QStringLiteral("Status"), QStringLiteral("Removed")});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  header()->setStretchLastSection(true);
}

void BatchResults::FileNumber(int number, int count) {
  if (number != 1 || removing_) return;
  entries_.clear();
  clear();
  entries_.reserve(static_cast<std::size_t>(count));
  opening_ = true;
  removed_ = false;
}

void BatchResults::FileStarted(const std::string& name) {
  if (!opening_) return;
  entries_.push_back({name, false, false});
  addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(name), QString(), QString()}));
}

void BatchResults::FileMessage(const std::string& text) {
  if (!opening_ || entries_.empty()) return;
  SetRow(entries_.size() - 1, QString::fromStdString(text), QString());
}

void BatchResults::FileShown(const std::string& full_view_path) {
  if (!opening_ || entries_.empty()) return;
  std::ifstream in(full_view_path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  entries_.back().opened = true;
  entries_.back().has_packet = text != kNoMetadataText;
  SetRow(entries_.size() - 1, kOpened, QString());
}

void BatchResults::FileError(const std::string& text) {
  if (entries_.empty() || entries_.back().opened || removed_) return;
  SetRow(entries_.size() - 1, QString::fromStdString(text), QString());
}

void BatchResults::BatchEnded() {
  opening_ = false;
}

void BatchResults::RemoveAll(MetadataWorkflow& workflow, WorkflowView& view) {
  removing_ = true;
  view.ShowWaitWindow();
  bool all_written = true;
  const int count = static_cast<int>(entries_.size());
  for (int i = 0; i < count; ++i) {
    Entry& entry = entries_[static_cast<std::size_t>(i)];
    view.SetWaitProgress(i + 1, count);
    if (!entry.opened) continue;  // its row keeps the reason it did not open
    const bool written = workflow.ClearXmpAndSave(entry.file, entry.file);
    all_written = all_written && written;
    SetRow(static_cast<std::size_t>(i),
           QString::fromUtf8(written ? kClearFinishedMessage.data() : kClearErrorMessage.data(),
                             static_cast<qsizetype>(written ? kClearFinishedMessage.size()
                                                            : kClearErrorMessage.size())),
           written && entry.has_packet ? kXmpPacket : QString());
  }
  removed_ = true;
  removing_ = false;
  view.ShowMessage(std::string(all_written ? kClearFinishedMessage : kClearErrorMessage));
  view.CloseWaitWindow();
}

void BatchResults::SetRow(std::size_t index, const QString& status, const QString& removed) {
  QTreeWidgetItem* row = topLevelItem(static_cast<int>(index));
  if (row == nullptr) return;
  row->setText(kStatus, status);
  row->setText(kRemoved, removed);
}

}  // namespace ostrinel
