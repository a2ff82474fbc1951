// The spelling check without windows, over a small puzzle document: the word walk, the reports
// with their locations, the supplement file, Change writing back, and stopping.
#include "spellcheck.h"

#include "alphabet.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "cp1252.h"
#include "cutwrites.h"
#include "doccontrols.h"
#include "docevents.h"
#include "document.h"
#include "initglobals.h"
#include "layoutsettings.h"
#include "prompter.h"
#include "testprint.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

/** A dictionary of a few words (case ignored) that records what it was asked. */
class FakeDictionary : public TSpellingDictionary
{
public:
    // Holds lowercase words only, because Contains lowercases the word it is asked before the
    // lookup; a stored capital would never match.
    QSet<QString> Known;
    // Every word passed to Contains, in its original case and in order, so tests can check which
    // words were never looked up and which were looked up whole.
    QStringList Asked;
    // The value Create returns; a test sets it false to make loading the dictionary fail.
    bool CreateResult = true;
    // Creates and Destroys count the calls so tests can check that the dictionary is started and
    // stopped only once.
    int Creates = 0;
    int Destroys = 0;

    // The call is counted before the result is returned, so a failed start counts as an attempt
    // too.
    bool Create() override
    {
        ++Creates;
        return CreateResult;
    }
    // Records the word before answering, so even words that are found appear in Asked.
    bool Contains(const QString &word) override
    {
        Asked << word;
        return Known.contains(word.toLower());
    }
    // Only counts; Contains keeps answering from Known afterwards, so a test sees a stopped
    // dictionary only through an empty Asked.
    void Destroy() override { ++Destroys; }
};

// (entry, kind) from the editor's change callbacks
QList<QPair<int, int>> g_wordChanges;
// Both lists are cleared in SetUp after the fixture entries are added, so they hold only changes a
// test makes.
QList<QPair<int, int>> g_clueChanges;
// Plain functions, because SetChangeCallbacks is given function names; they append to the globals
// above.
void wordChanged(int entry, int kind) { g_wordChanges.append({entry, kind}); }
void clueChanged(int entry, int kind) { g_clueChanges.append({entry, kind}); }

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE here returns only from this helper, so the caller goes on after a failed open, but
// the test is already marked as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The three texts the check gives for a word it did not find; all three empty means the run ended
// without a report.
struct Report {
    QString word;
    QString location;
    QString placement;
};

class SpellCheckTest : public ::testing::Test
{
protected:
    // Globals, alphabet, controls and hooks are reset first; the signal connections are made
    // before the clue grids exist, so every later Modified or ClueChanged reaches the counters.
    void SetUp() override
    {
        InitGlobals();
        SetAlphabet(DefaultAlphabet);
        Doc().controls() = TDocumentControls{};
        DocHooks = TDocumentHooks{};
        TDocumentEvents &events = TDocumentEvents::Instance();
        // A new receiver each test; the lambdas capture this, and destroying the receiver in
        // TearDown cuts them off before the fixture goes.
        m_receiver = std::make_unique<QObject>();
        QObject::connect(&events, &TDocumentEvents::Modified, m_receiver.get(), [this] { ++m_modified; });
        QObject::connect(&events, &TDocumentEvents::ClueChanged, m_receiver.get(),
                         [this](TClueGrid *grid, int row) {
                             m_reflowed.append({grid, row});
                         });
        CreateClueGrids();
        // Both supplement files are named SpellSup.txt; the user's one sits in its own subfolder,
        // which is made here so that a later write there can succeed.
        ASSERT_TRUE(m_dir.isValid());
        m_user = m_dir.path() + "/user/SpellSup.txt";
        m_shared = m_dir.path() + "/SpellSup.txt";
        QDir().mkpath(m_dir.path() + "/user");

        // The fixture puzzle: every text the check walks, with a few words not known.
        Doc().controls().PuzzleTitle = "A Blorp puzzle";
        // "I" has one letter and is never looked up; "go" and "the" are in Known; "don't", "it's"
        // and "dog's" pass only through the shared supplement, so this text gives no report.
        Doc().controls().PuzzleSubtitle = "I don't go; it's the dog's";
        Doc().settings().CreditsLine = "made with care";
        // Entries are word, tab, clue; none of the three words is in Known. Entries 0 and 2 get
        // slot labels, which give their placement texts; entry 1 has none, so its placement is
        // empty.
        m_editor = std::make_unique<TCluesEdit>();
        m_editor->SetChangeCallbacks(wordChanged, clueChanged);
        m_editor->AddEntry("CATT\tFeline pet");
        m_editor->AddEntry("ZYX\tFeline friend");
        m_editor->AddEntry("DOGG\tCanine pet");
        m_editor->SetSlotLabel(0, "12 D");
        m_editor->SetSlotLabel(2, "3 A");
        // The calls above may have fired the callbacks; clearing here leaves only what a test
        // causes.
        g_wordChanges.clear();
        g_clueChanges.clear();
        // The first argument is the column: column 0 holds number and answer, column 1 the clue
        // text, and row 1 is the row filled in each grid.
        Doc().clues().CluesAcrossSG->SetRowCount(2);
        Doc().clues().CluesAcrossSG->SetCell(0, 1, " 3 DOGG");
        Doc().clues().CluesAcrossSG->SetCell(1, 1, "Canine pett");
        Doc().clues().CluesDownSG->SetRowCount(3);
        Doc().clues().CluesDownSG->SetCell(0, 1, "12 CATT");
        Doc().clues().CluesDownSG->SetCell(1, 1, "Feline blorp");
        Doc().clues().CluesDownSG->SetCell(0, 2, "WordBank");
        // The word bank row lists only answers that are also entries; the walk test expects none
        // of them reported from it.
        Doc().clues().CluesDownSG->SetCell(1, 2, "Word Bank:  CATT  DOGG  ZYX");

        // Unknown on purpose: "Blorp", "care", "pett", "blorp" and the three entry words.
        m_dictionary.Known = {"puzzle", "go",     "it",  "the",    "made",
                              "with",   "feline", "pet", "canine", "friend"};
        // CRLF lines, as the supplement test expects of written files; no user file exists yet, so
        // these words form the supplement.
        writeBytes(m_shared, "don't\r\ndog's\r\nit's\r\n");
        // The check only holds pointers to the texts and the dictionary; they must be set before
        // start is called.
        m_texts = std::make_unique<TPuzzleSpellingTexts>(m_editor.get());
        m_check.SetTexts(m_texts.get());
        m_check.SetDictionary(&m_dictionary);
        m_check.SetSupplementPaths(m_user, m_shared);
    }

    void TearDown() override
    {
        // The receiver goes first, so nothing emitted while the grids are freed reaches a fixture
        // being torn down.
        m_receiver.reset();
        DocHooks = TDocumentHooks{};
        FreeClueGrids();
    }

    // Loading must succeed before Restart puts the walk back at the first text.
    void start()
    {
        ASSERT_TRUE(m_check.LoadDictionaries());
        m_check.Restart();
    }

    /** Runs to the next word not found; an empty report when the check finished. */
    Report next()
    {
        // Both an ended run and a stopped one give the empty report.
        if (m_check.Run() != TSpellCheck::NotFound)
            return {};
        return {m_check.NotFoundWord(), m_check.LocationText(), m_check.PlacementText()};
    }

    /** Runs to the next report and checks it is of that word. */
    void expectReport(const QString &word)
    {
        // ASSERT_EQ leaves only this helper; the test goes on after a wrong word, already failed.
        const Report r = next();
        ASSERT_EQ(r.word, word);
    }

    // Records the boxes the check shows, with their text and kind.
    ScriptedPrompter m_prompter;
    QTemporaryDir m_dir;
    QString m_user, m_shared;
    FakeDictionary m_dictionary;
    std::unique_ptr<TCluesEdit> m_editor;
    std::unique_ptr<TPuzzleSpellingTexts> m_texts;
    // Declared after the texts and the dictionary, so it is destroyed before the objects it points
    // to.
    TSpellCheck m_check;
    int m_modified = 0;
    // Each ClueChanged signal, as grid and row, in the order they arrive.
    QList<QPair<TClueGrid *, int>> m_reflowed;
    std::unique_ptr<QObject> m_receiver; // the document's signals reach the fixture while it lives
};

// NextWordStart takes a 1-based offset and returns where the next word begins, or 1 when none is
// left: "cat dog" from 1 gives 5, from 5 gives 1; "rock'n'roll band" gives 13, since inner
// apostrophes do not end a word; "cat x" and an offset past the end give 1.
TEST(SpellCheckWordStart, SkipsTheWordWithItsApostrophesAndWhatIsNotALetter)
{
    InitGlobals();
    SetAlphabet(DefaultAlphabet);
    const struct {
        const char *text;
        int offset;
        int next;
    } cases[] = {
        {"", 1, 1},          {"a", 1, 1},        {"cat dog", 1, 5},
        {"cat dog", 5, 1},   {"  cat", 1, 3},    {"cat, dog!", 1, 6},
        {"cat, dog!", 6, 1}, {"don't go", 1, 7}, {"rock'n'roll band", 1, 13},
        {"cat x", 1, 1},     {"'tis so", 1, 2},  {"cat", 9, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.offset));
        EXPECT_EQ(TSpellCheck::NextWordStart(QString::fromLatin1(c.text), c.offset), c.next);
    }
}

// Reports come in the order of the texts: title, subtitle (none), credits line, the entries with
// their placement, then the clues with their answer.
TEST_F(SpellCheckTest, ReportsEachUnknownWordWhereItStandsThroughEveryText)
{
    start();
    const Report expected[] = {
        {"Blorp", "Title", ""},
        {"care", "Credits line", ""},
        {"CATT", "Your Words & Clues # 1", "Used at 12 Down"},
        {"ZYX", "Your Words & Clues # 2", ""},
        {"DOGG", "Your Words & Clues # 3", "Used at 3 Across"},
        {"pett", "Clue for 3 Across ", "(DOGG)"},
    };
    for (const Report &e : expected) {
        SCOPED_TRACE(e.word.toStdString());
        const Report r = next();
        EXPECT_EQ(r.word, e.word);
        EXPECT_EQ(r.location, e.location);
        EXPECT_EQ(r.placement, e.placement);
        // The first "Blorp" is ignored for the rest of the run: the down clue's "blorp" passes.
        if (e.word == "Blorp")
            m_check.IgnoreAllWord();
        else
            m_check.IgnoreWord();
    }
    // The word bank's row is made from the answers: none of them is reported from there again.
    EXPECT_EQ(next().word, QString());
    // After the last report the run stands at the end stage, and the location text becomes "End.".
    EXPECT_EQ(m_check.CurrentStage(), TSpellCheck::EndStage);
    EXPECT_EQ(m_check.LocationText(), "End.");

    // One-letter words and the letters after an apostrophe are never looked up; words with an
    // apostrophe are looked up whole.
    for (const char *never : {"A", "I", "t", "s", "don", "dog"})
        EXPECT_FALSE(m_dictionary.Asked.contains(never)) << never;
    for (const char *whole : {"don't", "it's", "dog's"})
        EXPECT_TRUE(m_dictionary.Asked.contains(whole)) << whole;
    // Ignoring changes no text, so no Modified signal is sent.
    EXPECT_EQ(m_modified, 0);
}

// The default credits line names the program, which no dictionary holds.
TEST_F(SpellCheckTest, TheProgramsOwnNameIsKnownInAnyCase)
{
    // The name appears in two cases; neither is reported, and the mixed-case form never reaches
    // the dictionary, so the first report is the first entry.
    Doc().controls().PuzzleTitle = "TARVEL puzzle";
    Doc().settings().CreditsLine = "Made with Tarvel";
    start();
    EXPECT_EQ(next().word, "CATT");
    EXPECT_FALSE(m_dictionary.Asked.contains("Tarvel"));
}

TEST_F(SpellCheckTest, QuotedWordsAreLookedUpWithoutTheirQuotes)
{
    // The quotes are taken off "'Blorp'"; in "'the pet's'" the closing quote goes but the inner
    // apostrophe stays, giving "the" and "pet's".
    Doc().controls().PuzzleTitle = "'Blorp' and 'the pet's'";
    start();
    EXPECT_EQ(next().word, "Blorp");
    m_check.IgnoreWord();
    EXPECT_EQ(next().word, "and");
    m_check.IgnoreWord();
    EXPECT_EQ(next().word, "pet's");
    EXPECT_TRUE(m_dictionary.Asked.contains("the"));
}

TEST_F(SpellCheckTest, ChangeStoresTheTextWhereItCameFromAndMarksTheDocumentModified)
{
    start();
    expectReport("Blorp");
    // Writes the changed title back to the document and emits Modified once.
    m_check.ChangeWord("Bold");
    EXPECT_EQ(Doc().controls().PuzzleTitle, "A Bold puzzle");
    EXPECT_EQ(m_modified, 1);
    // The replacement is looked up again at once: still unknown, it is reported again.
    const Report again = next();
    EXPECT_EQ(again.word, "Bold");
    EXPECT_EQ(again.location, "Title");
    // A known replacement ends the title's reports; this is the second Modified, the credits
    // change the third.
    m_check.ChangeWord("puzzle");
    EXPECT_EQ(Doc().controls().PuzzleTitle, "A puzzle puzzle");

    expectReport("care");
    m_check.ChangeWord("pet");
    EXPECT_EQ(Doc().settings().CreditsLine, "made with pet");
    EXPECT_EQ(m_modified, 3);

    expectReport("CATT");
    m_check.ChangeWord("CATS");
    // Only the word part of the entry is replaced; the tab and the clue stay.
    EXPECT_EQ(m_editor->GetEntryText(0), "CATS\tFeline pet");
    EXPECT_EQ(m_modified, 4);
    EXPECT_EQ(next().location, "Your Words & Clues # 1"); // "CATS" is no word of the dictionary
    m_check.IgnoreWord();
    expectReport("ZYX");
    // The fifth Modified; the clue change below is the sixth.
    m_check.ChangeWord("Zyx");
    EXPECT_EQ(m_editor->GetEntryText(1), "Zyx\tFeline friend");
    m_check.IgnoreAllWord();
    expectReport("DOGG");
    m_check.IgnoreWord();

    expectReport("pett");
    m_check.ChangeWord("pet");
    // The clue change reaches the grid cell and the current clue list, which is keyed by the
    // answer, and emits one ClueChanged for that grid and row.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), "Canine pet");
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value("DOGG"), "Canine pet");
    ASSERT_EQ(m_reflowed.size(), 1);
    EXPECT_EQ(m_reflowed[0], qMakePair(Doc().clues().CluesAcrossSG, 1));
    EXPECT_EQ(m_modified, 6);
    const Report down = next();
    EXPECT_EQ(down.word, "blorp");
    EXPECT_EQ(down.location, "Clue for 12 Down");
    EXPECT_EQ(down.placement, "(CATT)");
    m_check.IgnoreWord();
    EXPECT_EQ(next().word, QString());
    // The last ignore and the end of the run add no Modified.
    EXPECT_EQ(m_modified, 6);
}

TEST_F(SpellCheckTest, AnEntryChangeReachesTheEditorsChangeCallbacks)
{
    // Replaced before the run, so "frend" is in the clue part of entry 1; "cat" is added so the
    // changed word passes.
    m_editor->ReplaceEntry(1, "ZYX\tFeline frend");
    m_dictionary.Known << "cat";
    start();
    expectReport("Blorp");
    m_check.IgnoreWord();
    expectReport("care");
    m_check.IgnoreWord();
    expectReport("CATT");
    m_check.ChangeWord("CAT");
    // A change in the word part goes through the word callback only, and the slot label stays on
    // the entry.
    EXPECT_EQ(g_wordChanges, (QList<QPair<int, int>>{{0, kEntryChanged}}));
    EXPECT_TRUE(g_clueChanges.isEmpty());
    EXPECT_EQ(m_editor->GetSlotLabel(0), "12 D");
    expectReport("ZYX");
    m_check.IgnoreWord();
    expectReport("frend");
    m_check.ChangeWord("friend");
    EXPECT_EQ(m_editor->GetEntryText(1), "ZYX\tFeline friend");
    // A change in the clue part goes through the clue callback, and the word callback gets nothing
    // new.
    EXPECT_EQ(g_clueChanges, (QList<QPair<int, int>>{{1, kEntryChanged}}));
    EXPECT_EQ(g_wordChanges.size(), 1);
}

// IsKnownWord ignores case, as the upper-case lookups show.
TEST_F(SpellCheckTest, TheSupplementIsTheUsersFileElseTheSharedOneElseEmpty)
{
    {
        TSpellCheck check; // the shared file: "don't" is known
        check.SetSupplementPaths(m_user, m_shared);
        check.LoadDictionaries();
        EXPECT_TRUE(check.IsKnownWord("DON'T"));
    }
    {
        writeBytes(m_user, "zyx\r\n");
        TSpellCheck check; // the user's file wins
        check.SetSupplementPaths(m_user, m_shared);
        check.LoadDictionaries();
        EXPECT_TRUE(check.IsKnownWord("Zyx"));
        // The user's file replaces the shared one; the two are not merged.
        EXPECT_FALSE(check.IsKnownWord("don't"));
    }
    {
        TSpellCheck check; // no file at either path: an empty supplement, and the check runs
        check.SetTexts(m_texts.get());
        check.SetDictionary(&m_dictionary);
        check.SetSupplementPaths(m_dir.path() + "/none/SpellSup.txt", m_dir.path() + "/none.txt");
        EXPECT_TRUE(check.LoadDictionaries());
        EXPECT_TRUE(check.Supplement().Words().isEmpty());
        check.Restart();
        EXPECT_EQ(check.Run(), TSpellCheck::NotFound);
        EXPECT_EQ(check.NotFoundWord(), "Blorp");
    }
    // None of these loads shows a box, not even with both files missing.
    EXPECT_TRUE(m_prompter.boxes.isEmpty());
}

TEST_F(SpellCheckTest, AddWritesTheUsersFileSortedWithoutRegardToCaseAndWithoutDuplicates)
{
    // Unsorted, with the same word in two cases.
    writeBytes(m_shared, "zork\r\nalpha\r\nZORK\r\nit's\r\nd\xE9j\xE0\r\ndon't\r\ndog's\r\n");
    start();
    expectReport("Blorp");
    // AddWord writes the user's file from the loaded supplement plus the word: sorted without
    // regard to case, "ZORK" dropped since "zork" came first, one CRLF line each.
    m_check.AddWord();
    EXPECT_EQ(fileBytes(m_user),
              QByteArray("alpha\r\nBlorp\r\ndog's\r\ndon't\r\nd\xE9j\xE0\r\nit's\r\nzork\r\n"));
    // The down clue's "blorp" is known now; the shared file is left as it was.
    expectReport("care");
    EXPECT_EQ(fileBytes(m_shared),
              QByteArray("zork\r\nalpha\r\nZORK\r\nit's\r\nd\xE9j\xE0\r\ndon't\r\ndog's\r\n"));
    TSpellCheck again; // the next run reads the user's file
    again.SetSupplementPaths(m_user, m_shared);
    again.LoadDictionaries();
    EXPECT_TRUE(again.IsKnownWord("BLORP"));
    EXPECT_TRUE(again.IsKnownWord(QString::fromLatin1("D\xC9J\xC0")));
    EXPECT_TRUE(m_prompter.boxes.isEmpty());

    // A word already there in another case is not added twice.
    TWordSet words;
    // Assign sorts without regard to case; Add returns false for a word already there in any case
    // and keeps the stored form.
    words.Assign({"beta", "Alpha"});
    EXPECT_TRUE(words.Add("blorp"));
    EXPECT_FALSE(words.Add("BLORP"));
    EXPECT_FALSE(words.Add("ALPHA"));
    EXPECT_EQ(words.Words(), QStringList({"Alpha", "beta", "blorp"}));
}

TEST_F(SpellCheckTest, AnUnwritableSupplementIsSaidAndTheWordStaysKnown)
{
    // A plain file stands where the user's folder should be, so opening the supplement for writing
    // fails.
    writeBytes(m_dir.path() + "/file", "not a folder");
    const QString unwritable = m_dir.path() + "/file/SpellSup.txt";
    m_check.SetSupplementPaths(unwritable, m_shared);
    start();
    expectReport("Blorp");
    m_check.AddWord();
    // The failure gives one information box with the path and the system's reason, yet the word
    // stays known in this check, even across Restart.
    ASSERT_EQ(m_prompter.boxes.size(), 1);
    EXPECT_TRUE(m_prompter.boxes[0].text.startsWith(
        "Unable to update user spelling dictionary; can't write to file " + unwritable + ".\n\n"));
    EXPECT_TRUE(m_prompter.boxes[0].text.contains("Not a directory"))
        << m_prompter.boxes[0].text.toStdString();
    EXPECT_EQ(m_prompter.boxes[0].kind, Prompter::Information);
    EXPECT_TRUE(m_check.IsKnownWord("BLORP"));
    m_check.Restart();
    EXPECT_EQ(next().word, "care");
}

TEST_F(SpellCheckTest, ACutWriteOfTheSupplementKeepsTheOldFileAndSaysWhy)
{
    // Two sizes of old file; the callback returns whether AddWord finished without a box and hands
    // back the last box text as the reason.
    for (int words : {300, 4000}) {
        SCOPED_TRACE(words);
        QByteArray old;
        for (int i = 0; i < words; ++i)
            old += "known" + QByteArray::number(i) + "\r\n";
        ExpectCutWritesKeepTheOldFile(
            m_user,
            [&](QString *reason) {
                // Cleared so the box text and the empty check speak of this attempt only.
                m_prompter.boxes.clear();
                TSpellCheck check; // reads the user's file anew, so "Blorp" is unknown each time
                check.SetTexts(m_texts.get());
                check.SetDictionary(&m_dictionary);
                check.SetSupplementPaths(m_user, m_shared);
                EXPECT_TRUE(check.LoadDictionaries());
                check.Restart();
                EXPECT_EQ(check.Run(), TSpellCheck::NotFound);
                EXPECT_EQ(check.NotFoundWord(), "Blorp");
                check.AddWord();
                *reason = m_prompter.lastText();
                return m_prompter.boxes.isEmpty();
            },
            old);
    }
}

TEST_F(SpellCheckTest, AStopEndsTheRunAfterTheCurrentWordAndTheRunGoesOnFromThere)
{
    start();
    // Counts the pump calls across all runs below and asks for a stop at the third.
    int pumps = 0;
    const auto stopAtThird = [&] {
        if (++pumps == 3)
            m_check.RequestStop();
    };
    EXPECT_EQ(m_check.Run(stopAtThird, 0), TSpellCheck::NotFound); // "Blorp" comes first
    m_check.IgnoreWord();
    // The stop ends the run after the current word; Pumps reports two pumps here even though the
    // shared counter reached three.
    EXPECT_EQ(m_check.Run(stopAtThird, 0), TSpellCheck::Stopped);
    EXPECT_EQ(m_check.Pumps(), 2);
    const int stage = m_check.CurrentStage(), offset = m_check.Offset();
    // While the stop request stands, Run returns Stopped without moving: stage and offset are as
    // the stop left them.
    EXPECT_EQ(m_check.Run(stopAtThird, 0), TSpellCheck::Stopped); // still asked to stop
    EXPECT_EQ(m_check.CurrentStage(), stage);
    EXPECT_EQ(m_check.Offset(), offset);
    // With the request cleared the walk goes on from the saved place, to the next unknown word.
    m_check.ClearStop();
    EXPECT_EQ(next().word, "care");
    // With a long interval the pump never runs: labels follow the clock, not the words.
    m_check.IgnoreWord();
    EXPECT_EQ(m_check.Run(stopAtThird, 60000), TSpellCheck::NotFound);
    EXPECT_EQ(m_check.Pumps(), 0);
}

TEST_F(SpellCheckTest, TheDictionaryIsStartedOnceAndAskedOnlyWhileStarted)
{
    // A failed Create makes loading fail and every lookup false.
    m_dictionary.CreateResult = false;
    EXPECT_FALSE(m_check.LoadDictionaries());
    EXPECT_FALSE(m_check.IsKnownWord("puzzle"));
    m_dictionary.CreateResult = true;
    // After a failure the next load calls Create again; a load after a success does not, so three
    // loads give two Creates.
    EXPECT_TRUE(m_check.LoadDictionaries()); // a later check tries again
    EXPECT_TRUE(m_check.LoadDictionaries());
    EXPECT_EQ(m_dictionary.Creates, 2);
    EXPECT_TRUE(m_check.IsKnownWord("PUZZLE"));
    // The second stop does nothing more; once stopped, lookups return false without asking the
    // dictionary.
    m_check.StopDictionary();
    m_check.StopDictionary();
    EXPECT_EQ(m_dictionary.Destroys, 1);
    m_dictionary.Asked.clear();
    EXPECT_FALSE(m_check.IsKnownWord("puzzle"));
    EXPECT_TRUE(m_dictionary.Asked.isEmpty());
}

} // namespace
