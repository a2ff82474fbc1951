// The document's readers hand their messages back in the result and show nothing themselves.
#include "document.h"
#include "fileio.h"
#include "notices.h"
#include "pendingstate.h"
#include "windowstate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

class ReadResultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Any message that went past the result would reach the notice hooks.
        NoticeHooks().Show = [this](TNoticeHooks::Kind, const QString &text, int) { m_shown << text; };
        // With the main form ready, LoadPuzzleFile reads at once. The last test clears the flag to
        // see the file remembered instead.
        Doc().window().MainFormReady = true;
    }
    // The hook and the flag are global, so both are set back for later tests.
    void TearDown() override
    {
        NoticeHooks().Show = nullptr;
        Doc().window().MainFormReady = false;
    }
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // A failed write adds a test failure but still returns the path, so the case then fails on
        // its own reading as well.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    QTemporaryDir m_dir;
    QStringList m_shown;
};

TEST_F(ReadResultTest, AFileThatCannotBeReadGivesItsMessageInTheResult)
{
    const QString missing = m_dir.filePath(QStringLiteral("none.trv"));
    const QString unknown = write("odd.trv", "SOMETHING ELSE\r\n");
    const QString h = QStringLiteral("TRVFileFormat=2.0");
    struct Case {
        const char *name;
        std::function<TFileResult()> read;
        TFileMessage::Kind kind;
        QString text;
    };
    // A missing file is an Error to LoadTextPuzzleFile but only Information to LoadPuzzleFile.
    // Every case must give exactly one message.
    const Case cases[] = {
        {"no grid",
         [&] {
             return LoadPuzzleFromStrings({h, "Columns=2", "Rows=1", "FileName=x.trv"});
         },
         TFileMessage::Error, QStringLiteral("File x.trv contains no GRID section.")},
        {"bad size",
         [&] {
             // Here the GRID: line is present, so the 60 columns, and not a missing grid, are what
             // gets reported.
             return LoadPuzzleFromStrings({h, "Columns=60", "Rows=2", "GRID:", "FileName=x.trv"});
         },
         TFileMessage::Error, QStringLiteral("File x.trv contains an invalid puzzle size.")},
        {"bytes of another format",
         [] { return LoadPuzzleFromBytes("<html>\r\n", QStringLiteral("http://x/p.trv")); },
         TFileMessage::Error, QStringLiteral("http://x/p.trv has an unknown file format.")},
        {"text file missing", [&] { return LoadTextPuzzleFile(missing); }, TFileMessage::Error,
         QStringLiteral("Error while reading file %1.  Please check puzzle and clues for completeness and "
                        "consistency.")
             .arg(missing)},
        {"file missing", [&] { return LoadPuzzleFile(missing); }, TFileMessage::Information,
         QStringLiteral("%1 was not found.").arg(missing)},
        {"file of another format", [&] { return LoadPuzzleFile(unknown); }, TFileMessage::Information,
         QStringLiteral("%1 has an unknown file format.").arg(unknown)},
    };
    for (const Case &c : cases) {
        const TFileResult result = c.read();
        // A failed read converts to false, and ErrorText gives the text of its single message.
        EXPECT_FALSE(result) << c.name;
        ASSERT_EQ(result.Messages.size(), 1) << c.name;
        EXPECT_EQ(result.Messages.first().Type, c.kind) << c.name;
        EXPECT_EQ(result.ErrorText(), c.text) << c.name;
    }
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join('\n').toStdString();
}

// A file read only in part says so in its result, so that the window does not name the document
// after it; a whole file does not.
TEST_F(ReadResultTest, AFileReadInPartIsMarkedPartial)
{
    // The header declares two columns and one row, so the grid line must hold exactly two cells,
    // each a letter followed by a blank.
    const QByteArray head = "TRVFileFormat=2.0\r\nColumns=2\r\nRows=1\r\nGRID:\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        bool partial;
    } cases[] = {
        {"whole", head + "\tA B \r\nEND GRID\r\nEND.\r\n", false},
        {"a cell missing", head + "\tA \r\nEND GRID\r\nEND.\r\n", true},
        {"a cell too many", head + "\tA B C \r\nEND GRID\r\nEND.\r\n", true},
        {"cut short", head + "\tA B \r\nEND GRID\r\n", true},
        {"older format, whole", "CROSSWORD (x) (2*1)\nGRID:\n\tA B\nEND.\n", false},
        {"older format, cut short", "CROSSWORD (x) (2*1)\nGRID:\n\tA B\n", true},
    };
    for (const auto &c : cases) {
        // Each case rewrites the same p.trv, so the path, and with it PartlyReadText's text, is
        // the same for all cases.
        const QString path = write("p.trv", c.bytes);
        const TFileResult result = LoadPuzzleFile(path);
        // A partial read still succeeds: Partial and the PartlyReadText message tell it apart from
        // a whole one.
        EXPECT_TRUE(result) << c.name;
        EXPECT_EQ(result.Partial, c.partial) << c.name;
        EXPECT_EQ(result.ErrorText() == PartlyReadText(path), c.partial) << c.name;
    }
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join('\n').toStdString();
}

TEST_F(ReadResultTest, APuzzleRememberedForLaterIsNotReadAndSaysNothing)
{
    Doc().window().MainFormReady = false;
    // The file was never written. With the main form not ready it is not opened, so no not-found
    // message appears.
    const TFileResult result = LoadPuzzleFile(m_dir.filePath(QStringLiteral("later.trv")));
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Messages.isEmpty());
    EXPECT_EQ(Doc().pending().PendingPuzzleFileName, m_dir.filePath(QStringLiteral("later.trv")));
    // Cleared so that a later test does not open the remembered name.
    Doc().pending().PendingPuzzleFileName.clear();
}

} // namespace
