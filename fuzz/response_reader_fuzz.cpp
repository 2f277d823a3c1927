// libFuzzer target for the response reader: any answer, cut into blocks in any way, must end
// in a result or a QuovixError; never a crash, an over-read or a loop.
#include "errors.h"
#include "response_reader.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

// The first byte chooses the feeding: its low 7 bits the largest block (0: as large as the reader
// allows), its high bit whether plain body bytes go straight into the body buffer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t largestBlock = data[0] & 0x7F ? data[0] & 0x7F : SIZE_MAX;
    const bool direct = (data[0] & 0x80) != 0;
    const std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);

    Response response;
    QByteArray body;
    try {
        ResponseReader reader(response, body);
        std::size_t offset = 0;
        while (offset < answer.size() && !reader.complete()) {
            const std::size_t room = direct ? reader.directBodyRoom() : 0;
            const std::size_t blockSize =
                std::min({answer.size() - offset, largestBlock, room ? room : reader.nextBlockSize()});
            require(blockSize > 0);
            // An exactly-sized copy, so that a read past the block is caught.
            const auto block = std::make_unique<char[]>(blockSize);
            std::memcpy(block.get(), answer.data() + offset, blockSize);
            offset += blockSize;
            if (room) {
                std::memcpy(reader.bodyRoom(room), block.get(), blockSize);
                reader.bodyReceived(blockSize);
            } else {
                reader.feed(std::string_view(block.get(), blockSize));
            }
        }
        if (!reader.complete()) reader.finish();
        require(reader.complete());
    } catch (const QuovixError& error) {
        require(!error.message().empty());
    }
    // Whatever happened, what the reader kept came from the answer.
    require(std::size_t(body.size()) <= answer.size());
    require(response.statusCode > 0 || body.isEmpty());
    for (const auto& line : response.headerLines)
        require(line.find("\r\n") == std::string::npos);
    return 0;
}
