/*
 * Feeds canned answers to ResponseReader from memory and checks the status, header lines, body and
 * errors it produces. Most tests are tables: runTable takes a row through the cuts made by
 * feedsFor, read runs the reader once for each cut, and expectOutcome compares the result, so an
 * answer must read the same wherever the network splits it. The later tests use the reader
 * directly to look at the block sizes it asks for, the memory it reserves and the address of the
 * body. After readFrom, body.end() or body.drop() closes the body before its final bytes are
 * checked.
 */
#include "base/errors.h"
#include "base/program_limits.h"
#include "http/response_reader.h"
#include "memory_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = 0;
    std::string reason;
    std::vector<std::string> headers;
    std::string body;
    std::string failure;         // "Kind: message", empty when none
    bool waitedForClose = false; // the reader needed the end of the input
};

// How a run cuts the input into blocks, on top of the reader's own block size.
struct Feed {
    std::string name;
    MemoryStream::BlockLimit limit;
};

std::vector<Feed> feedsFor(std::size_t size) {
    std::vector<Feed> feeds = {{"all at once", MemoryStream::allAtOnce()},
                               {"byte by byte", MemoryStream::blocksOf(1)}};
    // A cut at 0 or at size would leave one side empty and repeat the first feed.
    for (std::size_t split = 1; split < size; ++split)
        feeds.push_back({"split at " + std::to_string(split), MemoryStream::splitAt(split)});
    return feeds;
}

// Reads `bytes` as an answer that ends with the close of the connection. The result fields
// start poisoned.
Outcome read(std::string_view bytes, const Feed& feed) {
    // A row that expects status 0 and no lines, such as the empty input, passes only if the reader
    // overwrites these itself.
    Response response{-77, "poison", {"poison"}};
    ArrivingBody body;
    MemoryStream stream(std::string(bytes), feed.limit);
    Outcome outcome;
    try {
        ResponseReader(response, body).readFrom(stream);
        body.end();
    } catch (const QuovixError& error) {
        // Dropping does not empty the body here: the rows with a missing chunk line end still
        // expect the bytes decoded before it.
        body.drop();
        outcome.failure = error.kindAndMessage();
    }
    outcome.waitedForClose = stream.closeSeen();
    outcome.status = response.statusCode;
    outcome.reason = response.reasonPhrase;
    outcome.headers = response.headerLines;
    outcome.body = body.arrived().toStdString();
    return outcome;
}

// The defaults describe an answer that succeeds and is read to the close. A row that ends sooner
// has to write {} for failure to reach the last field.
struct ReaderCase {
    const char* name;
    std::string bytes;
    int status;
    std::string reason;
    std::vector<std::string> headers;
    std::string body;
    std::string failure = {};
    bool waitsForClose = true;
};

void expectOutcome(const ReaderCase& c, const Outcome& got) {
    EXPECT_EQ(got.failure, c.failure);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.reason, c.reason);
    EXPECT_EQ(got.headers, c.headers);
    EXPECT_EQ(got.body, c.body);
    // Rows that fail leave waitsForClose at its default true although the reader stops at the
    // error, so the flag is compared for successes only.
    if (c.failure.empty()) {
        EXPECT_EQ(got.waitedForClose, c.waitsForClose);
    }
}

void runTable(const std::vector<ReaderCase>& cases) {
    for (const auto& c : cases)
        for (const Feed& feed : feedsFor(c.bytes.size())) {
            // Names both the row and the cut, since a slip in carrying state over a block boundary
            // may show at one split alone.
            SCOPED_TRACE(std::string(c.name) + " / " + feed.name);
            expectOutcome(c, read(c.bytes, feed));
        }
}

// Status line only: a row adds its header lines and then the empty line, or leaves that out to
// close inside the head.
const std::string kOk = "HTTP/1.1 200 OK\r\n";

// A line with a blank after its first word is split at blanks, otherwise at tabs. In the last row
// the first word therefore reaches as far as "Not" and passes, as only the beginning HTTP/ is
// tested, and the code is "Found". 4294967496 is 2^32 + 200, which cut to 32 bits would pass for
// 200. The code -1 is refused, while -5 is taken and reads no body.
TEST(ResponseReader, ReadsStatusLines) {
    runTable({
        // clang-format off
        {"nothing before the close is status 0", "", 0, "", {}, ""},
        {"close inside the status line is status 0", "HTTP/1.1 200 O", 0, "", {}, ""},
        {"close right after the status line", "HTTP/1.1 204 No Content\r\n", 204, "No Content", {}, ""},
        {"reason phrase is the rest of the line", "HTTP/1.0 404 Not Found\r\n\r\n", 404, "Not Found", {}, ""},
        {"two blanks before the reason keep one", "HTTP/1.1 200  OK\r\n\r\n", 200, " OK", {}, ""},
        {"no reason phrase", "HTTP/1.1 200\r\n\r\n", 200, "", {}, ""},
        {"blank after the code and nothing else", "HTTP/1.1 200 \r\n\r\n", 200, "", {}, ""},
        {"leading blanks and tabs before the protocol", " \t HTTP/1.1 201 Made\r\n\r\n", 201, "Made", {}, ""},
        {"tabs separate words when the line has no blank", "HTTP/1.1\t404\tMissing\r\n\r\n", 404, "Missing", {}, ""},
        {"a tab is kept in the reason phrase", "HTTP/1.1 200 \tOK\r\n\r\n", 200, "\tOK", {}, ""},
        {"protocol word is upper-cased for the test", "http/1.0 200 OK\r\n\r\n", 200, "OK", {}, ""},
        {"version after HTTP/ is not examined", "HTTP/banana 200 OK\r\n\r\n", 200, "OK", {}, ""},
        {"signed status code", "HTTP/1.1 +201 Made\r\n\r\nx", 201, "Made", {}, "x"},
        {"status 0 reads no body", "HTTP/1.1 0 Zero\r\nContent-Length: 3\r\n\r\nabc", 0, "Zero",
         {"Content-Length: 3"}, "", {}, false},
        {"negative status reads no body", "HTTP/1.1 -5 Below\r\n\r\nabc", -5, "Below", {}, "", {}, false},
        {"protocol word not beginning with HTTP/", "ICY 200 OK\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid protocol version in response: \"ICY\""},
        {"protocol word reported upper-cased", "htx/1.1 200 OK\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid protocol version in response: \"HTX/1.1\""},
        {"empty status line", "\r\nHTTP/1.1 200 OK\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid protocol version in response: \"\""},
        {"status code not a number", "HTTP/1.1 2x0 OK\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid response status code: 2x0"},
        {"status code -1", "HTTP/1.1 -1 OK\r\n", 0, "", {}, "", "EHTTPClient: Invalid response status code: -1"},
        {"status code missing", "HTTP/1.1\r\n", 0, "", {}, "", "EHTTPClient: Invalid response status code: "},
        {"status code beyond 32 bits", "HTTP/1.1 4294967496 OK\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid response status code: 4294967496"},
        // With a blank later in the line, the first word runs up to it, tabs included.
        {"a blank later in the line wins over earlier tabs", "HTTP/1.1\t404\tNot Found\r\n", 0, "", {}, "",
         "EHTTPClient: Invalid response status code: Found"},
        // clang-format on
    });
}

// A line is kept once its end has arrived: with a close after "B: 2" only "A: 1" stays. A line
// that begins with blanks is not joined to the one before, repeats are not merged, and a line
// without a colon is not refused.
TEST(ResponseReader, KeepsHeaderLinesAsReceived) {
    runTable({
        // clang-format off
        {"lines verbatim and in order, repeats separate",
         kOk + "Set-Cookie: a=1\r\nset-cookie: b=2\r\n  Folded: x \r\nNoColon\r\n:odd\r\nContent-Length: 0\r\n\r\n", 200,
         "OK", {"Set-Cookie: a=1", "set-cookie: b=2", "  Folded: x ", "NoColon", ":odd", "Content-Length: 0"}, "", {},
         false},
        {"a header line incomplete at the close is dropped", kOk + "A: 1\r\nB: 2", 200, "OK", {"A: 1"}, ""},
        {"close after the last header line, before the empty line", kOk + "A: 1\r\n", 200, "OK", {"A: 1"}, ""},
        {"a lone CR stays in the line", kOk + "A: 1\r2\r\n\r\n", 200, "OK", {"A: 1\r2"}, ""},
        // clang-format on
    });
}

// The rows fix the order in which framing is decided. A 204 or 304 has no body whatever its
// headers say; otherwise chunked in the first Transfer-Encoding line counts, then the first
// well-formed Content-Length, then the close. A value such as 3x is passed over, but -1 is well
// formed and gives an empty body. Blanks before the name are ignored, yet one before the colon
// makes it another name, so "Content-Length : 3" lets all six bytes through.
TEST(ResponseReader, FramesPlainBodies) {
    runTable({
        // clang-format off
        {"Content-Length body", kOk + "Content-Length: 5\r\n\r\nhello", 200, "OK", {"Content-Length: 5"}, "hello", {},
         false},
        {"Content-Length 0 ends at the head", kOk + "Content-Length: 0\r\n\r\n", 200, "OK", {"Content-Length: 0"}, "",
         {}, false},
        {"name case and blanks around the number", kOk + " content-LENGTH:\t 3 \r\n\r\nabc", 200, "OK",
         {" content-LENGTH:\t 3 "}, "abc", {}, false},
        {"close before the length is reached leaves a short body", kOk + "Content-Length: 10\r\n\r\nabc", 200, "OK",
         {"Content-Length: 10"}, "abc"},
        {"no length: read until the close", kOk + "\r\nhello\r\nworld", 200, "OK", {}, "hello\r\nworld"},
        {"blank before the colon is another name", kOk + "Content-Length : 3\r\n\r\nabcdef", 200, "OK",
         {"Content-Length : 3"}, "abcdef"},
        {"only malformed lengths: read until the close", kOk + "Content-Length: 3x\r\nContent-Length:\r\n\r\nabcdef", 200,
         "OK", {"Content-Length: 3x", "Content-Length:"}, "abcdef"},
        {"204 without length has no body", "HTTP/1.1 204 No Content\r\n\r\n", 204, "No Content", {}, "", {}, false},
        {"304 without length has no body", "HTTP/1.1 304 Not Modified\r\n\r\n", 304, "Not Modified", {}, "", {}, false},
        {"a length beyond the bytes that came is cut short by the close", kOk + "Content-Length: 9\r\n\r\nab", 200, "OK",
         {"Content-Length: 9"}, "ab"},
        {"bytes past the length are no part of the body", kOk + "Content-Length: 3\r\n\r\nabcHTTP/1.1 200 OK\r\n", 200,
         "OK", {"Content-Length: 3"}, "abc", {}, false},
        {"a negative length announces no body", kOk + "Content-Length: -1\r\n\r\nab", 200, "OK",
         {"Content-Length: -1"}, "", {}, false},
        {"204 with a length has no body", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n0123456789", 204,
         "No Content", {"Content-Length: 10"}, "", {}, false},
        {"304 with a length has no body", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n0123456789", 304,
         "Not Modified", {"Content-Length: 10"}, "", {}, false},
        {"304 chunked has no body", "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n",
         304, "Not Modified", {"Transfer-Encoding: chunked"}, "", {}, false},
        {"bytes after a 204 without length are no body", "HTTP/1.1 204 No Content\r\n\r\nxyz", 204, "No Content", {},
         "", {}, false},
        {"205 without length is read to the close", "HTTP/1.1 205 Reset\r\n\r\nabc", 205, "Reset", {}, "abc"},
        {"other transfer encodings are not decoded", kOk + "Transfer-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc",
         200, "OK", {"Transfer-Encoding: gzip", "Content-Length: 3"}, "abc", {}, false},
        {"only the first Transfer-Encoding line counts",
         kOk + "Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, "OK",
         {"Transfer-Encoding: identity", "Transfer-Encoding: chunked"}, "3\r\nabc\r\n0\r\n\r\n"},
        // clang-format on
    });
}

// One CR directly before the LF belongs to the line end and goes with it, so a reason of OK
// followed by CR CR LF keeps one CR. The CR and its LF can come in different blocks, as they do in
// the byte by byte feed. The leniency covers head lines and chunk size lines; the CR LF after
// chunk data stays strict, as the chunk tests show.
TEST(ResponseReader, EndsHeadLinesAtLfAloneToo) {
    runTable({
        // clang-format off
        {"every head line ends in LF", "HTTP/1.1 200 OK\nA: 1\nContent-Length: 2\n\nhiXX", 200, "OK",
         {"A: 1", "Content-Length: 2"}, "hi", {}, false},
        {"CR LF and LF mixed", "HTTP/1.1 200 OK\r\nA: 1\nB: 2\r\n\nbody\n", 200, "OK", {"A: 1", "B: 2"}, "body\n"},
        {"CR LF after LF-ended lines ends the head", "HTTP/1.1 201 Made\nA: 1\n\r\nx", 201, "Made", {"A: 1"}, "x"},
        {"a status line ended by LF, then the close", "HTTP/1.1 404 Not Found\n", 404, "Not Found", {}, ""},
        {"a lone CR stays in an LF-ended line", "HTTP/1.1 200 OK\nA: 1\r2\n\n", 200, "OK", {"A: 1\r2"}, ""},
        {"only the CR right before the LF goes", "HTTP/1.1 200 OK\r\r\nA: 1\r\r\n\n", 200, "OK\r", {"A: 1\r"}, ""},
        {"a CR before the close stays out of the dropped line", "HTTP/1.1 200 OK\nA: 1\r", 200, "OK", {}, ""},
        {"chunked after an LF-ended head", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\r\nabc\r\n0\r\n", 200,
         "OK", {"Transfer-Encoding: chunked"}, "abc", {}, false},
        // clang-format on
    });
}

// A head with status 100, 103 or 199 is read to its empty line and forgotten, lines and all, and
// the reader starts again with a status line. If the Content-Length of 5 in the 103 counted, its
// body would swallow "HTTP/" from the final answer. A close before the final status line leaves
// status 0, just as if nothing had come.
TEST(ResponseReader, ReadsPastInterimAnswersToTheFinalOne) {
    const std::string kFinal = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi";
    runTable({
        // clang-format off
        {"100 Continue before the answer", "HTTP/1.1 100 Continue\r\n\r\n" + kFinal, 200, "OK", {"Content-Length: 2"},
         "hi", {}, false},
        {"103 Early Hints with header lines",
         "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\nLink: </b.js>\r\n\r\n" + kFinal, 200, "OK",
         {"Content-Length: 2"}, "hi", {}, false},
        {"several interim heads, the last one LF-ended",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 199 Misc\nX: 1\n\nHTTP/1.1 404 Not Found\r\nA: b\r\n\r\ngone", 404,
         "Not Found", {"A: b"}, "gone"},
        {"an interim head's length frames nothing",
         "HTTP/1.1 103 Early Hints\r\nContent-Length: 5\r\n\r\n" + kFinal, 200, "OK", {"Content-Length: 2"}, "hi", {},
         false},
        {"the final answer is read to the close", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nall", 200, "OK",
         {}, "all"},
        {"101 is the final answer and has no body",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n\x81\x02hi", 101, "Switching Protocols",
         {"Upgrade: websocket"}, "", {}, false},
        {"a close after an interim head is a close before any answer", "HTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\n",
         0, "", {}, ""},
        {"a close inside an interim head", "HTTP/1.1 100 Continue\r\nX: 1", 0, "", {}, ""},
        {"the next status line is checked as the first one", "HTTP/1.1 100 Continue\r\n\r\nICY 200 OK\r\n", 0, "", {},
         "", "EHTTPClient: Invalid protocol version in response: \"ICY\""},
        // clang-format on
    });
}

const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
const std::vector<std::string> kChunkedHeader = {"Transfer-Encoding: chunked"};

// Digits are read up to the first character that is not hex, and the rest of the size line is
// skipped; no digits count as 0, which ends the body. The limit is 2^60 - 1, fifteen F digits. In
// the long row the leading 0 adds nothing, the sixteenth F brings the value to 2^64 - 1, and the
// error comes there, before the 7 would push it past 64 bits. Data decoded before an error stays
// in the body.
TEST(ResponseReader, DecodesChunks) {
    runTable({
        // clang-format off
        {"chunks with extensions", kChunked + "4;name=value\r\nWiki\r\n5 ; x\r\npedia\r\n0\r\n\r\n", 200, "OK",
         kChunkedHeader, "Wikipedia", {}, false},
        {"chunked wins over Content-Length, value case ignored",
         kOk + "Content-Length: 100\r\n TRANSFER-encoding:  Chunked \r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, "OK",
         {"Content-Length: 100", " TRANSFER-encoding:  Chunked "}, "abc", {}, false},
        {"a size line ends at a lone LF", kChunked + "3\nabc\r\n0\n", 200, "OK", kChunkedHeader, "abc", {}, false},
        {"upper- and lower-case hex digits", kChunked + "A\r\n0123456789\r\na\r\nabcdefghij\r\n0\r\n", 200, "OK",
         kChunkedHeader, "0123456789abcdefghij", {}, false},
        {"a size line without digits ends the body", kChunked + "3\r\nabc\r\n\r\nxyz", 200, "OK", kChunkedHeader, "abc",
         {}, false},
        {"a blank before the digits means no digits", kChunked + " 3\r\nabc\r\n", 200, "OK", kChunkedHeader, "", {},
         false},
        {"nothing after the last size line is read", kChunked + "0\r\nTrailer: x\r\n\r\n", 200, "OK", kChunkedHeader, "",
         {}, false},
        {"chunk data may hold CR LF", kChunked + "4\r\n\r\n\r\n\r\n0\r\n", 200, "OK", kChunkedHeader, "\r\n\r\n", {},
         false},
        {"close inside chunk data keeps what arrived", kChunked + "5\r\nab", 200, "OK", kChunkedHeader, "ab"},
        {"close inside a size line", kChunked + "3\r\nabc\r\n1", 200, "OK", kChunkedHeader, "abc"},
        {"close inside the extension", kChunked + "3;ext", 200, "OK", kChunkedHeader, ""},
        {"close between data and CR LF", kChunked + "3\r\nabc\r", 200, "OK", kChunkedHeader, "abc"},
        {"largest allowed size", kChunked + "FFFFFFFFFFFFFFF\r\nabc", 200, "OK", kChunkedHeader, "abc"},
        {"data not followed by CR", kChunked + "3\r\nabcX\r\n0\r\n", 200, "OK", kChunkedHeader, "abc",
         "EHTTPClient: Chunk line end missing"},
        {"data followed by CR and no LF", kChunked + "3\r\nabc\rX", 200, "OK", kChunkedHeader, "abc",
         "EHTTPClient: Chunk line end missing"},
        {"data followed by a lone LF", kChunked + "3\r\nabc\n0\r\n", 200, "OK", kChunkedHeader, "abc",
         "EHTTPClient: Chunk line end missing"},
        {"size of 2^60", kChunked + "1000000000000000\r\n", 200, "OK", kChunkedHeader, "",
         "EHTTPClient: Chunk too big: Got 1152921504606846976, maximum allowed size: 1152921504606846975"},
        // The size is checked digit by digit, so it is reported at the digit that passed the limit.
        {"long size reported at the digit that passed the limit", kChunked + "0FFFFFFFFFFFFFFFF7\r\n", 200, "OK",
         kChunkedHeader, "", "EHTTPClient: Chunk too big: Got 18446744073709551615, maximum allowed size: "
                             "1152921504606846975"},
        // clang-format on
    });
}

// Chunks big enough to be read straight into the body, each read bringing the framing after a chunk's
// data (and the next chunk's first bytes) into the read block, while the stream cuts the bytes anywhere.
TEST(ResponseReader, ReadsBigChunksStraightIntoTheBody) {
    std::string wire = kChunked;
    std::string expected;
    // Sizes at the direct-read threshold, above a whole read block and one over the threshold,
    // with a 3-byte chunk among them so that the reader has to leave direct reading and come back
    // to it.
    for (const std::size_t size : {std::size_t(limits::kDirectChunkSize), limits::kBodyReadBlockSize + 5,
                                   std::size_t(3), std::size_t(limits::kDirectChunkSize) + 1}) {
        std::string data(size, '\0');
        // The pattern runs on across chunks and repeats after 251 bytes. As 251 does not divide
        // 4096, a piece of 4096 bytes lost or doubled shifts it by 80, and the comparison notices.
        for (std::size_t i = 0; i < size; ++i)
            data[i] = char((expected.size() + i) % 251);
        std::ostringstream sizeLine;
        sizeLine << std::hex << size << "\r\n";
        wire += sizeLine.str() + data + "\r\n";
        expected += data;
    }
    wire += "0\r\n\r\n";
    // A few chosen cuts, as this input is too long for those of feedsFor. 4095 and 4099 lie just
    // beside the reader's 4096-byte head block, so their cuts drift against it.
    const Feed feeds[] = {{"all at once", MemoryStream::allAtOnce()},
                          {"byte by byte", MemoryStream::blocksOf(1)},
                          {"blocks of 4095", MemoryStream::blocksOf(4095)},
                          {"blocks of 4099", MemoryStream::blocksOf(4099)},
                          {"blocks of 70001", MemoryStream::blocksOf(70001)},
                          {"split inside the first size line", MemoryStream::splitAt(kChunked.size() + 2)}};
    for (const Feed& feed : feeds) {
        SCOPED_TRACE(feed.name);
        const Outcome got = read(wire, feed);
        EXPECT_EQ(got.failure, "");
        EXPECT_EQ(got.body.size(), expected.size());
        // Compared as a bool so that a mismatch does not print both bodies.
        EXPECT_TRUE(got.body == expected);
        EXPECT_FALSE(got.waitedForClose);
    }
}

// Only the block that ends the head, at most 4096 bytes, may carry more than the length (that
// surplus is dropped): the reader never asks for bytes past it afterwards. Each row lists the blocks as they
// arrived.
TEST(ResponseReader, KeepsTheWholeFirstBlockAndNoMoreAfterIt) {
    const struct {
        const char* name;
        std::vector<std::string> blocks;
        std::string body;
        bool complete;
        // What the reader asks for after the listed blocks; unused in complete rows. With a length
        // of 5000, 2 bytes in the head's block and 4096 in the next leave 902. With 0x4000 bytes
        // of chunk data and 2 already there it asks for 16382 + 4096 = 20478.
        std::size_t nextBlockSize;
    } cases[] = {
        // clang-format off
        {"surplus in the head's block is dropped", {kOk + "Content-Length: 3\r\n\r\nabcdef"}, "abc", true, 0},
        {"surplus of a 204 is dropped", {"HTTP/1.1 204 No Content\r\n\r\nxyz"}, "", true, 0},
        {"negative length reads nothing more", {kOk + "Content-Length: -1\r\n\r\nab"}, "", true, 0},
        {"a malformed length is passed over for the next", {kOk + "Content-Length: 3x\r\nContent-Length: 3\r\n\r\n"},
         "", false, 3},
        {"later blocks are asked for what is left", {kOk + "Content-Length: 5000\r\n\r\nab", std::string(4096, 'x')},
         "ab" + std::string(4096, 'x'), false, 902},
        {"the head is read in blocks of 4096", {"HTTP/1.1 200 OK\r\n"}, "", false, 4096},
        {"a long body in larger blocks", {kOk + "Content-Length: 9000000\r\n\r\n"}, "", false,
         limits::kBodyReadBlockSize},
        {"read to the close in larger blocks", {kOk + "\r\nab"}, "ab", false, limits::kBodyReadBlockSize},
        {"chunks in larger blocks", {kOk + "Transfer-Encoding: chunked\r\n\r\n"}, "", false,
         limits::kBodyReadBlockSize},
        // A chunk's data is asked for up to its end, with a head's block more for the framing after it.
        {"a small chunk's data and what follows", {kChunked + "3\r\n", "abc\r\n"}, "abc", false,
         limits::kBodyReadBlockSize},
        {"a big chunk's data to its end", {kChunked + "4000\r\nab"}, "ab", false, 0x4000 - 2 + 4096},
        {"after a big chunk a small block", {kChunked + "4000\r\n", std::string(0x4000, 'x') + "\r\n"},
         std::string(0x4000, 'x'), false, 4096},
        {"a huge chunk in larger blocks", {kChunked + "FFFFFFFF\r\n"}, "", false, limits::kBodyReadBlockSize + 4096},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> sizes;
        for (const std::string& block : c.blocks)
            sizes.push_back(block.size());
        // The blocks are joined into one input, and their sizes tell the stream where to cut it
        // again.
        MemoryStream stream(std::accumulate(c.blocks.begin(), c.blocks.end(), std::string()),
                            MemoryStream::blocksSized(sizes));
        Response response;
        ArrivingBody body;
        ResponseReader(response, body).readFrom(stream);
        body.end();
        const std::vector<std::size_t>& asked = stream.asked();
        // A read cannot bring more than was asked for, so a listed block above the request would
        // not have arrived in the shape the row claims.
        for (std::size_t i = 0; i < c.blocks.size(); ++i)
            ASSERT_LE(c.blocks[i].size(), asked.at(i)) << "block " << i;
        EXPECT_EQ(body.arrived().toStdString(), c.body);
        // An answer not yet complete asks for one more block, which here brings the close.
        EXPECT_EQ(asked.size() == c.blocks.size(), c.complete);
        if (!c.complete) {
            EXPECT_EQ(asked.at(c.blocks.size()), c.nextBlockSize);
        }
    }
}

// A server's Content-Length must not claim memory before its bytes arrive.
TEST(ResponseReader, ReservesBoundedMemoryForAHugeLength) {
    Response response;
    ArrivingBody body;
    MemoryStream stream(kOk + "Content-Length: 9223372036854775807\r\n\r\nab");
    // Capacity and not size is watched, because only two body bytes come; a reservation made for
    // the announced 2^63 - 1 would show in the capacity alone.
    qsizetype largestCapacity = 0;
    ResponseReader(response, body).readFrom(stream, [&](const ReadProgress&) {
        largestCapacity = std::max(largestCapacity, body.arrived().capacity());
    });
    body.end();
    EXPECT_TRUE(stream.closeSeen());
    EXPECT_LE(largestCapacity, limits::kMaxBodyReservation + 4096);
    EXPECT_EQ(body.arrived(), "ab");
}

// A head and then `bodySize` bytes of a pattern, made as they are read.
class MadeBodyStream final : public ByteStream {
public:
    MadeBodyStream(std::string head, std::int64_t bodySize) : m_head(std::move(head)), m_bodyLeft(bodySize) {}

    // The head is used up before the first body byte, and a call never mixes the two, so the body
    // starts in a block of its own. Once m_bodyLeft is 0, take is 0 and the call returns 0 without
    // touching data.
    std::size_t readSome(char* data, std::size_t size) override {
        if (!m_head.empty()) {
            const std::size_t take = std::min(size, m_head.size());
            std::copy_n(m_head.data(), take, data);
            m_head.erase(0, take);
            return take;
        }
        // Compared as 64-bit numbers, since the body may be longer than one request; the result is
        // at most size and fits back into size_t.
        const auto take = std::size_t(std::min<std::int64_t>(std::int64_t(size), m_bodyLeft));
        // m_made counts on across calls, so body byte k is k % 251 however the reads are cut.
        for (std::size_t i = 0; i < take; ++i)
            data[i] = char(m_made++ % 251);
        m_bodyLeft -= std::int64_t(take);
        return take;
    }
    void writeAll(std::string_view) override {}

private:
    std::string m_head;
    std::int64_t m_bodyLeft;
    std::uint64_t m_made = 0;
};

// A body longer than the first reservation settles once that is full: from then on its bytes stay
// where they are, so another thread may read them while the rest arrives.
TEST(ResponseReader, ABodyOfAnnouncedLengthSettlesWhereItStays) {
    // 3 MiB above the reservation cap, so the body outgrows its first reservation while it
    // arrives.
    const std::int64_t size = limits::kMaxBodyReservation + (3 << 20);
    MadeBodyStream stream(kOk + "Content-Length: " + std::to_string(size) + "\r\n\r\n", size);
    Response response;
    ArrivingBody body;
    ResponseReader reader(response, body);
    // -1 stands for not settled yet; a body that never settles during the read fails the check
    // that this is above 0.
    std::int64_t settledAt = -1;
    const char* settledBytes = nullptr;
    bool stayed = true;
    reader.readFrom(stream, [&](const ReadProgress& progress) {
        // Until the body settles its bytes may still move, so no address is worth keeping.
        if (!body.settled()) return;
        if (settledAt < 0) {
            settledAt = progress.bodyBytes;
            settledBytes = body.bytes();
        }
        // Once false it stays false, so a move followed by a return to the old address is noticed
        // too.
        stayed = stayed && body.bytes() == settledBytes;
    });
    body.end();
    EXPECT_EQ(body.size(), size);
    // end() must not move the bytes either, for another thread may still be reading at that
    // address.
    EXPECT_EQ(body.bytes(), settledBytes);
    EXPECT_GT(settledAt, 0);
    // Settling may come up to one read block late, as the block that fills the reservation can run
    // past its end.
    EXPECT_LE(settledAt, limits::kMaxBodyReservation + std::int64_t(limits::kBodyReadBlockSize));
    EXPECT_TRUE(stayed);
    // The last byte shows that the tail written after settling is in place: the pattern is counted
    // from the body's first byte, so this one is size - 1 modulo 251.
    EXPECT_EQ(body.bytes()[size - 1], char((size - 1) % 251));
}

} // namespace
