/*
 * Answers list box messages from a QListWidget, converting texts from GBK on the way in and back
 * on the way out. Changes made by messages run with m_quiet set, so LBN_SELCHANGE reports only
 * selections that came from elsewhere, such as a click. Both notices also need LBS_NOTIFY in the
 * style. Messages not handled here go on to ControlBackend.
 */
#include "platform/qt/ListBoxBackend.h"

#include "platform/qt/GbkText.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"

#include <QListWidget>

#include <cstring>

namespace qtbridge {

ListBoxBackend::ListBoxBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_listStyle = DWORD(cs.style);
    m_list = new QListWidget(ParentWidgetFor(cs.hwndParent));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    AdoptControl(m_list, cs);
    // Told once the item is selected, not when it becomes current: a click
    // makes the item current before it selects it, and the parent reads the
    // choice (LB_GETCURSEL) while it handles the notice.
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, [this] {
        if (!m_quiet && (m_listStyle & LBS_NOTIFY))
            Command(LBN_SELCHANGE);
    });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
        if (m_listStyle & LBS_NOTIFY)
            Command(LBN_DBLCLK);
    });
}

LRESULT ListBoxBackend::DialogCode() const
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

int ListBoxBackend::Insert(int index, const char* text)
{
    QString value = GbkText::ToQString(text ? text : "");
    int count = m_list->count();
    // Any index outside the list appends, which is how LB_ADDSTRING works with its -1.
    if (index < 0 || index > count)
        index = count;
    // A sorted list ignores the index asked for. The new text goes behind equal ones, compared
    // without case: "b" added to "a", "B", "c" lands at 2.
    if (m_listStyle & LBS_SORT) {
        index = 0;
        while (index < count && QString::compare(m_list->item(index)->text(), value, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    m_quiet = true;
    m_list->insertItem(index, value);
    m_quiet = false;
    return index;
}

bool ListBoxBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    int index = int(wParam);
    bool valid = index >= 0 && index < m_list->count();
    switch (message) {
    case LB_ADDSTRING:
        result = Insert(-1, reinterpret_cast<const char*>(lParam));
        return true;
    case LB_INSERTSTRING:
        result = Insert(index, reinterpret_cast<const char*>(lParam));
        return true;
    case LB_DELETESTRING:
        if (!valid) {
            result = LB_ERR;
            return true;
        }
        m_quiet = true;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_list->takeItem(index);
        m_quiet = false;
        result = m_list->count();
        return true;
    case LB_RESETCONTENT:
        m_quiet = true;
        m_list->clear();
        m_quiet = false;
        result = 0;
        return true;
    case LB_GETCOUNT:
        result = m_list->count();
        return true;
    case LB_GETCURSEL:
        // An item can be current without being selected; only a selected one counts as the choice.
        result = m_list->currentRow() >= 0 && m_list->currentItem()->isSelected() ? m_list->currentRow() : LB_ERR;
        return true;
    case LB_SETCURSEL:
        m_quiet = true;
        // An index outside the list, such as -1, clears the selection and still answers LB_ERR.
        if (valid)
            m_list->setCurrentRow(index);
        else
            m_list->setCurrentRow(-1);
        m_quiet = false;
        result = valid ? index : LB_ERR;
        return true;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
        if (!valid) {
            result = LB_ERR;
            return true;
        }
        // Lengths count GBK bytes, not characters: two Chinese characters give 4. The terminator
        // is copied but not counted, so the caller's buffer needs one byte more than LB_GETTEXTLEN
        // says.
        std::string item = GbkText::FromQString(m_list->item(index)->text());
        if (message == LB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
        result = LRESULT(item.size());
        return true;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        QString value = GbkText::ToQString(lParam ? reinterpret_cast<const char*>(lParam) : "");
        int count = m_list->count();
        result = LB_ERR;
        for (int i = 0; i < count; ++i) {
            // Starts after `index` and wraps, ending with `index` itself: with 4 items and index 1
            // the order is 2, 3, 0, 1, and with -1 it is 0, 1, 2, 3. An empty list never enters
            // the loop, so there is no division by zero.
            int at = (index + 1 + i + count) % count;
            QString item = m_list->item(at)->text();
            if (message == LB_FINDSTRINGEXACT ? item.compare(value, Qt::CaseInsensitive) == 0
                                              : item.startsWith(value, Qt::CaseInsensitive)) {
                result = at;
                break;
            }
        }
        return true;
    }
    case LB_SETITEMDATA:
        if (!valid) {
            result = LB_ERR;
            return true;
        }
        m_list->item(index)->setData(Qt::UserRole, QVariant::fromValue(qlonglong(lParam)));
        result = 0;
        return true;
    case LB_GETITEMDATA:
        // An item whose data was never set gives 0. Stored data of -1 cannot be told from LB_ERR.
        result = valid ? LRESULT(m_list->item(index)->data(Qt::UserRole).toLongLong()) : LB_ERR;
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
