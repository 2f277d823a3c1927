/*
 * Turns an exchange's progress counters into status text and decides when a new text is due.
 * ProgressNarrator takes the reports one by one, notes when the byte count last changed, and asks
 * its pacer before any text is built; the phase then decides whether rate, silence or tree
 * percentage is shown.
 */
#include "http/exchange_progress.h"

#include <cstdio>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A pause this long is no longer the gap between two reads: the progress says how long it lasts.
constexpr std::chrono::seconds kQuietShownFrom{1};

const char* phaseText(ExchangePhase phase) {
    switch (phase) {
    case ExchangePhase::Resolving: return "Looking up the host name";
    case ExchangePhase::Connecting: return "Connecting";
    case ExchangePhase::TlsHandshake: return "TLS handshake";
    case ExchangePhase::Sending: return "Sending the request";
    case ExchangePhase::Waiting: return "Waiting for the answer";
    case ExchangePhase::ReadingHead: return "Receiving the headers";
    case ExchangePhase::ReadingBody: return "Receiving the body";
    case ExchangePhase::BuildingTree: return "Building the JSON tree";
    }
    return "";
}

// 1023 bytes, 12.5 KB, 3.0 MB, 1.2 GB (units of 1024).
std::string byteCount(double bytes) {
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024) return std::to_string(static_cast<long long>(bytes)) + " bytes";
    int unit = -1;
    // Stops below 1024 or at TB, the last unit: 12800 bytes become 12.5 after one division, with
    // unit 0, so "12.5 KB", while 5000 TB stay 5000.
    while (bytes >= 1024 && unit < 3) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", bytes, units[unit]);
    return text;
}

// m:ss, or h:mm:ss from an hour on.
std::string clockText(std::chrono::steady_clock::duration elapsed) {
    const long long total = duration_cast<seconds>(elapsed).count();
    char text[32];
    // 3725 seconds split into 1, 62 % 60 = 2 and 5, shown as 1:02:05.
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

} // namespace

ProgressText progressText(const ExchangeProgress& progress, std::chrono::steady_clock::duration quiet) {
    std::string detail = phaseText(progress.phase);
    const bool receiving =
        progress.phase == ExchangePhase::ReadingHead || progress.phase == ExchangePhase::ReadingBody;
    if (receiving) {
        const double elapsedSeconds = double(duration_cast<milliseconds>(progress.elapsed).count()) / 1000.0;
        const double received = double(progress.bytesReceived);
        detail += ": " + byteCount(received);
        if (quiet >= kQuietShownFrom)
            detail += ", nothing more for " + clockText(quiet);
        else if (elapsedSeconds > 0)
            detail += " at " + byteCount(received / elapsedSeconds) + "/s";
    } else if (progress.phase == ExchangePhase::BuildingTree && progress.bodyBytes > 0) {
        // Multiplying first keeps the whole-number percentage from dropping to 0: 300 of 1200
        // bytes give 30000 / 1200 = 25.
        const auto percent = progress.treeBytesRead * 100 / progress.bodyBytes;
        detail += ": " + std::to_string(percent) + " % of " + byteCount(double(progress.bodyBytes));
    }
    return {detail, " \u00B7 " + clockText(progress.elapsed) + " \u00B7 Escape cancels"};
}

bool ProgressPacer::due(std::chrono::steady_clock::duration elapsed) {
    if (elapsed < m_next) return false;
    // Slots already past are skipped, so a late report yields one text, not a burst. With a slot
    // due at 500 ms and an interval of 200 ms, a report at 950 moves the next to 1100.
    while (m_next <= elapsed)
        m_next += limits::kProgressInterval;
    return true;
}

std::optional<ProgressText> ProgressNarrator::next(const ExchangeProgress& progress) {
    // Noted before the pacer is asked, so that bytes arriving in reports that show no text still
    // end a silence. The initial -1 makes the first report count as a change even at 0 bytes.
    if (progress.bytesReceived != m_bytesSeen) {
        m_bytesSeen = progress.bytesReceived;
        m_bytesGrewAt = progress.elapsed;
    }
    if (!m_pacer.due(progress.elapsed)) return std::nullopt;
    return progressText(progress, progress.elapsed - m_bytesGrewAt);
}
