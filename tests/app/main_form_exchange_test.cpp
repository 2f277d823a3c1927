// What the request carries from the window's fields, and what the status line says once the exchange is done.
#include "check_list.h"
#include "completing_combo.h"
#include "scripted_server.h"
#include "shown_main_form.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// Works through the form's own fields and buttons instead of calling its code directly, so that a
// test covers the whole way from what the user enters to what the server receives.
class Exchange : public ShownMainForm {
protected:
    // Adds a header line through the fields, as the user does, and ticks it.
    void addTickedHeader(const QString& name, const QString& value) {
        form.RequestPageControl->setCurrentWidget(form.HeaderTab);
        // findText gives -1 for a name that is not listed; such a name is typed into the field
        // instead.
        const int entry = form.HeaderKeyCombo->findText(name);
        if (entry >= 0)
            form.HeaderKeyCombo->setCurrentIndex(entry); // picked from the drop-down
        else
            form.HeaderKeyCombo->setEditText(name);
        form.HeaderValueEdit->setText(value);
        QTest::mouseClick(form.HeaderAddBtn, Qt::LeftButton);
        // Relies on the Add button appending: the new line has to be the last item, or another one
        // would be ticked.
        form.HeaderCheckList->item(form.HeaderCheckList->count() - 1)->setCheckState(Qt::Checked);
    }
    // Returns when the exchange is over, so callers read the status line and the received bytes
    // straight away.
    void send(const std::string& method, const std::string& url) {
        form.RequestMethodCombo->setEditText(QString::fromStdString(method));
        form.RequestURLEdit->setText(QString::fromStdString(url));
        QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    }
};

// A header name is a token: letters, digits and !#$%&'*+-.^_`|~, nothing else.
bool isToken(const QString& name) {
    static const QString kSymbols = "!#$%&'*+-.^_`|~";
    // The bound of 0x80 is needed because isLetterOrNumber also accepts letters of other scripts:
    // é (0xE9) is a letter but not allowed in a token. The empty name is ruled out separately, as
    // all_of is true for an empty range.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || kSymbols.contains(c));
    });
}
} // namespace

TEST_F(Exchange, FinalStatusNamesTheAnswersStatus) {
    // The wording depends on the method: GET puts "Status : " before the code, POST does not. 404
    // and 500 count as successful too, because the exchange itself worked and an answer came.
    const struct {
        const char* method;
        const char* reply;
        const char* status;
    } cases[] = {
        {"GET", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
         "The request was successful. Status : 200 OK"},
        {"GET", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
         "The request was successful. Status : 404 Not Found"},
        {"GET", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n",
         "The request was successful. Status : 500 Internal Server Error"},
        {"POST", "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
         "The request was successful. 201 Created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case has a server of its own while the form stays the same, so every round also
        // shows that the previous status text is replaced.
        ScriptedServer server(c.reply);
        send(c.method, server.url());
        EXPECT_EQ(form.statusText(), c.status);
    }
}

TEST_F(Exchange, HeaderNamesFromTheListAreSentAsValidLines) {
    // Stops one short of the end, as the last entry is empty and isToken refuses an empty name.
    for (int i = 0; i < form.HeaderKeyCombo->count() - 1; ++i)
        EXPECT_TRUE(isToken(form.HeaderKeyCombo->itemText(i)))
            << form.HeaderKeyCombo->itemText(i).toStdString();
    EXPECT_EQ(form.HeaderKeyCombo->itemText(form.HeaderKeyCombo->count() - 1), "") << "the empty last entry";

    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    // The last name is not in the list and ends in a tab. It takes the typed branch of
    // addTickedHeader and must arrive with the tab still before the colon, although isToken would
    // refuse it.
    const char* names[] = {"Access-Control-Request-Method",
                           "Access-Control-Request-Headers",
                           "Authorization",
                           "Cache-Control",
                           "HTTP2-Settings",
                           "X-Typed\t"};
    for (const char* name : names)
        addTickedHeader(name, "v");
    send("POST", server.url());
    const std::string request = server.received();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The line breaks on both sides make this match a whole header line, so a shortened name
        // or a stray character before it cannot pass.
        EXPECT_NE(request.find(std::string("\r\n") + name + ": v\r\n"), std::string::npos)
            << "sent as listed or typed";
    }
}

// The fields hold what is pasted into them, uncut, and the request carries it.
TEST_F(Exchange, LongFieldTextsAreSentWhole) {
    // A QLineEdit holds 32767 characters unless told otherwise, so 100000 would be cut in a field
    // whose limit was left alone.
    const QString longText(100000, 'x');
    QApplication::clipboard()->setText(longText);
    QLineEdit* const fields[] = {form.RequestURLEdit,  form.QueryKeyEdit,
                                 form.QueryValueEdit,  form.HeaderKeyCombo->lineEdit(),
                                 form.HeaderValueEdit, form.RequestMethodCombo->lineEdit()};
    for (QLineEdit* field : fields) {
        SCOPED_TRACE(field->parentWidget()->objectName().toStdString() + "/" +
                     field->objectName().toStdString());
        // Text already there would add to the count: the method field, for one, starts with "GET".
        field->clear();
        field->paste();
        EXPECT_EQ(field->text().size(), longText.size());
        field->clear();
    }

    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    const std::string path = "/" + std::string(100000, 'p');
    const QString value(100000, 'v');
    addTickedHeader("X-Long", value);
    send("POST", server.url(path));
    EXPECT_EQ(form.RequestURLEdit->text().size(), qsizetype(server.url(path).size()));
    const std::string request = server.received();
    // rfind from position 0 can match only at the very start, so this compares the complete
    // request line, long path included.
    EXPECT_EQ(request.rfind("POST " + path + " HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nX-Long: " + value.toStdString() + "\r\n"), std::string::npos);
}
