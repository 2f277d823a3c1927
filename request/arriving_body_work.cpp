/*
 * Counts line ends and may start a JSON parse while a body is still arriving, then hands over each
 * result only if it belongs to the finished body.
 */
#include "arriving_body_work.h"

#include "response_headers.h"

void ArrivingBodyWork::bodyArrived(const Response& head, const ArrivedBody& body) {
    m_bytes = body.bytes;
    m_size = body.size;
    m_lineEnds.extend(body.bytes, body.size);
    // Decided once, at the first settled call, because the parse is given the bytes' address and
    // they must no longer move.
    if (body.settled && !m_treeDecided) {
        m_treeDecided = true;
        if (announcesJson(head.headerLines))
            m_treeParse = std::make_unique<JsonParseJob>(body.bytes, std::size_t(body.announced),
                                                         m_responseCeiling - body.announced);
    }
    if (m_treeParse) m_treeParse->arriving().arrived(std::size_t(body.size));
}

LineEndIndex ArrivingBodyWork::takeLineEnds(const QByteArray& body) {
    // Compares address and size, not content, so an equal copy elsewhere gets an empty index.
    const bool countedOverBody = body.constData() == m_bytes && body.size() == m_size;
    return countedOverBody ? std::move(m_lineEnds) : LineEndIndex();
}

std::unique_ptr<JsonParseJob> ArrivingBodyWork::takeTreeParse(const QByteArray& body) {
    if (m_treeParse && !m_treeParse->adopt(body)) m_treeParse.reset();
    return std::move(m_treeParse);
}
