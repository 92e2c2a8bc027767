#pragma once

// An edit control on a QLineEdit, or a QPlainTextEdit when it is
// multi-line (the rich edit of the system shows plain text the same way):
// read-only, digits only, password, upper case, length limit, selection,
// and EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS to the parent. A digits-only
// edit that refuses a typed, pasted or dropped character says so in a tip
// at the edit, as the original's does.

#include "platform/qt/ControlBackend.h"

#include <QChar>
#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;
class QFontMetricsF;
class QPlainTextEdit;

namespace qtbridge {

class EditTip;

class EditBackend : public ControlBackend {
public:
    EditBackend(HWND hwnd, const CREATESTRUCT& cs);
    // The edit field of an editable combo box: stands for `field`, which the
    // combo box owns.
    EditBackend(HWND hwnd, const CREATESTRUCT& cs, QLineEdit* field);
    ~EditBackend() override;

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetText(const std::string& text) override;
    bool GetText(std::string& text) override;
    void SetStyle(DWORD style, DWORD exStyle) override;
    void SetGeometry(const RECT& windowRect, const RECT& clientRect) override;

protected:
    LRESULT DialogCode() const override;
    UINT ColourMessage() const override;
    bool TakesBackground() const override { return true; }

private:
    void Connect(const CREATESTRUCT& cs);
    void ApplyStyle(DWORD style);
    void FocusChanged(bool in);
    void ApplyLimit();
    // Tab stops as the system's edits keep them, in the widget's font.
    void UpdateTabStops();
    // A fixed-pitch font: characters beyond ASCII span two Latin cells.
    void ApplyCells();
    static qreal CellWidth(const QFontMetricsF& metrics, QChar ch);
    QString Text() const;
    // A digits-only edit refused `input` (the text an edit would have made).
    void Refused(const QString& input);

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    bool m_ownsWidget = true;
    // Goes with this backend: the widget itself is deleted later and may
    // still see focus changes meanwhile.
    QPointer<QObject> m_focusNotifier;
    DWORD m_editStyle = 0;
    int m_limit = 0; // what the user may type; the program may set more
    // The text last shown: a check of it is no refusal of an edit.
    QString m_shown;
    std::unique_ptr<EditTip> m_tip;
    QPointer<QObject> m_digits; // the digits-only validator, while there is one
};

} // namespace qtbridge
