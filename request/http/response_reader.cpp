#include "http/response_reader.h"

#include "ascii_text.h"
#include "base/errors.h"
#include "base/program_limits.h"
#include "http/byte_stream.h"
#include "http/received_block.h"
#include "message_format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view kInvalidProtocolVersion = "Invalid protocol version in response: \"%s\"";
constexpr std::string_view kInvalidStatusCode = "Invalid response status code: %s";
constexpr std::string_view kChunkTooBig = "Chunk too big: Got %d, maximum allowed size: %d";
constexpr std::string_view kChunkLineEndMissing = "Chunk line end missing";
constexpr std::string_view kAnswerTooLarge =
    "The answer is larger than %s bytes, the most Quovix holds for one answer; it was dropped.";

// Takes the next word off the status line: leading blanks and tabs are skipped; a word ends
// at the first blank, or when there is none at the first tab, or at the end; the character
// that ended it goes with it.
std::string_view takeWord(std::string_view& line) {
    const auto start = line.find_first_not_of(" \t");
    line = start == std::string_view::npos ? std::string_view{} : line.substr(start);
    auto end = line.find(' ');
    if (end == std::string_view::npos) end = line.find('\t');
    const std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
    return word;
}

// The value after `prefix` of the first header line that, lower-cased and trimmed, begins
// with it and whose value satisfies `accept`.
template <typename Accept>
std::optional<std::string_view> firstHeaderValue(const std::vector<std::string>& lines,
                                                 std::string_view prefix, Accept accept) {
    for (const std::string& line : lines) {
        const std::string_view trimmed = ascii::trim(line);
        if (!ascii::startsWithIgnoringCase(trimmed, prefix)) continue;
        const std::string_view value = ascii::trim(trimmed.substr(prefix.size()));
        if (accept(value)) return value;
    }
    return std::nullopt;
}

bool isChunked(const std::vector<std::string>& lines) {
    const auto value = firstHeaderValue(lines, "transfer-encoding:", [](std::string_view) { return true; });
    return value && ascii::equalIgnoringCase(*value, "chunked");
}

// Lines with a malformed number are passed over.
std::optional<std::int64_t> contentLength(const std::vector<std::string>& lines) {
    const auto value = firstHeaderValue(lines, "content-length:", [](std::string_view text) {
        return ascii::parseWholeNumber(text).has_value();
    });
    return value ? ascii::parseWholeNumber(*value) : std::nullopt;
}

// RFC 9110 §15.2, §15.3.5, §15.4.5: these answers have no content after the head, whatever
// their header lines announce.
bool hasNoContent(int status) {
    return (status >= 100 && status <= 199) || status == 204 || status == 304;
}

// RFC 9110 §15.2: a 1xx answer is followed by the final one, except 101, after which the
// connection speaks another protocol.
bool isInterim(int status) {
    return status >= 100 && status <= 199 && status != 101;
}

} // namespace

ResponseReader::ResponseReader(Response& response, ArrivingBody& body, std::int64_t ceiling)
    : m_response(response), m_body(body), m_ceiling(ceiling) {
    m_response = Response{};
}

void ResponseReader::readFrom(ByteStream& stream,
                              const std::function<void(const ReadProgress&)>& afterEachRead) {
    ReceivedBlock block(limits::kBodyReadBlockSize);
    while (!complete()) {
        std::size_t received = 0;
        if (const std::size_t room = directBodyRoom()) {
            received = readIntoBody(stream, block, room);
        } else {
            const std::size_t size = nextBlockSize();
            received = stream.readSome(block.room(size), size);
            feed(block.filled(received));
        }
        if (received == 0) finish();
        if (afterEachRead) afterEachRead({received, m_bodyReceived, readingHead(), complete()});
    }
}

// A chunk's data is read together with the framing after it (and the next chunk's first bytes),
// which go to the block: one read a chunk.
std::size_t ResponseReader::readIntoBody(ByteStream& stream, ReceivedBlock& block, std::size_t room) {
    const std::size_t more = m_stage == Stage::ChunkData ? limits::kReadBlockSize : 0;
    const std::size_t received = stream.readSomeThenMore(bodyRoom(room), room, block.room(more), more);
    const std::size_t direct = std::min(received, room);
    bodyReceived(direct);
    if (received > direct) feed(block.filled(received - direct));
    return received;
}

// The most the next block may hold: the head's block size while the head is read, then the
// body's, but never beyond a body's length or the chunk being read. Between big chunks only a
// small block is read, so that little of the next chunk's data goes through it: the rest is read
// straight into the body.
std::size_t ResponseReader::nextBlockSize() const {
    switch (m_stage) {
    case Stage::StatusLine:
    case Stage::HeaderLines: return limits::kReadBlockSize;
    case Stage::LengthBody:
        return std::size_t(std::min<std::int64_t>(m_bodyLength - m_bodyReceived, limits::kBodyReadBlockSize));
    case Stage::ChunkData:
        return std::size_t(std::min<std::uint64_t>(m_chunkLeft, limits::kBodyReadBlockSize));
    case Stage::CloseBody: return limits::kBodyReadBlockSize;
    default:
        return m_chunkSize >= limits::kDirectChunkSize ? limits::kReadBlockSize : limits::kBodyReadBlockSize;
    }
}

void ResponseReader::feed(std::string_view block) {
    while (!block.empty() && !complete()) {
        switch (m_stage) {
        case Stage::StatusLine:
        case Stage::HeaderLines: block = readHead(block); break;
        case Stage::LengthBody:
        case Stage::CloseBody:
            appendBody(block);
            block = {};
            break;
        default: block = readChunked(block); break;
        }
    }
}

void ResponseReader::finish() {
    // An incomplete status line leaves status 0; an incomplete header line is dropped;
    // a short body is what has arrived.
    m_line.clear();
    m_stage = Stage::Done;
}

// One byte more than the ceiling allows, so that an answer that passes it is seen to.
std::size_t ResponseReader::directBodyRoom() const {
    if (m_stage != Stage::LengthBody && m_stage != Stage::CloseBody && m_stage != Stage::ChunkData) return 0;
    const std::int64_t left = m_ceiling - m_headBytes - m_bodyReceived;
    const auto block = std::int64_t(nextBlockSize());
    return std::size_t(left >= block ? block : std::max<std::int64_t>(left + 1, 1));
}

void ResponseReader::bodyReceived(std::size_t size) {
    m_body.commit(size);
    m_bodyReceived += std::int64_t(size);
    makeRoomFor(0);
    if (m_stage == Stage::LengthBody && m_bodyReceived >= m_bodyLength) m_stage = Stage::Done;
    if (m_stage == Stage::ChunkData) chunkDataTaken(size);
}

// Collects the current line up to LF, which may come in a later block; a CR right before
// that LF goes with it, so lines end at CR LF or LF alone, and any other CR is part of the line.
// Returns what is left of the block.
std::string_view ResponseReader::takeLine(std::string_view block, bool& lineComplete) {
    const auto end = block.find('\n');
    lineComplete = end != std::string_view::npos;
    const std::string_view piece = block.substr(0, end);
    makeRoomFor(std::int64_t(m_line.size() + piece.size()));
    m_line.append(piece);
    if (!lineComplete) return {};
    if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
    return block.substr(end + 1);
}

std::string_view ResponseReader::readHead(std::string_view block) {
    bool lineComplete = false;
    const std::string_view rest = takeLine(block, lineComplete);
    if (!lineComplete) return rest;
    const bool headEnds = m_stage == Stage::HeaderLines && m_line.empty();
    if (m_stage == Stage::StatusLine) {
        readStatusLine(m_line);
        m_stage = Stage::HeaderLines;
    } else if (!headEnds && !m_inInterimHead) {
        m_response.headerLines.push_back(m_line);
        m_headBytes += std::int64_t(m_line.size() + sizeof(std::string));
    }
    m_line.clear();
    if (!headEnds) return rest;
    if (m_inInterimHead) {
        m_inInterimHead = false;
        m_stage = Stage::StatusLine;
        return rest;
    }
    return startBody(rest);
}

// An interim answer (100 Continue, 103 Early Hints) only announces the final one: its head is
// read past and left out of the Response, so the user sees the final answer alone.
void ResponseReader::readStatusLine(std::string_view line) {
    const std::string protocol = ascii::upper(takeWord(line));
    if (!protocol.starts_with("HTTP/"))
        throw QuovixError(ErrorKind::EHTTPClient, formatMessage(kInvalidProtocolVersion, {protocol}));
    const std::string_view codeWord = takeWord(line);
    const auto code = ascii::parseWholeNumber(codeWord);
    if (!code || *code == -1 || *code < std::numeric_limits<int>::min() ||
        *code > std::numeric_limits<int>::max())
        throw QuovixError(ErrorKind::EHTTPClient, formatMessage(kInvalidStatusCode, {codeWord}));
    m_inInterimHead = isInterim(int(*code));
    if (m_inInterimHead) return;
    m_response.statusCode = int(*code);
    m_response.reasonPhrase = line;
}

// `firstBytes` is what followed the head in the block that ended it; what is returned is
// left for the chunk reader.
std::string_view ResponseReader::startBody(std::string_view firstBytes) {
    const auto& lines = m_response.headerLines;
    if (m_response.statusCode <= 0 || hasNoContent(m_response.statusCode)) {
        m_stage = Stage::Done;
    } else if (isChunked(lines)) {
        m_stage = Stage::ChunkSize;
        return firstBytes;
    } else if (const auto length = contentLength(lines)) {
        // A negative length announces nothing to read.
        m_bodyLength = std::max<std::int64_t>(*length, 0);
        m_stage = Stage::LengthBody;
        m_body.expect(m_bodyLength);
        appendBody(firstBytes);
    } else {
        m_stage = Stage::CloseBody;
        appendBody(firstBytes);
    }
    return {};
}

// The body ends at its length: whatever came after it in the same block is no part of it.
void ResponseReader::appendBody(std::string_view bytes) {
    if (m_stage == Stage::LengthBody)
        bytes = bytes.substr(0, std::size_t(std::min<std::int64_t>(m_bodyLength - m_bodyReceived,
                                                                   std::int64_t(bytes.size()))));
    makeRoomFor(std::int64_t(bytes.size()));
    m_body.append(bytes);
    m_bodyReceived += std::int64_t(bytes.size());
    if (m_stage == Stage::LengthBody && m_bodyReceived >= m_bodyLength) m_stage = Stage::Done;
}

void ResponseReader::makeRoomFor(std::int64_t more) const {
    if (m_headBytes + m_bodyReceived + more > m_ceiling)
        throw QuovixError(ErrorKind::EOutOfMemory,
                          formatMessage(kAnswerTooLarge, {std::to_string(m_ceiling)}));
}

void ResponseReader::chunkDataTaken(std::size_t size) {
    m_chunkLeft -= size;
    if (m_chunkLeft == 0) m_stage = Stage::ChunkDataCr;
}

std::string_view ResponseReader::readChunked(std::string_view block) {
    switch (m_stage) {
    case Stage::ChunkSize: {
        // Hex digits up to the first other character; a line without any gives size 0.
        while (!block.empty()) {
            const int digit = ascii::hexDigitValue(block.front());
            if (digit < 0) break;
            m_chunkLeft = m_chunkLeft * 16 + unsigned(digit);
            if (m_chunkLeft > limits::kMaxChunkSize)
                throw QuovixError(ErrorKind::EHTTPClient,
                                  formatMessage(kChunkTooBig, {std::to_string(m_chunkLeft),
                                                               std::to_string(limits::kMaxChunkSize)}));
            block.remove_prefix(1);
        }
        if (!block.empty()) m_stage = Stage::ChunkExtension;
        return block;
    }
    case Stage::ChunkExtension: {
        // Chunk extensions run to the next LF and are ignored.
        const auto lineFeed = block.find('\n');
        if (lineFeed == std::string_view::npos) return {};
        m_stage = m_chunkLeft == 0 ? Stage::Done : Stage::ChunkData;
        m_chunkSize = m_chunkLeft;
        return block.substr(lineFeed + 1);
    }
    case Stage::ChunkData: {
        const auto take = std::size_t(std::min<std::uint64_t>(m_chunkLeft, block.size()));
        makeRoomFor(std::int64_t(take));
        m_body.append(block.substr(0, take));
        m_bodyReceived += std::int64_t(take);
        chunkDataTaken(take);
        return block.substr(take);
    }
    case Stage::ChunkDataCr:
    case Stage::ChunkDataLf: {
        const char expected = m_stage == Stage::ChunkDataCr ? '\r' : '\n';
        if (block.front() != expected)
            throw QuovixError(ErrorKind::EHTTPClient, std::string(kChunkLineEndMissing));
        m_stage = m_stage == Stage::ChunkDataCr ? Stage::ChunkDataLf : Stage::ChunkSize;
        return block.substr(1);
    }
    default: return {};
    }
}
