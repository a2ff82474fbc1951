// bench_makepuzzle - Make Puzzle's construction against one plain search of the same grid, per
// size, on the stock patterns of 13 x 13 to 23 x 23 without and with four everyday theme words
// (drawn from the clue files by a fixed seed), seed 5: the median times and their ratio, the
// slowest build, the theme words placed, the everyday and common share of the fill, and the
// median and the largest search steps of the winning fill (thousands; unlike the times, the same
// on every run of the same computer, so data or search changes compare without noise), and the
// everyday and common share of the plain search's fill. Then the
// whole Make Puzzle command (theme words, the build with its progress dialog and the live view,
// the clue rebuild without automatic clues) on the ten 15 x 15 benchmark patterns with their
// theme words, against the bare engine build with callbacks that do nothing, and the stock-clue
// pass on its own.
//   bench_makepuzzle [folder] [stock patterns per size, default 8] [largest size, default 23]
#include "bench_makepuzzlefill.h"
#include "bench_patterns.h"
#include "bench_words.h"

#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "constructingdlg.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "initglobals.h"
#include "mainfm.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "uidialogs.h"
#include "windowstate.h"
#include "wordlistaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

void Nothing(int, int) {}
void NoRejects() {}
int Quiet(const char *, const char *, int buttons) { return buttons == TRV_MB_OK ? TRV_IDOK : TRV_IDRETRY; }

double Seconds(QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// Everyday words (SCOWL size 50 or below) that the clue files clue, by length.
std::map<int, std::vector<std::string>> EverydayCluedWords(const std::map<std::string, int> &levels)
{
    std::map<int, std::vector<std::string>> words;
    for (int len = 3; len <= 17; ++len) {
        char name[32];
        std::snprintf(name, sizeof name, "ZEDAVIV/Clues.%02d", len);
        std::ifstream in(name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const size_t bar = line.find('|');
            if (bar == std::string::npos)
                continue;
            const std::string w = line.substr(0, bar);
            auto it = levels.find(w);
            if (it != levels.end() && it->second <= 50)
                words[len].push_back(w);
        }
    }
    return words;
}

unsigned Draw(unsigned &seed, unsigned n)
{
    seed = seed * 1103515245u + 12345u;
    return n ? (seed >> 16) % n : 0;
}

// Four theme words for the loaded grid: everyday clued words of lengths its slots have, four
// letters or more, the longer lengths as often as the shorter ones.
std::vector<std::string> ThemeWordsFor(int size, const std::map<int, std::vector<std::string>> &pool,
                                       unsigned &seed)
{
    std::set<int> lengths;
    // The slot lengths of the empty grid: runs of open cells.
    auto scan = [&](bool across) {
        for (int a = 1; a <= size; ++a) {
            int run = 0;
            for (int b = 1; b <= size + 1; ++b) {
                const int c = across ? b : a, r = across ? a : b;
                const bool open = b <= size && TRVGetCell(c, r) != TRV_BLOCK;
                if (open) {
                    ++run;
                } else {
                    if (run >= 4 && pool.count(run) && !pool.at(run).empty())
                        lengths.insert(run);
                    run = 0;
                }
            }
        }
    };
    scan(true);
    scan(false);
    std::vector<std::string> out;
    const std::vector<int> choice(lengths.begin(), lengths.end());
    for (int k = 0; k < 4 && !choice.empty(); ++k) {
        const std::vector<std::string> &words = pool.at(choice[Draw(seed, unsigned(choice.size()))]);
        out.push_back(words[Draw(seed, unsigned(words.size()))]);
    }
    return out;
}

struct SizeTally {
    std::vector<double> plain, make, ratio, steps;
    int runs = 0, finished = 0, themeWords = 0, placed = 0;
    long words = 0, everyday = 0, common = 0;
    long plainWords = 0, plainEveryday = 0, plainCommon = 0;
};

// The theme words of the list that stand in a slot of the grid.
int PlacedThemeWords(int size, const std::vector<std::string> &theme)
{
    const std::vector<std::string> fill = FillWords(size, size);
    int placed = 0;
    for (std::string w : theme) {
        for (char &c : w)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        placed += std::find(fill.begin(), fill.end(), w) != fill.end();
    }
    return placed;
}

// Make Puzzle's construction against one plain search, size by size.
void CompareWithPlainSearch(size_t perSize, int largest)
{
    const std::map<std::string, int> levels = ReadScowlLevels(TRV_SCOWL_DIR);
    const std::map<int, std::vector<std::string>> pool = EverydayCluedWords(levels);
    TRVSetMessageBoxHandler(Quiet);
    TRVEstablishDrawCellCallBacks(Nothing, Nothing, Nothing, Nothing);
    TRVEstablishConstructInfoCB(Nothing);
    TRVEstablishRejectedWordsCB(NoRejects);
    std::printf("%-6s %-5s %5s %9s %9s %7s %8s %8s %9s %8s %9s %9s %9s %9s\n", "size", "theme", "grids",
                "plain s", "make s", "ratio", "worst s", "placed%", "everyday%", "common%", "k steps", "worst k",
                "plain ev%", "plain co%");
    for (int size : {13, 15, 17, 19, 21, 23}) {
        if (size > largest)
            break;
        const std::vector<BenchPattern> patterns = ReadStockPatterns(size, perSize);
        for (bool themed : {false, true}) {
            SizeTally t;
            unsigned seed = 20261212u + unsigned(size);
            for (const BenchPattern &p : patterns) {
                LoadBenchPattern(p);
                const std::vector<std::string> theme =
                    themed ? ThemeWordsFor(size, pool, seed) : std::vector<std::string>{};
                auto send = [&] {
                    TRVThemeDeleteAll();
                    for (std::string w : theme) {
                        for (char &c : w)
                            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                        TRVNewThemeWord(w.c_str(), "", 0);
                    }
                };
                QElapsedTimer clock;
                send();
                clock.start();
                TRVConstructCmd(TRV_RIPUP_ALLOWED);
                const double plain = Seconds(clock);
                for (const std::string &w : FillWords(size, size)) {
                    ++t.plainWords;
                    t.plainEveryday += Known(w, levels, 50);
                    t.plainCommon += Known(w, levels, 60);
                }
                LoadBenchPattern(p);
                send();
                clock.start();
                long long steps = 0;
                const int state =
                    MakePuzzleFill(TRV_RIPUP_ALLOWED, TMainFm::MakePuzzleAttempts, theme, Nothing, nullptr, &steps);
                const double make = Seconds(clock);
                ++t.runs;
                t.steps.push_back(double(steps) / 1000.0);
                t.plain.push_back(plain);
                t.make.push_back(make);
                t.ratio.push_back(plain > 0 ? make / plain : 1.0);
                t.themeWords += int(theme.size());
                if (state != TRV_FINISHED)
                    continue;
                ++t.finished;
                t.placed += PlacedThemeWords(size, theme);
                for (const std::string &w : FillWords(size, size)) {
                    ++t.words;
                    t.everyday += Known(w, levels, 50);
                    t.common += Known(w, levels, 60);
                }
            }
            if (t.runs == 0)
                continue;
            auto pct = [](double a, double b) { return b > 0 ? 100.0 * a / b : 0.0; };
            const std::string placed =
                themed ? std::to_string(pct(t.placed, t.themeWords)).substr(0, 5) : "-";
            std::printf("%-6s %-5s %2d/%-2d %9.3f %9.3f %7.2f %8.2f %8s %9.1f %8.1f %9.1f %9.1f %9.1f %9.1f\n",
                        (std::to_string(size) + "x" + std::to_string(size)).c_str(), themed ? "4" : "-",
                        t.finished, t.runs, Median(t.plain), Median(t.make), Median(t.ratio),
                        *std::max_element(t.make.begin(), t.make.end()), placed.c_str(),
                        pct(double(t.everyday), double(t.words)), pct(double(t.common), double(t.words)),
                        Median(t.steps), *std::max_element(t.steps.begin(), t.steps.end()),
                        pct(double(t.plainEveryday), double(t.plainWords)),
                        pct(double(t.plainCommon), double(t.plainWords)));
            std::fflush(stdout);
        }
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    const size_t perSize = argc > 2 ? size_t(std::max(1, std::atoi(argv[2]))) : 8;
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot enter %s\n", qPrintable(folder));
        return 1;
    }
    CompareWithPlainSearch(perSize, argc > 3 ? std::atoi(argv[3]) : 23);
    InitGlobals();
    ScriptedPrompter quiet;  // the build's messages are answered, not shown
    ScriptedUiDialogs forms; // and so are its modal forms: a benchmark never waits for a click
    TMainFm window;
    window.SetAutoClueSymmetrical(false);
    window.SetAutoClueFreeform(false);
    Doc().window().MainFormReady = true;
    window.SwitchToSymmetrical(true);
    window.GlueRandomCB->setChecked(false);
    window.resize(1000, 700);
    window.show();
    window.ShowPenciledView();
    QCoreApplication::processEvents();

    std::printf("%-10s %10s %10s %8s %10s %7s\n", "pattern", "bare s", "command s", "over %", "clues s",
                "placed");
    double bareSum = 0, commandSum = 0;
    for (const auto &p : BenchPatterns()) {
        if (std::strncmp(p.name, "15x15", 5) != 0)
            continue;
        // The bare build: the engine alone with callbacks that do nothing, making as many
        // attempts for the theme words as the command does.
        LoadBenchPattern(p);
        TRVThemeDeleteAll();
        for (const auto &w : p.themeWords)
            TRVNewThemeWord(w.c_str(), "", 0);
        TRVEstablishDrawCellCallBacks(Nothing, Nothing, Nothing, Nothing);
        TRVEstablishConstructInfoCB(Nothing);
        TRVEstablishRejectedWordsCB(NoRejects);
        QElapsedTimer t;
        t.start();
        const int bare = MakePuzzleFill(TRV_RIPUP_ALLOWED, TMainFm::MakePuzzleAttempts, p.themeWords, Nothing);
        const double bareSeconds = Seconds(t);
        const int placed = PlacedThemeWords(15, p.themeWords);

        // The command, with the window's own callbacks.
        TRVEstablishDrawCellCallBacks(TMainFm::EngineRedrawCellCallback, TMainFm::EngineDrawCellColorCallback,
                                      TMainFm::EngineDrawCellNumberCallback,
                                      TMainFm::EngineDrawCellTextCallback);
        TRVEstablishConstructInfoCB([](int steps, int percent) {
            if (Forms().ConstructingDlg)
                Forms().ConstructingDlg->ShowProgress(percent, steps);
        });
        LoadBenchPattern(p);
        Doc().puzzle().Columns = Doc().puzzle().Rows = 15;
        Doc().clues().WordList->Clear();
        for (const auto &w : p.themeWords)
            Doc().clues().WordList->AddEntry(QString::fromStdString(w) + QStringLiteral("\tclue"));
        window.ViewPortPaint();
        t.start();
        window.ConstructSpBtnClick();
        const double commandSeconds = Seconds(t);

        // The stock-clue pass on the finished grid.
        window.SetAutoClueSymmetrical(true);
        Doc().status().CluesNeedRebuild = true;
        t.start();
        RebuildClueGrids();
        const double clueSeconds = Seconds(t);
        window.SetAutoClueSymmetrical(false);

        bareSum += bareSeconds;
        commandSum += commandSeconds;
        std::printf("%-10s %10.3f %10.3f %8.1f %10.3f %4d/%-2zu%s\n", p.name, bareSeconds, commandSeconds,
                    bareSeconds > 0 ? 100.0 * (commandSeconds - bareSeconds) / bareSeconds : 0.0, clueSeconds,
                    placed, p.themeWords.size(), bare == TRV_FINISHED ? "" : "  (bare build did not finish)");
        std::fflush(stdout);
    }
    std::printf("sum: bare %.3f s, command %.3f s, over %.1f %%\n", bareSum, commandSum,
                bareSum > 0 ? 100.0 * (commandSum - bareSum) / bareSum : 0.0);
    // Anything the command asked on the way is a fault of the road, not of the figures.
    for (const ScriptedPrompter::Box &box : quiet.boxes)
        std::printf("box: %s\n", qPrintable(box.text.left(120)));
    for (const QString &form : forms.Asked)
        std::printf("form: %s\n", qPrintable(form));
    Doc().window().MainFormReady = false;
    return 0;
}
