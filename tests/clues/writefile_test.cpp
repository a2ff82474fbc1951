// The data tools' file writer: a file is replaced whole or left as it was, and a failure says why.
#include "writefile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads the file in binary mode, so CR LF endings arrive unchanged. A missing file gives an empty
// string.
std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ToolFileWriter, ReplacesAWholeFileOrLeavesTheOldOneAsItWas)
{
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string file = root + "/Clues.03";
    // Written once beforehand, so the first case replaces a file that already has other contents.
    ASSERT_TRUE(trvtools::WriteLines(file, {"old|Former"}).empty());

    struct Case {
        const char *name;
        std::string path;
        bool blockTemporary; // a folder stands where the temporary file would go
        bool written;
    };
    // The order matters: the third case targets the file the first one wrote and expects that
    // content to survive.
    const Case cases[] = {
        {"an existing file replaced", file, false, true},
        {"a missing folder", root + "/no folder/Clues.03", false, false},
        {"the temporary file cannot be made", file, true, false},
        {"a folder in the target's place", root, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept only for a regular file, to check that a failed write left it byte for byte as it
        // was.
        const std::string before = fs::is_regular_file(c.path) ? readAll(c.path) : std::string();
        if (c.blockTemporary)
            fs::create_directory(c.path + ".tmp");
        const std::string reason = trvtools::WriteLines(c.path, {"ant|Picnic pest", "eel|Slippery fish"});
        EXPECT_EQ(reason.empty(), c.written) << reason;
        if (c.written) {
            EXPECT_EQ(readAll(c.path), "ant|Picnic pest\r\neel|Slippery fish\r\n");
        } else if (fs::is_regular_file(c.path)) {
            EXPECT_EQ(readAll(c.path), before);
        }
        // The blocking folder is removed here. In every other case WriteLines must have cleared
        // away its own temporary file.
        if (c.blockTemporary) {
            fs::remove(c.path + ".tmp");
        } else {
            EXPECT_FALSE(fs::exists(c.path + ".tmp")) << "no temporary file is left behind";
        }
    }
}

} // namespace
