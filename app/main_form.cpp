/*
 * Builds the main window, connects its controls to the handlers and passes status texts through.
 * The constructor's order matters: createControls fills the pointers and object names that
 * layOutControls and connectHandlers rely on, and FormCreate then empties the entry lists. A click
 * reaches its handler through runHandler. The status text is kept in the StatusLine, so statusText
 * reads it back from there.
 */
#include "main_form.h"

#include "check_list.h"
#include "error_dialog.h"
#include "json_tree_control.h"
#include "picture_control.h"
#include "status_line.h"

#include <QPushButton>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    createControls();
    layOutControls();
    connectHandlers();
    FormCreate();
}

void TMainForm::connectHandlers() {
    // The lambda takes no arguments, so what a signal carries, such as the checked flag of
    // QPushButton::clicked, is dropped and one handler type fits both kinds of control. With
    // `this` as context, a connection ends when the window is destroyed.
    const auto bind = [this](auto* control, auto signal, void (TMainForm::*handler)()) {
        connect(control, signal, this,
                [this, handler] { runHandler(this, [this, handler] { (this->*handler)(); }); });
    };
    bind(SendRequestBtn, &QPushButton::clicked, &TMainForm::SendRequestBtnClick);
    bind(NewRequestBtn, &QPushButton::clicked, &TMainForm::NewRequestBtnClick);
    bind(QueryAddBtn, &QPushButton::clicked, &TMainForm::QueryAddBtnClick);
    bind(QueryDelBtn, &QPushButton::clicked, &TMainForm::QueryDelBtnClick);
    bind(HeaderAddBtn, &QPushButton::clicked, &TMainForm::HeaderAddBtnClick);
    bind(HeaderDelBtn, &QPushButton::clicked, &TMainForm::HeaderDelBtnClick);
    bind(OpenContentBtn, &PictureControl::clicked, &TMainForm::OpenContentBtnClick);
    bind(SaveImage, &PictureControl::clicked, &TMainForm::SaveImageClick);
    bind(EmailImage, &PictureControl::clicked, &TMainForm::EmailImageClick);
    bind(InfoImage, &PictureControl::clicked, &TMainForm::InfoImageClick);
    bind(DocsImage, &PictureControl::clicked, &TMainForm::DocsImageClick);
    connect(JsonTreeView, &JsonTreeControl::statusMessage, this, &TMainForm::setStatusText);
}

void TMainForm::FormCreate() {
    QueryList = EntryList();
    HeaderList = EntryList();
    QueryString.clear();
}

void TMainForm::setStatusText(const QString& text) {
    StatusBar->showMessage(text);
}

void TMainForm::showStatusTextNow(const QString& text) {
    setStatusText(text);
    StatusBar->repaint();
}

QString TMainForm::statusText() const {
    return StatusBar->currentMessage();
}

TickStates TMainForm::queryTicks() const {
    return QueryCheckList->tickStates();
}

TickStates TMainForm::headerTicks() const {
    return HeaderCheckList->tickStates();
}
