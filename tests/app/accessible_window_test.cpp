// The window as a screen reader meets it: every control named, the pictures usable without a mouse.
#include "check_list.h"
#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "picture_control.h"
#include "raw_text_view.h"
#include "shown_main_form.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <utility>
#include <vector>

namespace {

using AccessibleWindow = ShownMainForm;

// Roles of the controls a user reads or acts on; their items (list lines, tree rows, cells) are named by
// their text and are not walked.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab: return true;
    default: return false;
    }
}

// Visits a node before its children and builds the path a failure prints. A child without an
// object name is shown by its role in hexadecimal, so a nameless push button directly under the
// form appears as MainForm/2b. Combo boxes end the descent too, which leaves their line edits
// unvisited; the table of names checks one of those directly.
void walk(QAccessibleInterface* node, const QString& path,
          const std::function<void(QAccessibleInterface*, const QString&)>& visit) {
    visit(node, path);
    if (node->role() == QAccessible::List || node->role() == QAccessible::Tree ||
        node->role() == QAccessible::Table || node->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QString name = child->object() ? child->object()->objectName() : QString();
        walk(child, path + "/" + (name.isEmpty() ? QString::number(int(child->role()), 16) : name), visit);
    }
}

TEST_F(AccessibleWindow, EveryControlHasARoleAndAName) {
    int controls = 0;
    walk(QAccessible::queryAccessibleInterface(&form), "MainForm",
         [&](QAccessibleInterface* node, const QString& path) {
             if (!isControl(node->role())) return;
             ++controls;
             EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << path.toStdString();
         });
    // Without a lower bound the test would pass on an empty walk, since the name check runs just
    // for the controls the walk reaches.
    EXPECT_GE(controls, 20); // the walk reached the pages' controls

    // Fields that belong together share one name, such as the key edit, the value edit and the
    // list under "Query Parameter". The name can't tell them apart, so the key edit is also
    // checked for its description.
    const std::vector<std::pair<QWidget*, QString>> names = {
        {form.RequestURLEdit, "URL"},
        {form.RequestMethodCombo, "Method"},
        {form.QueryKeyEdit, "Query Parameter"},
        {form.QueryValueEdit, "Query Parameter"},
        {form.QueryCheckList, "Query Parameter"},
        {form.HeaderKeyCombo, "Headers"},
        {form.HeaderKeyCombo->lineEdit(), "Headers"},
        {form.HeaderValueEdit, "Headers"},
        {form.HeaderCheckList, "Headers"},
        {form.ContentMemo, "Content"},
        {form.RawResponseMemo, "Raw"},
        {form.JsonTreeView, "JSON"},
        {form.HeaderResValueEditor, "Response Headers"},
        {form.OpenContentBtn, "Load Request Body from File."},
        {form.SaveImage, "Save Raw Response to File."},
        {form.EmailImage, "Send an eMail"},
        {form.InfoImage, form.InfoImage->toolTip()},
        {form.DocsImage, form.DocsImage->toolTip()},
    };
    for (const auto& [control, name] : names)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), name)
            << control->objectName().toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.RequestMethodCombo)->text(QAccessible::Value),
              "GET");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.QueryKeyEdit)->text(QAccessible::Description),
              "Query Key");

    // The label beside the URL field labels it.
    const auto labels =
        QAccessible::queryAccessibleInterface(form.RequestURLEdit)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "URL");
    // The relation must lead to a real QLabel; the name alone would not prove that, because the
    // field itself is also named "URL".
    EXPECT_TRUE(qobject_cast<QLabel*>(labels.front().first->object()));
}

TEST_F(AccessibleWindow, NamesAreNotHints) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        // The comparison works both ways: one of these four pictures without a hint fails, and so
        // does any other descendant with one, because findChildren searches the whole tree below
        // the form.
        const bool hinted = control == form.EmailImage || control == form.InfoImage ||
                            control == form.SaveImage || control == form.DocsImage;
        EXPECT_EQ(!control->toolTip().isEmpty(), hinted) << control->objectName().toStdString();
    }
}

TEST_F(AccessibleWindow, PicturesAreButtonsWhosePressDoesWhatTheClickDoes) {
    int opened = 0;
    int saved = 0;
    // Both choosers count their call and return an empty optional, so no file name is handed back.
    // They hold references to the local counters and must not be called once this test body has
    // ended.
    form.OpenDialog1->setChooser([&](const FileDialog&) {
        ++opened;
        return std::optional<QString>();
    });
    form.SaveDialog1->setChooser([&](const FileDialog&) {
        ++saved;
        return std::optional<QString>();
    });
    for (PictureControl* picture :
         {form.OpenContentBtn, form.SaveImage, form.InfoImage, form.DocsImage, form.EmailImage}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_EQ(accessible->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        // Adding up the three counters lets one loop serve all the pictures: whichever counter a
        // picture feeds, the sum must stay put during doAction and grow by exactly one once events
        // are processed. For the third picture it goes from 2 to 3.
        const int clicksBefore = opened + saved + int(addresses.opened.size());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opened + saved + int(addresses.opened.size()), clicksBefore)
            << "the action returns before the click acts, as a screen reader's call waits for it";
        QCoreApplication::processEvents();
        EXPECT_EQ(opened + saved + int(addresses.opened.size()), clicksBefore + 1);
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    }
    // The sum can't show which counter moved, so the totals are checked separately. The addresses
    // are in the order in which the loop pressed the pictures.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(saved, 1);
    ASSERT_EQ(addresses.opened.size(), 3);
    EXPECT_EQ(addresses.opened[0], form.InfoImage->toolTip());
    EXPECT_EQ(addresses.opened[1], form.DocsImage->toolTip());
    EXPECT_TRUE(addresses.opened[2].startsWith("mailto:"));
}

} // namespace
