#include "lists/entry_list.h"

#include <gtest/gtest.h>

TEST(EntryList, KeepsOrderRepeatsAndRemovesByIndex) {
    EntryList list;
    list.appendPair("a", "1");
    list.appendPair("a", "1");
    list.append("b=2");
    list.removeAt(0);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.at(0), "a=1");
    EXPECT_EQ(list.at(1), "b=2");
    list.removeAt(7); // out of range: nothing happens
    EXPECT_EQ(list.count(), 2u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
}

TEST(EntryList, NameIsTheTextBeforeTheFirstEquals) {
    // clang-format off
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {
        {"Accept=text/html", "Accept"},
        {"X=Y=Z", "X"},
        {"=value", ""},
        {"no equals", ""},
        {" \t=1", " \t"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EntryList list;
        list.append(c.entry);
        EXPECT_EQ(list.nameAt(0), c.name);
    }
}

TEST(EntryList, ValueLookupTakesTheFirstMatchIgnoringCase) {
    EntryList list;
    list.append("no equals");
    list.append("Accept=text/html");
    list.append("accept=application/json");
    list.append("N=a=b");
    list.append("Ä=upper");
    list.append("ä=lower");
    // clang-format off
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"ACCEPT", "text/html"},
        {"n", "a=b"}, // further "=" belong to the value
        {"ä", "upper"}, // case of non-ASCII letters is ignored too
        {"no equals", ""}, // an entry without "=" is never found
        {"missing", ""},
        {"Accept ", ""}, // names are never trimmed
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.valueFor(c.name), c.value);
    }
}

TEST(EntryList, AcceptsLongAndManyEntries) {
    EntryList list;
    const std::string longValue(10000, 'x');
    for (int i = 0; i < 5000; ++i)
        list.appendPair("k" + std::to_string(i), longValue);
    EXPECT_EQ(list.valueFor("K4999"), longValue);
}
