#include "lists/entry_selection.h"

#include <gtest/gtest.h>

namespace {
struct Entry {
    const char* text;
    bool ticked;
};

struct Lists {
    EntryList entries;
    TickStates ticks;
};

Lists makeLists(std::initializer_list<Entry> entries) {
    Lists lists;
    for (const Entry& e : entries) {
        lists.entries.append(e.text);
        lists.ticks.push_back(e.ticked);
    }
    return lists;
}
} // namespace

TEST(QuerySuffix, FollowsListOrderAndTicks) {
    const struct {
        const char* name;
        std::initializer_list<Entry> entries;
        const char* suffix;
    } cases[] = {
        {"no entries leaves the URL as typed", {}, ""},
        {"entries but none ticked give a lone question mark", {{"a=1", false}}, "?"},
        {"ticked entries in list order", {{"a=1", true}, {"b=2", false}, {"c=3", true}}, "?a=1&c=3&"},
        {"repeated entries repeat", {{"a=1", true}, {"a=1", true}}, "?a=1&a=1&"},
        {"texts go in unencoded", {{"a b=x&y", true}}, "?a b=x&y&"},
        {"hash, question mark and non-ASCII pass", {{"#?=ä", true}}, "?#?=ä&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lists lists = makeLists(c.entries);
        EXPECT_EQ(buildQuerySuffix(lists.entries, lists.ticks), c.suffix);
    }
}

TEST(HeaderSelection, YieldsTickedNamesWithTheFirstMatchingValue) {
    const struct {
        const char* name;
        std::initializer_list<Entry> entries;
        std::vector<HeaderPair> pairs;
    } cases[] = {
        {"nothing ticked", {{"Accept=text/html", false}}, {}},
        {"name containing equals splits at the first", {{"X=Y=Z", true}}, {{"X", "Y=Z"}}},
        {"value containing equals", {{"N=a=b", true}}, {{"N", "a=b"}}},
        {"name beginning with equals is empty", {{"=v", true}}, {{"", "v"}}},
        {"a later repeat takes the earlier unticked value",
         {{"Accept=text/html", false}, {"accept=application/json", true}},
         {{"accept", "text/html"}}},
        {"both ticked give the first value twice",
         {{"Accept=text/html", true}, {"accept=application/json", true}},
         {{"Accept", "text/html"}, {"accept", "text/html"}}},
        {"non-ASCII names fold case", {{"Ä=1", true}, {"ä=2", true}}, {{"Ä", "1"}, {"ä", "1"}}},
        {"trailing blank and tab are kept",
         {{"Cache-Control\t=no-cache", true}},
         {{"Cache-Control\t", "no-cache"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lists lists = makeLists(c.entries);
        EXPECT_EQ(selectHeaders(lists.entries, lists.ticks), c.pairs);
    }
}
