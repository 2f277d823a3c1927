/*
 * Raises a line edit's maximum length to the largest int.
 */
#include "unlimited_line_edit.h"

#include <QLineEdit>

#include <limits>

void removeLengthLimit(QLineEdit* edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
}
