// bench_fillquality - what the automatic fill puts into a 15 x 15 grid: the stock 15 x 15
// patterns and the hand-drawn benchmark ones, each filled with seed 5 and with a clock seed,
// at most 30 s a fill. Prints the fill rate, the median time, the share of everyday fill words
// (SCOWL size 50 or below, or an inflection of such a word) and of common ones (size 60), the
// share that have a stock clue, the median length of their first clue, the first clues whose
// words of four or more letters are all everyday, the clues that give the answer away, and the
// inflected answers whose first clue is in the answer's form, and the short words (up to six
// letters) that are said aloud (heard three times or more in the subtitle counts the data build
// reads), as crossword-only fill (ERG, AGUE) is not. It also writes three whole
// puzzles (the first three stock patterns, seed 5), each answer with a clue of its line, to a
// text file.
//   bench_fillquality [folder] [stock patterns, default 12, 0 = all] [random runs per pattern, default 1]
//                     [puzzle file, default fillquality-puzzles.txt] [make|plain, default make:
//                     Make Puzzle's construction, or one plain TRVConstructCmd]
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_makepuzzlefill.h"
#include "bench_patterns.h"
#include "bench_words.h"
#include "spoken.h"
#include "trv600.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTimeLimit = 30.0;
constexpr int MakePuzzleAttempts = 6; // as the program's Make Puzzle
Clock::time_point Started;
bool Cancelled = false;

void OnProgress(int, int)
{
    if (!Cancelled && std::chrono::duration<double>(Clock::now() - Started).count() > kTimeLimit) {
        Cancelled = true;
        TRVUserCancel();
    }
}
void OnRejects() {}
int Quiet(const char *, const char *, int buttons) { return buttons == TRV_MB_OK ? TRV_IDOK : TRV_IDRETRY; }

std::string ExecutableFolder()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Answer -> the clues of its line in the clue files.
std::map<std::string, std::vector<std::string>> ReadClues()
{
    std::map<std::string, std::vector<std::string>> clues;
    for (int len = 2; len <= 17; ++len) {
        char name[32];
        std::snprintf(name, sizeof name, "ZEDAVIV/Clues.%02d", len);
        std::ifstream in(name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t bar = line.find('|');
            if (bar == std::string::npos || bar == 0)
                continue;
            std::vector<std::string> &list = clues[Lower(line.substr(0, bar))];
            for (size_t at = bar + 1; at <= line.size();) {
                const size_t next = std::min(line.find('|', at), line.size());
                if (next > at)
                    list.push_back(line.substr(at, next - at));
                at = next + 1;
            }
        }
    }
    return clues;
}

// The base of an inflected answer (the first candidate base the lists know), or "".
std::string BaseOf(const std::string &w, const std::map<std::string, int> &levels)
{
    for (const std::string &b : Bases(w))
        if (b.size() >= 2 && levels.count(b))
            return b;
    return {};
}

std::vector<std::string> WordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A give-away: a clue word holds the answer's stem, or the answer (spaces and hyphens gone)
// holds a clue word of four or more letters (SHOE "Horseshoe", CEDE "Concede", UNSEAL "seal").
bool GivesAway(const std::string &answer, const std::string &clue, const std::map<std::string, int> &levels)
{
    std::string stem = BaseOf(answer, levels);
    if (stem.empty())
        stem = answer;
    for (const std::string &w : WordsOf(clue)) {
        if (stem.size() >= 3 && w.find(stem) != std::string::npos)
            return true;
        if (w.size() >= 4 && answer.find(w) != std::string::npos)
            return true;
    }
    return false;
}

// An inflected answer's clue is in its form when it carries no "(pl.)"-style tag and says the
// ending: a plural or third person clue has a word in -s, an -ing one a word in -ing, a
// comparison "more"/"most" or a word in -er/-est; a past clue passes on its missing tag alone
// (irregular pasts: "Got up").
bool InItsForm(const std::string &answer, const std::string &clue)
{
    for (const char *tag : {"(pl.)", "(past)", "(he/she/it)", "(-ing form)", "(comp.)", "(sup.)"})
        if (clue.find(tag) != std::string::npos)
            return false;
    const std::vector<std::string> words = WordsOf(clue);
    auto any = [&](auto pred) { return std::any_of(words.begin(), words.end(), pred); };
    auto endsIn = [](const std::string &w, const char *s) {
        const size_t n = std::strlen(s);
        return w.size() > n && w.compare(w.size() - n, n, s) == 0;
    };
    if (endsIn(answer, "ing"))
        return any([&](const std::string &w) { return endsIn(w, "ing"); });
    if (endsIn(answer, "ed"))
        return true;
    if (endsIn(answer, "est"))
        return any([&](const std::string &w) { return w == "most" || endsIn(w, "est"); });
    if (endsIn(answer, "er"))
        return any([&](const std::string &w) { return w == "more" || endsIn(w, "er"); });
    return any([&](const std::string &w) { return endsIn(w, "s") || w == "men" || w == "women" || w == "people"; });
}

struct Tally {
    int runs = 0, filled = 0;
    std::vector<double> times;
    long words = 0, everyday = 0, common = 0, clued = 0;
    long plainClues = 0, giveaways = 0, inflected = 0, inForm = 0, shortWords = 0, said = 0;
    std::vector<double> clueLengths;
    std::map<std::string, int> rare, unclued, unsaid;
};

void Print(const char *label, const Tally &t)
{
    auto pct = [](double a, double b) { return b ? 100.0 * a / b : 0.0; };
    std::printf("%-12s %5d/%-5d %5.1f %8.2f %9.1f %8.1f %7.1f %5.0f %7.1f %9.1f %9.1f %6.1f\n", label, t.filled, t.runs,
                pct(t.filled, t.runs), Median(t.times), pct(double(t.everyday), double(t.words)),
                pct(double(t.common), double(t.words)), pct(double(t.clued), double(t.words)),
                Median(t.clueLengths), pct(double(t.plainClues), double(t.clued)),
                pct(double(t.giveaways), double(t.clued)), pct(double(t.inForm), double(t.inflected)),
                pct(double(t.said), double(t.shortWords)));
}

// The grid and its numbered answers, each with a clue of its line picked as the program picks
// one (at random), for reading the puzzle as a teacher would.
void WritePuzzle(std::FILE *out, const char *name, const std::map<std::string, std::vector<std::string>> &clues,
                 unsigned seed)
{
    std::fprintf(out, "%s\n", name);
    auto open = [](int c, int r) {
        if (c < 1 || r < 1 || c > 15 || r > 15)
            return false;
        const char code = TRVGetCell(c, r);
        return !(code == TRV_BLOCK || code == TRV_REMOVED || code == TRV_EDGE);
    };
    for (int r = 1; r <= 15; ++r) {
        for (int c = 1; c <= 15; ++c)
            std::fputc(open(c, r) ? TRVGetCell(c, r) : '#', out);
        std::fputc('\n', out);
    }
    std::vector<std::string> across, down;
    int number = 0;
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 15; ++c) {
            if (!open(c, r))
                continue;
            const bool a = !open(c - 1, r) && open(c + 1, r), d = !open(c, r - 1) && open(c, r + 1);
            if (!a && !d)
                continue;
            ++number;
            for (int dir = 0; dir < 2; ++dir) {
                if (!(dir ? d : a))
                    continue;
                std::string word;
                for (int cc = c, rr = r; open(cc, rr); cc += dir ? 0 : 1, rr += dir ? 1 : 0)
                    word += TRVGetCell(cc, rr);
                auto it = clues.find(Lower(word));
                seed = seed * 1103515245u + 12345u;
                const std::string clue = it == clues.end() || it->second.empty()
                                             ? std::string("(no clue)")
                                             : it->second[(seed >> 16) % it->second.size()];
                (dir ? down : across).push_back(std::to_string(number) + ". " + word + " - " + clue);
            }
        }
    std::fprintf(out, "Across\n");
    for (const auto &line : across)
        std::fprintf(out, "  %s\n", line.c_str());
    std::fprintf(out, "Down\n");
    for (const auto &line : down)
        std::fprintf(out, "  %s\n", line.c_str());
    std::fprintf(out, "\n");
}

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = argc > 1 ? argv[1] : ExecutableFolder();
    const size_t stockCount = argc > 2 ? size_t(std::max(0, std::atoi(argv[2]))) : 12;
    const int randomRuns = argc > 3 ? std::max(0, std::atoi(argv[3])) : 1;
    const std::string puzzleFile =
        std::filesystem::absolute(argc > 4 ? argv[4] : "fillquality-puzzles.txt").string();
    const bool plain = argc > 5 && std::strcmp(argv[5], "plain") == 0;
    const std::map<std::string, int> levels = ReadScowlLevels(TRV_SCOWL_DIR);
    mkclues::SpokenCounts spoken;
    if (std::string error; !spoken.read(TRV_SPOKEN_COUNTS, &error))
        std::fprintf(stderr, "%s: the said share stays 0\n", error.c_str());
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
        return 1;
    }
    TRVSetMessageBoxHandler(Quiet);
    TRVEstablishConstructInfoCB(OnProgress);
    TRVEstablishRejectedWordsCB(OnRejects);
    const std::map<std::string, std::vector<std::string>> clues = ReadClues();
    std::FILE *puzzles = std::fopen(puzzleFile.c_str(), "w");
    int puzzlesWritten = 0;

    std::vector<std::pair<std::string, std::vector<BenchPattern>>> sets;
    sets.push_back({"stock 15x15", ReadStockPatterns(15, stockCount)});
    std::vector<BenchPattern> drawn;
    for (const auto &p : BenchPatterns())
        if (std::strncmp(p.name, "15x15", 5) == 0)
            drawn.push_back(p);
    sets.push_back({"drawn 15x15", drawn});

    std::map<std::string, Tally> tallies;
    std::printf("%-12s %-7s %6s %8s %8s %7s %7s\n", "pattern", "seed", "result", "seconds", "everyday", "common",
                "clued");
    for (const auto &[setName, patterns] : sets) {
        for (const auto &p : patterns) {
            for (int run = 0; run <= randomRuns; ++run) {
                LoadBenchPattern(p);
                TRVThemeDeleteAll();
                Cancelled = false;
                Started = Clock::now();
                // As Make Puzzle fills, with its fresh starts.
                const int options = TRV_RIPUP_ALLOWED | (run ? TRV_CONSTRUCT_RANDOM : 0);
                const int result = plain ? TRVConstructCmd(options)
                                         : MakePuzzleFill(options, MakePuzzleAttempts, {}, OnProgress, &Cancelled);
                const double s = std::chrono::duration<double>(Clock::now() - Started).count();
                for (const char *key : {setName.c_str(), "all"}) {
                    Tally &t = tallies[key];
                    ++t.runs;
                    t.times.push_back(s);
                }
                long words = 0, everyday = 0, common = 0, clued = 0;
                if (result == TRV_FINISHED) {
                    for (const auto &w : FillWords(15, 15)) {
                        const bool isEveryday = Known(w, levels, 50), isCommon = Known(w, levels, 60);
                        auto clue = clues.find(w);
                        const bool hasClue = clue != clues.end() && !clue->second.empty();
                        const std::string first = hasClue ? clue->second.front() : std::string();
                        const bool isInflection = !BaseOf(w, levels).empty();
                        bool plain = hasClue;
                        for (const std::string &cw : WordsOf(first))
                            plain = plain && (cw.size() < 4 || Known(cw, levels, 50));
                        ++words;
                        everyday += isEveryday;
                        common += isCommon;
                        clued += hasClue;
                        for (const char *key : {setName.c_str(), "all"}) {
                            Tally &t = tallies[key];
                            ++t.words;
                            t.everyday += isEveryday;
                            t.common += isCommon;
                            if (!isEveryday)
                                ++t.rare[w];
                            if (w.size() <= 6) {
                                const bool isSaid = spoken.count(w) >= 3;
                                ++t.shortWords;
                                t.said += isSaid;
                                if (!isSaid)
                                    ++t.unsaid[w];
                            }
                            if (!hasClue) {
                                ++t.unclued[w];
                                continue;
                            }
                            ++t.clued;
                            t.clueLengths.push_back(double(first.size()));
                            t.plainClues += plain;
                            t.giveaways += GivesAway(w, first, levels);
                            if (isInflection) {
                                ++t.inflected;
                                t.inForm += InItsForm(w, first);
                            }
                        }
                    }
                    for (const char *key : {setName.c_str(), "all"})
                        ++tallies[key].filled;
                    if (puzzles && run == 0 && setName == "stock 15x15" && puzzlesWritten < 3)
                        WritePuzzle(puzzles, p.name, clues, 5u + unsigned(puzzlesWritten++));
                }
                std::printf("%-12s %-7s %6d %8.2f %7.1f%% %6.1f%% %6.1f%%\n", p.name, run ? "random" : "5", result, s,
                            words ? 100.0 * everyday / words : 0.0, words ? 100.0 * common / words : 0.0,
                            words ? 100.0 * clued / words : 0.0);
                std::fflush(stdout);
            }
        }
    }
    std::printf("\n%-12s %11s %5s %8s %9s %8s %7s %5s %7s %9s %9s %6s\n", "set", "filled", "%", "median s",
                "everyday%", "common%", "clued%", "clue", "plain%", "giveaway%", "in form%", "said%");
    for (const auto &[setName, patterns] : sets)
        Print(setName.c_str(), tallies[setName]);
    Print("all", tallies["all"]);
    for (const auto &[title, words] :
         {std::pair{"not everyday", &tallies["all"].rare}, {"unclued", &tallies["all"].unclued},
          {"short, seldom said", &tallies["all"].unsaid}}) {
        std::printf("%s fill words (%zu):", title, words->size());
        int shown = 0;
        for (const auto &[w, n] : *words)
            if (shown++ < 40)
                std::printf(" %s", w.c_str());
        std::printf("\n");
    }
    if (puzzles) {
        std::fclose(puzzles);
        std::printf("%d whole puzzles written to %s\n", puzzlesWritten, puzzleFile.c_str());
    }
    return 0;
}
