/*
 * Drives the query and header lists of a shown main form through its own fields and buttons, then
 * compares three views of the result: the stored entries, the lines on screen and the ticks. The
 * fixture helpers bring the matching tab forward, fill the fields and click, so the order tab,
 * text, click is kept in one place. Stored entries and lines are read separately because a header
 * is stored as name=value but shown as name, value. The last test leaves the form out and checks
 * the list widget alone.
 */
#include "shown_main_form.h"

#include "check_list.h"
#include "completing_combo.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
QStringList linesOf(const CheckList* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

std::vector<std::string> entriesOf(const EntryList& list) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list.count(); ++i)
        entries.push_back(list.at(i));
    return entries;
}

class QueryAndHeaderLists : public ShownMainForm {
protected:
    // The tab comes first because the button of a page that isn't current is hidden, and the click
    // should reach it as a user's would.
    void addQuery(const QString& key, const QString& value) {
        form.RequestPageControl->setCurrentWidget(form.QueryTab);
        form.QueryKeyEdit->setText(key);
        form.QueryValueEdit->setText(value);
        QTest::mouseClick(form.QueryAddBtn, Qt::LeftButton);
    }
    void addHeader(const QString& name, const QString& value) {
        form.RequestPageControl->setCurrentWidget(form.HeaderTab);
        form.HeaderKeyCombo->setEditText(name);
        form.HeaderValueEdit->setText(value);
        QTest::mouseClick(form.HeaderAddBtn, Qt::LeftButton);
    }
    // Clears the selection first, so that nullopt means no line at all even if one was still
    // selected. An index has to name an existing line, as the item is used unchecked.
    void removeQueryLine(std::optional<int> selected) {
        form.RequestPageControl->setCurrentWidget(form.QueryTab);
        form.QueryCheckList->clearSelection();
        if (selected) form.QueryCheckList->item(*selected)->setSelected(true);
        QTest::mouseClick(form.QueryDelBtn, Qt::LeftButton);
    }
    void tickQueryLine(int index) { form.QueryCheckList->item(index)->setCheckState(Qt::Checked); }
};
} // namespace

TEST_F(QueryAndHeaderLists, QueryAddStoresTheLineAsTypedAndEmptiesBothFields) {
    addQuery(" ", "1");
    addQuery("a b", "x&y=#?ä");
    // Nothing is trimmed or percent-encoded: a single blank counts as a key, and the &, =, # and ?
    // of the value stay as typed.
    EXPECT_EQ(entriesOf(form.queryList()), (std::vector<std::string>{" =1", "a b=x&y=#?ä"}));
    EXPECT_EQ(linesOf(form.QueryCheckList), (QStringList{" =1", "a b=x&y=#?ä"}));
    EXPECT_EQ(form.queryTicks(), (TickStates{false, false}));
    // After two additions the query string equals the later line, not a join of both.
    EXPECT_EQ(form.queryString(), "a b=x&y=#?ä");
    EXPECT_EQ(form.QueryKeyEdit->text(), "");
    EXPECT_EQ(form.QueryValueEdit->text(), "");
}

TEST_F(QueryAndHeaderLists, HeaderAddShowsNameCommaValueAndKeepsTheName) {
    const struct {
        const char* name;
        QString key, value;
        std::string entry;
        QString line;
    } cases[] = {
        {"plain header", "Accept", "text/html", "Accept=text/html", "Accept, text/html"},
        {"typed name keeps its tab", "X-Name\t", "x", "X-Name\t=x", "X-Name\t, x"},
        {"equals sign in the name", "X=Y", "Z", "X=Y=Z", "X=Y, Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addHeader(c.key, c.value);
        EXPECT_EQ(form.headerList().at(form.headerList().count() - 1), c.entry);
        EXPECT_EQ(linesOf(form.HeaderCheckList).last(), c.line);
        EXPECT_EQ(form.HeaderKeyCombo->currentText(), c.key);
        EXPECT_EQ(form.HeaderValueEdit->text(), "");
    }
    EXPECT_EQ(form.headerTicks(), (TickStates{false, false, false}));
}

TEST_F(QueryAndHeaderLists, AddWithAnEmptyFieldChangesNothing) {
    const struct {
        const char* name;
        QString key, value;
    } cases[] = {{"empty key", "", "1"}, {"empty value", "a", ""}, {"both empty", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addQuery(c.key, c.value);
        EXPECT_EQ(form.queryList().count(), 0u);
        EXPECT_EQ(form.QueryCheckList->count(), 0);
        EXPECT_EQ(form.QueryKeyEdit->text(), c.key);
        EXPECT_EQ(form.QueryValueEdit->text(), c.value);
        addHeader(c.key, c.value);
        EXPECT_EQ(form.headerList().count(), 0u);
        EXPECT_EQ(form.HeaderCheckList->count(), 0);
        EXPECT_EQ(form.HeaderValueEdit->text(), c.value);
    }
    EXPECT_EQ(form.queryString(), "");
}

TEST_F(QueryAndHeaderLists, RemoveTakesTheSelectedLineAndKeepsTheOtherTicks) {
    for (const char* key : {"a", "b", "c", "d"})
        addQuery(key, "1");
    tickQueryLine(1);
    tickQueryLine(3);
    // Steps run in order on one list, so an index counts in what the step before left: 2 takes c
    // from a, b, c, d, then 0 takes a, then 1 takes d from b, d. The ticks of b and d must move
    // along with them.
    const struct {
        const char* name;
        std::optional<int> selected;
        std::vector<std::string> entries;
        TickStates ticks;
    } steps[] = {
        {"no selection removes nothing",
         std::nullopt,
         {"a=1", "b=1", "c=1", "d=1"},
         {false, true, false, true}},
        {"a middle line", 2, {"a=1", "b=1", "d=1"}, {false, true, true}},
        {"the first line", 0, {"b=1", "d=1"}, {true, true}},
        {"the last line", 1, {"b=1"}, {true}},
        {"the only line", 0, {}, {}},
        {"an empty list", std::nullopt, {}, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        removeQueryLine(step.selected);
        EXPECT_EQ(entriesOf(form.queryList()), step.entries);
        EXPECT_EQ(form.queryTicks(), step.ticks);
        EXPECT_EQ(form.QueryCheckList->count(), static_cast<int>(step.entries.size()));
    }
}

TEST_F(QueryAndHeaderLists, EntryAddedAfterARemovalKeepsItsOwnTick) {
    for (const char* key : {"a", "b", "c"})
        addQuery(key, "1");
    tickQueryLine(2);
    // Moves the ticked c from index 2 to 1, and e then takes index 2. A tick left behind at the
    // old index would put e=5 into the suffix.
    removeQueryLine(0);
    addQuery("e", "5");
    EXPECT_EQ(linesOf(form.QueryCheckList), (QStringList{"b=1", "c=1", "e=5"}));
    EXPECT_EQ(buildQuerySuffix(form.queryList(), form.queryTicks()), "?c=1&");
}

TEST_F(QueryAndHeaderLists, HeaderRemoveWorksOnTheHeaderPair) {
    addHeader("Accept", "text/html");
    addHeader("accept", "application/json");
    // Name and value can come from different entries: the ticked second entry gives the name
    // accept, while the value is that of the first entry whose name matches without regard to
    // case. Once that one is removed, application/json is found.
    form.HeaderCheckList->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(selectHeaders(form.headerList(), form.headerTicks()),
              (std::vector<HeaderPair>{{"accept", "text/html"}}));
    form.HeaderCheckList->item(0)->setSelected(true);
    QTest::mouseClick(form.HeaderDelBtn, Qt::LeftButton);
    EXPECT_EQ(linesOf(form.HeaderCheckList), (QStringList{"accept, application/json"}));
    EXPECT_EQ(selectHeaders(form.headerList(), form.headerTicks()),
              (std::vector<HeaderPair>{{"accept", "application/json"}}));
}

TEST_F(QueryAndHeaderLists, LongTextsAndThousandsOfEntries) {
    const QString longValue(10000, QChar(u'é'));
    addQuery("k\tk", longValue);
    for (int i = 0; i < 3000; ++i) {
        form.QueryKeyEdit->setText(QString::number(i));
        form.QueryValueEdit->setText("v");
        form.QueryAddBtnClick();
    }
    EXPECT_EQ(form.queryList().at(0), "k\tk=" + longValue.toStdString());
    EXPECT_EQ(form.QueryCheckList->count(), 3001);
    // The long entry sits at index 0, so index 1500 holds key 1499. Taking it out lets key 1500
    // slide into that index.
    removeQueryLine(1500);
    EXPECT_EQ(form.queryList().count(), 3000u);
    EXPECT_EQ(form.queryList().at(1500), "1500=v");
}

TEST(CheckList, LinesAreSingleSelectionAndStartUnticked) {
    CheckList list(nullptr);
    list.appendLine("a");
    list.appendLine("b");
    // Both lines are asked to be selected; the second request has to displace the first, and
    // neither may change a tick.
    list.item(0)->setSelected(true);
    list.item(1)->setSelected(true);
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.tickStates(), (TickStates{false, false}));
    EXPECT_TRUE(list.item(0)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(list.item(0)->flags().testFlag(Qt::ItemIsEditable));
}
