// The response header grid's rows: every line, each with the value of the first line of its name.
#include "http/response_headers.h"
#include "lists/entry_list.h"
#include "recording_view.h"
#include "scripted_server.h"
#include "send/send_action.h"

#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Pairs compare with ==, so a case can check the whole grid at once.
Rows rowsOf(const Lines& lines) {
    Rows rows;
    for (const HeaderRow& row : headerRows(lines))
        rows.emplace_back(row.key, row.value);
    return rows;
}
} // namespace

// The key is shown as received while the value is looked up by name: for "Set-Cookie: a=1" and
// "set-cookie: b=2" both rows show " a=1", with the blank after the colon kept. E2 84 AA is the
// Kelvin sign U+212A, which matches k when case is ignored; its literal is split before "ey"
// because the e would otherwise be read as another hex digit.
TEST(ResponseHeaders, EachRowShowsTheFirstValueOfItsName) {
    const struct {
        const char* name;
        Lines lines;
        Rows rows;
    } cases[] = {
        {"repeated names, letter case ignored",
         {"Set-Cookie: a=1", "set-cookie: b=2", "X:3"},
         {{"Set-Cookie", " a=1"}, {"set-cookie", " a=1"}, {"X", "3"}}},
        {"a line without a colon has the empty name and, with no line starting with a colon, no value",
         {"NoColon", "X: 1", "NoColon"},
         {{"", ""}, {"X", " 1"}, {"", ""}}},
        {"the empty name's value comes from the first line that starts with a colon",
         {"NoColon", ": first", ":second"},
         {{"", " first"}, {"", " first"}, {"", " first"}}},
        {"blanks in a name count", {"X : 1", "X: 2"}, {{"X ", " 1"}, {"X", " 2"}}},
        {"letter case ignored beyond ASCII",
         {"\xC3\x84rger: 1", "\xC3\xA4RGER: 2",
          "\xE2\x84\xAA"
          "ey: 3",
          "key: 4"},
         {{"\xC3\x84rger", " 1"},
          {"\xC3\xA4RGER", " 1"},
          {"\xE2\x84\xAA"
           "ey",
           " 3"},
          {"key", " 3"}}},
        {"bytes that are not UTF-8 compare as the window compares them",
         {"\xFF: 1", "\xFE: 2"},
         {{"\xFF", " 1"}, {"\xFE", " 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(c.lines), c.rows);
        // The same values as the one-name rule gives.
        for (const auto& [key, value] : c.rows)
            EXPECT_EQ(headerValueFor(c.lines, key), value);
    }
}

// A hundred thousand distinct names: a lookup from the top of the list for every row would take minutes.
TEST(ResponseHeaders, AHugeHeadFillsTheGridInOnePass) {
    constexpr int kLines = 100000;
    std::string head = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < kLines; ++i)
        head += "X-Name-" + std::to_string(i) + ": v" + std::to_string(i) + "\r\n";
    // An announced empty body ends the answer without a wait for the close.
    ScriptedServer server(head + "Content-Length: 0\r\n\r\n");
    const EntryList none;
    RecordingView view;
    runSend({server.url(), "GET", {}, none, {}, none, {}}, view);
    // Two entries come before the grid, so X-Name-0 is at index 2 and X-Name-99999 at 2 + 99999 =
    // kLines + 1; three more follow, the last being the final status. ASSERT stops the test here
    // when the list is short, as the lines below index into it.
    ASSERT_EQ(view.effects.size(), std::size_t(kLines) + 5);
    EXPECT_EQ(view.effects[2], "grid: X-Name-0| v0");
    EXPECT_EQ(view.effects[kLines + 1], "grid: X-Name-99999| v99999");
    EXPECT_EQ(view.effects.back(), "status: The request was successful. Status : 200 OK");
}
