// The JSONTestSuite parsing corpus (tests/data/JSONTestSuite, MIT licence beside it). Our dialect
// is lenient, so the corpus proves only that no file crashes or hangs the parser and that every
// file a strict parser must accept gives a tree, except the two that repeat a key.
#include "file_contents.h"
#include "json_outline.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Labels of the corpus's deepest files are cut, so a walk stays linear.
constexpr std::size_t kLabelLimit = 64;

} // namespace

TEST(JsonCorpus, EveryFileParsesOrFailsAndEveryMustAcceptFileGivesATree) {
    const std::filesystem::path folder =
        std::filesystem::path(QUOVIX_TEST_DATA_DIR) / "JSONTestSuite/test_parsing";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string outline = jsonOutline(readFileBytes(entry.path()), kLabelLimit);
        ++files;
        if (name.rfind("y_object_duplicated_key", 0) == 0) {
            EXPECT_EQ(outline.rfind("error: Duplicate object member: \"a\"", 0), 0u) << outline;
        } else if (name.rfind("y_", 0) == 0) {
            EXPECT_FALSE(outline.empty() || outline.rfind("error: ", 0) == 0) << outline;
        }
    }
    EXPECT_EQ(files, 318u);
}
