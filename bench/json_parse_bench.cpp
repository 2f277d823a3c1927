// Parse speed and peak memory of one JSON file, by Quovix's parser or a peer:
//   json_parse_bench quovix|rapidjson|rapidjson-fullprec|nlohmann FILE [RUNS]
// Prints one line: parser, bytes, the first (cold) parse in ms, the best of RUNS in ms, and the
// resident memory the first parse added at its peak, in bytes. Run each parser in its own process.
#include "bench_memory.h"

#include "json/json_document.h"
#include "json/json_parser.h"

#include <QByteArray>
#include <QFile>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Parses `body` and returns something that keeps the parsed document alive until it is released.
using Parse = std::function<std::shared_ptr<void>(const QByteArray& body)>;

Parse parserNamed(const std::string& name) {
    if (name == "quovix")
        return [](const QByteArray& body) {
            return std::const_pointer_cast<JsonDocument>(parseJsonDocument(body));
        };
    if (name == "rapidjson" || name == "rapidjson-fullprec") {
        const bool fullPrecision = name == "rapidjson-fullprec";
        return [fullPrecision](const QByteArray& body) {
            auto document = std::make_shared<rapidjson::Document>();
            // The NUL-terminated form: RapidJSON's fastest in-memory reader.
            if (fullPrecision)
                document->Parse<rapidjson::kParseFullPrecisionFlag>(body.constData());
            else
                document->Parse(body.constData());
            if (document->HasParseError()) throw std::runtime_error("rapidjson: parse error");
            return std::shared_ptr<void>(document);
        };
    }
    if (name == "nlohmann") {
        return [](const QByteArray& body) {
            return std::shared_ptr<void>(std::make_shared<nlohmann::json>(
                nlohmann::json::parse(body.constData(), body.constData() + body.size())));
        };
    }
    return nullptr;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: json_parse_bench quovix|rapidjson|rapidjson-fullprec|nlohmann FILE [RUNS]\n");
        return 2;
    }
    const Parse parse = parserNamed(argv[1]);
    QFile file(argv[2]);
    if (!parse || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "json_parse_bench: unknown parser or unreadable file\n");
        return 2;
    }
    const QByteArray body = file.readAll();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    const long before = residentKilobytes() * 1024;
    resetPeakResident();
    auto start = Clock::now();
    std::shared_ptr<void> document = parse(body);
    const double cold = millisecondsSince(start);
    const long peak = peakResidentKilobytes() * 1024 - before;
    document.reset();

    double best = cold;
    for (int run = 1; run < runs; ++run) {
        start = Clock::now();
        document = parse(body);
        best = std::min(best, millisecondsSince(start));
        document.reset();
    }
    std::printf("%s %lld %.1f %.1f %ld\n", argv[1], static_cast<long long>(body.size()), cold, best, peak);
    return 0;
}
