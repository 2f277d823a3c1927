/*
 * Runs the probe's layout command and checks the printed list of window controls. The output is
 * split into lines, one per control, whose tab-separated fields hold the name, the parent, four
 * numbers and then properties such as text or items. The test first fixes the line count and the
 * first line, then finds chosen controls by the start of their line and searches each for further
 * fragments.
 */
#include "probe_run.h"
#include "qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
QStringList probeLayoutLines() {
    const ProbeRun run = runProbe({"layout"});
    // Not an ASSERT, which would need a function returning void.
    EXPECT_EQ(run.exitCode, 0);
    // Dropping empty parts removes the piece after the last line end, which would otherwise count
    // as a 39th line.
    return QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
}
} // namespace

TEST(ProbeLayout, PrintsEveryControlWithEscapedFields) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const QStringList lines = probeLayoutLines();
    ASSERT_EQ(lines.size(), 38) << "the window, the URL label and the 36 controls";
    EXPECT_EQ(lines.first(), "MainForm\t-\t712\t84\t565\t705\ttext=Quovix - Simple API Testing");
    // The first part of each is a line's start; the rest may stand anywhere in that line.
    const QStringList expected[] = {
        {"RequestURLEditLabel\tMainForm\t145\t15\t407\t15\ttext=URL"},
        {"QueryTab\tRequestPageControl"},
        {"QueryKeyEdit\tQueryGroupBox\t8\t8\t192\t23\tplaceholder=Query Key"},
        {"RequestMethodCombo\tMainForm\t16\t33\t124\t23\ttext=GET\titems=GET|POST|HEAD|PUT |PATCH|DELETE"},
        {"HeaderKeyCombo\tHeaderGroupBox\t8\t8\t192\t23\titems=A-IM|",
         "|Accept-Language|Access-Control-Request-Method|Access-Control-Request-Headers|Authorization|Cache-"
         "Control|",
         "|Host|HTTP2-Settings|If-Match|", "|User-Agent|"},
        {"HeaderResValueEditor\tResHeaderTab\t8\t8\t512\t192\tcolumns=Key|Value"},
        {"InfoImage\tMainForm\t80\t77\t53\t51\thint=https://"},
        {"OpenDialog1\tMainForm\t-\t-\t-\t-"},
    };
    for (const QStringList& parts : expected) {
        SCOPED_TRACE(parts.first().toStdString());
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString& l) { return l.startsWith(parts.first()); });
        ASSERT_NE(line, lines.end());
        for (const QString& part : parts)
            EXPECT_TRUE(line->contains(part)) << line->toStdString();
    }
    EXPECT_TRUE(lines.filter("HeaderKeyCombo").first().endsWith("User-Agent|")) << "the empty last entry";
    EXPECT_TRUE(lines.last().startsWith("OpenDialog1\t"));
}
