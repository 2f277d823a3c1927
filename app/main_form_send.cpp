#include "main_form.h"

void TMainForm::SendRequestBtnClick() {}
