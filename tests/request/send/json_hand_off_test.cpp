#include "base/errors.h"
#include "http/exchange_progress.h"
#include "send/send_action.h"
#include "send/send_view.h"
#include "json/json_document.h"
#include "json/json_tree_walk.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Records the trees it is asked to show, and whether the raw body came first; every other effect is out
// of this test's reach.
class TreeRecordingView : public SendView {
public:
    void clearResponseViews() override {}
    void setStatusText(const std::string&) override {}
    void showMessageBox(const std::string&) override {}
    void appendGridRows(const std::vector<HeaderRow>&) override {}
    void showRawBody(const QByteArray&, LineEndIndex) override { rawShown = true; }
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        EXPECT_TRUE(rawShown) << "the raw body is shown before the tree";
        shown.push_back(std::move(document));
    }

    bool rawShown = false;
    std::vector<std::shared_ptr<JsonDocument>> shown;
};

// Writes down what it hears and says stop at once.
class CancellingObserver : public ExchangeObserver {
public:
    bool proceed(const ExchangeProgress& progress) override {
        heard.push_back(progress);
        return false;
    }

    std::vector<ExchangeProgress> heard;
};

} // namespace

TEST(JsonHandOff, ShowsTheParsedDocument) {
    TreeRecordingView view;
    showResponseBody(R"({"a":[1]})", true, view);
    ASSERT_EQ(view.shown.size(), 1u);
    ASSERT_TRUE(view.shown[0]);
    std::vector<std::string> labels;
    walkJsonTree(*view.shown[0], [&](std::size_t, std::string_view label) { labels.emplace_back(label); });
    EXPECT_EQ(labels, (std::vector<std::string>{"{ \"a\" : [1] }", "a", "[1]", "0", "1"}));
}

TEST(JsonHandOff, ABodyNotAnnouncedAsJsonShowsOnlyTheRawView) {
    TreeRecordingView view;
    EXPECT_TRUE(showResponseBody(R"({"a":[1]})", false, view));
    EXPECT_TRUE(view.rawShown);
    EXPECT_TRUE(view.shown.empty());
}

TEST(JsonHandOff, TheObserverHearsTheParseAndMayCancelIt) {
    // Long enough to parse that it is still running at the first report, even on a fast machine.
    const QByteArray body =
        "[" + QByteArray(16 << 20, '1').replace(QByteArray("11"), QByteArray("1,")) + "1]";
    const auto sendStart = std::chrono::steady_clock::now() - std::chrono::seconds(3);
    TreeRecordingView view;
    CancellingObserver observer;
    EXPECT_FALSE(
        showResponseBody(body, true, view, std::numeric_limits<std::int64_t>::max(), &observer, sendStart));
    EXPECT_TRUE(view.rawShown);
    EXPECT_TRUE(view.shown.empty()) << "no tree after a cancel";
    ASSERT_EQ(observer.heard.size(), 1u) << "nobody is asked again once they said stop";
    const ExchangeProgress& heard = observer.heard[0];
    EXPECT_EQ(heard.phase, ExchangePhase::BuildingTree);
    EXPECT_EQ(heard.bodyBytes, body.size());
    EXPECT_LE(heard.treeBytesRead, body.size());
    EXPECT_GE(heard.elapsed, std::chrono::seconds(3)) << "the Send's clock goes on";
}

TEST(JsonHandOff, ShowsNoValueForAnEmptyOrBlankBody) {
    for (const char* body : {"", " \r\n\t"}) {
        TreeRecordingView view;
        showResponseBody(body, true, view);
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
            showResponseBody(c.body, true, view);
        } catch (const QuovixError& error) {
            failure = error;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_TRUE(view.shown.empty());
    }
}
