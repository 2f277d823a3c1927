// libFuzzer target for the response reader: any answer, cut into blocks in any way, must end
// in a result or a QuovixError; never a crash, an over-read or a loop.
#include "base/errors.h"
#include "http/response_reader.h"
#include "memory_stream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

// The first byte chooses the feeding: its low 7 bits the largest block (0: as large as the reader
// asks for), its high bit a ceiling of 256 bytes on what the answer may hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t largestBlock = data[0] & 0x7F ? data[0] & 0x7F : SIZE_MAX;
    const std::int64_t ceiling = data[0] & 0x80 ? 256 : std::numeric_limits<std::int64_t>::max();
    const std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);

    Response response;
    ArrivingBody arriving(ceiling);
    MemoryStream stream(answer, MemoryStream::blocksOf(largestBlock));
    try {
        bool complete = false;
        ResponseReader(response, arriving, ceiling).readFrom(stream, [&](const ReadProgress& progress) {
            require(!complete);
            complete = progress.complete;
        });
        require(complete);
        arriving.end();
    } catch (const QuovixError& error) {
        require(!error.message().empty());
        arriving.drop();
    }
    const QByteArray body = arriving.arrived();
    // Whatever happened, what the reader kept came from the answer.
    require(std::size_t(body.size()) <= answer.size());
    require(response.statusCode > 0 || body.isEmpty());
    // An interim answer is never the result, and the answers without content have none.
    const int status = response.statusCode;
    require(status < 100 || status > 199 || status == 101);
    require(!(status == 101 || status == 204 || status == 304) || body.isEmpty());
    // A line feed always ends a head line.
    for (const auto& line : response.headerLines)
        require(line.find('\n') == std::string::npos);
    require(response.reasonPhrase.find('\n') == std::string::npos);
    return 0;
}
