// Creating the window's controls, in the window's stored order, with their texts and settings.
// Places and sizes come afterwards, from the layout table.
#include "main_form.h"

#include "check_list.h"
#include "completing_combo.h"
#include "file_dialog.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "maker_links.h"
#include "picture_control.h"
#include "picture_paths.h"
#include "raw_text_view.h"
#include "single_line_field.h"
#include "status_line.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
const QString kCaption = "Quovix - Simple API Testing";

const QStringList kMethods = {"GET", "POST", "HEAD", "PUT ", "PATCH", "DELETE"};

// Not sorted; the final empty entry is part of the list.
const QStringList kHeaderNames = {"A-IM",
                                  "Accept",
                                  "Accept-Charset",
                                  "Accept-Datetime",
                                  "Accept-Encoding",
                                  "Accept-Language",
                                  "Access-Control-Request-Method",
                                  "Access-Control-Request-Headers",
                                  "Authorization",
                                  "Cache-Control",
                                  "Connection",
                                  "Content-Encoding",
                                  "Content-Length",
                                  "Content-MD5",
                                  "Content-Type",
                                  "Cookie",
                                  "Date",
                                  "Expect",
                                  "Forwarded",
                                  "From",
                                  "Host",
                                  "HTTP2-Settings",
                                  "If-Match",
                                  "If-Modified-Since",
                                  "If-None-Match",
                                  "If-Range",
                                  "If-Unmodified-Since",
                                  "Max-Forwards",
                                  "Origin",
                                  "Pragma",
                                  "Prefer",
                                  "Proxy-Authorization",
                                  "Range",
                                  "Referer",
                                  "TE",
                                  "Trailer",
                                  "Transfer-Encoding",
                                  "User-Agent",
                                  ""};

const QString kEmailHint = "Send an eMail";
const QString kSaveHint = "Save Raw Response to File.";

// The "+" and "-" buttons of the list pages: bold and 16 pixels high in the window's own family, the
// platform's font, as the stock widgets get it (no family is named, so none is missing anywhere).
QFont listButtonFont() {
    // Built on each call and not held as a constant: a default QFont takes the application's font,
    // which needs the QApplication, while a constant at this level would be made before main runs.
    QFont font;
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}
} // namespace

// The parent owns the control; m_controls only lists it. layOutControls finds controls by the name
// given here and uses the result directly, so each name in its tables must belong to a control
// made before it runs.
template <class Control, class Parent> Control* TMainForm::create(const char* name, Parent* parent) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    m_controls.push_back(control);
    return control;
}

// Does by hand what create does, because the page is made without a parent: addTab gives it one,
// and with it an owner. Tabs stand in the order of these calls. The accessible name set here is
// read again by nameForScreenReaders, which hands it on to the views inside the page.
QWidget* TMainForm::createPage(QTabWidget* pageControl, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pageControl->addTab(page, caption);
    page->setAccessibleName(caption);
    m_controls.push_back(page);
    return page;
}

QPushButton* TMainForm::createListButton(const char* name, const QString& caption, QWidget* page) {
    auto* button = create<QPushButton>(name, page);
    button->setText(caption);
    button->setFont(listButtonFont());
    return button;
}

// The order of the statements is behaviour: Qt's tab chain follows the creation of the widgets,
// and m_controls records the same sequence, so moving a block changes both.
void TMainForm::createControls() {
    setObjectName("MainForm");
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(pictures::kAppIcon));
    m_controls.push_back(this);

    RequestURLEdit = create<QLineEdit>("RequestURLEdit", this);
    m_requestUrlLabel = create<QLabel>("RequestURLEditLabel", this);
    m_requestUrlLabel->setText("URL");

    SendRequestBtn = create<QPushButton>("SendRequestBtn", this);
    SendRequestBtn->setText("Send");

    StatusBar = create<StatusLine>("StatusBar", this);

    RequestPageControl = create<QTabWidget>("RequestPageControl", this);
    QueryTab = createPage(RequestPageControl, "QueryTab", "Query Parameters");
    QueryGroupBox = create<QGroupBox>("QueryGroupBox", QueryTab);
    QueryGroupBox->setTitle("Query Parameter");
    QueryKeyEdit = create<QLineEdit>("QueryKeyEdit", QueryGroupBox);
    QueryKeyEdit->setPlaceholderText("Query Key");
    QueryValueEdit = create<QLineEdit>("QueryValueEdit", QueryGroupBox);
    QueryValueEdit->setPlaceholderText("Query Value");
    // The two buttons are siblings of the group box, not its children, yet lie over it: the box
    // covers x 8 to 519 and y 16 to 88 of the page, and "+" stands at 416, 40 and is 40 by 33. Qt
    // stacks later siblings higher, so they must be created after the box to be seen and clicked.
    // The header page is built the same way.
    QueryAddBtn = createListButton("QueryAddBtn", "+", QueryTab);
    QueryDelBtn = createListButton("QueryDelBtn", "-", QueryTab);
    QueryCheckList = create<CheckList>("QueryCheckList", QueryTab);

    HeaderTab = createPage(RequestPageControl, "HeaderTab", "Headers");
    HeaderGroupBox = create<QGroupBox>("HeaderGroupBox", HeaderTab);
    HeaderGroupBox->setTitle("Headers");
    // Created before the key combo although it stands to its right (left edge 208 against 8). The
    // tab order keeps this sequence: the last move in layOutControls puts the combo right after
    // the value field.
    HeaderValueEdit = create<QLineEdit>("HeaderValueEdit", HeaderGroupBox);
    HeaderValueEdit->setPlaceholderText("Value");
    HeaderKeyCombo = create<CompletingCombo>("HeaderKeyCombo", HeaderGroupBox);
    HeaderKeyCombo->addItems(kHeaderNames);
    // A combo box selects its first item by itself when items are added to an empty one. This
    // takes that back, so no header name is chosen at the start, and HeaderAddBtnClick does
    // nothing until there is one.
    HeaderKeyCombo->setCurrentIndex(-1);
    HeaderAddBtn = createListButton("HeaderAddBtn", "+", HeaderTab);
    HeaderDelBtn = createListButton("HeaderDelBtn", "-", HeaderTab);
    HeaderCheckList = create<CheckList>("HeaderCheckList", HeaderTab);

    ContentTab = createPage(RequestPageControl, "ContentTab", "Content");
    ContentMemo = create<RawTextView>("ContentMemo", ContentTab);
    ContentMemo->setKeepsFinalLineEnd(true);
    ContentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OpenContentBtn = create<PictureControl>("OpenContentBtn", ContentTab);
    OpenContentBtn->setPicture(QPixmap(pictures::kOpenContent));
    // A tab widget already makes the first page added its current one; naming the page here keeps
    // it the start page even if the pages are created in another order.
    RequestPageControl->setCurrentWidget(QueryTab);

    RequestMethodCombo = create<CompletingCombo>("RequestMethodCombo", this);
    RequestMethodCombo->addItems(kMethods);
    RequestMethodCombo->setCurrentIndex(0);

    ResponsePageControl = create<QTabWidget>("ResponsePageControl", this);
    RawResponseTab = createPage(ResponsePageControl, "RawResponseTab", "Raw");
    RawResponseMemo = create<RawTextView>("RawResponseMemo", RawResponseTab);
    JsonResponseTab = createPage(ResponsePageControl, "JsonResponseTab", "JSON");
    JsonTreeView = create<JsonTreeControl>("JsonTreeView", JsonResponseTab);
    ResHeaderTab = createPage(ResponsePageControl, "ResHeaderTab", "Response Headers");
    HeaderResValueEditor = create<KeyValueGrid>("HeaderResValueEditor", ResHeaderTab);
    ResponsePageControl->setCurrentWidget(RawResponseTab);

    NewRequestBtn = create<QPushButton>("NewRequestBtn", this);
    NewRequestBtn->setText("New Request");

    EmailImage = create<PictureControl>("EmailImage", this);
    EmailImage->setPicture(QPixmap(pictures::kEmail));
    EmailImage->setToolTip(kEmailHint);
    InfoImage = create<PictureControl>("InfoImage", this);
    InfoImage->setPicture(QPixmap(pictures::kInfo));
    InfoImage->setToolTip(kMakerSiteAddress);
    SaveImage = create<PictureControl>("SaveImage", this);
    SaveImage->setPicture(QPixmap(pictures::kSave));
    SaveImage->setToolTip(kSaveHint);
    DocsImage = create<PictureControl>("DocsImage", this);
    DocsImage->setPicture(QPixmap(pictures::kDocs));
    DocsImage->setToolTip(kDocsPageAddress);

    // The dialogs cannot go through create, which passes a parent and nothing else, while
    // FileDialog takes its kind first. Name and list entry are therefore set by hand.
    SaveDialog1 = new FileDialog(FileDialog::Kind::Save, this);
    SaveDialog1->setObjectName("SaveDialog1");
    m_controls.push_back(SaveDialog1);
    OpenDialog1 = new FileDialog(FileDialog::Kind::Open, this);
    OpenDialog1->setObjectName("OpenDialog1");
    m_controls.push_back(OpenDialog1);

    for (QLineEdit* edit : {RequestURLEdit, QueryKeyEdit, QueryValueEdit, HeaderValueEdit})
        makeSingleLineField(edit);
    // Must follow the creation of the controls, as it copies label text, group titles and page
    // captions that are already set.
    nameForScreenReaders();
    // The window is not shown yet, so Qt remembers this field and gives it the keyboard once the
    // window becomes active.
    RequestURLEdit->setFocus();
}

// Each control is named by what a sighted user reads beside it: its label, its group's caption or its
// page's caption.
void TMainForm::nameForScreenReaders() {
    m_requestUrlLabel->setBuddy(RequestURLEdit);
    RequestURLEdit->setAccessibleName(m_requestUrlLabel->text());
    RequestMethodCombo->setAccessibleName("Method");
    // The list type is spelled out because the pointers are of different classes; plain braces, as
    // used for the four line edits in createControls, could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{QueryKeyEdit, QueryValueEdit, QueryCheckList})
        control->setAccessibleName(QueryGroupBox->title());
    for (QWidget* control : std::initializer_list<QWidget*>{HeaderKeyCombo, HeaderValueEdit, HeaderCheckList})
        control->setAccessibleName(HeaderGroupBox->title());
    // The parent of each of these is its tab page, so the name is the caption createPage stored
    // there: ContentMemo becomes "Content", RawResponseMemo "Raw".
    for (QWidget* view :
         std::initializer_list<QWidget*>{ContentMemo, RawResponseMemo, JsonTreeView, HeaderResValueEditor})
        view->setAccessibleName(view->parentWidget()->accessibleName());
    OpenContentBtn->setAccessibleName("Load Request Body from File.");
}
