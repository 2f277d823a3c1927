#include "errors.h"
#include "json_document.h"
#include "json_tree_walk.h"
#include "send_action.h"
#include "send_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Records the trees it is asked to show; every other effect is out of this test's reach.
class TreeRecordingView : public SendView {
public:
    void clearResponseViews() override {}
    void setStatusText(const std::string&) override {}
    void showMessageBox(const std::string&) override {}
    void appendGridRows(const std::vector<HeaderRow>&) override {}
    void showRawBody(const QByteArray&) override {}
    void showJsonDocument(std::shared_ptr<const JsonDocument> document) override {
        shown.push_back(std::move(document));
    }

    std::vector<std::shared_ptr<const JsonDocument>> shown;
};

} // namespace

TEST(JsonHandOff, ShowsTheParsedDocument) {
    TreeRecordingView view;
    showJsonBody(R"({"a":[1]})", view);
    ASSERT_EQ(view.shown.size(), 1u);
    ASSERT_TRUE(view.shown[0]);
    std::vector<std::string> labels;
    walkJsonTree(*view.shown[0], [&](std::size_t, std::string_view label) { labels.emplace_back(label); });
    EXPECT_EQ(labels, (std::vector<std::string>{"{ \"a\" : [1] }", "a", "[1]", "0", "1"}));
}

TEST(JsonHandOff, ShowsNoValueForAnEmptyOrBlankBody) {
    for (const char* body : {"", " \r\n\t"}) {
        TreeRecordingView view;
        showJsonBody(body, view);
        ASSERT_EQ(view.shown.size(), 1u);
        EXPECT_FALSE(view.shown[0]);
    }
}

TEST(JsonHandOff, AFailureLeavesWithItsMessageAndShowsNothing) {
    const struct {
        const char* body;
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {"123abc", ErrorKind::EScannerError, "Invalid character at line 0, pos 3: 'a'"},
        {"\"abc", ErrorKind::EScannerError, "string exceeds end of line 0"},
        {"[1,2,]", ErrorKind::EJSONParser, "Error at line 0, Pos 6:Unexpected token (]) encountered."},
        {R"({"a":1,"a":2})", ErrorKind::EJSONParser, "Duplicate object member: \"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TreeRecordingView view;
        std::optional<QuovixError> failure;
        try {
            showJsonBody(c.body, view);
        } catch (const QuovixError& error) {
            failure = error;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_TRUE(view.shown.empty());
    }
}
