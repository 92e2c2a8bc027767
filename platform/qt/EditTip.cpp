#include "platform/qt/EditTip.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace qtbridge {

namespace {
// How long a tip stays, as the original's balloon does.
constexpr int kTipMs = 5000;
// The tip's inner margin, pixels.
constexpr int kTipMargin = 4;
} // namespace

EditTip::EditTip(QWidget* edit) : m_edit(edit) {}

EditTip::~EditTip()
{
    // The label and its timer are the edit's children; an edit that lives
    // on (a combo box's field) keeps no tip of a backend gone.
    delete m_label.data();
}

void EditTip::Show(const QString& title, const QString& text)
{
    if (!m_edit)
        return;
    if (!m_label) {
        m_label = new QLabel(m_edit, Qt::ToolTip | Qt::FramelessWindowHint);
        m_label->setAttribute(Qt::WA_ShowWithoutActivating);
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
        m_label->setAutoFillBackground(true);
        m_label->setTextFormat(Qt::RichText);
        m_label->setMargin(kTipMargin);
        m_timer = new QTimer(m_label);
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_label, &QWidget::hide);
    }
    m_label->setText(QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
    m_label->adjustSize();
    m_label->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    m_label->show();
    m_timer->start(kTipMs);
}

void EditTip::Hide()
{
    if (m_label)
        m_label->hide();
}

} // namespace qtbridge
