// The Send button: the window's side of the Send action.
#include "main_form.h"

#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "message_box.h"
#include "send_action.h"
#include "send_view.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>

namespace {
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The body editor's text as it is sent: its line breaks as CR LF, every other character as typed.
// (toPlainText would turn no-break spaces into blanks.)
std::string bodyEditorText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text.toStdString();
}

// Each effect of the Send lands on the window's control for it.
class MainFormSendView : public SendView {
public:
    explicit MainFormSendView(TMainForm& form) : m_form(form) {}

    void clearResponseViews() override {
        m_form.clearRawView();
        m_form.ShowJSONDocument(nullptr);
        m_form.HeaderResValueEditor->clearRows();
    }
    void setStatusText(const std::string& text) override {
        m_form.setStatusText(fromUtf8(text));
        // The exchange that may follow blocks the window: paint the text now so it can be read meanwhile.
        m_form.StatusBar->repaint();
    }
    void showMessageBox(const std::string& text) override { ::showMessageBox(&m_form, fromUtf8(text)); }
    void appendGridRow(const std::string& key, const std::string& value) override {
        m_form.HeaderResValueEditor->appendRow(fromUtf8(key), fromUtf8(value));
    }
    void showRawBody(const QByteArray& body) override { m_form.showRawBody(body); }
    void showJsonDocument(std::shared_ptr<const JsonDocument> document) override {
        m_form.ShowJSONDocument(std::move(document));
    }

private:
    TMainForm& m_form;
};
} // namespace

void TMainForm::SendRequestBtnClick() {
    const SendForm form{RequestURLEdit->text().toStdString(),
                        RequestMethodCombo->currentText().toStdString(),
                        bodyEditorText(*ContentMemo),
                        QueryList,
                        queryTicks(),
                        HeaderList,
                        headerTicks()};
    MainFormSendView view(*this);
    runSend(form, view);
}

void TMainForm::ShowJSONDocument(std::shared_ptr<const JsonDocument> Root) {
    JsonTreeView->showDocument(std::move(Root));
}
