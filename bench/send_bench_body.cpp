/*
 * Generates a JSON document of a requested minimum size, with the same text for the same arguments
 * because the pseudo-random seed starts from a constant. makeApiJsonBody() writes the frame and
 * calls writeUser() until the output is long enough, both appending to one string through one
 * JsonWriter. The writer checks no nesting, so callers must pair open() with close() and follow
 * each key() with exactly one value.
 */
#include "send_bench_body.h"

#include <cstdint>
#include <string_view>

namespace {

// Writes JSON text, compact or indented; keys and values are given already escaped.
class JsonWriter {
public:
    JsonWriter(std::string& out, bool pretty) : m_out(out), m_pretty(pretty) {}

    void open(char bracket) {
        item();
        m_out += bracket;
        ++m_depth;
        m_first = true;
    }
    // Depth drops first so that the bracket lines up with the line that opened it. An empty
    // container stays on one line, as [], because m_first is still set. Clearing m_first then
    // tells the enclosing container that it has an item.
    void close(char bracket) {
        --m_depth;
        if (!m_first) newLine();
        m_out += bracket;
        m_first = false;
    }
    void key(std::string_view name) {
        item();
        m_out += '"';
        m_out += name;
        m_out += m_pretty ? "\": " : "\":";
        m_keyed = true;
    }
    void raw(std::string_view text) {
        item();
        m_out += text;
    }
    void string(std::string_view text) {
        item();
        m_out += '"';
        m_out += text;
        m_out += '"';
    }
    void objectIn(std::string_view name) {
        key(name);
        open('{');
    }

private:
    // Starts an array item or an object member: a comma after the previous one, then its own line.
    void item() {
        // A value stays on its key's line: in page, 1, meta the comma and new line come before
        // meta, not before 1.
        if (m_keyed) {
            m_keyed = false;
            return;
        }
        if (!m_first) m_out += ',';
        m_first = false;
        if (m_depth > 0) newLine(); // the document itself starts at the first byte
    }
    void newLine() {
        if (!m_pretty) return;
        m_out += '\n';
        m_out.append(std::size_t(m_depth) * 2, ' ');
    }

    std::string& m_out;
    bool m_pretty;
    int m_depth = 0;
    bool m_first = true;
    bool m_keyed = false;
};

constexpr std::string_view kCities[] = {"Springfield", "Riverside", "Fairview", "Zürich", "Kraków"};
constexpr std::string_view kTags[] = {"admin", "beta", "staff", "trial", "vip", "api"};

void writeUser(JsonWriter& json, std::uint64_t id, std::uint64_t& seed) {
    // One generator step per user, wrapping modulo 2^64; the fields read this one value at
    // different shifts.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto pick = [&](int shift, std::uint64_t range) { return (seed >> shift) % range; };
    const std::string number = std::to_string(id);
    json.open('{');
    json.key("id");
    json.raw(number);
    json.key("uuid");
    json.string("5f0c" + std::to_string(seed >> 20) + "-4a1b-9c2d");
    json.key("name");
    json.string("User " + number);
    json.key("email");
    json.string("user" + number + "@example.com");
    json.key("active");
    json.raw(pick(7, 2) ? "true" : "false");
    json.key("score");
    // Adding 10 keeps the fraction at two digits: picks of 4237 and 7 give 42.17.
    json.raw(std::to_string(pick(9, 10000) / 100) + "." + std::to_string(pick(23, 90) + 10));
    json.key("created_at");
    // Months run from 01 to 09 and days from 10 to 18, so each date is valid without padding.
    json.string("2024-0" + std::to_string(pick(13, 9) + 1) + "-1" + std::to_string(pick(17, 9)) +
                "T10:30:00Z");
    json.key("tags");
    json.open('[');
    for (std::uint64_t i = 0, count = pick(29, 3) + 1; i < count; ++i)
        json.string(kTags[pick(31 + int(i) * 3, std::size(kTags))]);
    json.close(']');
    json.objectIn("address");
    json.key("street");
    json.string(std::to_string(pick(41, 200) + 1) + " Main Street");
    json.key("city");
    json.string(kCities[pick(47, std::size(kCities))]);
    json.key("zip");
    json.string(std::to_string(10000 + pick(51, 89999)));
    json.close('}');
    json.key("note");
    // Goes through raw() because the literal carries its own quotes.
    json.raw(id % 10 == 0 ? R"("said \"hello\"\nthen left")" : "null");
    json.close('}');
}

} // namespace

std::string makeApiJsonBody(std::size_t bytes, bool pretty) {
    std::string out;
    // The loop tests the size before each record, so the last record and the closing part run past
    // bytes; the extra 4096 covers them without reallocation. With bytes at 0 the array stays
    // empty and total is 0.
    out.reserve(bytes + 4096);
    JsonWriter json(out, pretty);
    json.open('{');
    json.key("page");
    json.raw("1");
    json.objectIn("meta");
    json.key("source");
    json.string("loopback");
    json.close('}');
    json.key("data");
    json.open('[');
    std::uint64_t seed = 42;
    std::uint64_t id = 0;
    while (out.size() < bytes)
        writeUser(json, ++id, seed);
    json.close(']');
    json.key("total");
    json.raw(std::to_string(id));
    json.close('}');
    if (pretty) out += '\n';
    return out;
}
