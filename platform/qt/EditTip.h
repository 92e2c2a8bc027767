#pragma once

// The tip an edit shows beside itself, as the original's edit balloon: a
// bold title over a line of text, just below the edit, shown without
// taking the focus or activating its window; it goes after a few seconds,
// when the edit loses the focus, or with the edit. Shown again, it starts
// over. Internal to the Qt layer.

#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace qtbridge {

class EditTip {
public:
    explicit EditTip(QWidget* edit);
    ~EditTip();
    EditTip(const EditTip&) = delete;
    EditTip& operator=(const EditTip&) = delete;

    void Show(const QString& title, const QString& text);
    void Hide();

private:
    QPointer<QWidget> m_edit;
    // Children of the edit: they go with it.
    QPointer<QLabel> m_label;
    QPointer<QTimer> m_timer;
};

} // namespace qtbridge
