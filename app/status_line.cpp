#include "status_line.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>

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
    connect(this, &QStatusBar::messageChanged, this, &StatusLine::arrangeProgress);
}

void StatusLine::showProgress(const QString& text) {
    if (!m_progressLabel) {
        // A plain child, not an item of the bar, so the bar's own layout never places or hides it.
        m_progressLabel = new QLabel(this);
        m_progressLabel->setObjectName(QStringLiteral("SendProgressLabel"));
        m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_progressLabel->show();
    }
    m_progressText = text;
    // A screen reader reads the whole text, however little of it the room shows.
    m_progressLabel->setAccessibleName(text);
    arrangeProgress();
}

void StatusLine::hideProgress() {
    delete m_progressLabel;
    m_progressLabel = nullptr;
    m_progressText.clear();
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
        const int room = width() - 2 * kMargin;
        const int messageNeed = widthNeeded(font(), currentMessage());
        const int progressNeed = widthNeeded(m_progressLabel->font(), m_progressText);
        const int rest = room - messageNeed - kGap;
        const int progressWidth = std::clamp(rest, std::min(progressNeed, kProgressLeastWidth), progressNeed);
        m_progressLabel->setGeometry(width() - kMargin - progressWidth, 0, progressWidth, height());
        m_progressLabel->setText(
            m_progressLabel->fontMetrics().elidedText(m_progressText, Qt::ElideRight, progressWidth));
    }
    update();
}
