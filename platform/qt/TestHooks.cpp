/*
 * Lets a test drive the user interface without a person at it. One half holds queues of prepared
 * answers and lists of what was asked: message boxes, modal dialogs, menus and save dialogs come
 * to the Answer functions, which take the next answer, record the call and return true, or return
 * false to leave the real window to the caller. The other half sends mouse and key events to the
 * widgets behind the windows. Answers are used in the order queued, so a test queues them before
 * the action that needs them, and Reset drops what is left.
 */
#include "platform/qt/TestHooks.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/Menu.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/File.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include <deque>

using qtbridge::GbkText;
using qtbridge::WidgetBackend;

namespace {

// Left as it is, this cancels the dialog and does nothing before that.
struct ModalAnswer {
    int answer = IDCANCEL;
    std::function<void(CDialog&)> act;
};

// The queues are consumed from the front, while the vectors grow until Reset.
struct Hooks {
    std::deque<std::pair<int, std::function<void()>>> boxAnswers;
    std::vector<CTestHooks::MessageBoxCall> boxes;
    std::deque<ModalAnswer> modalAnswers;
    std::vector<CTestHooks::ModalCall> modals;
    std::vector<CTestHooks::TipCall> tips;
    std::deque<std::pair<std::string, std::function<void()>>> saveAnswers;
    std::vector<std::string> saveNames;
    std::deque<std::pair<UINT, std::function<void()>>> menuAnswers;
    std::vector<std::vector<std::string>> menus;
    std::vector<std::vector<CTestHooks::MenuItem>> menuItems;
    // The dialog AnswerModal is answering right now, with its result once NoteModalEnd has
    // reported one.
    CDialog* ending = nullptr;
    INT_PTR endResult = 0;
    bool ended = false;
    // Set to have message boxes and modal dialogs shown on the offscreen platform too; a queued
    // answer still comes first.
    bool modalsShown = false;
};

Hooks& State()
{
    static Hooks hooks;
    return hooks;
}

// The answer of a box's default button.
int DefaultAnswer(UINT type)
{
    // Indexed by the button set in the type and then by the default button. Sets with fewer than
    // three buttons repeat the last one.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},          // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},  // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},         // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT kind = type & MB_TYPEMASK;
    // A button set beyond the table is treated as MB_OK.
    if (kind >= std::size(kButtons))
        kind = 0;
    // MB_YESNO | MB_DEFBUTTON2 gives 0x100 >> 8 = 1 and so IDNO; a fourth button, 3, is held at
    // column 2.
    UINT which = (type & MB_DEFMASK) >> 8;
    return kButtons[kind][std::min<UINT>(which, 2)];
}

QWidget* WidgetOf(CWnd* wnd)
{
    WidgetBackend* backend = wnd ? WidgetBackend::Of(wnd->GetSafeHwnd()) : nullptr;
    return backend ? backend->Widget() : nullptr;
}

// The events are delivered before this returns, so handlers have run by then. A double click is
// press, release, double click, release, the order Qt itself delivers.
void SendClick(QWidget* target, QPoint at, bool twice)
{
    QPointF local(at);
    QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dbl);
        QMouseEvent again(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &again);
    }
}

// The layer's focus window decides, not Qt's. A widget that passes its focus on is replaced by its
// proxy, which is the one that takes the keys.
QWidget* FocusWidget()
{
    HWND focus = ::GetFocus();
    WidgetBackend* backend = focus ? WidgetBackend::Of(focus) : nullptr;
    QWidget* w = backend ? backend->Widget() : nullptr;
    if (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

} // namespace

// References obtained from the getters stay valid but show empty lists afterwards.
void CTestHooks::Reset()
{
    State() = Hooks();
}

void CTestHooks::QueueMessageBoxAnswer(int answer, std::function<void()> act)
{
    State().boxAnswers.emplace_back(answer, std::move(act));
}

const std::vector<CTestHooks::MessageBoxCall>& CTestHooks::MessageBoxes()
{
    return State().boxes;
}

void CTestHooks::QueueModalAnswer(int answer, std::function<void(CDialog&)> act)
{
    State().modalAnswers.push_back(ModalAnswer{answer, std::move(act)});
}

const std::vector<CTestHooks::ModalCall>& CTestHooks::ModalDialogs()
{
    return State().modals;
}

const std::vector<CTestHooks::TipCall>& CTestHooks::Tips()
{
    return State().tips;
}

void CTestHooks::NoteTip(HWND control, const std::string& title, const std::string& text)
{
    State().tips.push_back(TipCall{control, title, text});
}

void CTestHooks::QueueSaveFileAnswer(const std::string& path, std::function<void()> act)
{
    State().saveAnswers.emplace_back(path, std::move(act));
}

void CTestHooks::QueueMenuAnswer(UINT command, std::function<void()> act)
{
    State().menuAnswers.emplace_back(command, std::move(act));
}

const std::vector<std::vector<std::string>>& CTestHooks::Menus()
{
    return State().menus;
}

const std::vector<std::vector<CTestHooks::MenuItem>>& CTestHooks::MenuItems()
{
    return State().menuItems;
}

void CTestHooks::MenuMouse(UINT message, POINT screen)
{
    CMenu::TrackedMouse(message, screen);
}

namespace {

// Submenus are copied recursively, so the record does not depend on the menu living on.
std::vector<CTestHooks::MenuItem> RecordItems(const CMenu& menu)
{
    std::vector<CTestHooks::MenuItem> items;
    for (const CMenu::Item& item : menu.Items()) {
        CTestHooks::MenuItem record;
        record.text = item.text;
        record.flags = item.flags;
        record.id = item.id;
        if (item.popup)
            record.popup = RecordItems(*item.popup);
        items.push_back(std::move(record));
    }
    return items;
}

} // namespace

bool CTestHooks::AnswerMenu(const CMenu& menu, UINT& command)
{
    Hooks& h = State();
    // Without a queued answer a menu is left to the caller, except offscreen, where it counts as
    // dismissed with command 0.
    if (h.menuAnswers.empty() && !Headless())
        return false;
    command = 0;
    std::function<void()> act;
    if (!h.menuAnswers.empty()) {
        command = h.menuAnswers.front().first;
        act = std::move(h.menuAnswers.front().second);
        // Taken off the queue before the action runs, so a menu opened by the action gets the next
        // answer.
        h.menuAnswers.pop_front();
    }
    std::vector<std::string> texts;
    // The plain list names the top level only, with "-" for a separator; the full tree goes into
    // menuItems.
    for (const CMenu::Item& item : menu.Items())
        texts.push_back((item.flags & MF_SEPARATOR) ? std::string("-") : item.text);
    h.menus.push_back(texts);
    h.menuItems.push_back(RecordItems(menu));
    if (act)
        act();
    return true;
}

void CTestHooks::ShowModalsOffScreen(bool shown)
{
    State().modalsShown = shown;
}

bool CTestHooks::Headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

bool CTestHooks::AnswerMessageBox(HWND owner, const std::string& caption, const std::string& text, UINT type,
                                  int& answer)
{
    Hooks& h = State();
    std::function<void()> act;
    // A queued answer is used on any platform. Without one, an offscreen run takes the default
    // button unless modals are to be shown.
    if (!h.boxAnswers.empty()) {
        answer = h.boxAnswers.front().first;
        act = std::move(h.boxAnswers.front().second);
        h.boxAnswers.pop_front();
    } else if (Headless() && !h.modalsShown) {
        answer = DefaultAnswer(type);
    } else {
        return false;
    }
    // Recorded before the action runs, so a box that the action raises is listed after this one.
    h.boxes.push_back(MessageBoxCall{owner, caption, text, type, answer});
    if (act)
        act();
    return true;
}

// Plays the user of a modal dialog: runs the queued action, then presses the answer's button if
// the dialog is still open. Offscreen with an empty queue this presses IDCANCEL.
bool CTestHooks::AnswerModal(CDialog& dialog, INT_PTR& result)
{
    Hooks& h = State();
    if (h.modalAnswers.empty() && (!Headless() || h.modalsShown))
        return false;
    ModalAnswer answer;
    if (!h.modalAnswers.empty()) {
        answer = std::move(h.modalAnswers.front());
        h.modalAnswers.pop_front();
    }
    std::string caption;
    // Read now, since the action may change the caption or close the window.
    dialog.GetWindowText(caption);
    // Saved and put back below, because the action may open another modal dialog that comes
    // through here as well.
    CDialog* previous = h.ending;
    bool previousEnded = h.ended;
    h.ending = &dialog;
    h.ended = false;
    if (answer.act)
        answer.act(dialog);
    // Sent as a button's WM_COMMAND, so the dialog's own handler runs and can validate or store
    // its data. Skipped if the action has ended the dialog or its window is gone.
    if (!h.ended && dialog.GetSafeHwnd())
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(answer.answer, BN_CLICKED), 0);
    // What the dialog reported beats the queued answer: if IDOK was queued but the handler ended
    // with another code, that code is the result.
    result = h.ended ? h.endResult : answer.answer;
    h.ending = previous;
    h.ended = previousEnded;
    // Recorded at the end, so a dialog opened from the action is listed before this one.
    h.modals.push_back(ModalCall{dialog.GetTemplateId(), caption, result});
    return true;
}

void CTestHooks::NoteModalEnd(CDialog& dialog, int result)
{
    Hooks& h = State();
    // Takes the first result of the dialog being answered; later ones and those of other dialogs
    // are ignored.
    if (h.ending == &dialog && !h.ended) {
        h.ended = true;
        h.endResult = result;
    }
}

const std::vector<std::string>& CTestHooks::SaveFileNames()
{
    return State().saveNames;
}

bool CTestHooks::AnswerSaveFile(std::string& path, bool& accepted, const std::string& proposed)
{
    Hooks& h = State();
    // The proposed name is noted even if the real dialog is shown in the end.
    h.saveNames.push_back(proposed);
    if (h.saveAnswers.empty()) {
        if (!Headless())
            return false;
        // Offscreen with nothing queued, the dialog counts as cancelled.
        accepted = false;
        return true;
    }
    path = h.saveAnswers.front().first;
    const std::function<void()> act = std::move(h.saveAnswers.front().second);
    h.saveAnswers.pop_front();
    if (act)
        act();
    // An empty path queued by the test stands for cancelling. The action has run by now in either
    // case.
    accepted = !path.empty();
    return true;
}

CWnd* CTestHooks::FindControl(CWnd* parent, UINT id)
{
    if (!parent || !parent->GetSafeHwnd())
        return nullptr;
    // Direct children are checked before any of them is searched deeper, so an id used twice
    // resolves to the nearest level.
    for (HWND h = ::GetWindow(parent->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (UINT(::GetDlgCtrlID(h)) == id)
            return CWnd::FromHandle(h);
    }
    for (HWND h = ::GetWindow(parent->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CWnd* found = FindControl(CWnd::FromHandle(h), id))
            return found;
    return nullptr;
}

std::string CTestHooks::GetText(CWnd* control)
{
    std::string text;
    if (control)
        control->GetWindowText(text);
    return text;
}

void CTestHooks::SetText(CWnd* control, const std::string& text)
{
    if (control)
        control->SetWindowText(text);
}

void CTestHooks::Click(CWnd* control)
{
    QWidget* w = WidgetOf(control);
    if (!w)
        return;
    // Clicks the middle of the widget. A disabled one is left alone, as the event would otherwise
    // be sent to it directly.
    if (w->isEnabled())
        SendClick(w, QPoint(w->width() / 2, w->height() / 2), false);
}

namespace {

// Lists tell their views of new rows when the loop turns: what a test
// reaches through the widgets has caught up first.
void CatchUp()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QTableView* TableOf(CWnd* list)
{
    CatchUp();
    // Null if the window has no widget or its widget is not a table; the callers then do nothing.
    return dynamic_cast<QTableView*>(WidgetOf(list));
}

void ClickCell(CWnd* list, int row, int column, bool twice)
{
    QTableView* view = TableOf(list);
    if (!view || !view->model())
        return;
    QModelIndex index = view->model()->index(row, column);
    if (!index.isValid())
        return;
    // Scrolled into view first, because the rectangle is in viewport coordinates and depends on
    // the scroll position. The click goes to the viewport, which is where Qt's item views take
    // mouse events.
    view->scrollTo(index);
    QRect cell = view->visualRect(index);
    SendClick(view->viewport(), cell.center(), twice);
}

} // namespace

void CTestHooks::PickCell(CWnd* list, int row, int column)
{
    ClickCell(list, row, column, false);
}

void CTestHooks::DoubleClickCell(CWnd* list, int row, int column)
{
    ClickCell(list, row, column, true);
}

void CTestHooks::PickItem(CWnd* listBox, int index)
{
    CatchUp();
    auto* view = dynamic_cast<QAbstractItemView*>(WidgetOf(listBox));
    if (!view || !view->model() || !view->isEnabled())
        return;
    // Lists keep their entries in column 0, and an index out of range gives an invalid item and no
    // click.
    const QModelIndex item = view->model()->index(index, 0);
    if (!item.isValid())
        return;
    view->scrollTo(item);
    SendClick(view->viewport(), view->visualRect(item).center(), false);
}

void CTestHooks::TickRow(CWnd* list, int row, bool ticked)
{
    QTableView* view = TableOf(list);
    if (!view || !view->model())
        return;
    // Sets the check state through the model and sends no mouse event, so the row need not be
    // visible.
    view->model()->setData(view->model()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CTestHooks::ClickHeader(CWnd* list, int column)
{
    QTableView* view = TableOf(list);
    if (!view)
        return;
    QHeaderView* header = view->horizontalHeader();
    // The middle of the heading: a section starting at 100 and 80 wide is clicked at 140.
    int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    SendClick(header->viewport(), QPoint(x, header->height() / 2), false);
}

void CTestHooks::ClickHeaderCheck(CWnd* list)
{
    QTableView* view = TableOf(list);
    if (!view)
        return;
    QHeaderView* header = view->horizontalHeader();
    // The box sits at the start of the first column's heading.
    int x = header->sectionViewportPosition(0) + 2 + view->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    // With an indicator 16 wide in an unscrolled header, the click lands at 0 + 2 + 8 = 10.
    SendClick(header->viewport(), QPoint(x, header->height() / 2), false);
}

void CTestHooks::ChooseItem(CWnd* combo, int index)
{
    auto* box = dynamic_cast<QComboBox*>(WidgetOf(combo));
    if (!box || index < 0 || index >= box->count())
        return;
    box->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so it
    // is emitted here. It goes out even if the item was already current.
    emit box->activated(index);
}

// Sends press and release of one virtual key to the focused widget, and nothing if there is none.
void CTestHooks::TypeKey(UINT vk, bool shift, bool control, bool alt)
{
    QWidget* target = FocusWidget();
    if (!target)
        return;
    Qt::KeyboardModifiers modifiers;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    if (control)
        modifiers |= Qt::ControlModifier;
    if (alt)
        modifiers |= Qt::AltModifier;
    int key = qtbridge::KeyMap::QtKey(vk);
    // Qt reports Shift+Tab as a key of its own.
    if (vk == VK_TAB && shift)
        key = Qt::Key_Backtab;
    QString text;
    // With Ctrl or Alt held the key carries no text, so that it acts as a shortcut and types
    // nothing.
    if (!control && !alt) {
        // Virtual keys of letters are the capitals: 'A' is 65, and without Shift 65 + 32 = 97
        // gives "a". Digits stay digits even with Shift.
        if (vk >= 'A' && vk <= 'Z')
            text = QChar(shift ? vk : vk + ('a' - 'A'));
        else if (vk >= '0' && vk <= '9')
            text = QChar(vk);
        else if (vk == VK_SPACE)
            text = QStringLiteral(" ");
    }
    SendKey(target, QEvent::KeyPress, key, modifiers, text);
    // The press may have moved the focus; the release goes where it is now.
    if (QWidget* now = FocusWidget())
        target = now;
    SendKey(target, QEvent::KeyRelease, key, modifiers, text);
}

void CTestHooks::TypeText(const std::string& text)
{
    QString value = GbkText::ToQString(text);
    for (QChar ch : value) {
        // Looked up for each character, since a handler may move the focus while the text is
        // typed. Typing stops if no widget has it.
        QWidget* target = FocusWidget();
        if (!target)
            return;
        // ASCII letters and digits get their real key code, 'a' for example that of A. Other
        // characters, Chinese ones included, travel in the event's text with an unknown key.
        int key = ch.isLetterOrNumber() && ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        SendKey(target, QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        SendKey(target, QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    }
}

BOOL CTestHooks::Grab(CWnd* window, const std::string& path)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return FALSE;
    // Rows still on their way to a list's view would be missing from the picture.
    CatchUp();
    QPixmap picture = w->grab();
    std::string native = core::file::NativePath(path);
    return picture.save(QString::fromUtf8(native.data(), qsizetype(native.size())), "PNG") ? TRUE : FALSE;
}

// Handles posted messages first, then Qt's waiting events, and keeps the loop turning for the
// given time if it is above zero. With 0 it returns once the pending work is done.
void CTestHooks::Pump(int ms)
{
    core::MessageQueue::Instance().DispatchPending();
    QApplication::processEvents();
    if (ms > 0)
        core::MessageQueue::Instance().PumpFor(uint32_t(ms));
}
