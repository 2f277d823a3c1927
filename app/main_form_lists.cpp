// The query and header lists: adding and removing entries, each list kept index for index with the
// check list that shows it.
#include "main_form.h"

#include "check_list.h"
#include "completing_combo.h"

#include <QLineEdit>

void TMainForm::QueryAddBtnClick() {
    const QString key = QueryKeyEdit->text();
    const QString value = QueryValueEdit->text();
    if (key.isEmpty() || value.isEmpty()) return;
    // Joined as typed, with no escaping: key "a" and value "1" give "a=1". The member keeps the
    // last pair added.
    QueryString = (key + '=' + value).toStdString();
    QueryList.append(QueryString);
    QueryCheckList->appendLine(QString::fromStdString(QueryString));
    QueryKeyEdit->clear();
    QueryValueEdit->clear();
}

void TMainForm::HeaderAddBtnClick() {
    const QString name = HeaderKeyCombo->currentText();
    const QString value = HeaderValueEdit->text();
    if (name.isEmpty() || value.isEmpty()) return;
    // Name and value are stored apart; the joined "name, value" text is only for the check list.
    HeaderList.appendPair(name.toStdString(), value.toStdString());
    HeaderCheckList->appendLine(name + ", " + value);
    // The name stays, so another value can be added under it.
    HeaderValueEdit->clear();
}

void TMainForm::QueryDelBtnClick() {
    const std::optional<int> selected = QueryCheckList->selectedIndex();
    if (!selected) return;
    // The index was copied before this removal, so a selection that changes with it cannot make
    // the second removal hit another entry.
    QueryCheckList->removeLine(*selected);
    QueryList.removeAt(static_cast<std::size_t>(*selected));
}

void TMainForm::HeaderDelBtnClick() {
    const std::optional<int> selected = HeaderCheckList->selectedIndex();
    if (!selected) return;
    HeaderCheckList->removeLine(*selected);
    HeaderList.removeAt(static_cast<std::size_t>(*selected));
}
