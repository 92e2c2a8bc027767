/*
 * Runs a tab control on a QTabBar set into a frame. Window messages change or query the bar, while
 * a switch made by the user comes back through currentChanged and becomes notifications to the
 * parent. Both paths share m_current, the tab last agreed on, and m_quiet, which is raised while
 * code here changes the bar so that its signal is not taken for the user's. A new message that can
 * alter the current tab has to keep both up to date.
 */
#include "platform/qt/TabBackend.h"

#include "platform/qt/GbkText.h"

#include "platform/core/WinApi.h"

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>

#include <cstring>

namespace qtbridge {

namespace {

// The framed area under the tabs, with the tab row along its top.
class TabHost : public QFrame {
public:
    // The host owns the bar as its child; the constructor of TabBackend borrows the pointer.
    explicit TabHost(QWidget* parent) : QFrame(parent), bar(new QTabBar(this))
    {
        setFrameShape(QFrame::StyledPanel);
        bar->setDrawBase(false);
        bar->setExpanding(false);
    }
    QTabBar* bar;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        // The bar spans the full width at its preferred height, and the margin below keeps the
        // frame's contents clear of it.
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
        setContentsMargins(0, bar->sizeHint().height(), 0, 0);
    }
};

// Pixels of the frame around the display area.
constexpr int kFrame = 2;

} // namespace

TabBackend::TabBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    auto* host = new TabHost(ParentWidgetFor(cs.hwndParent));
    m_bar = host->bar;
    AdoptControl(host, cs);
    // Qt has already switched the bar when this runs. The parent is asked with m_current still
    // holding the old tab, and the new index is stored only once it agrees, before TCN_SELCHANGE
    // goes out.
    QObject::connect(m_bar, &QTabBar::currentChanged, [this](int index) {
        if (m_quiet || index == m_current)
            return;
        NMHDR header;
        if (Notify(header, TCN_SELCHANGING) != 0) {
            // A refusal puts the old tab back. That emits currentChanged again, and the flag keeps
            // it from asking the parent a second time.
            m_quiet = true;
            m_bar->setCurrentIndex(m_current);
            m_quiet = false;
            return;
        }
        m_current = index;
        NMHDR changed;
        Notify(changed, TCN_SELCHANGE);
    });
}

bool TabBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    int index = int(wParam);
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    switch (message) {
    case TCM_INSERTITEM: {
        if (!item) {
            result = -1;
            return true;
        }
        m_quiet = true;
        // An index out of range is moved to the nearest end: with three tabs, 10 appends and -1
        // inserts at the front. The result is the place really used.
        int at = m_bar->insertTab(std::clamp(index, 0, m_bar->count()),
                                  GbkText::ToQString((item->mask & TCIF_TEXT) && item->pszText ? item->pszText : ""));
        m_bar->setTabData(at, QVariant::fromValue(qlonglong(item->lParam)));
        // Read back from the bar, because the first tab becomes current by itself and a tab
        // inserted before the current one shifts its index.
        m_current = m_bar->currentIndex();
        m_quiet = false;
        result = at;
        return true;
    }
    case TCM_DELETEITEM:
        m_quiet = true;
        if (index >= 0 && index < m_bar->count())
            m_bar->removeTab(index);
        // Removing a tab can select another or shift the index; with the last tab gone this is -1.
        m_current = m_bar->currentIndex();
        m_quiet = false;
        result = TRUE;
        return true;
    case TCM_DELETEALLITEMS:
        m_quiet = true;
        while (m_bar->count())
            m_bar->removeTab(0);
        m_current = -1;
        m_quiet = false;
        result = TRUE;
        return true;
    case TCM_GETITEMCOUNT:
        result = m_bar->count();
        return true;
    case TCM_GETCURSEL:
        result = m_bar->currentIndex();
        return true;
    // Selects without notifying the parent, so a caller that shows pages has to switch them
    // itself. The result is the former index, or -1 for a bad one, which changes nothing.
    case TCM_SETCURSEL: {
        int old = m_bar->currentIndex();
        if (index < 0 || index >= m_bar->count()) {
            result = -1;
            return true;
        }
        m_quiet = true;
        m_bar->setCurrentIndex(index);
        m_current = index;
        m_quiet = false;
        result = old;
        return true;
    }
    case TCM_GETITEM:
    case TCM_SETITEM:
        if (!item || index < 0 || index >= m_bar->count()) {
            result = FALSE;
            return true;
        }
        // Both directions touch just the fields the mask names, so a caller can change the text
        // and keep the stored value.
        if (message == TCM_SETITEM) {
            if ((item->mask & TCIF_TEXT) && item->pszText)
                m_bar->setTabText(index, GbkText::ToQString(item->pszText));
            if (item->mask & TCIF_PARAM)
                m_bar->setTabData(index, QVariant::fromValue(qlonglong(item->lParam)));
        } else {
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::string text = GbkText::FromQString(m_bar->tabText(index));
                // The limit counts bytes of the converted text and leaves one for the terminator:
                // with cchTextMax 8, at most 7 bytes are copied.
                size_t n = std::min(text.size(), size_t(item->cchTextMax - 1));
                std::memcpy(item->pszText, text.data(), n);
                item->pszText[n] = '\0';
            }
            if (item->mask & TCIF_PARAM)
                item->lParam = LPARAM(m_bar->tabData(index).toLongLong());
        }
        result = TRUE;
        return true;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || index < 0 || index >= m_bar->count()) {
            result = FALSE;
            return true;
        }
        QRect r = m_bar->tabRect(index);
        *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        result = TRUE;
        return true;
    }
    case TCM_ADJUSTRECT: {
        // FALSE: the display area of a window rectangle; TRUE: the reverse.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect) {
            // With a tab row 25 high, the window rectangle (0, 0, 200, 100) gives the display area
            // (2, 27, 198, 98); the sign turns the same steps round for the reverse.
            int top = m_bar->sizeHint().height();
            int sign = wParam ? -1 : 1;
            rect->left += sign * kFrame;
            rect->right -= sign * kFrame;
            rect->top += sign * (top + kFrame);
            rect->bottom -= sign * kFrame;
        }
        result = 0;
        return true;
    }
    case TCM_SETPADDING: {
        int cx = GET_X_LPARAM(lParam), cy = GET_Y_LPARAM(lParam);
        // A style sheet names the vertical padding first, so cy comes before cx.
        m_bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; }").arg(cy).arg(cx));
        result = 0;
        return true;
    }
    // Accepted without effect: the tabs keep the size the bar gives them.
    case TCM_SETITEMSIZE:
        result = 0;
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
