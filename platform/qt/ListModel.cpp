/*
 * Answers the questions Qt's table view asks about cells, flags and headings by reading the list
 * back-end at each call; the model itself stores nothing but the owner pointer. Ticks made in the
 * view go the other way, through setData to the back-end's SetChecked. When the back-end changes
 * its data it reports that through Changed, MoveRows, HeaderChanged and the begin/end pairs, and
 * the view then reads again.
 */
#include "platform/qt/ListModel.h"

#include "platform/qt/GbkText.h"
#include "platform/qt/ListViewBackend.h"

#include "platform/qt/ControlMessages.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace qtbridge {

namespace {

// Only the low two bits hold the alignment, so other format flags set beside them do not disturb
// the choice; anything but right or centre is left.
Qt::Alignment AlignmentOf(int format)
{
    switch (format & 0x3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The header's check box, drawn as the style draws a row's.
QPixmap HeaderBox(bool checked)
{
    QStyle* style = QApplication::style();
    int width = style->pixelMetric(QStyle::PM_IndicatorWidth);
    int height = style->pixelMetric(QStyle::PM_IndicatorHeight);
    QPixmap box(width, height);
    // A new pixmap has undefined contents; without the fill, the parts the style leaves unpainted
    // would show garbage.
    box.fill(Qt::transparent);
    QPainter painter(&box);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, width, height);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return box;
}

} // namespace

ListModel::ListModel(ListViewBackend* owner) : m_owner(owner) {}

// Reports the rows announced to the view, not those stored: Qt needs the count to change only
// between a begin and an end call, and appended rows may still be waiting for the back-end's
// Flush. A valid parent gives 0, since a table has no child rows.
int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_owner->ViewRowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_owner->ColumnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return GbkText::ToQString(m_owner->CellText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(m_owner->ColumnAt(index.column()).format));
    case Qt::CheckStateRole:
        // An invalid QVariant here means "no check box", so the view draws one in the first column
        // only, and only while the style asks for it.
        if (index.column() == 0 && m_owner->HasCheckBoxes())
            return m_owner->IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

// Emits no dataChanged itself: SetChecked leads to SetState, which calls Changed for the row and
// notifies the parent window.
bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0 || !m_owner->HasCheckBoxes())
        return false;
    m_owner->SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && m_owner->HasCheckBoxes())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_owner->ColumnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return GbkText::ToQString(m_owner->ColumnAt(section).text);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(m_owner->ColumnAt(section).format));
    if (role == Qt::DecorationRole && section == 0 && m_owner->HasCheckBoxes())
        return HeaderBox(m_owner->HeaderChecked());
    return QVariant();
}

// Takes a loose range and clamps it: with 100 rows, 3 to 500 is reported as 3 to 99. An empty
// model or a range that ends up reversed emits nothing, as there would be no valid index to send.
void ListModel::Changed(int firstRow, int lastRow)
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    firstRow = std::max(0, firstRow);
    lastRow = std::min(rowCount() - 1, lastRow);
    if (firstRow <= lastRow)
        emit dataChanged(index(firstRow, 0), index(lastRow, columnCount() - 1));
}

// Must run between BeginLayoutChange and EndLayoutChange, after the rows have moved. With newRowOf
// = {1, 2, 0}, an index on row 0 goes to row 1 and one on row 2 to row 0; the column stays.
// Indexes outside the table are passed through unchanged.
void ListModel::MoveRows(const std::vector<int>& newRowOf)
{
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        const bool moves = index.isValid() && size_t(index.row()) < newRowOf.size();
        to.append(moves ? this->index(newRowOf[size_t(index.row())], index.column()) : index);
    }
    changePersistentIndexList(from, to);
}

void ListModel::HeaderChanged()
{
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace qtbridge
