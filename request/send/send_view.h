#pragma once

#include "http/response_headers.h"
#include "line_end_index.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

class JsonDocument;

// What the Send action does to the window. The main window shows these effects
// with its controls; quovix-probe prints them.
class SendView {
public:
    virtual ~SendView() = default;

    // Empties the raw view, the JSON tree and the response header grid.
    virtual void clearResponseViews() = 0;
    // Replaces the status line; the text must be visible before a blocking exchange starts.
    virtual void setStatusText(const std::string& text) = 0;
    // A modal message box with one OK button; returns when the user has closed it.
    virtual void showMessageBox(const std::string& text) = 0;
    // Appends the response header rows to the grid, in order.
    virtual void appendGridRows(const std::vector<HeaderRow>& rows) = 0;
    // Appends the body to the raw view as lines (cut at CR LF, CR and LF) and puts the caret at the start.
    // `lineEnds` holds the body's line ends as far as they were counted while it arrived.
    virtual void showRawBody(const QByteArray& body, LineEndIndex lineEnds) = 0;
    // Shows a parsed JSON body as a tree; null empties the tree.
    virtual void showJsonDocument(std::shared_ptr<JsonDocument> document) = 0;
};
