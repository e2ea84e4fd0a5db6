/*
 * Feeds a two-column table view from a vector of name and value pairs. SetRows replaces the vector
 * and SetRow changes one entry, each telling the attached views, which then ask again through
 * rowCount and data. Cell text passes through VTGetText, which checks the range and converts from
 * UTF-8.
 */
#include "SummaryModel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <utility>

namespace ostrinel {
namespace {

const QColor kItemColumnColor(239, 243, 255);

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SummaryModel::SummaryModel(QObject* parent)
    : SummaryModel(QStringLiteral("Metadata Item"), QStringLiteral("Metadata Value"), parent) {}

SummaryModel::SummaryModel(QString item_title, QString value_title, QObject* parent)
    : QAbstractTableModel(parent),
      item_title_(std::move(item_title)),
      value_title_(std::move(value_title)) {}

void SummaryModel::SetRows(const std::vector<SummaryRow>& rows) {
  // The rows must change between these two calls: views drop their selection and any index they
  // hold, which may point at rows that are gone.
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void SummaryModel::SetRow(int index, const SummaryRow& row) {
  // A missing row makes at() throw std::out_of_range before any view is told; a negative index
  // turns into a huge size_t and throws as well.
  rows_.at(static_cast<size_t>(index)) = row;
  emit dataChanged(this->index(index, 0), this->index(index, 1));
}

QString SummaryModel::VTGetText(int row, int column) const {
  if (row < 0 || row >= rowCount()) return QString();
  const SummaryRow& cells = rows_[static_cast<size_t>(row)];
  if (column == 0) return FromUtf8(cells.ItemName);
  if (column == 1) return FromUtf8(cells.ItemValue);
  return QString();
}

int SummaryModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children, hence 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SummaryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

// Each column's text gets the colour that stays readable on that column's background,
// also under a dark desktop theme.
QVariant SummaryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const bool item_column = index.column() == 0;
  switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be
    // read.
    case Qt::ToolTipRole:
      return VTGetText(index.row(), index.column());
    case Qt::BackgroundRole:
      return item_column ? kItemColumnColor : QApplication::palette().toolTipBase().color();
    case Qt::ForegroundRole:
      return item_column ? QColor(Qt::black) : QApplication::palette().toolTipText().color();
    default:
      return QVariant();
  }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  if (section == 0) return item_title_;
  if (section == 1) return value_title_;
  return QVariant();
}

}  // namespace ostrinel
