/*
 * Registers one factory for each pair of interface and control class. Qt asks for an object's own
 * class name first and then for its base classes, so a subclass of QLineEdit gets
 * LineEditAccessible too. Calling this again registers nothing more.
 */
#include "accessible_interfaces.h"

#include "accessible_factory.h"
#include "combo_box_accessible.h"
#include "json_tree_accessible.h"
#include "json_tree_control.h"
#include "line_edit_accessible.h"
#include "picture_accessible.h"
#include "picture_control.h"
#include "raw_text_accessible.h"
#include "raw_text_view.h"

#include <QComboBox>
#include <QLineEdit>

void installAccessibleInterfaces() {
    installAccessibleFactory<RawTextAccessible, RawTextView>();
    installAccessibleFactory<JsonTreeAccessible, JsonTreeControl>();
    installAccessibleFactory<LineEditAccessible, QLineEdit>();
    installAccessibleFactory<ComboBoxAccessible, QComboBox>();
    installAccessibleFactory<PictureAccessible, PictureControl>();
}
