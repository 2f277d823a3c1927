// The window's fixed layout: every control's place and size, and the keyboard's tab order.
#include "main_form.h"

#include <QGroupBox>

#include <utility>

namespace {
constexpr QRect kWindowGeometry{QPoint(712, 84), TMainForm::kClientSize};

// Left and top are relative to the parent's client area: a group box's client area lies inside its
// frame and below its caption, a tab page's is the whole page. Single-line edits and combo boxes are
// all 23 high, the height their font needs.
struct Place {
    const char* name;
    int left, top, width, height;
};
constexpr Place kPlaces[] = {
    {"RequestURLEdit", 145, 33, 407, 23},
    {"RequestURLEditLabel", 145, 15, 407, 15},
    {"SendRequestBtn", 408, 72, 144, 46},
    {"StatusBar", 0, 682, 565, 23},
    {"RequestPageControl", 16, 136, 536, 288},
    {"QueryGroupBox", 8, 16, 512, 73},
    {"QueryKeyEdit", 8, 8, 192, 23},
    {"QueryValueEdit", 216, 8, 176, 23},
    {"QueryAddBtn", 416, 40, 40, 33},
    {"QueryDelBtn", 464, 40, 40, 33},
    {"QueryCheckList", 8, 104, 512, 136},
    {"HeaderGroupBox", 8, 16, 512, 73},
    {"HeaderValueEdit", 208, 8, 184, 23},
    {"HeaderKeyCombo", 8, 8, 192, 23},
    {"HeaderAddBtn", 416, 40, 40, 33},
    {"HeaderDelBtn", 464, 40, 40, 33},
    {"HeaderCheckList", 8, 104, 510, 136},
    {"ContentMemo", 8, 48, 512, 192},
    {"OpenContentBtn", 8, 16, 16, 18},
    {"RequestMethodCombo", 16, 33, 124, 23},
    {"ResponsePageControl", 16, 432, 536, 240},
    {"RawResponseMemo", 8, 8, 510, 186},
    {"JsonTreeView", 8, 16, 512, 185},
    {"HeaderResValueEditor", 8, 8, 512, 192},
    {"NewRequestBtn", 280, 72, 120, 48},
    {"EmailImage", 16, 72, 58, 56},
    {"InfoImage", 80, 77, 53, 51},
    {"SaveImage", 145, 77, 56, 51},
    {"DocsImage", 216, 77, 54, 55},
};

// Tab follows creation order, which is the tab order everywhere except on the two list pages: there
// "+" and "-" come before the group box's fields. Each pair puts its second control right after its
// first; compound controls (page controls, combo boxes, lists) keep their creation place, as Qt
// misplaces their inner widgets when they are moved.
constexpr std::pair<const char*, const char*> kTabOrderMoves[] = {
    {"QueryDelBtn", "QueryKeyEdit"},
    {"QueryKeyEdit", "QueryValueEdit"},
    {"HeaderDelBtn", "HeaderValueEdit"},
    {"HeaderValueEdit", "HeaderKeyCombo"},
};
} // namespace

void TMainForm::layOutControls() {
    for (const Place& place : kPlaces) {
        auto* control = findChild<QWidget*>(place.name);
        // Group boxes come first in the table, so their own size, and with it their client area, is set
        // before their children are placed.
        const QPoint clientOrigin = control->parentWidget()->contentsRect().topLeft();
        control->setGeometry(
            QRect(place.left, place.top, place.width, place.height).translated(clientOrigin));
    }
    for (const auto& [first, second] : kTabOrderMoves)
        setTabOrder(findChild<QWidget*>(first), findChild<QWidget*>(second));
    setFixedSize(kWindowGeometry.size());
    // setGeometry places the client area; move() would place the frame.
    setGeometry(kWindowGeometry);
}
