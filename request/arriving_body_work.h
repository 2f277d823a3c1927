#pragma once

#include "http_client.h"
#include "json_parse_job.h"
#include "line_end_index.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// What the Send does with a body while it arrives, so that little is left to do once its last byte
// is in: it counts the raw view's line ends over each read while the bytes are fresh in the cache,
// and starts the parse of a JSON answer of announced length as soon as its bytes stop moving.
class ArrivingBodyWork final : public ArrivingBodyListener {
public:
    // The tree may take what the ceiling leaves beside the body.
    explicit ArrivingBodyWork(std::int64_t responseCeiling) : m_responseCeiling(responseCeiling) {}

    void bodyArrived(const Response& head, const ArrivedBody& body) override;

    // The line ends counted, if they were counted over `body` as it is; otherwise none.
    LineEndIndex takeLineEnds(const QByteArray& body);
    // The tree's parse, if it is the parse of `body`; otherwise it is stopped and this is null.
    std::unique_ptr<JsonParseJob> takeTreeParse(const QByteArray& body);

private:
    std::int64_t m_responseCeiling;
    const char* m_bytes = nullptr;
    std::int64_t m_size = 0;
    LineEndIndex m_lineEnds;
    bool m_treeDecided = false;
    std::unique_ptr<JsonParseJob> m_treeParse;
};
