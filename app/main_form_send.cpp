// The Send button: the window's side of the Send action, and the response views it fills.
#include "main_form.h"

#include "body_editor_request.h"
#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "message_box.h"
#include "raw_text_view.h"
#include "send/send_action.h"
#include "send/send_view.h"
#include "status_line.h"
#include "window_send_observer.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include <utility>

namespace {
QString fromUtf8(std::string_view text) {
    // The size is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each effect of the Send lands on the window's view for it.
class MainFormSendView : public SendView {
public:
    explicit MainFormSendView(TMainForm& form) : m_form(form) {}

    void clearResponseViews() override { m_form.clearResponseViews(); }
    // The exchange that may follow blocks the window, so the text is painted at once.
    void setStatusText(const std::string& text) override { m_form.showStatusTextNow(fromUtf8(text)); }
    void showMessageBox(const std::string& text) override { ::showMessageBox(&m_form, fromUtf8(text)); }
    void appendGridRows(const std::vector<HeaderRow>& rows) override {
        m_form.appendResponseHeaderRows(rows);
    }
    void showRawBody(const QByteArray& body, LineEndIndex lineEnds) override {
        m_form.showRawBody(body, std::move(lineEnds));
    }
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        m_form.ShowJSONDocument(std::move(document));
    }

private:
    // Not owned: the view lives on the stack of one SendRequestBtnClick() call of this same form.
    TMainForm& m_form;
};
} // namespace

void TMainForm::SendRequestBtnClick() {
    const SendForm form{RequestURLEdit->text().toStdString(),
                        RequestMethodCombo->currentText().toStdString(),
                        requestBodyOf(ContentMemo->document()),
                        QueryList,
                        queryTicks(),
                        HeaderList,
                        headerTicks()};
    MainFormSendView view(*this);
    {
        WindowSendObserver observer(*StatusBar);
        m_runningSend = &observer;
        // Declared after the observer, so it runs first when the block ends: the pointer is null
        // before the observer it points to is destroyed, also when runSend() throws.
        const auto ended = qScopeGuard([this] { m_runningSend = nullptr; });
        runSend(form, view, &observer, sendSettings);
    }
    // Runs after the block, when m_runningSend is null again, so this close() takes the plain path
    // in closeEvent(). The exchange resets the flag, so a later Send does not close the window.
    if (std::exchange(m_closeAfterSend, false)) close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!m_runningSend) return QWidget::closeEvent(event);
    // SendRequestBtnClick() is still on the stack and uses this window, so a close during a Send
    // cancels it, is remembered and is refused; the click handler closes the window once runSend()
    // has returned. Another close in the meantime repeats the same steps.
    m_runningSend->cancel();
    m_closeAfterSend = true;
    event->ignore();
}

void TMainForm::clearResponseViews() {
    RawResponseMemo->clear();
    ShowJSONDocument(nullptr);
    HeaderResValueEditor->clearRows();
}

void TMainForm::showRawBody(const QByteArray& body, LineEndIndex lineEnds) {
    RawResponseMemo->setBody(body, std::move(lineEnds));
}

void TMainForm::appendResponseHeaderRows(const std::vector<HeaderRow>& rows) {
    // The callback converts row `i` on demand and refers to `rows`, so it must not outlive the
    // caller's vector.
    HeaderResValueEditor->appendRows(int(rows.size()), [&rows](int i) {
        return std::pair(fromUtf8(rows[std::size_t(i)].key), fromUtf8(rows[std::size_t(i)].value));
    });
}

void TMainForm::ShowJSONDocument(std::shared_ptr<JsonDocument> Root) {
    JsonTreeView->showDocument(std::move(Root));
}
