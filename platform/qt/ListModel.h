#pragma once

// The rows and columns of a list view as Qt's views read them; the list
// view back-end keeps the data.

#include <QAbstractTableModel>

#include <vector>

namespace qtbridge {

class ListViewBackend;

class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(ListViewBackend* owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsertRow(int row) { beginInsertRows(QModelIndex(), row, row); }
    void BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsertRow() { endInsertRows(); }
    void BeginRemoveRow(int row) { beginRemoveRows(QModelIndex(), row, row); }
    void EndRemoveRow() { endRemoveRows(); }
    void BeginInsertColumn(int column) { beginInsertColumns(QModelIndex(), column, column); }
    void EndInsertColumn() { endInsertColumns(); }
    void BeginRemoveColumn(int column) { beginRemoveColumns(QModelIndex(), column, column); }
    void EndRemoveColumn() { endRemoveColumns(); }
    void Changed(int firstRow, int lastRow);
    void HeaderChanged();
    // Rows reordered: between the two, MoveRows takes every persistent
    // index (the selection, the current row) of row r to row newRowOf[r].
    void BeginLayoutChange() { emit layoutAboutToBeChanged(); }
    void MoveRows(const std::vector<int>& newRowOf);
    void EndLayoutChange() { emit layoutChanged(); }

private:
    ListViewBackend* m_owner;
};

} // namespace qtbridge
