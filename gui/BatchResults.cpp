#include "BatchResults.h"

#include <QHeaderView>
#include <string_view>

#include "Inventory.h"

namespace ostrinel {
namespace {

enum Column { kFile, kStatus, kRemoved };

const QString kOpened = QStringLiteral("Opened");

// The packet by its name, then the other kinds as the command line names them.
QString RemovedText(const std::vector<MetadataFinding>& removed) {
  std::vector<MetadataFinding> others;
  bool packet = false;
  for (const MetadataFinding& finding : removed) {
    if (finding.kind == "xmp") {
      packet = true;
    } else {
      others.push_back(finding);
    }
  }
  QString text = packet ? QStringLiteral("XMP metadata") : QString();
  const std::string rest = DescribeFindings(others);
  if (!text.isEmpty() && !rest.empty()) text += QStringLiteral(", ");
  return text + QString::fromStdString(rest);
}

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
  entries_.push_back({name, false});
  addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(name), QString(), QString()}));
}

void BatchResults::FileMessage(const std::string& text) {
  if (!opening_ || entries_.empty()) return;
  SetRow(entries_.size() - 1, QString::fromStdString(text), QString());
}

void BatchResults::FileShown(const std::string& /*full_view_path*/) {
  if (!opening_ || entries_.empty()) return;
  entries_.back().opened = true;
  SetRow(entries_.size() - 1, kOpened, QString());
}

void BatchResults::FileError(const std::string& text) {
  if (entries_.empty() || entries_.back().opened || removed_) return;
  SetRow(entries_.size() - 1, QString::fromStdString(text), QString());
}

void BatchResults::BatchEnded() {
  opening_ = false;
}

void BatchResults::RemoveAll(MetadataWorkflow& workflow, WorkflowView& view,
                             const RemoveRequest& request) {
  removing_ = true;
  view.ShowWaitWindow();
  bool all_written = true;
  const int count = static_cast<int>(entries_.size());
  for (int i = 0; i < count; ++i) {
    Entry& entry = entries_[static_cast<std::size_t>(i)];
    view.SetWaitProgress(i + 1, count);
    if (!entry.opened) continue;  // its row keeps the reason it did not open
    RemoveReport report;
    const bool written = workflow.ClearXmpAndSave(entry.file, entry.file, request, &report);
    all_written = all_written && written;
    const std::string_view status = written ? kClearFinishedMessage : kClearErrorMessage;
    SetRow(static_cast<std::size_t>(i),
           QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size())),
           written ? RemovedText(report.removed) : QString());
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
