#include "status_line.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// Between the bar's ends and its texts, and between the message and the progress text.
constexpr int kMargin = 6;
constexpr int kGap = 12;

constexpr auto kTextFlags = Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine;

// Whole pixels enough for `text`: eliding measures in fractions of a pixel, and a text cut to its
// rounded width would lose its last letter.
int widthNeeded(const QFont& font, const QString& text) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
} // namespace

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false); // the window has a fixed size
    connect(this, &QStatusBar::messageChanged, this, &StatusLine::messageChanged);
}

void StatusLine::messageChanged(const QString& message) {
    // A screen reader reads the whole message, however little of it the bar shows.
    setAccessibleDescription(message);
    arrangeProgress();
}

void StatusLine::showProgress(const QString& detail, const QString& ending) {
    if (!m_progressLabel) {
        // A plain child, not an item of the bar, so the bar's own layout never places or hides it.
        m_progressLabel = new QLabel(this);
        m_progressLabel->setObjectName(QStringLiteral("SendProgressLabel"));
        m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_progressLabel->show();
    }
    m_progressDetail = detail;
    m_progressEnding = ending;
    m_progressLabel->setAccessibleName(detail + ending);
    arrangeProgress();
}

void StatusLine::hideProgress() {
    delete m_progressLabel;
    m_progressLabel = nullptr;
    m_progressDetail.clear();
    m_progressEnding.clear();
    update();
}

QRect StatusLine::messageRect() const {
    int right = width() - kMargin;
    if (m_progressLabel) right = m_progressLabel->x() - kGap;
    return QRect(kMargin, 0, std::max(0, right - kMargin), height());
}

QString StatusLine::shownMessage() const {
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, messageRect().width(),
                                    Qt::TextSingleLine);
}

// Resting the mouse on a cut message shows all of it; a whole one needs no tooltip.
bool StatusLine::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QStatusBar::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (shownMessage() != currentMessage() && messageRect().contains(help->pos())) {
        QToolTip::showText(help->globalPos(), currentMessage(), this, messageRect());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    painter.drawText(messageRect(), kTextFlags, shownMessage());
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    arrangeProgress();
}

void StatusLine::arrangeProgress() {
    if (m_progressLabel) {
        const QFont& progressFont = m_progressLabel->font();
        const int room = width() - 2 * kMargin;
        const int messageNeed = widthNeeded(font(), currentMessage());
        const int endingNeed = widthNeeded(progressFont, m_progressEnding);
        const int progressNeed = widthNeeded(progressFont, m_progressDetail + m_progressEnding);
        const int least = std::min(progressNeed, std::max(kProgressLeastWidth, endingNeed));
        const int progressWidth = std::clamp(room - messageNeed - kGap, least, progressNeed);
        m_progressLabel->setGeometry(width() - kMargin - progressWidth, 0, progressWidth, height());
        // The detail is cut first; the ending only where the bar cannot hold even it.
        const QFontMetrics metrics(progressFont);
        const QString detail = progressWidth >= progressNeed
                                   ? m_progressDetail
                                   : metrics.elidedText(m_progressDetail, Qt::ElideRight,
                                                        std::max(0, progressWidth - endingNeed));
        m_progressLabel->setText(
            metrics.elidedText(detail + m_progressEnding, Qt::ElideRight, progressWidth));
    }
    update();
}
