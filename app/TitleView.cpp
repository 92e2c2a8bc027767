/*
 * Builds, lays out, draws and runs a custom title bar whose contents are a tree of items. The
 * fixed items come from code and the menu entries from an XML file. Layout writes rectangles into
 * the items on the bar, and both drawing and hit testing read them, so layout must follow a change
 * of size or visibility. Presses on entries post private messages back to the bar, which then
 * opens a pop-up or sends the item's command to the parent; a pop-up's choice returns through
 * OnCommand. The mouse handlers share the hovered id, the capture flag and the open-menu flag.
 */
#include "app/TitleView.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "platform/core/MessageHooks.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/qt/DC.h"
#include "platform/qt/Font.h"
#include "platform/qt/Graphics.h"
#include "platform/qt/Menu.h"
#include "platform/qt/Pen.h"
#include "platform/qt/Picture.h"

#include <tinyxml.h>

namespace {

const char* const MENU_FILE = "MainMenu.xml";
const char* const LOGO_FILE = "LOGO.png";

// Where the bar takes its look from in the scheme.
const char* const STYLE_GROUP = "标题栏";
const char* const FONT_ITEM = "普通文本";
const char* const TEXT_ITEM = "菜单文本";
const char* const HOVER_ENTRY_TEXT_ITEM = "菜单选中文本";
const char* const HOVER_ITEM_TEXT_ITEM = "选中文本";
const char* const BACKGROUND_ITEM = "菜单背景";
const char* const HOVER_BACKGROUND_ITEM = "菜单选中背景";

// The entry that stays hidden until an update is offered, always in red.
const char* const UPGRADE_ENTRY = "升级";
constexpr COLORREF UPGRADE_COLOUR = RGB(230, 50, 70);
const char* const SEPARATOR_ENTRY = "_";

// Entries the title bar handles itself, and their two choices.
const char* const TIME_ZONE_VIEW = "行情.时区设定";
const char* const EXCHANGE_ZONE = "交易所";
const char* const BEIJING_ZONE = "北京";
constexpr int EXCHANGE_ZONE_HOURS = 0;
constexpr int BEIJING_ZONE_HOURS = 8;

// A bar entry or button with this command word sends the number 0.
const char* const TOOLBAR_COMMAND = "打开或关闭工具条";

// Commands from the frame.
const char* const SHOW_UPGRADE_COMMAND = "显示升级菜单";
const char* const REPAINT_COMMANDS[] = {"退出交易", "交易锁定", "交易解锁"};

// A pop-up with more entries than this shows them in columns of this many.
constexpr int MENU_COLUMN = 30;

// Colour-scheme commands: 0x2000 + n for n up to this.
constexpr UINT SCHEME_COMMAND_BASE = 0x2000;
constexpr UINT SCHEME_COMMAND_COUNT = 51;

// The logo's box in pixels (its height is centred on the bar).
constexpr int LOGO_WIDTH = 60;
constexpr int LOGO_HALF_HEIGHT = 12;

// The buttons' look.
constexpr COLORREF BUTTON_LINE = RGB(113, 113, 114);
constexpr COLORREF BUTTON_HOVER_FILL = RGB(197, 208, 224);
constexpr COLORREF BUTTON_HOVER_LINE = RGB(61, 62, 67);
constexpr COLORREF CLOSE_HOVER_FILL = RGB(240, 96, 77);
constexpr COLORREF CLOSE_HOVER_LINE = RGB(255, 255, 255);
constexpr COLORREF RESTORE_BACK_FILL = RGB(230, 230, 230);
constexpr int BUTTON_PEN = 2;
constexpr int BUTTON_HOVER_GROW = 2;

// The message-filter hook that lets the bar follow the mouse while one of
// its pop-ups is open; installed once and kept for the life of the process.
HHOOK g_menuHook = nullptr;

// An open pop-up runs its own message loop, so the bar would not see the mouse. This passes moves
// and double-clicks on to the window they name, with the point converted from screen to client
// coordinates, and OnMouseMove can then switch from one pop-up to the next.
LRESULT TitleMenuFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU && lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if ((msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDBLCLK) && ::IsWindow(msg->hwnd)) {
            POINT point {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
            ::ScreenToClient(msg->hwnd, &point);
            ::SendMessage(msg->hwnd, msg->message, msg->wParam, MAKELPARAM(point.x, point.y));
        }
    }
    // Other hooks in the chain still get the message, and their answer decides whether the menu
    // handles it.
    return ::CallNextHookEx(g_menuHook, code, wParam, lParam);
}

std::unique_ptr<TitleMenuItem> MakeItem(int id, const char* text, const char* view, const char* cmd)
{
    auto item = std::make_unique<TitleMenuItem>();
    item->m_id = id;
    item->m_text = text;
    item->m_view = view;
    item->m_cmd = cmd;
    return item;
}

// TinyXML returns null for an absent attribute, and a std::string must not be built from null.
std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// Searches depth first, the node before its children, so the first match in menu order wins if an
// id occurs twice.
TitleMenuItem* FindIn(TitleMenuItem* node, int id)
{
    if (node->m_id == id)
        return node;
    for (auto& child : node->m_children)
        if (TitleMenuItem* found = FindIn(child.get(), id))
            return found;
    return nullptr;
}

// The right and bottom edges are outside. Of two entries spanning 100 to 150 and 150 to 200, x =
// 150 hits the second alone, and an empty rectangle holds no point.
bool Holds(const RECT& rect, CPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void Outline(CDC& dc, int left, int top, int side)
{
    dc.MoveTo(left, top);
    dc.LineTo(left + side, top);
    dc.LineTo(left + side, top + side);
    dc.LineTo(left, top + side);
    dc.LineTo(left, top);
}

} // namespace

CTitleView::CTitleView() = default;

CTitleView::~CTitleView() = default;

int CTitleView::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    if (!g_menuHook)
        g_menuHook = ::SetWindowsHookEx(WH_MSGFILTER, &TitleMenuFilterProc, nullptr, ::GetCurrentThreadId());
    // The order matters for hit testing, which takes the first match: the caption's rectangle also
    // covers the logo and the main menu, so the caption must come after both.
    m_items.push_back(MakeItem(ID_LOGO, "LOGO", "", ""));
    m_items.push_back(MakeItem(ID_MAIN_MENU, "", "", ""));
    m_items.push_back(MakeItem(ID_CAPTION, "", "", ""));
    m_items.push_back(MakeItem(ID_MINIMIZE, "", "", "最小化"));
    m_items.push_back(MakeItem(ID_RESTORE, "", "", "还原"));
    m_items.push_back(MakeItem(ID_CLOSE, "", "系统", "退出"));
    LoadMainMenu();
    return 0;
}

TitleMenuItem* CTitleView::MainMenu()
{
    for (auto& item : m_items)
        if (item->m_id == ID_MAIN_MENU)
            return item.get();
    return nullptr;
}

void CTitleView::LoadMainMenu()
{
    TitleMenuItem* main = MainMenu();
    if (!main)
        return;
    const std::string path = CSystem::GetConfigDir() + MENU_FILE;
    std::string data;
    TiXmlDocument document;
    // The update may rewrite the file: read it as every settings file is read,
    // refused unparsed when it nests too deep.
    const bool parsed = core::file::ReadFile(path, data) && CXMLFile::ParseText(document, data);
    const TiXmlElement* root = parsed ? document.RootElement() : nullptr;
    const TiXmlElement* menu = root ? root->FirstChildElement() : nullptr;
    // The old entries are dropped only once a new menu has been read, so an unreadable file leaves
    // the present ones in place. Ids restart with each load.
    if (menu) {
        main->m_children.clear();
        int nextId = FIRST_MENU_ID;
        ParseMenuItems(main, menu, nextId);
    }
    // Freshly parsed entries are visible by default, so the upgrade entry has to be hidden again
    // after each load.
    ShowUpgradeItem(FALSE);
}

// The counter is shared by reference through the recursion, which keeps ids unique across the
// whole tree. Numbers go to a parent before its children: an entry numbered n with two leaf
// children takes n to n + 2, and its next sibling gets n + 3.
void CTitleView::ParseMenuItems(TitleMenuItem* parent, const TiXmlElement* element, int& nextId)
{
    if (!parent || !element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto node = std::make_unique<TitleMenuItem>();
        node->m_id = nextId++;
        node->m_text = child->Value() ? child->Value() : "";
        node->m_view = Attribute(child, "VIEW");
        node->m_cmd = Attribute(child, "CMD");
        node->m_key = Attribute(child, "KEY");
        node->m_par = Attribute(child, "PAR");
        if (child->FirstChildElement())
            ParseMenuItems(node.get(), child, nextId);
        parent->m_children.push_back(std::move(node));
    }
}

TitleMenuItem* CTitleView::FindItem(int id)
{
    for (auto& item : m_items)
        if (TitleMenuItem* found = FindIn(item.get(), id))
            return found;
    return nullptr;
}

// An entry is preferred to the main menu item that contains it. The search stops at this second
// level because deeper items are shown in pop-ups and get no rectangle on the bar. Null means the
// point is on no visible item.
TitleMenuItem* CTitleView::ItemFromPoint(CPoint point)
{
    for (auto& item : m_items) {
        if (!item->m_visible || !Holds(item->m_rect, point))
            continue;
        for (auto& child : item->m_children)
            if (child->m_visible && Holds(child->m_rect, point))
                return child.get();
        return item.get();
    }
    return nullptr;
}

void CTitleView::ExecuteItem(int id)
{
    TitleMenuItem* item = FindItem(id);
    if (!item)
        return;
    // CMD becomes the command's name, PAR its value and VIEW its route, and the parent decides
    // where it goes.
    CCommand command(item->m_cmd, CCmdVal(item->m_par), item->m_view);
    if (item->m_cmd == TOOLBAR_COMMAND)
        command.m_value = CCmdVal(0);
    SendCommand(GetParent(), &command);
}

// Places the logo and the entries from the left and the buttons from the right, then lets the
// caption span everything left of the buttons. Without a window there is no client area to
// measure, so a call that early does nothing.
void CTitleView::LayoutItems()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    CFont* font = CStyle::GetFont(STYLE_GROUP, FONT_ITEM);

    TitleMenuItem* logo = FindItem(ID_LOGO);
    TitleMenuItem* main = MainMenu();
    TitleMenuItem* minimize = FindItem(ID_MINIMIZE);
    TitleMenuItem* restore = FindItem(ID_RESTORE);
    TitleMenuItem* close = FindItem(ID_CLOSE);
    TitleMenuItem* caption = FindItem(ID_CAPTION);
    if (!logo || !main || !minimize || !restore || !close || !caption)
        return;

    const int logoLeft = client.left + CStyle::_DpiAdj(6);
    // Centres the logo on the bar: at a height of 40 it runs from 20 - 12 = 8 to 20 + 12 = 32.
    logo->m_rect = RECT {logoLeft, h / 2 + client.top - LOGO_HALF_HEIGHT, logoLeft + LOGO_WIDTH, h / 2 + LOGO_HALF_HEIGHT};

    const int first = logo->m_rect.right + 2 * CStyle::_DpiAdj(10);
    int x = first;
    for (auto& entry : main->m_children) {
        if (!entry->m_visible) {
            // A hidden entry takes no room and can never be hit.
            entry->m_rect = RECT {};
            continue;
        }
        const int width = GetFontSize(font, entry->m_text).cx + CStyle::_DpiAdj(10);
        entry->m_rect = RECT {x, client.top + CStyle::_DpiAdj(2), x + width, client.bottom - CStyle::_DpiAdj(2)};
        x += width;
    }
    // The main menu covers exactly the run of visible entries. ItemFromPoint looks at an entry
    // only when the point is inside this rectangle, so it must enclose them all.
    main->m_rect = RECT {first, client.top, x, client.bottom};

    // For a client 1000 wide and 40 high, with no scaling, side is 20. The close box first spans
    // 977 to 997 and shrinks to 980 to 994; restore then gets 955 to 975, minimise 930 to 950, and
    // the caption ends at 925.
    const int side = h / 2;
    CRect closeRect(client.right - CStyle::_DpiAdj(3) - side, client.top + h / 4, client.right - CStyle::_DpiAdj(3),
                    client.bottom - h / 4);
    closeRect.DeflateRect(CStyle::_DpiAdj(3), CStyle::_DpiAdj(3));
    close->m_rect = closeRect;
    const int restoreRight = closeRect.left - CStyle::_DpiAdj(5);
    restore->m_rect = RECT {restoreRight - side, closeRect.top, restoreRight, closeRect.bottom};
    const int minimizeRight = restore->m_rect.left - CStyle::_DpiAdj(5);
    minimize->m_rect = RECT {minimizeRight - side, closeRect.top, minimizeRight, closeRect.bottom};
    caption->m_rect = RECT {client.left, client.top, minimize->m_rect.left - CStyle::_DpiAdj(5), client.bottom};
}

void CTitleView::ShowUpgradeItem(BOOL show)
{
    TitleMenuItem* main = MainMenu();
    if (!main)
        return;
    for (auto& entry : main->m_children) {
        if (entry->m_text == UPGRADE_ENTRY) {
            entry->m_visible = show != FALSE;
            // Showing or hiding an entry shifts those after it, so the rectangles are computed
            // again. Repainting is left to the caller.
            LayoutItems();
            return;
        }
    }
}

// Fills the menu from the node's children and calls itself for those that have children of their
// own. Menu ids are the item ids, which is how OnCommand finds the chosen node again.
void CTitleView::BuildMenu(CMenu* menu, TitleMenuItem* node)
{
    if (!menu || !node)
        return;
    const int count = int(node->m_children.size());
    for (int i = 0; i < count; ++i) {
        TitleMenuItem& child = *node->m_children[size_t(i)];
        if (child.HasChildren()) {
            auto sub = std::make_unique<CMenu>();
            sub->CreateMenu();
            BuildMenu(sub.get(), &child);
            menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub->GetSafeHmenu()), child.m_text.c_str());
            // The parent menu holds just the handle, so the wrapper object is kept here until
            // OpenPopup has finished with the menu.
            m_subMenus.push_back(std::move(sub));
            continue;
        }
        if (child.m_text == SEPARATOR_ENTRY) {
            menu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        UINT flags = MF_STRING;
        // Index 0 is left out because a break there would begin with an empty column. With 65
        // plain entries the breaks fall at indexes 30 and 60, giving columns of 30, 30 and 5.
        if (count > MENU_COLUMN && i > 0 && i % MENU_COLUMN == 0)
            flags |= MF_MENUBARBREAK;
        // The menu is rebuilt for each opening, so the tick follows the time zone in force at that
        // moment.
        if (child.m_view == TIME_ZONE_VIEW) {
            const int zone = CSystem::GetTimeZone();
            if ((child.m_cmd == EXCHANGE_ZONE && zone == EXCHANGE_ZONE_HOURS)
                || (child.m_cmd == BEIJING_ZONE && zone == BEIJING_ZONE_HOURS))
                flags |= MF_CHECKED;
        }
        // A menu draws the text after a tab as a separate shortcut column.
        const std::string text = child.m_key.empty() ? child.m_text : child.m_text + "\t" + child.m_key;
        menu->AppendMenu(flags, UINT_PTR(child.m_id), text.c_str());
    }
}

int CTitleView::OnCommandEx(void* sender, CCommand* command)
{
    // Commands from the parent end here and are answered with 1, whether or not their word is
    // known. Those from other senders, or with a null argument, take the base class's way.
    if (!sender || !command || sender != static_cast<void*>(GetParent()))
        return CQuoteView::OnCommandEx(sender, command);
    if (command->m_name == SHOW_UPGRADE_COMMAND) {
        ShowUpgradeItem(TRUE);
        Invalidate();
    } else {
        for (const char* word : REPAINT_COMMANDS)
            if (command->m_name == word)
                Invalidate();
    }
    return 1;
}

CWnd* CTitleView::Frame() const
{
    return GetTopLevelParent();
}

bool CTitleView::FrameZoomed() const
{
    CWnd* frame = Frame();
    // A bar that is its own top-level window has no frame around it and counts as not maximised.
    return frame && frame != this && frame->IsZoomed();
}

void CTitleView::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, CStyle::GetColor(STYLE_GROUP, BACKGROUND_ITEM));
    CFont* font = CStyle::GetFont(STYLE_GROUP, FONT_ITEM);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    const COLORREF normal = CStyle::GetColor(STYLE_GROUP, TEXT_ITEM);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    for (auto& item : m_items) {
        // The continue statements in this switch move on to the next item of the loop. What
        // reaches the code below is the main menu, whose own text is empty, so the visible work is
        // in its children.
        switch (item->m_id) {
        case ID_LOGO:
            DrawLogo(dc, item->m_rect);
            continue;
        case ID_CAPTION:
            continue;
        case ID_MINIMIZE:
        case ID_RESTORE:
        case ID_CLOSE:
            DrawButton(dc, *item);
            continue;
        default:
            break;
        }
        if (!item->m_visible)
            continue;
        RECT rect = item->m_rect;
        dc.SetTextColor(item->m_id == m_hoverId ? CStyle::GetColor(STYLE_GROUP, HOVER_ITEM_TEXT_ITEM) : normal);
        dc.DrawText(item->m_text, &rect, format);
        for (auto& child : item->m_children) {
            if (!child->m_visible)
                continue;
            RECT entry = child->m_rect;
            COLORREF colour = normal;
            if (child->m_id == m_hoverId) {
                dc.FillSolidRect(entry, CStyle::GetColor(STYLE_GROUP, HOVER_BACKGROUND_ITEM));
                colour = CStyle::GetColor(STYLE_GROUP, HOVER_ENTRY_TEXT_ITEM);
            }
            // Tested after the hover case so that the upgrade entry keeps its own text colour even
            // on the hover background.
            if (child->m_text == UPGRADE_ENTRY)
                colour = UPGRADE_COLOUR;
            dc.SetTextColor(colour);
            dc.DrawText(child->m_text, &entry, format);
        }
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CTitleView::DrawLogo(CDC& dc, const RECT& rect)
{
    // The picture is loaded at each paint, so a replaced file shows at the next one; if loading
    // fails the logo's place stays empty.
    CPicture logo;
    if (!logo.Load(CSystem::GetResDir() + LOGO_FILE))
        return;
    CGraphics graphics(&dc);
    graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    graphics.DrawImage(logo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CTitleView::DrawButton(CDC& dc, const TitleMenuItem& item)
{
    CRect rect(item.m_rect);
    const int w = rect.Width();
    const int h = rect.Height();
    // Before the first layout, or on a very low bar, the rectangle has no area and there is
    // nothing to draw.
    if (w <= 0 || h <= 0)
        return;
    COLORREF line = BUTTON_LINE;
    if (item.m_id == m_hoverId) {
        // The highlight reaches beyond the button's rectangle, but hit testing still uses the
        // smaller one.
        CRect grown = rect;
        grown.InflateRect(BUTTON_HOVER_GROW, BUTTON_HOVER_GROW);
        const bool close = item.m_id == ID_CLOSE;
        dc.FillSolidRect(grown, close ? CLOSE_HOVER_FILL : BUTTON_HOVER_FILL);
        line = close ? CLOSE_HOVER_LINE : BUTTON_HOVER_LINE;
    }
    CPen pen(PS_SOLID, BUTTON_PEN, line);
    CPen* oldPen = dc.SelectObject(&pen);
    switch (item.m_id) {
    case ID_CLOSE: {
        CRect cross = rect;
        cross.DeflateRect(w / 6, h / 6);
        dc.MoveTo(cross.left, cross.top);
        dc.LineTo(cross.right, cross.bottom);
        dc.MoveTo(cross.right, cross.top);
        dc.LineTo(cross.left, cross.bottom);
        break;
    }
    case ID_MINIMIZE:
        dc.MoveTo(rect.left + w / 6, rect.bottom - h / 3);
        dc.LineTo(rect.right - w / 6, rect.bottom - h / 3);
        break;
    case ID_RESTORE:
        if (!FrameZoomed()) {
            Outline(dc, rect.left + w / 6, rect.top + w / 6, h - h / 3);
        } else {
            // A maximised frame gets two overlapping squares. For a box 20 wide and 14 high, side
            // is 7, the rear square sits at (4, 3) and the front one at (3, 4). Filling the front
            // square before outlining it hides the rear lines that would show through.
            const int side = h / 2;
            Outline(dc, rect.left + h / 3, rect.top + w / 6, side);
            const int left = rect.left + w / 6;
            const int top = rect.top + h / 3;
            dc.FillSolidRect(left, top, side, side, RESTORE_BACK_FILL);
            Outline(dc, left, top, side);
        }
        break;
    default:
        break;
    }
    // The pen is a local object and must be out of the device context before it is destroyed.
    dc.SelectObject(oldPen);
}

void CTitleView::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    // A minimised window reports a size of zero; the last good layout is kept then.
    if (cx && cy)
        LayoutItems();
}

void CTitleView::OnLButtonDown(UINT flags, CPoint point)
{
    TitleMenuItem* item = ItemFromPoint(point);
    if (item) {
        m_hoverId = item->m_id;
        Invalidate();
        switch (item->m_id) {
        case ID_LOGO:
        case ID_CAPTION:
            // The press is handed to the frame as one on a real caption, in screen coordinates, so
            // the system's own window dragging takes over. A maximised frame is not dragged.
            if (!FrameZoomed()) {
                if (CWnd* frame = Frame()) {
                    CPoint screen = point;
                    ClientToScreen(&screen);
                    frame->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
                }
            }
            break;
        default:
            // The main menu and the button range do nothing on a press.
            if (item->m_id == ID_MAIN_MENU || (item->m_id >= FIRST_BUTTON_ID && item->m_id <= ID_CLOSE))
                break;
            if (!item->HasChildren()) {
                // Both actions are posted, not run here, so this handler returns before a command
                // or the pop-up's own message loop begins.
                PostMessage(WM_TITLE_EXECUTE, WPARAM(item->m_id));
            } else {
                PostMessage(WM_TITLE_POPUP, 0, reinterpret_cast<LPARAM>(item));
                m_menuOpen = true;
            }
            break;
        }
    }
    CQuoteView::OnLButtonDown(flags, point);
}

void CTitleView::OnLButtonUp(UINT flags, CPoint point)
{
    TitleMenuItem* item = ItemFromPoint(point);
    // The three buttons act on release, which is why OnLButtonDown leaves them alone.
    if (item && (item->m_id == ID_MINIMIZE || item->m_id == ID_RESTORE || item->m_id == ID_CLOSE))
        ExecuteItem(item->m_id);
    CQuoteView::OnLButtonUp(flags, point);
}

void CTitleView::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (TitleMenuItem* item = ItemFromPoint(point)) {
        m_hoverId = item->m_id;
        if (item->m_id == ID_LOGO || item->m_id == ID_CAPTION) {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_SYSCOMMAND, FrameZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
        } else if (item->m_id > 0 && !item->HasChildren()) {
            PostMessage(WM_TITLE_EXECUTE, WPARAM(item->m_id));
        }
    }
    Default();
}

// Ends hovering as well as the capture: -1 stands for no hovered item. Mouse moves off the entries
// and buttons come here, and so do commands about to run or just handled.
void CTitleView::ReleaseMouse()
{
    if (m_captured || CWnd::GetCapture() == this)
        ::ReleaseCapture();
    m_captured = false;
    m_hoverId = -1;
    Invalidate();
}

void CTitleView::OnMouseMove(UINT flags, CPoint point)
{
    TitleMenuItem* item = ItemFromPoint(point);
    if (!item || item->m_id == ID_LOGO || item->m_id == ID_MAIN_MENU || item->m_id == ID_CAPTION) {
        ReleaseMouse();
        if (item)
            return;
    } else {
        if (!m_captured) {
            // With the capture held, moves outside the bar still arrive here. ItemFromPoint then
            // finds nothing and ReleaseMouse clears the highlight, so no entry stays lit after the
            // mouse has left.
            SetCapture();
            m_captured = true;
        }
        // Acting only on a change of item keeps a pop-up from being closed and reopened by each
        // small move over the same entry.
        if (item->m_id != m_hoverId) {
            m_hoverId = item->m_id;
            Invalidate();
            if (item->m_id > 0 && item->HasChildren()) {
                // Closing the open pop-up ends its menu loop, which clears the
                // flag; the new pop-up opens only if one was open before.
                const bool wasOpen = m_menuOpen;
                SendMessage(WM_CANCELMODE);
                m_menuOpen = wasOpen;
                if (m_menuOpen)
                    PostMessage(WM_TITLE_POPUP, 0, reinterpret_cast<LPARAM>(item));
            }
        }
    }
    Invalidate();
    CQuoteView::OnMouseMove(flags, point);
}

// Compares addresses without reading through the given pointer. The pointer travels in a posted
// message and the menu may have been reloaded since, so this test must come before any use of the
// item.
bool CTitleView::IsBarEntry(const TitleMenuItem* item)
{
    TitleMenuItem* main = MainMenu();
    if (!main || !item)
        return false;
    for (auto& entry : main->m_children)
        if (entry.get() == item)
            return true;
    return false;
}

void CTitleView::OpenPopup(TitleMenuItem* item)
{
    if (!IsBarEntry(item) || !item->HasChildren())
        return;
    m_menuOpen = true;
    CMenu menu;
    menu.CreatePopupMenu();
    BuildMenu(&menu, item);
    // The pop-up hangs from the entry's bottom left corner; menu tracking expects screen
    // coordinates.
    CPoint corner(item->m_rect.left, item->m_rect.bottom);
    ClientToScreen(&corner);
    // Returns when the pop-up has closed. The choice is not returned here but arrives as a
    // WM_COMMAND at this window, so OnCommand handles it.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, corner.x, corner.y, this);
    menu.DestroyMenu();
    // The submenu wrappers may go only now, as the pop-up used their handles while it was open.
    m_subMenus.clear();
}

LRESULT CTitleView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TITLE_POPUP:
        OpenPopup(reinterpret_cast<TitleMenuItem*>(lParam));
        return 0;
    case WM_TITLE_EXECUTE:
        // The capture is given up before the command runs, since the command may open or close
        // windows.
        ReleaseMouse();
        ExecuteItem(int(wParam));
        return 0;
    case WM_EXITMENULOOP:
        // OnMouseMove relies on this reset and puts its saved value back when it moves from one
        // open pop-up to another.
        m_menuOpen = false;
        return 0;
    case WM_NCHITTEST:
        return DefWindowProc(message, wParam, lParam);
    default:
        return CQuoteView::WindowProc(message, wParam, lParam);
    }
}

BOOL CTitleView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (TitleMenuItem* item = FindItem(int(id))) {
        if (item->m_view == TIME_ZONE_VIEW) {
            // Any word other than the exchange's selects the Beijing zone, that is 8.
            CSystem::SetTimeZone(item->m_cmd == EXCHANGE_ZONE ? EXCHANGE_ZONE_HOURS : BEIJING_ZONE_HOURS);
            if (CWnd* frame = Frame())
                frame->Invalidate();
        } else {
            // Unlike ExecuteItem, this sends PAR as it stands even for the toolbar command.
            CCommand command(item->m_cmd, CCmdVal(item->m_par), item->m_view);
            SendCommand(GetParent(), &command);
        }
    }
    ReleaseMouse();
    if (OnSchemeCommand(id))
        return TRUE;
    return CQuoteView::OnCommand(wParam, lParam);
}

// Ids from 0x2000 to 0x2032 are taken, and the number n counts through the schemes first and three
// font sizes after them. With four schemes, n = 0 to 3 choose a scheme at the present size, and n
// = 4 to 6 keep the scheme and set size 0 to 2. A larger n changes nothing but still counts as
// handled.
bool CTitleView::OnSchemeCommand(UINT id)
{
    if (id < SCHEME_COMMAND_BASE || id >= SCHEME_COMMAND_BASE + SCHEME_COMMAND_COUNT)
        return false;
    const UINT n = id - SCHEME_COMMAND_BASE;
    std::vector<std::string> names;
    CStyle::GetStyles(names);
    if (n < names.size())
        CStyle::SetStyle(names[n], unsigned(CStyle::GetFontSize()), 0);
    else if (n <= names.size() + 2)
        CStyle::SetStyle(CStyle::GetCurStyleName(), unsigned(n - names.size()), 0);
    return true;
}

void CTitleView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQuoteView::OnGetMinMaxInfo(info);
    if (!info)
        return;
    info->ptMinTrackSize.x = 0;
    // The bar asks for twice the text height and sets no minimum width, so it does not limit how
    // narrow the frame can be.
    info->ptMinTrackSize.y = 2 * GetFontSize(CStyle::GetFont(STYLE_GROUP, FONT_ITEM), "字").cy;
}
