// The window's actions besides sending and the lists: new request, body from a file, raw response to
// a file, and the maker's links.
#include "main_form.h"

#include "check_list.h"
#include "completing_combo.h"
#include "file_dialog.h"
#include "files/body_file.h"
#include "files/raw_response_file.h"
#include "maker_links.h"
#include "raw_text_view.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

namespace {
constexpr char kSavedMessage[] = "Raw data response saved to file ";

// Whether a handler opened it is the desktop's business; the window carries on either way.
void openAddress(const char* address) {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(address)));
}
} // namespace

void TMainForm::NewRequestBtnClick() {
    ClearForm();
}

// The status line, the active pages, QueryString, the combo lists and the dialogs' memory stay.
void TMainForm::ClearForm() {
    RequestMethodCombo->setCurrentIndex(0);
    RequestMethodCombo->setEditText(RequestMethodCombo->itemText(0));
    RequestURLEdit->clear();
    HeaderList.clear();
    QueryList.clear();
    QueryCheckList->clearLines();
    HeaderCheckList->clearLines();
    ContentMemo->clear();
    HeaderKeyCombo->setCurrentIndex(-1);
    HeaderKeyCombo->setEditText(QString());
    HeaderValueEdit->clear();
    QueryKeyEdit->clear();
    QueryValueEdit->clear();
    clearResponseViews();
}

void TMainForm::OpenContentBtnClick() {
    const std::optional<QString> path = OpenDialog1->execute();
    if (!path || path->isEmpty()) return;
    // Read first: a file that cannot be read leaves the editor as it was. The caret goes to the start.
    ContentMemo->setBody(readBodyFile(*path));
}

void TMainForm::SaveImageClick() {
    const std::optional<QString> path = SaveDialog1->execute();
    if (!path) return;
    saveRawResponseFile(*path, [this](QIODevice& out) { return RawResponseMemo->writeForSave(out); });
    setStatusText(kSavedMessage + *path);
}

void TMainForm::EmailImageClick() {
    openAddress(kContactMailAddress);
}

void TMainForm::InfoImageClick() {
    openAddress(kMakerSiteAddress);
}

void TMainForm::DocsImageClick() {
    openAddress(kDocsPageAddress);
}
