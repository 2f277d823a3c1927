#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers every message box that comes up while it lives: records what the box showed, then lets
// `answer` close it (click a button, press a key...). Modal boxes block the test, so this runs from a
// timer inside the box's own event loop.
class ModalBoxAnswer {
public:
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        Qt::TextFormat format;
        QStringList buttons;
        QString defaultButton, escapeButton;
    };

    explicit ModalBoxAnswer(std::function<void(QMessageBox*)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenBox(); });
        m_timer.start(5);
    }

    const QList<Seen>& seen() const { return m_seen; }

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_current) return;
        m_current = box;
        Seen seen{box->windowTitle(), box->text(), box->icon(), box->textFormat(), {}, {}, {}};
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton()) seen.escapeButton = box->escapeButton()->text();
        m_seen.append(seen);
        m_answer(box);
    }

    std::function<void(QMessageBox*)> m_answer;
    QTimer m_timer;
    QMessageBox* m_current = nullptr;
    QList<Seen> m_seen;
};

// Clicks the button of the box whose text is `text`.
inline void clickButton(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) button->click();
    }
}
