/*
 * Turns the calls on a SendView into prefixed strings in one shared list, so a test can compare
 * the order of different kinds of effect as well as their content.
 */
#pragma once

#include "send/send_view.h"
#include "text_lines.h"

#include <string>
#include <vector>

// A SendView that writes down every effect, in order, one text per effect.
class RecordingView : public SendView {
public:
    std::vector<std::string> effects;

    void clearResponseViews() override { effects.push_back("clear"); }
    void setStatusText(const std::string& text) override { effects.push_back("status: " + text); }
    void showMessageBox(const std::string& text) override { effects.push_back("msgbox: " + text); }
    void appendGridRows(const std::vector<HeaderRow>& rows) override {
        // One entry per row, so an empty list of rows leaves no trace.
        for (const HeaderRow& row : rows)
            effects.push_back("grid: " + std::string(row.key) + "|" + std::string(row.value));
    }
    void showRawBody(const QByteArray& body, LineEndIndex) override {
        // The explicit size keeps a null byte in the body from cutting the text short.
        forEachLine(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                    [this](std::string_view line) { effects.push_back("raw: " + std::string(line)); });
    }
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        // Tells only whether there was a document, not what it holds.
        effects.push_back(document ? "json: document" : "json: none");
    }
};
