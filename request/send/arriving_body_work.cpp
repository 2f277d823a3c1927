/*
 * Each report extends the line-end count over the body so far; the first to find the body settled
 * decides, once for good, whether a tree parse starts.
 */
#include "send/arriving_body_work.h"

#include "http/response_headers.h"

void ArrivingBodyWork::bodyArrived(const Response& head, const std::shared_ptr<const ArrivingBody>& body) {
    m_lineEnds.extend(body->bytes(), body->size());
    if (body->settled() && !m_treeDecided) {
        m_treeDecided = true;
        if (announcesJson(head.headerLines))
            m_treeParse =
                std::make_unique<JsonParseJob>(ArrivingBodyReader(body), std::size_t(body->announcedLength()),
                                               m_responseCeiling - body->announcedLength(), m_parseStep);
    }
}
