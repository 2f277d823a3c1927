#pragma once

#include "http/http_client.h"
#include "line_end_index.h"
#include "send/json_parse_job.h"

#include <cstdint>
#include <memory>

// What the Send does with its body while it arrives, so that little is left to do once its last byte
// is in: it counts the raw view's line ends over each read while the bytes are fresh in the cache,
// and starts the parse of a JSON answer of announced length as soon as its bytes stop moving. One
// exchange's body is the only one it hears of, so what it made belongs to that body.
class ArrivingBodyWork final : public ArrivingBodyListener {
public:
    // The tree may take what the ceiling leaves beside the body; its parse follows the body `parseStep`
    // bytes at a time.
    ArrivingBodyWork(std::int64_t responseCeiling, std::size_t parseStep)
        : m_responseCeiling(responseCeiling), m_parseStep(parseStep) {}

    void bodyArrived(const Response& head, const std::shared_ptr<const ArrivingBody>& body) override;

    // The line ends counted over the body as it ended.
    LineEndIndex takeLineEnds() { return std::move(m_lineEnds); }
    // The tree's parse begun while the body arrived, if one was; it reads the body as it ended.
    std::unique_ptr<JsonParseJob> takeTreeParse() { return std::move(m_treeParse); }
    // Stops the parse, if any, and waits for it: nothing reads the body once this returns.
    void stop() { m_treeParse.reset(); }

private:
    std::int64_t m_responseCeiling;
    std::size_t m_parseStep;
    LineEndIndex m_lineEnds;
    bool m_treeDecided = false;
    std::unique_ptr<JsonParseJob> m_treeParse;
};
