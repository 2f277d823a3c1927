#include "file_contents.h"
#include "json_outline.h"
#include "json/json_document.h"
#include "json/json_parser.h"
#include "json/json_tree_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

const char* const kSample =
    R"({"name":"Ann","tags":["a","b",[]],"age":30,"big":18446744073709551615,"ok":true,"score":9.5,)"
    R"("x":null,"nested":{"k":{"deeper":[1,{"z":"\u00e9\n"}]},"e":{}},'q':'it\'s',w:-1e-3})";

std::shared_ptr<JsonDocument> parse(const std::string& body) {
    return parseJsonDocument(QByteArray::fromStdString(body));
}

std::string line(std::size_t depth, const std::string& label) {
    return std::string(2 * depth, ' ') + label + '\n';
}

// The visible rows as the row index gives them, row by row, each checked to map back to its row.
std::string rowOutline(const JsonTreeRows& rows, std::size_t labelLimit = std::string::npos) {
    std::string outline;
    for (std::uint64_t row = 0; row < rows.rowCount(); ++row) {
        const JsonTreePath node = rows.nodeAt(row);
        EXPECT_EQ(rows.rowOf(node), row);
        outline += line(JsonTreeRows::depth(node), rows.label(node, labelLimit));
    }
    return outline;
}

// The same rows walked with next(), from the top.
std::string walkedOutline(const JsonTreeRows& rows) {
    std::string outline;
    if (rows.rowCount() == 0) return outline;
    JsonTreePath node;
    do
        outline += line(JsonTreeRows::depth(node), rows.label(node));
    while (rows.next(node));
    return outline;
}

// The visible rows found from the marks alone, without any counting: the reference.
std::string markedOutline(const JsonTreeRows& rows) {
    std::string outline;
    std::function<void(const JsonTreePath&)> visit = [&](const JsonTreePath& node) {
        outline += line(JsonTreeRows::depth(node), rows.label(node));
        if (!rows.isExpanded(node)) return;
        if (node.member) {
            JsonTreePath value = node;
            value.member = false;
            visit(value);
            return;
        }
        JsonValue& container = rows.valueOf(node);
        for (std::size_t i = 0; i < container.memberCount(); ++i) {
            JsonTreePath member = node;
            member.steps.push_back({&container, i});
            member.member = true;
            visit(member);
        }
    };
    visit(JsonTreePath());
    return outline;
}

JsonTreePath memberPath(const JsonTreeRows& rows, std::initializer_list<std::size_t> indexes, bool member) {
    JsonTreePath path;
    for (const std::size_t index : indexes)
        path.steps.push_back({&rows.valueOf(path), index});
    path.member = member;
    return path;
}

} // namespace

TEST(JsonTreeRows, ExpandingAllGivesTheFullTreeForTheSampleAndTheCorpus) {
    {
        JsonTreeRows rows(parse(kSample));
        rows.expandAll(JsonTreePath());
        EXPECT_EQ(rowOutline(rows), jsonOutline(kSample));
        EXPECT_EQ(walkedOutline(rows), jsonOutline(kSample));
    }
    constexpr std::size_t kLabelLimit = 64; // the corpus's deepest files stay linear
    const std::filesystem::path folder =
        std::filesystem::path(QUOVIX_TEST_DATA_DIR) / "JSONTestSuite/test_parsing";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string body = readFileBytes(entry.path());
        const std::string full = jsonOutline(body, kLabelLimit);
        if (full.empty() || full.rfind("error: ", 0) == 0) continue;
        SCOPED_TRACE(entry.path().filename().string());
        JsonTreeRows rows(parse(body));
        rows.expandAll(JsonTreePath());
        EXPECT_EQ(rowOutline(rows, kLabelLimit), full);
    }
}

TEST(JsonTreeRows, ExpandAndCollapseShowTheRowsOfTheMarks) {
    JsonTreeRows rows(parse(R"({"a":[1,{"b":2}],"c":3})"));
    const JsonTreePath root;
    const JsonTreePath a = memberPath(rows, {0}, true);
    const JsonTreePath aValue = memberPath(rows, {0}, false);
    const JsonTreePath inner = memberPath(rows, {0, 1}, true);
    const std::string rootLine = line(0, R"({ "a" : [1, { "b" : 2 }], "c" : 3 })");
    const std::string aValueLines = line(2, R"([1, { "b" : 2 }])") + line(3, "0") + line(3, "1");
    const struct {
        const char* name;
        std::function<void()> act;
        std::string shown;
    } steps[] = {
        {"nothing expanded", [] {}, rootLine},
        {"the root", [&] { rows.setExpanded(root, true); }, rootLine + line(1, "a") + line(1, "c")},
        {"member a", [&] { rows.setExpanded(a, true); },
         rootLine + line(1, "a") + line(2, R"([1, { "b" : 2 }])") + line(1, "c")},
        {"a's array", [&] { rows.setExpanded(aValue, true); },
         rootLine + line(1, "a") + aValueLines + line(1, "c")},
        {"collapsing a keeps the marks below", [&] { rows.setExpanded(a, false); },
         rootLine + line(1, "a") + line(1, "c")},
        {"a again", [&] { rows.setExpanded(a, true); }, rootLine + line(1, "a") + aValueLines + line(1, "c")},
        {"a member whose value has no children", [&] { rows.setExpanded(memberPath(rows, {1}, true), true); },
         rootLine + line(1, "a") + aValueLines + line(1, "c") + line(2, "3")},
        {"a scalar's value node cannot expand", [&] { rows.setExpanded(memberPath(rows, {1}, false), true); },
         rootLine + line(1, "a") + aValueLines + line(1, "c") + line(2, "3")},
        {"everything below member 1 of a", [&] { rows.expandAll(inner); },
         rootLine + line(1, "a") + line(2, R"([1, { "b" : 2 }])") + line(3, "0") + line(3, "1") +
             line(4, R"({ "b" : 2 })") + line(5, "b") + line(6, "2") + line(1, "c") + line(2, "3")},
        {"collapsing the root", [&] { rows.setExpanded(root, false); }, rootLine},
        {"everything", [&] { rows.expandAll(root); }, jsonOutline(R"({"a":[1,{"b":2}],"c":3})")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(markedOutline(rows), step.shown);
        EXPECT_EQ(rowOutline(rows), step.shown);
        EXPECT_EQ(walkedOutline(rows), step.shown);
    }
}

// Big containers sum their rows per block of members: expand members in several blocks, at
// block edges and in nested big arrays, and check every row against the marks.
TEST(JsonTreeRows, BigContainersCountTheirRowsRightAcrossBlocks) {
    std::string body = "[";
    for (int i = 0; i < 3000; ++i)
        body += (i ? "," : "") + (i % 700 == 0 ? std::string("[0,[1,2],3]") : std::to_string(i));
    body += ",["; // the last member: an array of 2,500 arrays
    for (int i = 0; i < 2500; ++i)
        body += (i ? ",[" : "[") + std::to_string(i) + "]";
    body += "]]";
    JsonTreeRows rows(parse(body));
    rows.setExpanded(JsonTreePath(), true);
    const std::size_t last = rows.valueOf(JsonTreePath()).memberCount() - 1;
    const std::vector<std::vector<std::size_t>> opened = {{0},          {1023},       {1024},    {1400},
                                                          {2100},       {last},       {last, 0}, {last, 1023},
                                                          {last, 2047}, {last, 2499}, {2100, 1}};
    for (const auto& indexes : opened) {
        JsonTreePath member;
        for (const std::size_t index : indexes) {
            member.steps.push_back({&rows.valueOf(member), index});
            member.member = true;
            rows.setExpanded(member, true);
            member.member = false;
            rows.setExpanded(member, true);
        }
    }
    const std::string shown = markedOutline(rows);
    EXPECT_EQ(rowOutline(rows), shown);
    rows.setExpanded(memberPath(rows, {last}, true), false);
    rows.setExpanded(memberPath(rows, {1023}, false), false);
    EXPECT_EQ(rowOutline(rows), markedOutline(rows));
}
