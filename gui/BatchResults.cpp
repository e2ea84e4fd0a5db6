/*
 * Shows a batch as one row per file and sums it up in a line of text after an open or a remove.
 * Row number, entries_ index and outcomes_ index are the same number, set up together by Start, so
 * Start must come before any call that takes an index. The open and remove calls record what
 * happened in the two vectors and then write it to the row. Both summaries and the selection
 * handler read the vectors, not the row texts.
 */
#include "BatchResults.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QStringList>

#include "FileNames.h"
#include "Inventory.h"

namespace ostrinel {
namespace {

// The order must match the header labels and the column count set in the constructor.
enum Column { kFile, kStatus, kRemoved, kLeft };

constexpr int kFileColumnWidth = 260;
constexpr int kStatusColumnWidth = 170;
constexpr int kRemovedColumnWidth = 160;

// The packet by its name, then the other kinds as the command line names them.
QString RemovedText(const std::vector<MetadataFinding>& removed) {
  // However many "xmp" findings there are, they give the name once; DescribeFindings words only
  // the rest.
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

QString BaseName(const std::string& file) {
  return QFileInfo(FromFileName(file)).fileName();
}

// "2 could not be read: a.pdf (why); b.pdf (why)", or empty for no names.
QString Group(const QString& what, const QStringList& names) {
  if (names.isEmpty()) return QString();
  // The two texts go in through one arg call, so a "%3" inside a file name is not taken for a
  // place marker.
  return QStringLiteral("%1 %2: %3").arg(names.size()).arg(what, names.join(QStringLiteral("; ")));
}

QString NameWithReason(const BatchResults::Entry& entry) {
  return entry.reason.empty()
             ? BaseName(entry.file)
             : QStringLiteral("%1 (%2)").arg(BaseName(entry.file),
                                             QString::fromStdString(entry.reason));
}

// Empty parts are dropped, so an empty Group leaves no stray comma: "3 opened" and "" give "3
// opened."
QString JoinParts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept << part;
  }
  return kept.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace

BatchResults::BatchResults(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("BatchResults"));
  setColumnCount(4);
  setHeaderLabels({QStringLiteral("File"), QStringLiteral("Status"), QStringLiteral("Removed"),
                   QStringLiteral("Left")});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  // The file's own name is at the end of its path: what is cut is the middle.
  setTextElideMode(Qt::ElideMiddle);
  // The last column, Left, takes the remaining width, so it gets no size of its own.
  header()->setStretchLastSection(true);
  header()->resizeSection(kFile, kFileColumnWidth);
  header()->resizeSection(kStatus, kStatusColumnWidth);
  header()->resizeSection(kRemoved, kRemovedColumnWidth);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &BatchResults::SelectionChanged);
}

void BatchResults::Start(const std::vector<std::string>& files) {
  Clear();
  entries_.reserve(files.size());
  for (const std::string& file : files) {
    Entry entry;
    entry.file = file;
    entries_.push_back(std::move(entry));
    auto* row = new QTreeWidgetItem({FromFileName(file), QStringLiteral("Waiting")});
    row->setToolTip(kFile, FromFileName(file));
    addTopLevelItem(row);
  }
  // One outcome per entry, as RemoveSummary indexes both vectors with the same i.
  outcomes_.assign(entries_.size(), Outcome::kNone);
}

// Rows go without a selection signal: no file is chosen by emptying the list.
void BatchResults::Clear() {
  // The earlier state is put back, so a caller that had already blocked signals keeps them
  // blocked.
  const bool was_blocked = blockSignals(true);
  clear();
  blockSignals(was_blocked);
  entries_.clear();
  outcomes_.clear();
}

void BatchResults::Opened(int index, bool signed_file) {
  Entry& entry = entries_[static_cast<std::size_t>(index)];
  entry.opened = true;
  entry.signed_file = signed_file;
  SetRow(index, signed_file ? QStringLiteral("Opened (signed)") : QStringLiteral("Opened"));
}

// The entry's opened flag stays false, and that is what both summaries list as not read.
void BatchResults::NotRead(int index, const std::string& reason) {
  entries_[static_cast<std::size_t>(index)].reason = reason;
  SetRow(index, QStringLiteral("Could not be read: ") + QString::fromStdString(reason));
}

// After a remove without `all`, this is false for another such remove but true for one with `all`;
// after one with `all` it is false for both.
bool BatchResults::NeedsRemove(int index, bool all) const {
  const Entry& entry = At(index);
  return !entry.cleaned || (all && !entry.cleaned_all);
}

void BatchResults::Cleaned(int index, const RemoveReport& report) {
  Entry& entry = entries_[static_cast<std::size_t>(index)];
  entry.cleaned = true;
  // Once set it stays set: a later, narrower remove does not undo what the full one took.
  entry.cleaned_all = entry.cleaned_all || report.all;
  // Drops the reason of an earlier failed remove, which no longer holds.
  entry.reason.clear();
  outcomes_[static_cast<std::size_t>(index)] = Outcome::kCleaned;
  SetRow(index, QStringLiteral("Cleaned"), RemovedText(report.removed),
         QString::fromStdString(DescribeFindings(report.left)));
}

// The cleaned flags are left alone, so a file cleaned earlier in the batch still counts as cleaned
// for NeedsRemove.
void BatchResults::NotCleaned(int index, const std::string& reason) {
  entries_[static_cast<std::size_t>(index)].reason = reason;
  outcomes_[static_cast<std::size_t>(index)] = Outcome::kNotCleaned;
  SetRow(index, QStringLiteral("Could not be cleaned: ") + QString::fromStdString(reason));
}

void BatchResults::KeptSigned(int index) {
  outcomes_[static_cast<std::size_t>(index)] = Outcome::kKeptSigned;
  SetRow(index, QStringLiteral("Not cleaned (signed)"));
}

// The row keeps what the remove that cleaned it took.
void BatchResults::AlreadyCleaned(int index) {
  outcomes_[static_cast<std::size_t>(index)] = Outcome::kAlreadyCleaned;
  // Sets the status cell directly, because SetRow with its default arguments would blank Removed
  // and Left.
  if (QTreeWidgetItem* row = topLevelItem(index)) row->setText(kStatus, "Cleaned already");
}

QString BatchResults::OpenSummary() const {
  int opened = 0;
  QStringList not_read;
  for (const Entry& entry : entries_) {
    if (entry.opened) {
      ++opened;
    } else {
      not_read << NameWithReason(entry);
    }
  }
  return JoinParts({QStringLiteral("%1 opened").arg(opened), Group("could not be read", not_read)});
}

// One of three opened files cleaned, one failed and a signed a.pdf kept gives "1 cleaned", then
// the failed group, then "1 kept as they were (signed): a.pdf." The cleaned count shows even at
// zero, the cleaned-already count only above it.
QString BatchResults::RemoveSummary() const {
  int cleaned = 0, already = 0;
  QStringList not_read, not_cleaned, kept_signed;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (!entry.opened) not_read << NameWithReason(entry);
    if (outcomes_[i] == Outcome::kCleaned) ++cleaned;
    if (outcomes_[i] == Outcome::kAlreadyCleaned) ++already;
    if (outcomes_[i] == Outcome::kNotCleaned) not_cleaned << NameWithReason(entry);
    if (outcomes_[i] == Outcome::kKeptSigned) kept_signed << BaseName(entry.file);
  }
  return JoinParts({QStringLiteral("%1 cleaned").arg(cleaned),
                    already > 0 ? QStringLiteral("%1 cleaned already").arg(already) : QString(),
                    Group("could not be read", not_read), Group("could not be cleaned", not_cleaned),
                    Group("kept as they were (signed)", kept_signed)});
}

void BatchResults::SetRow(int index, const QString& status, const QString& removed,
                          const QString& left) {
  QTreeWidgetItem* row = topLevelItem(index);
  if (row == nullptr) return;
  row->setText(kStatus, status);
  // A reason can be longer than the column is wide, so the whole status is also the tooltip.
  row->setToolTip(kStatus, status);
  row->setText(kRemoved, removed);
  row->setText(kLeft, left);
}

void BatchResults::SelectionChanged() {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // An emptied selection also arrives here and chooses nothing.
  if (selected.size() != 1) return;
  const int index = indexOfTopLevelItem(selected.front());
  // Files still waiting or not read have nothing to show, so their rows send no signal.
  if (index >= 0 && At(index).opened) emit FileChosen(index);
}

}  // namespace ostrinel
