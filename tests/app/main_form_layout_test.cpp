/*
 * Compares the real main window with a table of its controls: class, parent, place, texts, hint
 * and tab order. kLayout lists them in creation order, and the main test walks it in step with the
 * form's own list, so a control added to the form needs a row at the same position. From the same
 * table expectedTabWalk derives the route the Tab key must take, and namedOwner traces the focused
 * widget back to a listed control. The other tests check the start state, fonts, scrolling and
 * pictures on the form directly.
 */
#include "shown_main_form.h"

#include "check_list.h"
#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "picture_control.h"
#include "raw_text_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {
// "PUT " ends in a space, and the comparison with the combo's entries is exact, so the form's list
// has to carry that space as well.
const QStringList kMethods = {"GET", "POST", "HEAD", "PUT ", "PATCH", "DELETE"};
// Compared entry by entry, so the order counts as much as the names, and so does the empty entry
// at the end.
const QStringList kHeaderNames = {"A-IM",
                                  "Accept",
                                  "Accept-Charset",
                                  "Accept-Datetime",
                                  "Accept-Encoding",
                                  "Accept-Language",
                                  "Access-Control-Request-Method",
                                  "Access-Control-Request-Headers",
                                  "Authorization",
                                  "Cache-Control",
                                  "Connection",
                                  "Content-Encoding",
                                  "Content-Length",
                                  "Content-MD5",
                                  "Content-Type",
                                  "Cookie",
                                  "Date",
                                  "Expect",
                                  "Forwarded",
                                  "From",
                                  "Host",
                                  "HTTP2-Settings",
                                  "If-Match",
                                  "If-Modified-Since",
                                  "If-None-Match",
                                  "If-Range",
                                  "If-Unmodified-Since",
                                  "Max-Forwards",
                                  "Origin",
                                  "Pragma",
                                  "Prefer",
                                  "Proxy-Authorization",
                                  "Range",
                                  "Referer",
                                  "TE",
                                  "Trailer",
                                  "Transfer-Encoding",
                                  "User-Agent",
                                  ""};

// Real tab orders start at 0. A control marked with this must also refuse the focus altogether,
// except for a group box, whose focus is not checked.
constexpr int kNoTabStop = -1;
constexpr QRect kPageArea{}; // a tab page fills its page control's page area

// One row per control in creation order. Place: relative to the parent's client area. Tab order:
// within the parent.
struct Row {
    // Has to be the control's objectName and unique in the table, because namedOwner and
    // expectedTabWalk find rows by it.
    const char* name;
    const char* kind; // a class the control inherits, or "page"
    // For a page this is the tab widget, not the stacked widget Qt puts between the two.
    const char* parent;
    QRect place;
    // Ranks siblings only, and gaps do no harm: the main form's own controls go from 1 to 3.
    int tabOrder;
    // A text, placeholder or hint left out of a row is not skipped: the control is then checked to
    // have none.
    const char* text = "";
    const char* placeholder = "";
    const char* hint = "";
    // Null skips the check of the entries. A row that sets it must describe a combo box, since the
    // test casts the control to one.
    const QStringList* items = nullptr;
};
const Row kLayout[] = {
    {"RequestURLEdit", "QLineEdit", "MainForm", {145, 33, 407, 23}, 0},
    {"RequestURLEditLabel", "QLabel", "MainForm", {145, 15, 407, 15}, kNoTabStop, "URL"},
    {"SendRequestBtn", "QPushButton", "MainForm", {408, 72, 144, 46}, 1, "Send"},
    {"StatusBar", "QStatusBar", "MainForm", {0, 682, 565, 23}, kNoTabStop},
    {"RequestPageControl", "QTabWidget", "MainForm", {16, 136, 536, 288}, 3},
    {"QueryTab", "page", "RequestPageControl", kPageArea, kNoTabStop, "Query Parameters"},
    {"QueryGroupBox", "QGroupBox", "QueryTab", {8, 16, 512, 73}, 2, "Query Parameter"},
    {"QueryKeyEdit", "QLineEdit", "QueryGroupBox", {8, 8, 192, 23}, 0, "", "Query Key"},
    {"QueryValueEdit", "QLineEdit", "QueryGroupBox", {216, 8, 176, 23}, 1, "", "Query Value"},
    {"QueryAddBtn", "QPushButton", "QueryTab", {416, 40, 40, 33}, 0, "+"},
    {"QueryDelBtn", "QPushButton", "QueryTab", {464, 40, 40, 33}, 1, "-"},
    {"QueryCheckList", "CheckList", "QueryTab", {8, 104, 512, 136}, 3},
    {"HeaderTab", "page", "RequestPageControl", kPageArea, kNoTabStop, "Headers"},
    {"HeaderGroupBox", "QGroupBox", "HeaderTab", {8, 16, 512, 73}, 2, "Headers"},
    // stored 30 high; edits take the height their font needs
    {"HeaderValueEdit", "QLineEdit", "HeaderGroupBox", {208, 8, 184, 23}, 0, "", "Value"},
    {"HeaderKeyCombo", "CompletingCombo", "HeaderGroupBox", {8, 8, 192, 23}, 1, "", "", "", &kHeaderNames},
    {"HeaderAddBtn", "QPushButton", "HeaderTab", {416, 40, 40, 33}, 0, "+"},
    {"HeaderDelBtn", "QPushButton", "HeaderTab", {464, 40, 40, 33}, 1, "-"},
    {"HeaderCheckList", "CheckList", "HeaderTab", {8, 104, 510, 136}, 3},
    {"ContentTab", "page", "RequestPageControl", kPageArea, kNoTabStop, "Content"},
    {"ContentMemo", "RawTextView", "ContentTab", {8, 48, 512, 192}, 0},
    {"OpenContentBtn", "PictureControl", "ContentTab", {8, 16, 16, 18}, kNoTabStop},
    {"RequestMethodCombo", "CompletingCombo", "MainForm", {16, 33, 124, 23}, 4, "GET", "", "", &kMethods},
    {"ResponsePageControl", "QTabWidget", "MainForm", {16, 432, 536, 240}, 5},
    {"RawResponseTab", "page", "ResponsePageControl", kPageArea, kNoTabStop, "Raw"},
    {"RawResponseMemo", "RawTextView", "RawResponseTab", {8, 8, 510, 186}, 0},
    {"JsonResponseTab", "page", "ResponsePageControl", kPageArea, kNoTabStop, "JSON"},
    {"JsonTreeView", "JsonTreeControl", "JsonResponseTab", {8, 16, 512, 185}, 0},
    {"ResHeaderTab", "page", "ResponsePageControl", kPageArea, kNoTabStop, "Response Headers"},
    {"HeaderResValueEditor", "KeyValueGrid", "ResHeaderTab", {8, 8, 512, 192}, 0},
    {"NewRequestBtn", "QPushButton", "MainForm", {280, 72, 120, 48}, 6, "New Request"},
    {"EmailImage", "PictureControl", "MainForm", {16, 72, 58, 56}, kNoTabStop, "", "", "Send an eMail"},
    {"InfoImage",
     "PictureControl",
     "MainForm",
     {80, 77, 53, 51},
     kNoTabStop,
     "",
     "",
     "https://quovix.example/en/"},
    {"SaveImage",
     "PictureControl",
     "MainForm",
     {145, 77, 56, 51},
     kNoTabStop,
     "",
     "",
     "Save Raw Response to File."},
    {"DocsImage",
     "PictureControl",
     "MainForm",
     {216, 77, 54, 55},
     kNoTabStop,
     "",
     "",
     "https://quovix.example/en/docs/simple-api-testing/"},
    {"SaveDialog1", "FileDialog", "MainForm", {}, kNoTabStop},
    {"OpenDialog1", "FileDialog", "MainForm", {}, kNoTabStop},
};

// A QTabWidget keeps its pages in a QStackedWidget, which makes it the grandparent of a page. Any
// widget not placed like that gives null, and textOf uses this to tell pages from other controls.
QTabWidget* pageControlOf(const QWidget* page) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QString textOf(const QWidget* widget) {
    // Asked first because a page has no caption of its own; its text belongs to the tab widget,
    // under the page's index.
    if (const QTabWidget* pages = pageControlOf(widget)) return pages->tabText(pages->indexOf(widget));
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (auto* memo = qobject_cast<const RawTextView*>(widget)) return QString::fromUtf8(memo->text());
    // Controls without a text, such as the status bar, end here and match the empty text in their
    // rows.
    return {};
}

QString placeholderOf(const QWidget* widget) {
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->placeholderText();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->placeholderText();
    return {};
}

// The named control that owns a widget the keyboard focus is in (a tab bar, a combo's line edit...).
QString namedOwner(const QWidget* widget) {
    // Climbs until a name from the table turns up. A name that is merely not empty would not do,
    // because Qt names some of its inner widgets too, the tab bar among them. Without any focused
    // widget the result is "(none)", which then shows up as a difference in the walk.
    for (; widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (std::any_of(std::begin(kLayout), std::end(kLayout),
                        [&](const Row& row) { return name == row.name; }))
            return name;
    }
    return "(none)";
}

// The controls Tab visits, in order, from the table: each parent's tab stops by tab order, a group box
// stands for its fields, a page control is followed by its active page's controls.
QStringList expectedTabWalk(const QString& parent, const QStringList& activePages) {
    std::vector<const Row*> children;
    for (const Row& row : kLayout) {
        // An active page is let in although it is no tab stop, so that the recursion reaches its
        // controls. A page that is not active falls out here, together with everything on it.
        if (parent == row.parent && (row.tabOrder != kNoTabStop || activePages.contains(row.name)))
            children.push_back(&row);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Row* a, const Row* b) { return a->tabOrder < b->tabOrder; });
    QStringList walk;
    for (const Row* row : children) {
        if (std::string_view(row->kind) != "QGroupBox" && std::string_view(row->kind) != "page")
            walk.append(row->name);
        // The children follow their parent at once, before its next sibling. On the Headers page
        // this gives HeaderAddBtn and HeaderDelBtn (0 and 1), then for the group box (2) its
        // fields HeaderValueEdit and HeaderKeyCombo, and last HeaderCheckList (3).
        walk += expectedTabWalk(row->name, activePages);
    }
    return walk;
}
} // namespace

using MainFormLayout = ShownMainForm;

TEST_F(MainFormLayout, EveryControlAsTheTableSays) {
    const std::vector<QObject*>& controls = form.controlsInCreationOrder();
    // One more than the rows, since the form itself comes first in its list. The test stops here
    // on a difference, because the loop uses the row number as an index into controls.
    ASSERT_EQ(controls.size(), std::size(kLayout) + 1);
    EXPECT_EQ(controls[0], &form);
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        const Row& row = kLayout[i];
        SCOPED_TRACE(row.name);
        QObject* control = controls[i + 1];
        // Stops the test at the first wrong name: from there on, every row would be compared with
        // some other control.
        ASSERT_EQ(control->objectName(), row.name) << "creation order";
        auto* widget = qobject_cast<QWidget*>(control);
        // A file dialog here is a plain object and no widget, so it has no place, focus or text to
        // compare, and the row is done after the parent check.
        if (std::string_view(row.kind) == "FileDialog") {
            EXPECT_TRUE(control->inherits("FileDialog"));
            EXPECT_EQ(widget, nullptr) << "non-visual";
            EXPECT_EQ(control->parent(), &form);
            continue;
        }
        ASSERT_NE(widget, nullptr);
        // A page is checked only for belonging to the right tab widget. Its size follows from that
        // widget, so the empty kPageArea is never compared.
        if (std::string_view(row.kind) == "page") {
            const QTabWidget* pages = pageControlOf(widget);
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(pages->objectName(), row.parent);
        } else {
            EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
            QWidget* parent = widget->parentWidget();
            ASSERT_EQ(parent->objectName(), row.parent);
            // Mapped through the window catches anything that shifts the window's contents.
            const QWidget* window = widget->window();
            // Places count from the parent's contents area and not from its outer corner. The {8,
            // 8} of QueryKeyEdit therefore means 8 pixels in from the area inside the group box's
            // frame and caption.
            const QPoint client = parent->mapTo(window, parent->contentsRect().topLeft());
            EXPECT_EQ(QRect(widget->mapTo(window, QPoint(0, 0)) - client, widget->size()), row.place);
            EXPECT_TRUE(QRect(QPoint(0, 0), parent->contentsRect().size()).contains(row.place))
                << "inside the parent's client area";
        }
        if (!widget->inherits("QGroupBox")) { // a group box passes the focus on to its fields
            // Compares two yes/no answers, so it catches both a control that takes the focus
            // without being a tab stop in the table and a tab stop that refuses it.
            EXPECT_EQ(widget->focusPolicy() == Qt::NoFocus, row.tabOrder == kNoTabStop);
        }
        EXPECT_EQ(textOf(widget), row.text);
        EXPECT_EQ(placeholderOf(widget), row.placeholder);
        EXPECT_EQ(widget->toolTip(), row.hint);
        if (row.items) {
            const auto* combo = qobject_cast<const QComboBox*>(widget);
            QStringList items;
            for (int k = 0; k < combo->count(); ++k)
                items.append(combo->itemText(k));
            EXPECT_EQ(items, *row.items);
        }
    }
}

TEST_F(MainFormLayout, WindowIsFixedAtItsPlace) {
    EXPECT_EQ(form.windowTitle(), "Quovix - Simple API Testing");
    // geometry() leaves out the window frame, so these are the place and size of the client area.
    EXPECT_EQ(form.geometry(), QRect(712, 84, 565, 705));
    EXPECT_EQ(form.minimumSize(), QSize(565, 705));
    EXPECT_EQ(form.maximumSize(), QSize(565, 705));
    // With equal minimum and maximum sizes, a resize from code is held to the same size as well.
    form.resize(800, 900);
    EXPECT_EQ(form.size(), QSize(565, 705));
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_FALSE(form.StatusBar->isSizeGripEnabled());
}

TEST_F(MainFormLayout, GroupBoxFieldsSitBelowTheCaption) {
    for (QGroupBox* box : {form.QueryGroupBox, form.HeaderGroupBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Half a text line is the least room the caption needs above the contents; with a contents
        // area starting at 0 the fields would cover it.
        EXPECT_GT(box->contentsRect().top(), box->fontMetrics().height() / 2);
    }
}

TEST_F(MainFormLayout, TabVisitsEachParentsControlsInTabOrder) {
    // Three pairs are enough to bring each of the three request pages and each of the three
    // response pages to the front once.
    const struct {
        const char* requestPage;
        const char* responsePage;
    } states[] = {
        {"QueryTab", "RawResponseTab"}, {"HeaderTab", "JsonResponseTab"}, {"ContentTab", "ResHeaderTab"}};
    for (const auto& state : states) {
        SCOPED_TRACE(state.requestPage);
        form.RequestPageControl->setCurrentWidget(form.findChild<QWidget*>(state.requestPage));
        form.ResponsePageControl->setCurrentWidget(form.findChild<QWidget*>(state.responsePage));
        // For the first pair the list is RequestURLEdit, SendRequestBtn, RequestPageControl,
        // QueryAddBtn, QueryDelBtn, QueryKeyEdit, QueryValueEdit, QueryCheckList,
        // RequestMethodCombo, ResponsePageControl, RawResponseMemo, NewRequestBtn.
        const QStringList expected = expectedTabWalk("MainForm", {state.requestPage, state.responsePage});
        // Changing pages can move the focus, so the start is set explicitly. This field has tab
        // order 0 in the main form and is therefore also the first name expected.
        form.RequestURLEdit->setFocus();
        QStringList walk;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The owner is noted before Tab is pressed, so the list begins with the starting
            // field. After as many presses as there are stops, the focus must be back on that
            // field, which the check after the loop confirms.
            walk.append(namedOwner(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(walk, expected);
        EXPECT_EQ(namedOwner(QApplication::focusWidget()), "RequestURLEdit") << "the walk comes round";
    }
}

TEST_F(MainFormLayout, StartsAsTheUserFirstSeesIt) {
    EXPECT_EQ(QApplication::focusWidget(), form.RequestURLEdit);
    EXPECT_EQ(form.RequestPageControl->currentWidget(), form.QueryTab);
    EXPECT_EQ(form.ResponsePageControl->currentWidget(), form.RawResponseTab);
    EXPECT_EQ(form.RequestMethodCombo->currentIndex(), 0);
    // -1 means that nothing is chosen, so the field starts out empty although the list has
    // entries; the method combo starts on its first entry instead.
    EXPECT_EQ(form.HeaderKeyCombo->currentIndex(), -1);
    EXPECT_EQ(form.statusText(), "");
    EXPECT_EQ(form.QueryCheckList->count(), 0);
    EXPECT_EQ(form.HeaderCheckList->count(), 0);
    EXPECT_EQ(form.JsonTreeView->rowCount(), 0u);
    EXPECT_TRUE(form.queryList().count() == 0 && form.headerList().count() == 0 &&
                form.queryString().empty());
    // The casts give both pointers the one common type that a braced list in a range-for needs.
    for (QComboBox* combo :
         {static_cast<QComboBox*>(form.RequestMethodCombo), static_cast<QComboBox*>(form.HeaderKeyCombo)})
        EXPECT_EQ(combo->maxVisibleItems(), 8);
}

// Bold and 16 pixels high in the platform's family, the one the window and the other buttons use: a
// family named in the program ("Sans") is missing on Windows, where Qt then takes any font it finds.
TEST_F(MainFormLayout, ListButtonsUseTheirOwnBoldFont) {
    // The resolve mask records which font properties were set explicitly. The family must not be
    // among them, or the window would no longer follow the application's font.
    EXPECT_FALSE(form.font().resolveMask() & QFont::FamiliesResolved) << "the window names no family";
    for (QPushButton* button : {form.QueryAddBtn, form.QueryDelBtn, form.HeaderAddBtn, form.HeaderDelBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->font().family(), QApplication::font().family());
        EXPECT_EQ(button->font().family(), form.SendRequestBtn->font().family());
        EXPECT_TRUE(button->font().bold());
        // pixelSize() is -1 for a font sized in points, so this also requires the size to have
        // been set in pixels.
        EXPECT_EQ(button->font().pixelSize(), 16);
    }
    // Shows that the bold font belongs to the four list buttons themselves and does not come from
    // the window, which would pass it on to this button too.
    EXPECT_FALSE(form.SendRequestBtn->font().bold());
}

TEST_F(MainFormLayout, MemosWrapAndScrollOnlyVertically) {
    // Both are the one editor widget, which always wraps and is always editable. Its page is shown, so
    // that the editor has its laid-out size and the caret's row and the first row are both in sight.
    form.RequestPageControl->setCurrentWidget(form.ContentTab);
    // 200 characters without a line break, far more than one row of the editor holds.
    form.ContentMemo->insertText(QString("word ").repeated(40));
    const qint64 last = form.ContentMemo->document().size() - 1;
    // As the text contains no line break, the last character can lie lower than the first only
    // because the line was wrapped.
    EXPECT_GT(form.ContentMemo->characterRect(last).top(), form.ContentMemo->characterRect(0).top());
    // Only the body editor keeps a final line end: a body file's last line break is sent.
    EXPECT_TRUE(form.ContentMemo->keepsFinalLineEnd());
    EXPECT_FALSE(form.RawResponseMemo->keepsFinalLineEnd());
    const struct {
        QAbstractScrollArea* memo;
        Qt::ScrollBarPolicy vertical;
    } memos[] = {{form.ContentMemo, Qt::ScrollBarAlwaysOn}, {form.RawResponseMemo, Qt::ScrollBarAsNeeded}};
    for (const auto& m : memos) {
        SCOPED_TRACE(m.memo->objectName().toStdString());
        EXPECT_EQ(m.memo->verticalScrollBarPolicy(), m.vertical);
        EXPECT_EQ(m.memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(MainFormLayout, PicturesShowAtNaturalSizeAndClickAnywhere) {
    const struct {
        PictureControl* picture;
        QSize imageSize;
    } pictures[] = {{form.OpenContentBtn, {16, 16}},
                    {form.EmailImage, {48, 48}},
                    {form.InfoImage, {48, 48}},
                    {form.SaveImage, {48, 48}},
                    {form.DocsImage, {48, 48}}};
    // OpenContentBtn lies on the Content page, which has to be in front for the button to be seen
    // and clicked; the other four lie on the window itself.
    form.RequestPageControl->setCurrentWidget(form.ContentTab);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.picture->objectName().toStdString());
        EXPECT_EQ(p.picture->picture().size(), p.imageSize);
        // What an empty control shows, with the image drawn unscaled at its top-left corner.
        PictureControl blank(p.picture->parentWidget());
        // The same parent and geometry give the blank control the same background as the picture.
        // It is never shown, which does not hinder grab() and keeps it from covering the picture
        // when that is clicked below.
        blank.setGeometry(p.picture->geometry());
        QImage expected = blank.grab().toImage();
        // The painter is a temporary and ends with this statement, so the drawing is complete
        // before the images are compared.
        QPainter(&expected).drawPixmap(0, 0, p.picture->picture());
        EXPECT_EQ(p.picture->grab().toImage(), expected);

        int clicks = 0;
        // The connection lasts as long as the picture, but clicks only until the end of this
        // round, so the picture must not be clicked again afterwards.
        QObject::connect(p.picture, &PictureControl::clicked, [&clicks] { ++clicks; });
        // The last pixel inside the control. For EmailImage, 58 by 56 with an image of 48 by 48,
        // that is (57, 55), which lies beyond the image altogether.
        QTest::mouseClick(p.picture, Qt::LeftButton, {},
                          QPoint(p.picture->width() - 1, p.picture->height() - 1));
        EXPECT_EQ(clicks, 1) << "the transparent corner reacts too";
        EXPECT_EQ(p.picture->focusPolicy(), Qt::NoFocus);
    }
}
