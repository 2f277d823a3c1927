// quovix-probe layout: the real main window, built offscreen, one line per control.
#include "probe_commands.h"
#include "probe_escape.h"
#include "probe_output.h"

#include "application_title.h"
#include "check_list.h"
#include "key_value_grid.h"
#include "main_form.h"
#include "raw_text_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// What one control shows, filled in by fieldsOf. A member that does not apply to the control's
// kind stays empty, and addField then leaves it out of the line.
struct Fields {
    QString text, placeholder, hint;
    QStringList items, columns;
};

// The page control of a tab page; pages sit in the page control's inner stack.
QTabWidget* pageControlOf(const QWidget* widget) {
    // QTabWidget keeps its pages in a QStackedWidget of its own, so a page's parent is that stack
    // and its grandparent the tab widget. A missing parent, or a stack that stands elsewhere, ends
    // in null.
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// The first matching branch wins. The window and tab page tests look at where a widget sits and
// come before the tests of its class, so a page that is itself a group box reports its tab's
// caption, not its own title.
Fields fieldsOf(const QObject* control) {
    Fields fields;
    const auto* widget = qobject_cast<const QWidget*>(control);
    if (!widget) return fields;
    fields.hint = widget->toolTip();
    if (widget->isWindow()) {
        fields.text = widget->windowTitle();
    } else if (const QTabWidget* pages = pageControlOf(widget)) {
        fields.text = pages->tabText(pages->indexOf(widget));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        fields.text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        fields.text = label->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        fields.text = edit->text();
        fields.placeholder = edit->placeholderText();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        fields.text = combo->currentText();
        fields.placeholder = combo->placeholderText();
        fields.items = comboItems(combo);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        fields.text = box->title();
    } else if (const auto* memo = qobject_cast<const RawTextView*>(widget)) {
        // The view holds its text as bytes, which are decoded as UTF-8 here and encoded again by
        // addField.
        fields.text = QString::fromUtf8(memo->text());
    } else if (const auto* list = qobject_cast<const CheckList*>(widget)) {
        for (int i = 0; i < list->count(); ++i)
            fields.items.append(list->item(i)->text());
    } else if (const auto* grid = qobject_cast<const KeyValueGrid*>(widget)) {
        for (int i = 0; i < grid->columnCount(); ++i)
            fields.columns.append(grid->horizontalHeaderItem(i)->text());
    } else if (const auto* bar = qobject_cast<const QStatusBar*>(widget)) {
        fields.text = bar->currentMessage();
    }
    return fields;
}

// A tab page is listed under its tab widget, because its direct parent is Qt's inner stack. Past
// the window test parentWidget() cannot be null, since a widget without a parent is a window; a
// control that is no widget must have a parent.
QString parentName(const QObject* control) {
    const auto* widget = qobject_cast<const QWidget*>(control);
    if (widget && widget->isWindow()) return "-";
    if (widget) {
        if (const QTabWidget* pages = pageControlOf(widget)) return pages->objectName();
        return widget->parentWidget()->objectName();
    }
    return control->parent()->objectName();
}

// The window: its client area on the screen; other controls: relative to their parent's client area.
QStringList geometryOf(const QObject* control) {
    const auto* widget = qobject_cast<const QWidget*>(control);
    // A control that is no widget has no place of its own; four dashes keep the number of columns
    // the same in every line.
    if (!widget) return {"-", "-", "-", "-"};
    QRect place = widget->geometry();
    if (const QTabWidget* pages = pageControlOf(widget)) {
        // Only the active page is laid out; every page fills its page control's page area when shown.
        const QWidget* area = widget->parentWidget();
        // The stack's area stands in for the page's own geometry: a stack at (2, 28) in its tab
        // widget, 400 by 300 in size, gives 2, 28, 400, 300 for each of its pages.
        place = QRect(area->mapTo(pages, QPoint(0, 0)), area->size());
    } else if (!widget->isWindow()) {
        // geometry() counts from the parent's outer corner, so the start of the contents is taken
        // off: a control at (12, 30) in a parent whose contents begin at (2, 18) is printed at 10,
        // 12.
        place.translate(-widget->parentWidget()->contentsRect().topLeft());
    }
    return {QString::number(place.x()), QString::number(place.y()), QString::number(place.width()),
            QString::number(place.height())};
}

// Appends a tab, the key, "=" and the escaped value. Nothing is appended for an empty value, so a
// reader has to find these fields by key, not by position.
void addField(std::string& line, const char* key, const QString& value) {
    if (value.isEmpty()) return;
    line += '\t';
    line += key;
    line += '=';
    line += escapeProbeField(value.toStdString());
}

// The name, parent, x, y, width and height come first and are told apart by position; the keyed
// fields follow in a fixed order, as in "ok", "panel", 10, 12, 80, 25, "text=OK" with tabs
// between.
std::string lineFor(const QObject* control) {
    std::string line = escapeProbeField(control->objectName().toStdString());
    line += '\t';
    line += escapeProbeField(parentName(control).toStdString());
    for (const QString& number : geometryOf(control))
        line += '\t' + number.toStdString();
    const Fields fields = fieldsOf(control);
    addField(line, "text", fields.text);
    addField(line, "placeholder", fields.placeholder);
    addField(line, "hint", fields.hint);
    if (!fields.items.isEmpty()) addField(line, "items", fields.items.join('|'));
    addField(line, "columns", fields.columns.join('|'));
    return line;
}
} // namespace

int runLayoutProbe(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "usage: quovix-probe layout\n");
        return 2;
    }
    // Has to happen before QApplication is constructed, which is when Qt picks its platform
    // plugin. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv for as long as it lives, so they are declared
    // before it and destroyed after it.
    int argc = 1;
    char name[] = "quovix-probe";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // A tab page's area depends on the style; one style prints the same layout on every platform.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Declared after the application so that it is destroyed first: widgets need a living
    // QApplication.
    TMainForm window;
    window.show();
    // Showing the window activates its layouts, and handling the pending events lets them settle
    // before any geometry is read.
    QApplication::processEvents();
    for (const QObject* control : window.controlsInCreationOrder())
        writeProbeOutput(lineFor(control) + '\n');
    return 0;
}
