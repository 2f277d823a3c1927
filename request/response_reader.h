#pragma once

#include "body_buffer.h"
#include "response.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Reads an HTTP/1.1 answer from bytes alone, block by block as they arrive, into a Response
// (emptied first) and the caller's body buffer, which it appends to. Feed blocks until
// complete(); feed() throws QuovixError (EHTTPClient) for a malformed answer, and finish()
// tells it the connection has closed, which is never a failure. What has arrived stays in the
// Response after a failure. Head and body together may not hold more than `ceiling` bytes: past it
// feed() and bodyReceived() throw QuovixError (EOutOfMemory).
class ResponseReader {
public:
    ResponseReader(Response& response, QByteArray& body,
                   std::int64_t ceiling = std::numeric_limits<std::int64_t>::max());

    // The most the next block may hold: limits::kReadBlockSize while the head is read, then
    // limits::kBodyReadBlockSize, but never beyond a body's length.
    std::size_t nextBlockSize() const;
    // One block as it arrived; block boundaries matter only for the bytes after the head.
    void feed(std::string_view block);
    void finish();
    bool complete() const { return m_stage == Stage::Done; }
    bool readingHead() const { return m_stage == Stage::StatusLine || m_stage == Stage::HeaderLines; }
    std::int64_t bodyBytes() const { return m_bodyReceived; }

    // A body of known length or one read to the close can be received straight into the
    // body buffer: room for that many bytes (0 while framing must be read), then bodyReceived().
    std::size_t directBodyRoom() const;
    char* bodyRoom(std::size_t size) { return m_body.room(size); }
    void bodyReceived(std::size_t size);

private:
    enum class Stage {
        StatusLine,
        HeaderLines,
        LengthBody,
        CloseBody,
        ChunkSize,
        ChunkExtension,
        ChunkData,
        ChunkDataCr,
        ChunkDataLf,
        Done
    };

    std::string_view takeLine(std::string_view block, bool& lineComplete);
    std::string_view readHead(std::string_view block);
    std::string_view readChunked(std::string_view block);
    void readStatusLine(std::string_view line);
    std::string_view startBody(std::string_view firstBytes);
    void appendBody(std::string_view bytes);
    // Fails when `more` bytes would take the answer past the ceiling.
    void makeRoomFor(std::int64_t more) const;

    Response& m_response;
    BodyBuffer m_body;
    Stage m_stage = Stage::StatusLine;
    std::string m_line;              // the head line being collected, without its CR LF
    std::int64_t m_bodyLength = -1;  // Content-Length once known
    std::int64_t m_bodyReceived = 0; // body bytes appended by this reader
    std::uint64_t m_chunkLeft = 0;   // chunk size being read, then its bytes still to come
    std::int64_t m_ceiling;
    std::int64_t m_headBytes = 0; // memory taken by the header lines kept
};
