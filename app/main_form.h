#pragma once

#include "http/exchange_settings.h"
#include "http/response_headers.h"
#include "line_end_index.h"
#include "lists/entry_list.h"
#include "lists/entry_selection.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CheckList;
class CompletingCombo;
class FileDialog;
class JsonDocument;
class JsonTreeControl;
class KeyValueGrid;
class PictureControl;
class QByteArray;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RawTextView;
class StatusLine;
class WindowSendObserver;

// The one main window of Quovix: a fixed 565 x 705 client area with every control at a fixed place.
// The controls are public members, in the order the window declares them, each with its
// objectName equal to its member name; the window owns them all.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // In logical pixels, 96 to the inch before any scaling.
    static constexpr QSize kClientSize{565, 705};

    PictureControl* EmailImage;
    PictureControl* DocsImage;
    PictureControl* SaveImage;
    PictureControl* InfoImage;
    QPushButton* NewRequestBtn;
    QPushButton* SendRequestBtn;
    QPushButton* HeaderAddBtn;
    QPushButton* QueryAddBtn;
    QPushButton* QueryDelBtn;
    QPushButton* HeaderDelBtn;
    CheckList* HeaderCheckList;
    CheckList* QueryCheckList;
    CompletingCombo* RequestMethodCombo;
    CompletingCombo* HeaderKeyCombo;
    QLineEdit* QueryValueEdit;
    QLineEdit* QueryKeyEdit;
    QLineEdit* HeaderValueEdit;
    QGroupBox* QueryGroupBox;
    QGroupBox* HeaderGroupBox;
    PictureControl* OpenContentBtn;
    QLineEdit* RequestURLEdit;
    RawTextView* RawResponseMemo;
    RawTextView* ContentMemo;
    QWidget* ResHeaderTab;
    FileDialog* OpenDialog1;
    QTabWidget* RequestPageControl;
    QTabWidget* ResponsePageControl;
    FileDialog* SaveDialog1;
    StatusLine* StatusBar;
    QWidget* QueryTab;
    QWidget* HeaderTab;
    QWidget* RawResponseTab;
    QWidget* JsonResponseTab;
    QWidget* ContentTab;
    JsonTreeControl* JsonTreeView;
    KeyValueGrid* HeaderResValueEditor;

    // Every control (the window first, then the URL label and the dialogs too) in creation order.
    const std::vector<QObject*>& controlsInCreationOrder() const { return m_controls; }

    // The status line: one text over the whole bar; every message replaces it whole.
    void setStatusText(const QString& text);
    // The same, painted at once: for a text that must be readable while the window is blocked.
    void showStatusTextNow(const QString& text);
    QString statusText() const;

    // The response views, which the Send fills and New Request empties. Emptying takes the raw
    // view, the JSON tree and the header grid together. The raw view shows the body it is given,
    // shared rather than copied, as lines (cut at CR LF, lone CR and lone LF) with the caret at the
    // start; the grid appends the header rows in order.
    void clearResponseViews();
    void showRawBody(const QByteArray& body, LineEndIndex lineEnds = {});
    void appendResponseHeaderRows(const std::vector<HeaderRow>& rows);

    // The entry lists beside the window and the ticks of their check lists, index for index.
    const EntryList& queryList() const { return QueryList; }
    const EntryList& headerList() const { return HeaderList; }
    const std::string& queryString() const { return QueryString; }
    TickStates queryTicks() const;
    TickStates headerTicks() const;

    // Event handlers; each runs inside the error-dialog guard when the window calls it.
    void FormCreate();
    void SendRequestBtnClick();
    void NewRequestBtnClick();
    void QueryAddBtnClick();
    void QueryDelBtnClick();
    void HeaderAddBtnClick();
    void HeaderDelBtnClick();
    void OpenContentBtnClick();
    void SaveImageClick();
    void EmailImageClick();
    void InfoImageClick();
    void DocsImageClick();
    void ClearForm();
    // Shows a parsed JSON answer as the tree (none: an empty tree), its root expanded one level and selected.
    void ShowJSONDocument(std::shared_ptr<JsonDocument> Root);

    // What each Send's exchange may take; the program keeps the defaults, tests shorten them.
    ExchangeSettings sendSettings;

protected:
    // Closing the window during a Send cancels the Send, and the window closes once it has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void nameForScreenReaders();
    void layOutControls();
    void connectHandlers();

    template <class Control, class Parent> Control* create(const char* name, Parent* parent);
    QWidget* createPage(QTabWidget* pageControl, const char* name, const QString& caption);
    QPushButton* createListButton(const char* name, const QString& caption, QWidget* page);

    QLabel* m_requestUrlLabel;
    std::vector<QObject*> m_controls;

    WindowSendObserver* m_runningSend = nullptr;
    bool m_closeAfterSend = false;

    EntryList QueryList;
    EntryList HeaderList;
    std::string QueryString;
};

// The main window, from its creation until the program ends.
extern TMainForm* MainForm;
