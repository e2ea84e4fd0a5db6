#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "Summary.h"

namespace ostrinel {

// The summary rows as the two-column list shows them: column 0 the item name on a
// light blue background, column 1 its value on the tooltip background. For display
// only: nothing can be edited.
class SummaryModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The summary's column titles: "Metadata Item" and "Metadata Value".
  explicit SummaryModel(QObject* parent = nullptr);
  // Another two-column list with the given column titles.
  SummaryModel(QString item_title, QString value_title, QObject* parent = nullptr);

  // The rows as a whole become rows.
  void SetRows(const std::vector<SummaryRow>& rows);
  // Row index (which must exist) becomes row.
  void SetRow(int index, const SummaryRow& row);

  // The text of a cell: ItemName in column 0, ItemValue in column 1, empty for any
  // other column or a row that does not exist.
  QString VTGetText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<SummaryRow> rows_;
  QString item_title_;
  QString value_title_;
};

}  // namespace ostrinel
