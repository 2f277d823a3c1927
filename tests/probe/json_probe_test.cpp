// quovix-probe json FILE, run as scripts run it.
#include "file_contents.h"
#include "probe_run.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// Reuses one file name, so each call overwrites the body of the one before; dir has to outlive the
// run that reads it.
ProbeRun probeBody(const ScratchDir& dir, const std::string& body) {
    const auto path = dir / "body.json";
    writeFileBytes(path, body);
    return runProbe({"json", path.string()});
}

} // namespace

TEST(JsonProbe, PrintsTheTreeOrTheDialogMessage) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const ScratchDir dir;
    // The first case holds a JSON escape for a tab. In the one-line form the escape's backslash is
    // doubled, giving x\\ty, while the leaf has the real tab and prints x\x09y. The null leaf
    // prints as its indentation alone, eight spaces for level four.
    const struct {
        const char* name;
        std::string body;
        std::string out;
        int exitCode;
    } cases[] = {
        {"a tree in display order, two spaces per level", R"({"a":["x\ty",null]})",
         "{ \"a\" : [\"x\\\\ty\", null] }\n  a\n    [\"x\\\\ty\", null]\n      0\n        x\\x09y\n      1\n "
         "       \n",
         0},
        {"an empty file prints nothing", "", "", 0},
        {"a blank file prints nothing", " \r\n", "", 0},
        {"a failure gets the dialog's full stop", "[1,2,]",
         "error: Error at line 0, Pos 6:Unexpected token (]) encountered.\n", 1},
        {"a message ending in a full stop gets no second one", "[",
         "error: Error at line 0, Pos 0:Unexpected EOF encountered.\n", 1},
        {"a failure message stays on one line", "[\x01]",
         "error: Invalid character at line 0, pos 1: '\\x01'.\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeRun run = probeBody(dir, c.body);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.exitCode, c.exitCode);
    }
}

TEST(JsonProbe, ReadsFilesWhoseNamesAreNotAscii) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const ScratchDir dir;
    // One name in Latin script and one in Chinese characters, both handed to the probe as UTF-8
    // bytes.
    for (const char8_t* name : {u8"t\u00EBst.json", u8"\u6771\u4EAC.json"}) {
        const auto path = dir / name;
        SCOPED_TRACE(utf8Path(path));
        writeFileBytes(path, "[1]");
        const ProbeRun run = runProbe({"json", utf8Path(path)});
        EXPECT_EQ(run.out, "[1]\n  0\n    1\n");
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(JsonProbe, AnUnreadableFileIsAUsageFailure) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const ScratchDir dir;
    // Exit code 2 keeps a file that cannot be read apart from one whose JSON is bad, which gives
    // 1.
    EXPECT_EQ(runProbe({"json", (dir / "missing.json").string()}).exitCode, 2);
}
