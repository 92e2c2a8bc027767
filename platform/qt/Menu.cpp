/*
 * Keeps a menu as a plain list of items and builds a Qt menu from it only while it is being shown.
 * AppendMenu and the state setters change the list; TrackPopupMenu lets the owner adjust it, has
 * Fill copy it into a QMenu, runs that and reports the choice. g_tracking heads a chain of
 * Tracking records, one per TrackPopupMenu call in progress, through which EndTracked and
 * TrackedMouse reach the innermost menu. CreatePopupMenu must come first, since without a handle
 * nothing can be appended or shown.
 */
#include "platform/qt/Menu.h"

#include "platform/qt/GbkText.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/MessageHooks.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

using qtbridge::GbkText;

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    // The handle is the object's own address, which is what lets FromHandle be a mere cast; it is
    // good only while the object lives.
    m_hMenu = reinterpret_cast<HMENU>(this);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Sub-menus are held by plain pointer: this drops the links and leaves the CMenu objects to
    // whoever owns them.
    m_items.clear();
    m_hMenu = nullptr;
    return TRUE;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    return reinterpret_cast<CMenu*>(menu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR item, const char* text)
{
    if (!m_hMenu)
        return FALSE;
    Item entry;
    entry.flags = flags;
    if (flags & MF_POPUP)
        entry.popup = FromHandle(reinterpret_cast<HMENU>(item));
    else
        entry.id = UINT(item);
    entry.text = text ? text : "";
    m_items.push_back(entry);
    return TRUE;
}

CMenu::Item* CMenu::Find(UINT item, UINT flags)
{
    return const_cast<Item*>(static_cast<const CMenu*>(this)->Find(item, flags));
}

const CMenu::Item* CMenu::Find(UINT item, UINT flags) const
{
    // A position counts within this menu alone, separators included, and does not reach into
    // sub-menus.
    if (flags & MF_BYPOSITION)
        return item < m_items.size() ? &m_items[item] : nullptr;
    // By command the search goes depth first in list order and the first match wins: if a sub-menu
    // holding command 7 stands before this menu's own item 7, the sub-menu's is found.
    for (const Item& entry : m_items) {
        if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item)
            return &entry;
        if (entry.popup)
            if (const Item* inner = entry.popup->Find(item, flags))
                return inner;
    }
    return nullptr;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    Item* entry = Find(item, flags);
    if (!entry)
        return UINT(-1);
    UINT old = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    Item* entry = Find(item, flags);
    if (!entry)
        return UINT(-1);
    UINT old = entry->flags & (MF_GRAYED | MF_DISABLED);
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? int(m_items.size()) : -1;
}

// Separators answer 0 and sub-menus UINT(-1), the same as a position out of range.
UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size())
        return UINT(-1);
    const Item& entry = m_items[size_t(position)];
    if (entry.flags & MF_POPUP)
        return UINT(-1);
    return (entry.flags & MF_SEPARATOR) ? 0 : entry.id;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const Item* entry = Find(item, flags);
    return entry ? entry->flags : UINT(-1);
}

std::string CMenu::GetMenuString(UINT item, UINT flags) const
{
    const Item* entry = Find(item, flags);
    return entry ? entry->text : std::string();
}

CMenu* CMenu::GetSubMenu(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size())
        return nullptr;
    return m_items[size_t(position)].popup;
}

namespace {

void Fill(QMenu& target, const CMenu& source)
{
    for (const CMenu::Item& entry : source.Items()) {
        if (entry.flags & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        QString text = GbkText::ToQString(entry.text);
        if (entry.popup) {
            QMenu* sub = target.addMenu(text);
            Fill(*sub, *entry.popup);
            continue;
        }
        // Qt shows what follows a tab as the key column, as the original does.
        QAction* action = target.addAction(text);
        action->setData(entry.id);
        // A click flips only this temporary action; the stored MF_CHECKED changes through
        // CheckMenuItem.
        action->setCheckable(entry.flags & MF_CHECKED);
        action->setChecked(entry.flags & MF_CHECKED);
        action->setEnabled(!(entry.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

} // namespace

namespace {

// The menu being tracked; menus opened while one is tracked nest.
struct Tracking {
    HWND owner = nullptr;
    QPointer<QMenu> shown;
    bool ended = false;
    Tracking* outer = nullptr;
};

Tracking* g_tracking = nullptr;

// A null owner ends the innermost menu whoever owns it; any other must be that menu's owner, as
// outer menus are not searched.
bool EndTracked(HWND owner)
{
    Tracking* t = g_tracking;
    if (!t || t->ended || (owner && owner != t->owner))
        return false;
    // Outlives the QMenu, so TrackPopupMenu can discard a choice after the menu has closed.
    t->ended = true;
    if (t->shown)
        t->shown->close();
    return true;
}

// Hands the pointer's moves and double-clicks outside the open menus to the
// message-filter hooks, as the menu loop of the original shows them.
class PointerWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (qobject_cast<QMenu*>(QApplication::widgetAt(global)))
            return QObject::eventFilter(watched, event);
        CMenu::TrackedMouse(type == QEvent::MouseMove ? WM_MOUSEMOVE : WM_LBUTTONDBLCLK,
                            POINT{global.x(), global.y()});
        return QObject::eventFilter(watched, event);
    }
};

// Each sub-menu is a widget with events of its own, so the filter has to be put on all of them.
void Watch(QMenu& menu, PointerWatch& watch)
{
    menu.installEventFilter(&watch);
    for (QAction* action : menu.actions())
        if (QMenu* sub = action->menu())
            Watch(*sub, watch);
}

} // namespace

BOOL CMenu::TrackedMouse(UINT message, POINT screen)
{
    Tracking* t = g_tracking;
    if (!t || t->ended || !t->owner)
        return FALSE;
    MSG msg;
    msg.hwnd = t->owner;
    msg.message = message;
    msg.wParam = 0;
    // Packs 16 bits per coordinate, x low and y high: (300, 200) gives 200 * 65536 + 300 =
    // 13107500. The full values travel in pt.
    msg.lParam = MAKELPARAM(screen.x, screen.y);
    msg.time = ::GetTickCount();
    msg.pt = screen;
    ::CallMsgFilter(&msg, MSGF_MENU);
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*)
{
    if (!m_hMenu)
        return FALSE;
    core::menu::SetEndHandler(&EndTracked);
    HWND ownerHwnd = owner ? owner->GetSafeHwnd() : nullptr;
    // Sent before Fill reads the items, so what the owner checks, greys or appends in its handler
    // still shows.
    if (ownerHwnd)
        ::SendMessage(ownerHwnd, WM_INITMENUPOPUP, WPARAM(m_hMenu), 0);
    Tracking tracking;
    tracking.owner = ownerHwnd;
    tracking.outer = g_tracking;
    // Linked before the choice is sought, so EndTracked can mark this record even while there is
    // no QMenu to close.
    g_tracking = &tracking;
    UINT chosen = 0;
    const core::WindowManager::ModalScope loop(ownerHwnd);
    if (!CTestHooks::AnswerMenu(*this, chosen)) {
        QMenu menu;
        Fill(menu, *this);
        PointerWatch watch;
        Watch(menu, watch);
        tracking.shown = &menu;
        if (!tracking.ended)
            if (QAction* action = menu.exec(QPoint(x, y)))
                chosen = action->data().toUInt();
    }
    g_tracking = tracking.outer;
    if (tracking.ended)
        chosen = 0;
    // The owner may have been destroyed while the menu's nested loop ran, hence the fresh check
    // here and before posting.
    if (ownerHwnd && ::IsWindow(ownerHwnd))
        ::SendMessage(ownerHwnd, WM_EXITMENULOOP, 0, 0);
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    // Posted, not sent, so the command is handled after this call has returned. As 0 stands for no
    // choice, an item with id 0 is not reported.
    if (chosen && ownerHwnd && ::IsWindow(ownerHwnd))
        ::PostMessage(ownerHwnd, WM_COMMAND, MAKEWPARAM(int(chosen), 0), 0);
    return TRUE;
}
