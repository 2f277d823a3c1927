#include "window_send_observer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

#include <chrono>

namespace {
// Often enough to paint smoothly and to act on Escape well within a tenth of a second.
constexpr std::chrono::milliseconds kEventsInterval{10};

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}
} // namespace

WindowSendObserver::WindowSendObserver(QStatusBar& statusBar) : m_statusBar(statusBar) {}

WindowSendObserver::~WindowSendObserver() {
    if (!m_begun) return;
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    delete m_progressLabel;
}

void WindowSendObserver::begin() {
    m_begun = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sinceEvents.start();
}

bool WindowSendObserver::proceed(const ExchangeProgress& progress) {
    if (!m_begun) begin();
    if (m_pacer.due(progress.elapsed)) showProgress(progress);
    if (m_sinceEvents.hasExpired(kEventsInterval.count())) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return !m_cancelled;
}

bool WindowSendObserver::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type())) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancel();
    return true;
}

void WindowSendObserver::showProgress(const ExchangeProgress& progress) {
    if (!m_progressLabel) {
        m_progressLabel = new QLabel(&m_statusBar);
        m_progressLabel->setObjectName(QStringLiteral("SendProgressLabel"));
        m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_statusBar.addPermanentWidget(m_progressLabel);
    }
    m_progressLabel->setText(QString::fromStdString(describeProgress(progress)));
    m_progressLabel->show();
}
