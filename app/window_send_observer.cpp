/*
 * Keeps the window responsive while an exchange runs on its thread: each proceed call may renew
 * the progress text and, once the interval has passed, lets Qt handle waiting events. The
 * application-wide filter installed by the first call swallows user input among them and turns
 * Escape into m_cancelled, which that same call then reports by returning false.
 */
#include "window_send_observer.h"

#include "status_line.h"

#include <QApplication>
#include <QKeyEvent>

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

WindowSendObserver::WindowSendObserver(StatusLine& statusLine) : m_statusLine(statusLine) {}

WindowSendObserver::~WindowSendObserver() {
    // Without a report, begin never ran, so there is no filter or cursor to undo.
    if (!m_begun) return;
    // Must run while the filter is still installed; after its removal the queued input would reach
    // the widgets.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    m_statusLine.hideProgress();
}

void WindowSendObserver::begin() {
    m_begun = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sinceEvents.start();
}

bool WindowSendObserver::proceed(const ExchangeProgress& progress) {
    if (!m_begun) begin();
    if (const std::optional<ProgressText> text = m_narrator.next(progress))
        m_statusLine.showProgress(QString::fromStdString(text->detail), QString::fromStdString(text->ending));
    if (m_sinceEvents.hasExpired(kEventsInterval.count())) {
        QCoreApplication::processEvents();
        // Restarted after the events ran, so the time they took does not count towards the next
        // interval.
        m_sinceEvents.restart();
    }
    return !m_cancelled;
}

bool WindowSendObserver::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type())) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancel();
    // True stops the event before its receiver sees it, Escape included.
    return true;
}
