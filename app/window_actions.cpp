// The window's actions besides sending and the lists: new request, body from a file, raw response to
// a file, and the maker's links.
#include "main_form.h"

void TMainForm::NewRequestBtnClick() {}

void TMainForm::ClearForm() {}

void TMainForm::OpenContentBtnClick() {}

void TMainForm::SaveImageClick() {}

void TMainForm::EmailImageClick() {}

void TMainForm::InfoImageClick() {}

void TMainForm::DocsImageClick() {}
