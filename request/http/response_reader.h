#pragma once

#include "http/arriving_body.h"
#include "http/response.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

class ByteStream;
class ReceivedBlock;

// Where reading an answer stands after one read from the stream.
struct ReadProgress {
    std::size_t received;   // bytes this read brought; 0 when the peer had closed
    std::int64_t bodyBytes; // body bytes so far
    bool readingHead;
    bool complete;
};

// Reads an HTTP/1.1 answer from a ByteStream into a Response (emptied first) and the caller's
// arriving body, which it appends to, until the answer is complete or the peer closes; a close is
// never a failure. A malformed answer throws QuovixError (EHTTPClient), and so does an answer
// whose head and body together pass `ceiling` bytes (EOutOfMemory); what has arrived stays in the
// Response. The head is asked for in blocks of limits::kReadBlockSize and the body in blocks of
// limits::kBodyReadBlockSize, never beyond a body's length or a chunk's; a plain body and a chunk's
// data are read straight into the body. Whether the body ends whole or is cut off is the caller's to tell it.
// Head lines end at CR LF or LF alone; 1xx heads before the final one (101 excepted) are read
// past; a body ends at its Content-Length, and 1xx, 204 and 304 answers have none.
class ResponseReader {
public:
    ResponseReader(Response& response, ArrivingBody& body,
                   std::int64_t ceiling = std::numeric_limits<std::int64_t>::max());

    // `afterEachRead` may throw to stop reading.
    void readFrom(ByteStream& stream, const std::function<void(const ReadProgress&)>& afterEachRead = {});

private:
    std::size_t nextBlockSize() const;
    // One block as it arrived; block boundaries matter only for the bytes after the head.
    void feed(std::string_view block);
    void finish();
    bool complete() const { return m_stage == Stage::Done; }
    bool readingHead() const { return m_stage == Stage::StatusLine || m_stage == Stage::HeaderLines; }
    // A body of known length, one read to the close and a chunk's data are received straight into
    // the body buffer: room for that many bytes (0 while framing must be read), then bodyReceived().
    std::size_t directBodyRoom() const;
    char* bodyRoom(std::size_t size) { return m_body.room(size); }
    std::size_t readIntoBody(ByteStream& stream, ReceivedBlock& block, std::size_t room);
    void bodyReceived(std::size_t size);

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
    void chunkDataTaken(std::size_t size);
    void readStatusLine(std::string_view line);
    std::string_view startBody(std::string_view firstBytes);
    void appendBody(std::string_view bytes);
    // Fails when `more` bytes would take the answer past the ceiling.
    void makeRoomFor(std::int64_t more) const;

    Response& m_response;
    ArrivingBody& m_body;
    Stage m_stage = Stage::StatusLine;
    std::string m_line;              // the head line being collected, without its line end
    bool m_inInterimHead = false;    // reading past a 1xx head to the final one
    std::int64_t m_bodyLength = -1;  // Content-Length once known, never negative
    std::int64_t m_bodyReceived = 0; // body bytes appended by this reader
    std::uint64_t m_chunkLeft = 0;   // chunk size being read, then its bytes still to come
    std::uint64_t m_chunkSize = 0;   // the size of the last chunk whose data began
    std::int64_t m_ceiling;
    std::int64_t m_headBytes = 0; // memory taken by the header lines kept
};
