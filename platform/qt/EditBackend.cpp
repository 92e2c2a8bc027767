#include "platform/qt/EditBackend.h"

#include "platform/qt/EditTip.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/TestHooks.h"

#include "platform/core/WinApi.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <climits>
#include <functional>

namespace qtbridge {

namespace {

// The limit of a fresh edit control, in characters.
constexpr int kDefaultLimit = 30000;
// EM_SETSEL with this start and end puts the caret at the end.
constexpr int kSelectionEnd = 0xFFFF;
// A multi-line edit's tab stops: every eight average character widths.
constexpr int kTabStopChars = 8;
// Characters a width is measured over.
constexpr int kMeasureRun = 16;

class FocusNotifier : public QObject {
public:
    FocusNotifier(QObject* parent, std::function<void(bool)> changed) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_changed(true);
        else if (event->type() == QEvent::FocusOut)
            m_changed(false);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_changed;
};

// The tip of a refused character: the original's "Unacceptable Character:
// You can only type a number here." in Chinese.
const char* const kRefusedTitle = "不可接受的字符";
const char* const kRefusedText = "只能在此处输入数字。";

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

// ES_NUMBER: the ASCII digits only. Anything else is refused whole (a
// paste of "7.5" changes nothing) and reported.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(QObject* parent, std::function<void(const QString&)> refused)
        : QValidator(parent), m_refused(std::move(refused))
    {
    }
    State validate(QString& input, int&) const override
    {
        if (AllDigits(input))
            return Acceptable;
        if (m_refused)
            m_refused(input);
        return Invalid;
    }
    // The backend goes; the line may stay a while.
    void Forget() { m_refused = nullptr; }

private:
    std::function<void(const QString&)> m_refused;
};

} // namespace

EditBackend::EditBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_limit = kDefaultLimit;
    QWidget* parent = ParentWidgetFor(cs.hwndParent);
    if (cs.style & ES_MULTILINE) {
        m_multi = new QPlainTextEdit(parent);
        m_multi->setTabChangesFocus(true);
        m_multi->setLineWrapMode((cs.style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                             : QPlainTextEdit::WidgetWidth);
        m_multi->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        AdoptControl(m_multi, cs);
        UpdateTabStops();
    } else {
        m_line = new QLineEdit(parent);
        AdoptControl(m_line, cs);
    }
    Connect(cs);
    SetText(cs.lpszName ? cs.lpszName : "");
}

EditBackend::EditBackend(HWND hwnd, const CREATESTRUCT& cs, QLineEdit* field) : ControlBackend(hwnd, cs)
{
    m_limit = kDefaultLimit;
    m_line = field;
    m_ownsWidget = false;
    AdoptControl(field, cs);
    field->show();
    Connect(cs);
}

void EditBackend::Connect(const CREATESTRUCT& cs)
{
    ApplyStyle(DWORD(cs.style));
    QWidget* w = m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
    m_focusNotifier = new FocusNotifier(w, [this](bool in) { FocusChanged(in); });
    w->installEventFilter(m_focusNotifier);
    if (m_line) {
        QObject::connect(m_line, &QLineEdit::textEdited, [this](const QString& text) {
            if (m_editStyle & ES_UPPERCASE) {
                QString upper = text.toUpper();
                if (upper != text) {
                    int pos = m_line->cursorPosition();
                    m_line->setText(upper);
                    m_line->setCursorPosition(pos);
                }
            }
        });
        QObject::connect(m_line, &QLineEdit::textChanged, [this](const QString& text) {
            m_shown = text;
            ApplyLimit();
            Command(EN_UPDATE);
            Command(EN_CHANGE);
        });
    } else {
        QObject::connect(m_multi, &QPlainTextEdit::textChanged, [this] {
            // A multi-line edit reports only what the user changed.
            if (!m_quiet) {
                Command(EN_UPDATE);
                Command(EN_CHANGE);
            }
        });
    }
}

void EditBackend::ApplyStyle(DWORD style)
{
    m_editStyle = style;
    Qt::Alignment align = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (m_line) {
        m_line->setReadOnly(style & ES_READONLY);
        m_line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setAlignment(align | Qt::AlignVCenter);
        if (style & ES_NUMBER) {
            if (!m_line->validator()) {
                auto* digits = new DigitsValidator(m_line, [this](const QString& input) { Refused(input); });
                m_digits = digits;
                m_line->setValidator(digits);
            }
        } else if (m_line->validator() && m_ownsWidget) {
            m_line->setValidator(nullptr);
        }
        m_line->setFrame(style & WS_BORDER);
    } else if (m_multi) {
        m_multi->setReadOnly(style & ES_READONLY);
    }
}

void EditBackend::SetStyle(DWORD style, DWORD exStyle)
{
    ControlBackend::SetStyle(style, exStyle);
    ApplyStyle(style);
}

void EditBackend::SetGeometry(const RECT& windowRect, const RECT& clientRect)
{
    // The edit field of a combo box is placed by the combo box.
    if (m_ownsWidget)
        ControlBackend::SetGeometry(windowRect, clientRect);
}

EditBackend::~EditBackend()
{
    m_tip.reset();
    // The widget may outlive the backend (it is deleted later): its
    // validator no longer reports here.
    if (m_digits)
        static_cast<DigitsValidator*>(m_digits.data())->Forget();
    delete m_focusNotifier.data();
    if (!m_ownsWidget)
        ReleaseWidget();
}

LRESULT EditBackend::DialogCode() const
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (m_multi && (m_editStyle & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

UINT EditBackend::ColourMessage() const
{
    // A read-only edit is coloured as a static is.
    return (m_editStyle & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

// The limit binds typing only: text the program set, or had before the
// limit came, stays whole, and typing resumes once it is below the limit.
void EditBackend::ApplyLimit()
{
    if (m_line)
        m_line->setMaxLength(std::max(m_limit, int(m_line->text().size())));
}

QString EditBackend::Text() const
{
    return m_line ? m_line->text() : m_multi ? m_multi->toPlainText() : QString();
}

void EditBackend::SetText(const std::string& text)
{
    QString value = GbkText::ToQString(text);
    m_quiet = true;
    if (m_line) {
        m_line->setMaxLength(std::max(m_limit, int(value.size())));
        m_line->setText(value);
        ApplyLimit();
    } else if (m_multi) {
        value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_multi->setPlainText(value);
        ApplyCells();
    }
    m_quiet = false;
}

bool EditBackend::GetText(std::string& text)
{
    QString value = Text();
    if (m_multi)
        value.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    text = GbkText::FromQString(value);
    return true;
}

void EditBackend::Refused(const QString& input)
{
    // The program's own texts, and a check of the text already shown (on
    // Enter, or as the focus leaves), are no refusal; nor is an edit of a
    // text the program set beyond digits, which the line takes as it is.
    if (m_quiet || !m_line || input == m_shown || !AllDigits(m_shown))
        return;
    if (!m_tip)
        m_tip = std::make_unique<EditTip>(m_line);
    m_tip->Show(GbkText::ToQString(kRefusedTitle), GbkText::ToQString(kRefusedText));
    CTestHooks::NoteTip(Hwnd(), kRefusedTitle, kRefusedText);
}

void EditBackend::FocusChanged(bool in)
{
    if (!::IsWindow(Hwnd()))
        return;
    Command(in ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EditBackend::UpdateTabStops()
{
    if (!m_multi)
        return;
    const QFontMetricsF metrics(m_multi->font());
    const qreal cell = m_multi->font().fixedPitch() ? CellWidth(metrics, QLatin1Char('0')) : metrics.averageCharWidth();
    m_multi->setTabStopDistance(kTabStopChars * cell);
}

qreal EditBackend::CellWidth(const QFontMetricsF& metrics, QChar ch)
{
    // Measured over a run: a lone character's measure may include bearings.
    return metrics.horizontalAdvance(QString(kMeasureRun, ch)) / kMeasureRun;
}

// With a fixed-pitch font, as 宋体 is on the original platform, a character
// beyond ASCII takes two cells: installed CJK faces draw Chinese characters
// narrower than two Latin letters, so each run of them gets the spacing that
// makes up the difference, and columns of text line up.
void EditBackend::ApplyCells()
{
    if (!m_multi || !m_multi->font().fixedPitch())
        return;
    const QFontMetricsF metrics(m_multi->font());
    const qreal cell = CellWidth(metrics, QLatin1Char('0'));
    QHash<QChar, qreal> spacing;
    auto spacingOf = [&](QChar ch) {
        auto it = spacing.find(ch);
        if (it == spacing.end())
            it = spacing.insert(ch, 2 * cell - CellWidth(metrics, ch));
        return *it;
    };
    auto wide = [](QChar ch) { return ch.unicode() >= 0x80 && !ch.isSurrogate(); };

    QTextDocument* document = m_multi->document();
    const bool modified = document->isModified();
    const QString text = document->toPlainText();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = 0, n = int(text.size()); i < n;) {
        if (!wide(text[i])) {
            ++i;
            continue;
        }
        const qreal extra = spacingOf(text[i]);
        int end = i + 1;
        while (end < n && wide(text[end]) && spacingOf(text[end]) == extra)
            ++end;
        QTextCharFormat format;
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(extra);
        cursor.setPosition(i);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        i = end;
    }
    cursor.endEditBlock();
    document->setModified(modified);
}

bool EditBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_KILLFOCUS:
        // The tip is about what was typed here.
        if (m_tip)
            m_tip->Hide();
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    case WM_SETFONT: {
        const bool handled = ControlBackend::HandleMessage(message, wParam, lParam, result);
        UpdateTabStops();
        m_quiet = true;
        ApplyCells();
        m_quiet = false;
        return handled;
    }
    case EM_SETSEL: {
        int start = int(LPARAM(wParam) == -1 ? -1 : int(wParam));
        int end = int(lParam);
        int length = Text().size();
        if (m_line) {
            if (start < 0)
                m_line->deselect();
            else if (start == kSelectionEnd || start >= length)
                m_line->setCursorPosition(length);
            else {
                int stop = (end < 0 || end > length) ? length : end;
                m_line->setSelection(start, stop - start);
            }
        } else if (m_multi) {
            QTextCursor cursor = m_multi->textCursor();
            if (start < 0 || start >= length) {
                cursor.movePosition(QTextCursor::End);
            } else {
                int stop = (end < 0 || end > length) ? length : end;
                cursor.setPosition(start);
                cursor.setPosition(stop, QTextCursor::KeepAnchor);
            }
            m_multi->setTextCursor(cursor);
        }
        result = 0;
        return true;
    }
    case EM_GETSEL: {
        int start = 0, end = 0;
        if (m_line) {
            start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
            end = m_line->hasSelectedText() ? m_line->selectionEnd() : start;
        } else if (m_multi) {
            start = m_multi->textCursor().selectionStart();
            end = m_multi->textCursor().selectionEnd();
        }
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(start);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(end);
        result = LRESULT(MAKELONG(WORD(start), WORD(end)));
        return true;
    }
    case EM_SCROLLCARET:
        if (m_multi)
            m_multi->ensureCursorVisible();
        result = TRUE;
        return true;
    case EM_LIMITTEXT:
        m_limit = wParam ? int(std::min<WPARAM>(wParam, INT_MAX)) : kDefaultLimit;
        ApplyLimit();
        result = 0;
        return true;
    case EM_GETLIMITTEXT:
        result = m_limit;
        return true;
    case EM_SETREADONLY: {
        DWORD style = Style();
        style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        ::SetWindowLong(Hwnd(), GWL_STYLE, LONG(style));
        ApplyStyle(style);
        result = TRUE;
        return true;
    }
    case EM_SETPASSWORDCHAR:
        if (m_line)
            m_line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        result = 0;
        return true;
    case EM_REPLACESEL: {
        QString value = lParam ? GbkText::ToQString(reinterpret_cast<const char*>(lParam)) : QString();
        if (m_line)
            m_line->insert(value);
        else if (m_multi)
            m_multi->insertPlainText(value);
        result = 0;
        return true;
    }
    case EM_GETLINECOUNT:
        result = m_multi ? m_multi->document()->blockCount() : 1;
        return true;
    case EM_GETMODIFY:
        result = m_line ? m_line->isModified() : m_multi->document()->isModified();
        return true;
    case EM_SETMODIFY:
        if (m_line)
            m_line->setModified(wParam != 0);
        else if (m_multi)
            m_multi->document()->setModified(wParam != 0);
        result = 0;
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
