// mkclues run on the WordNet-format fixture with a small dictionary word list: the clues
// each answer gets, their order and text, and the coverage line it prints.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Clues = std::vector<std::string>;

struct RunResult {
    QTemporaryDir folder;
    QByteArray output;                  // what mkclues printed
    std::map<int, QByteArray> files;    // answer length -> clue file
    std::map<std::string, Clues> clues; // answer -> its clues
};

class MkCluesRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        result = std::make_unique<RunResult>();
        const QString dir = result->folder.path();
        QDir(dir).mkpath(QStringLiteral("scowl"));
        QFile words(dir + QStringLiteral("/scowl/english-words.10"));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        // Twelve of these thirteen words get a clue: "zzz" has no reading.
        words.write(
            "cats\nmice\ndogs\nran\nruns\nrunning\nbetter\nbest\ncolder\ncoldest\noxen\nhorse\nzzz\n");
        words.close();

        QProcess mkclues;
        mkclues.start(QStringLiteral(TRV_BIN_DIR "/mkclues"),
                      {QStringLiteral("--wordnet"), QStringLiteral(TRV_TEST_DATA "/clues/wordnet"),
                       QStringLiteral("--out"), dir + QStringLiteral("/out"), QStringLiteral("--scowl"),
                       dir + QStringLiteral("/scowl"), QStringLiteral("--lists"), QStringLiteral("english"),
                       QStringLiteral("--size"), QStringLiteral("10")});
        ASSERT_TRUE(mkclues.waitForFinished(30000));
        ASSERT_EQ(mkclues.exitCode(), 0) << mkclues.readAllStandardError().toStdString();
        result->output = mkclues.readAllStandardOutput();

        for (int len = 2; len <= 17; ++len) {
            QFile f(dir + QStringLiteral("/out/Clues.%1").arg(len, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << len;
            result->files[len] = f.readAll();
            for (const QByteArray &line : result->files[len].split('\n')) {
                QList<QByteArray> fields = line.trimmed().split('|');
                if (fields.size() < 2)
                    continue;
                Clues &list = result->clues[fields.takeFirst().toStdString()];
                for (const QByteArray &clue : fields)
                    list.push_back(clue.toStdString());
            }
        }
    }
    static void TearDownTestSuite() { result.reset(); }

    static Clues cluesOf(const std::string &answer)
    {
        auto it = result->clues.find(answer);
        return it == result->clues.end() ? Clues() : it->second;
    }

    struct Case {
        const char *answer;
        Clues clues;
    };
    static void expectClues(const std::vector<Case> &cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(cluesOf(c.answer), c.clues) << c.answer;
    }

    static inline std::unique_ptr<RunResult> result;
};

TEST_F(MkCluesRun, SensesInWordNetOrderNounsBeforeVerbs)
{
    // The index lists "informal term for a man" first, the data file lists it second.
    expectClues(
        {{"dog",
          {"informal term for a man", "a member of the genus Canis", "go after with the intent to catch"}}});
}

TEST_F(MkCluesRun, ProperNounSensesOnlyForWordsWithoutCommonOnes)
{
    // "CAT" (tomography) is cat's first sense in the index, but cat has common senses.
    expectClues(
        {{"cat", {"feline mammal usually having thick soft fur"}}, {"paris", {"the capital of France"}}});
}

TEST_F(MkCluesRun, InflectedFormsTakeTheBaseGlossesWithATag)
{
    expectClues({
        {"cats", {"feline mammal usually having thick soft fur (pl.)"}},
        {"mice", {"any of numerous small rodents (pl.)", "person who is quiet or timid (pl.)"}},
        {"dogs",
         {"informal term for a man (pl.)", "a member of the genus Canis (pl.)",
          "go after with the intent to catch (he/she/it)"}},
        {"ran", {"move fast by using one's feet (past)", "flee (past)"}},
        {"better", {"having desirable or positive qualities (comp.)"}},
        {"best", {"having desirable or positive qualities (sup.)"}},
        {"colder",
         {"having a low or inadequate temperature (comp.)", "giving no sensation of warmth (comp.)"}},
        {"coldest",
         {"having a low or inadequate temperature (sup.)", "giving no sensation of warmth (sup.)"}},
        // A form that is a lemma itself keeps its own senses first; "running"'s own gloss, a
        // play "... to carry the ball through or past ...", has no clean cut and is left out.
        {"runs",
         {"frequent and watery bowel movements", "move fast by using one's feet (he/she/it)",
          "flee (he/she/it)"}},
        {"running", {"move fast by using one's feet (-ing form)", "flee (-ing form)"}},
    });
}

TEST_F(MkCluesRun, NoClueGivesTheAnswerOrItsBaseAway)
{
    expectClues({
        {"ant", {"social insect living in organized colonies"}}, // "... names the ant itself"
        {"run", {"move fast by using one's feet", "flee"}},      // "... running or functioning"
        // "the leaves of the shrub Catha edulis" starts a word with "cat", in another case.
        {"cats", {"feline mammal usually having thick soft fur (pl.)"}},
        // Two letters count only as a whole word: "oxcart" stays, "the ox of ..." goes.
        {"ox", {"a castrated bull used to pull an oxcart"}},
        {"oxen", {"a castrated bull used to pull an oxcart (pl.)"}},
        // The "coldness" of the long gloss lies beyond the cut, so what is written is fair.
        {"cold", {"having a low or inadequate temperature", "giving no sensation of warmth"}},
    });
}

TEST_F(MkCluesRun, LongGlossesAreCutAtABreakOrLoseToShortOnes)
{
    expectClues({
        // The rodent sense comes first in the index and is long: cut before "typically", it
        // keeps its place.
        {"mouse", {"any of numerous small rodents", "person who is quiet or timid"}},
        // "solid-hoofed herbivorous quadruped domesticated since prehistoric times" has no clean cut.
        {"horse", {"a framework for holding wood that is being sawed"}},
        {"good", {"having desirable or positive qualities"}},
        // The commas of a list are no place to cut; with no other break the whole gloss stays.
        {"class", {"people having the same social, economic, or educational status"}},
        // "or" between two nouns is no break either ("the act of giving students").
        {"testing",
         {"the act of giving students or candidates a test to determine what they know or have learned"}},
        // Nothing shorter and no clean cut: the whole definition rather than no clue.
        {"agouti",
         {"agile long-legged rabbit-sized rodent of Central America and South America and the West Indies"}},
    });
}

TEST_F(MkCluesRun, WordNetMarkupIsCleanedAway)
{
    expectClues({
        {"critter", {"a regional term for \"creature\""}},
        {"broadsword", {"a sword with a broad blade and two cutting edges"}},
        {"acold", {"feeling cold"}}, // "of persons; feeling cold; ..."
    });
}

TEST_F(MkCluesRun, EveryLineIsASortedAnswerWithAtMostFourTidyClues)
{
    for (const auto &[len, bytes] : result->files) {
        ASSERT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << len;
        QByteArray previous;
        for (QByteArray line : bytes.split('\n')) {
            if (line.isEmpty())
                continue;
            ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
            line.chop(1);
            QList<QByteArray> fields = line.split('|');
            const QByteArray answer = fields.takeFirst();
            EXPECT_EQ(answer.size(), len) << line.toStdString();
            EXPECT_LT(previous, answer);
            previous = answer;
            EXPECT_GE(fields.size(), 1);
            EXPECT_LE(fields.size(), 4) << line.toStdString();
            for (const QByteArray &clue : fields) {
                EXPECT_FALSE(clue.isEmpty()) << line.toStdString();
                const qsizetype tag = clue.endsWith(')') ? clue.size() - clue.lastIndexOf(" (") : 0;
                EXPECT_LE(clue.size() - tag, fields.size() == 1 ? 100 : 60) << clue.toStdString();
                EXPECT_EQ(clue, clue.trimmed()) << clue.toStdString();
                EXPECT_FALSE(clue.contains('`') || clue.contains(';') || clue.contains("  "))
                    << clue.toStdString();
                EXPECT_FALSE(clue.endsWith(',') || clue.endsWith(':')) << clue.toStdString();
            }
        }
    }
}

TEST_F(MkCluesRun, ReportsTheShareOfDictionaryWordsWithAClue)
{
    EXPECT_TRUE(result->output.contains("Dictionary words with a clue: 92.3 %\n"))
        << result->output.toStdString();
}

// mkclues --curated on the same fixture: crossword clues, the words left out for a general
// audience, and the fill words that trv_mkspellsup turns into the spelling supplement. The SCOWL
// fixture holds the answers and an everyday vocabulary for their clues (size 20), and one rare
// word (size 70); the profanity fixture has the shape of the maintained list.
class MkCluesCurated : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        result = std::make_unique<RunResult>();
        const QString dir = result->folder.path();
        QDir(dir).mkpath(QStringLiteral("scowl"));
        const std::pair<int, const char *> lists[] = {
            {10, "cats\nmice\nran\nrunning\nruns\nhorse\nzzz\ncock\ncocks\nzorp\nzorps\nglorp\nire\nfoil\nlandscaper\n"
                 "blorf\nthou\nvarlet\nant\nagouti\nfrom\nbottom\ncrud\ntear\nteared\nowe\nman\nmen\none\npendant\npersons\n"
                 "hamster\nhamsters\nbracelet\nbracelets\nkite\nasp\ntint\nice\nices\nprove\nproves\ntaupe\n"
                 "greet\ncanary\ncanaries\n"},
            {20, "anger\nrooster\nroosters\nadult\nmale\nchicken\nchickens\nsocial\ninsect\nliving\norganized\n"
                 "colonies\nseparate\ncause\nabruptly\ncried\ncry\nobliged\npay\nrepay\nlower\nside\nanything\n"
                 "underside\narchitect\nkind\nbelligerence\naroused\nreal\nsupposed\nwrong\ncardinal\nnumber\n"
                 "that\nproduct\ngood\nnews\nhospital\ngrew\nsmall\nride\nbowel\nmovements\nfrequent\nwatery\n"
                 "someone\nsomeones\npeople\nserves\nserve\narmed\nforces\nsmallest\nwhole\nadornment\n"
                 "hangs\npiece\njewelry\npendent\nhuman\nhumans\nbeing\nbeings\nthing\nburrower\nburrowers\njewelries\nsome\ntoy\nflown\nstring\nflights\n"
                 "southern\nalter\ntoss\ntosses\ntossed\nsky\nskies\nskied\nflip\n"
                 "flips\nflipped\nicing\nicings\nsparkler\nsparklers\nshown\nfound\nhaving\ndusky\nbrownish\n"
                 "grey\ncolor\nreact\ncertain\naddress\nfinch\nfinches\nsnitch\nsnitches\n"},
            {70, "stopcock\nane\n"},
        };
        for (const auto &[level, text] : lists) {
            QFile words(dir + QStringLiteral("/scowl/english-words.%1").arg(level));
            ASSERT_TRUE(words.open(QIODevice::WriteOnly));
            words.write(text);
        }
        for (const auto &[name, text] : {std::pair{"english-proper-names.10", "London\nParis\nEurope\n"},
                                         std::pair{"english-upper.20", "Monday\nJanuary\n"},
                                         std::pair{"english-upper.80", "Zanzibarian\n"}}) {
            QFile words(dir + QStringLiteral("/scowl/") + QLatin1String(name));
            ASSERT_TRUE(words.open(QIODevice::WriteOnly));
            words.write(text);
        }

        QProcess mkclues;
        mkclues.start(QStringLiteral(TRV_BIN_DIR "/mkclues"),
                      {QStringLiteral("--wordnet"), QStringLiteral(TRV_TEST_DATA "/clues/wordnet"),
                       QStringLiteral("--out"), dir + QStringLiteral("/out"), QStringLiteral("--scowl"),
                       dir + QStringLiteral("/scowl"), QStringLiteral("--lists"), QStringLiteral("english"),
                       QStringLiteral("--size"), QStringLiteral("70"), QStringLiteral("--curated"),
                       QStringLiteral("--profanity"), QStringLiteral(TRV_TEST_DATA "/clues/profanity.js"),
                       QStringLiteral("--unclued"), QStringLiteral("--unclued-size"), QStringLiteral("10"),
                       QStringLiteral("--fill-out"), dir + QStringLiteral("/fill.txt"),
                       QStringLiteral("--common-out"), dir + QStringLiteral("/common.txt")});
        ASSERT_TRUE(mkclues.waitForFinished(30000));
        ASSERT_EQ(mkclues.exitCode(), 0) << mkclues.readAllStandardError().toStdString();
        result->output = mkclues.readAllStandardOutput();

        QProcess spellsup;
        spellsup.start(QStringLiteral(TRV_BIN_DIR "/trv_mkspellsup"),
                       {QStringLiteral("--out"), dir + QStringLiteral("/SpellSup.txt"),
                        QStringLiteral("--scowl"), dir + QStringLiteral("/scowl"), QStringLiteral("--lists"),
                        QStringLiteral("english"), QStringLiteral("--size"), QStringLiteral("70"),
                        QStringLiteral("--fill"), dir + QStringLiteral("/fill.txt")});
        ASSERT_TRUE(spellsup.waitForFinished(30000));
        ASSERT_EQ(spellsup.exitCode(), 0) << spellsup.readAllStandardError().toStdString();

        for (int len = 2; len <= 17; ++len) {
            QFile f(dir + QStringLiteral("/out/Clues.%1").arg(len, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << len;
            result->files[len] = f.readAll();
            for (const QByteArray &line : result->files[len].split('\n')) {
                QList<QByteArray> fields = line.trimmed().split('|');
                if (fields.size() < 2)
                    continue;
                Clues &list = result->clues[fields.takeFirst().toStdString()];
                for (const QByteArray &clue : fields)
                    list.push_back(clue.toStdString());
            }
        }
        fillOrder = linesInOrder(dir + QStringLiteral("/fill.txt"));
        fill = std::set<std::string>(fillOrder.begin(), fillOrder.end());
        const std::vector<std::string> commonLines = linesInOrder(dir + QStringLiteral("/common.txt"));
        common = std::set<std::string>(commonLines.begin(), commonLines.end());
        const std::vector<std::string> supplementLines = linesInOrder(dir + QStringLiteral("/SpellSup.txt"));
        supplement = std::set<std::string>(supplementLines.begin(), supplementLines.end());
    }
    static void TearDownTestSuite() { result.reset(); }

    static std::vector<std::string> linesInOrder(const QString &path)
    {
        std::vector<std::string> lines;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    lines.push_back(line.trimmed().toLower().toStdString());
        return lines;
    }

    static Clues cluesOf(const std::string &answer)
    {
        auto it = result->clues.find(answer);
        return it == result->clues.end() ? Clues() : it->second;
    }

    static inline std::unique_ptr<RunResult> result;
    static inline std::vector<std::string> fillOrder;
    static inline std::set<std::string> fill, common, supplement;
};

TEST_F(MkCluesCurated, UnfitWordsLeaveFillAndCluesButStaySpelledRight)
{
    struct Case {
        const char *word;
        bool inFill;
        Clues clues; // empty: no clue line at all
    };
    const std::vector<Case> cases = {
        {"zorp", false, {}},  // its only sense points to the usage domain ethnic slur
        {"glorp", false, {}}, // its gloss says "ethnic slur"
        {"zorps", false, {}}, // the plural of a word left out goes with it
        {"crud", false, {}},  // the profanity list is sure of it, though WordNet's sense is clean
        {"blorf", false, {}}, // the list thinks it may be profane, and WordNet knows no sense of it
        // Homographs whose usual sense is clean stay, with clean clues of that sense only: no
        // obscene or body sense, and no clue word rarer than the answer ("Stopcock").
        {"cock", true, {"Rooster", "Adult male chicken"}},
        {"cocks", true, {"Roosters", "Adult male chickens"}},
        {"bottom", true, {"Underside", "The lower side of anything"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cluesOf(c.word), c.clues) << c.word;
        EXPECT_EQ(fill.count(c.word) != 0, c.inFill) << c.word;
        EXPECT_EQ(supplement.count(c.word) != 0, !c.inFill) << c.word;
    }
    // A scatological sense gives no clue to a clean word of the same spelling.
    for (const std::string &clue : cluesOf("runs"))
        EXPECT_EQ(clue.find("owel"), std::string::npos) << clue;
    EXPECT_EQ(cluesOf("runs"), Clues()) << "diarrhea is no clue";
    EXPECT_TRUE(result->output.contains("excluded words: 7 (5 of them in the word lists)"))
        << result->output.toStdString();
}

TEST_F(MkCluesCurated, NamesAndCapitalisedWordsUpToTheSpellingSizeAreSpelledRight)
{
    for (const char *word : {"london", "paris", "monday", "january"})
        EXPECT_EQ(supplement.count(word), 1u) << word;
    EXPECT_EQ(supplement.count("zanzibarian"), 0u) << "above the spelling size";
    EXPECT_EQ(fill.count("london"), 0u) << "names are no fill words";
}

TEST_F(MkCluesCurated, CluesComeFromTheUsualSenseInTheAnswersForm)
{
    const std::vector<std::pair<const char *, Clues>> cases = {
        // Synonyms of the synset come first, the gloss after.
        {"ire", {"Anger", "Belligerence aroused by a real or supposed wrong"}},
        // The gloss holds "landscape", which shares the stem: the nearest hypernym is left.
        {"landscaper", {"Kind of architect"}},
        // "a gloss that names the ant itself" holds the answer.
        {"ant", {"Social insect living in organized colonies"}},
        // An archaic sense gives nothing; the other sense stays.
        {"thou", {"The cardinal number that is the product of 10 and 100"}},
        {"varlet", {}},
        // Too long and no break but a comma ("a device consisting of a flat, thin ..."): no
        // clue rather than a cut-off one.
        {"foil", {}},
        {"agouti", {}},
        // A noun's gloss that opens with "of" names no thing: ASP is no "Of southern Europe".
        {"asp", {}},
        // A verb's broader word is no clue when its synset is as broad as "change": TINT is no
        // "Alter" (its gloss, in British spelling, is no everyday text here).
        {"tint", {}},
        // A sense that texts use wins over one they never use, and the unused one's synonym
        // ("Ride") is no clue either.
        {"owe", {"Be obliged to pay or repay"}},
        // TEAR's usual sense rips; TEARED is only the past of its weeping sense (that of the
        // ripping one is TORE), in the past form and without a tag.
        {"tear", {"Separate or cause to separate abruptly"}},
        {"teared", {"Cried"}},
        // No sense of its own: the blanks it fills in examples of clean senses, shortest first.
        // Examples of an offensive sense, with an excluded word, with the word twice or with
        // too little around it give nothing.
        {"from", {"Good news ___ the hospital", "Ire grew ___ one small wrong"}},
        // A short synonym is an everyday word too (ONE is no "Ane"), and no spelling of the
        // answer a letter away ("Pendent"); "someone who ..." is "people who ..." in the plural.
        {"one", {"The smallest whole number"}},
        {"pendant", {"An adornment that hangs from a piece of jewelry"}},
        {"man", {"Someone who serves in the armed forces"}},
        {"men", {"People who serve in the armed forces"}},
        // A pronoun's plural is "people" (no "Someones"), and a noun that would end a phrase's
        // head but closes it is the head ("a human being").
        {"persons", {"People", "Human beings"}},
        // A plural that nothing else clues is some of its kind, unless that kind is counted as a
        // mass (no "Some jewelries").
        {"hamster", {"Kind of burrower"}},
        {"hamsters", {"Some burrowers"}},
        {"bracelet", {"Kind of jewelry"}},
        {"bracelets", {}},
        // A synonym texts never use in this sense reads as its other part of speech where it
        // has that part's form: TOSSES is no "Skies" (the sky), TOSSED may be "Skied".
        {"tosses", {"Flips"}},
        {"tossed", {"Skied"}},
        // When the usual sense (the hawk) gives nothing, the other senses give one clue only.
        {"kite", {"A toy flown on a string"}},
        // ... but not a slang one: ICES is no "Sparklers" (the diamonds).
        {"ices", {"Icings"}},
        // A plural whose usual sense gives nothing is some of that sense's kind before a rarer
        // sense's word.
        {"canary", {"Kind of finch"}},
        {"canaries", {"Some finches"}},
        // A meaning left open ("in a certain way") is no clue.
        {"greet", {"Address"}},
        // Both verbs of "be shown or be found" agree with the answer.
        {"proves", {"Is shown or is found to be"}},
        // An adjective's gloss says what it means, not what it describes.
        {"taupe", {"Having a dusky brownish grey color"}},
    };
    for (const auto &[answer, clues] : cases)
        EXPECT_EQ(cluesOf(answer), clues) << answer;
    // Words without a clue stay out of the common words; the fill lists the clued, common words
    // first, so a length's cap drops the others.
    for (const char *word : {"foil", "agouti", "varlet", "zzz"})
        EXPECT_EQ(common.count(word), 0u) << word;
    bool seenUnclued = false;
    for (const std::string &w : fillOrder) {
        const bool clued = result->clues.count(w) != 0;
        EXPECT_FALSE(seenUnclued && clued) << w << " comes after a word without a clue";
        seenUnclued = seenUnclued || !clued;
    }
}

TEST_F(MkCluesCurated, EveryCandidateIsCapitalisedShortAndFreeOfTheAnswersStem)
{
    for (const auto &[answer, clues] : result->clues) {
        EXPECT_LE(clues.size(), 4u) << answer;
        const std::string stem = answer.substr(0, std::min<std::size_t>(answer.size(), 5));
        for (const auto &clue : clues) {
            EXPECT_LE(clue.size(), 60u) << clue;
            ASSERT_FALSE(clue.empty()) << answer;
            EXPECT_FALSE(clue[0] >= 'a' && clue[0] <= 'z') << clue;
            std::string word;
            for (char ch : clue + " ") {
                if (std::isalpha(static_cast<unsigned char>(ch))) {
                    word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    continue;
                }
                if (stem.size() >= 3) {
                    EXPECT_NE(word.compare(0, stem.size(), stem), 0) << answer << ": " << clue;
                }
                word.clear();
            }
        }
    }
}

} // namespace

// mkclues --curated on the fixture WordNet with SCOWL lists of two sizes (cat run zzz at 10; ant
// horse running fleeing at 20): the fill words up to size 20 and the tiers asked for in args,
// where "@name" stands for a file of that name in the run's folder; vocabulary joins size 10.
class MkCluesTiers
{
public:
    explicit MkCluesTiers(const QStringList &args, const std::string &vocabulary = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("scowl"));
        const std::string small = "cat\nrun\nzzz\n" + vocabulary;
        for (const auto &[level, text] :
             {std::pair{10, small.c_str()}, std::pair{20, "ant\nhorse\nrunning\nfleeing\n"}}) {
            QFile words(m_dir.path() + QStringLiteral("/scowl/english-words.%1").arg(level));
            EXPECT_TRUE(words.open(QIODevice::WriteOnly));
            words.write(text);
        }
        QProcess mkclues;
        mkclues.start(QStringLiteral(TRV_BIN_DIR "/mkclues"),
                      QStringList{QStringLiteral("--wordnet"), QStringLiteral(TRV_TEST_DATA "/clues/wordnet"),
                                  QStringLiteral("--out"), path(QStringLiteral("out")), QStringLiteral("--scowl"),
                                  path(QStringLiteral("scowl")), QStringLiteral("--lists"), QStringLiteral("english"),
                                  QStringLiteral("--size"), QStringLiteral("20"), QStringLiteral("--curated"),
                                  QStringLiteral("--fill-size"), QStringLiteral("20"), QStringLiteral("--unclued"),
                                  QStringLiteral("--fill-out"), path(QStringLiteral("fill.txt"))} +
                          inFolder(args));
        EXPECT_TRUE(mkclues.waitForFinished(30000));
        EXPECT_EQ(mkclues.exitCode(), 0) << mkclues.readAllStandardError().toStdString();
        m_output = mkclues.readAllStandardOutput();
    }
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QStringList inFolder(QStringList args) const
    {
        for (QString &arg : args)
            if (arg.startsWith(QLatin1Char('@')))
                arg = path(arg.mid(1));
        return args;
    }
    std::set<std::string> lines(const char *name) const
    {
        QFile f(path(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        std::set<std::string> out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out.insert(line.trimmed().toStdString());
        return out;
    }
    const QByteArray &output() const { return m_output; }

private:
    QTemporaryDir m_dir;
    QByteArray m_output;
};

// The common words Make Puzzle fills with first: clued fill words up to the common size, and
// inflections of such words.
TEST(MkCluesCommonWords, AreTheCluedFillWordsUpToTheCommonSizeAndTheirInflections)
{
    const MkCluesTiers run({QStringLiteral("--common-size"), QStringLiteral("10"), QStringLiteral("--everyday-size"),
                            QStringLiteral("0"), QStringLiteral("--common-out"), QStringLiteral("@common.txt")});
    auto lines = [&](const char *name) { return run.lines(name); };
    EXPECT_EQ(lines("fill.txt"), (std::set<std::string>{"ant", "cat", "fleeing", "horse", "run", "running", "zzz"}));
    // ant and horse are rarer; zzz has no clue; running is a form of run, clued "Fleeing".
    EXPECT_EQ(lines("common.txt"), (std::set<std::string>{"cat", "run", "running"}));
}

// A short word that is seldom said (fewer times than --spoken-min in the subtitle counts, all
// capitalisations summed) is common, not everyday; a longer word is not judged by the counts.
// The size-10 vocabulary holds the words of the clues of CAT, RUN and RUNNING.
TEST(MkCluesEverydayWords, LeaveOutShortWordsSeldomSaid)
{
    struct Case {
        const char *counts;
        bool runEveryday;
    };
    const Case cases[] = {
        // run never said; running is longer than --spoken-length
        {R"([{"word": "cat", "count": 40}, {"word": "horse", "count": 9}])", false},
        // Run 2 + run 1 reach 3
        {R"([{"word": "cat", "count": 40}, {"word": "Run", "count": 2}, {"word": "run", "count": 1}])", true},
    };
    for (const Case &c : cases) {
        QTemporaryDir countsDir;
        QFile counts(countsDir.path() + QStringLiteral("/counts.json"));
        ASSERT_TRUE(counts.open(QIODevice::WriteOnly));
        counts.write(c.counts);
        counts.close();
        const MkCluesTiers run({QStringLiteral("--common-size"), QStringLiteral("20"), QStringLiteral("--everyday-size"),
                                QStringLiteral("10"), QStringLiteral("--common-out"), QStringLiteral("@common.txt"),
                                QStringLiteral("--everyday-out"), QStringLiteral("@everyday.txt"),
                                QStringLiteral("--spoken"), counts.fileName(), QStringLiteral("--spoken-length"),
                                QStringLiteral("6"), QStringLiteral("--spoken-min"), QStringLiteral("3")},
                               "feline\nmammal\nusually\nhaving\nthick\nsoft\nmove\nfast\nusing\nfeet\nflee\n");
        const std::set<std::string> everyday = run.lines("everyday.txt"), common = run.lines("common.txt");
        EXPECT_TRUE(everyday.count("cat") && everyday.count("running")) << c.counts;
        EXPECT_EQ(everyday.count("run"), c.runEveryday ? 1u : 0u) << c.counts;
        EXPECT_TRUE(common.count("cat") && common.count("run") && common.count("running")) << c.counts;
    }
}
