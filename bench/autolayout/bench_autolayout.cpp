// bench_autolayout - the Auto-Layout expert's cost on the layout fixtures (15 x 15, 21 x 21 and the
// 13 x 13 with long clues that needs two pages, in each page mode) and on forced worst cases: the
// 13 x 13 with every clue written eight times, where nothing fits and the expert gives up after
// trying every candidate, in page mode 2, with two pages allowed, and in mode 2 with the column
// count fixed. For each, with the trial cache and without it: the trials, the relayouts, the
// median time of the runs, and the layout chosen (the two must agree). No printer: the page is
// measured at 300 pixels to the inch.
// Usage: bench_autolayout [runs]   (default 5)
#include "autolayout.h"
#include "bench_pagemodel.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "initglobals.h"
#include "layoutsettings.h"
#include "pagemetrics.h"
#include "preferences.h"
#include "printersource.h"
#include "prompter.h"
#include "puzzlefiles.h"
#include "trv600.h"
#include "windowstate.h"
#include "wordlistaccess.h"
#include "wysiwyg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The goal is compared with the median time of the runs with the trial cache on. The time without
// the cache is printed but never judged.
constexpr double kTypicalGoalMs = 500;
constexpr double kWorstGoalMs = 5000;

// One benchmark case: a fixture file from the layout fixture folder, an optional tweak applied
// after each load, and the time the cached run must stay within.
struct Case {
    const char *name;
    const char *file;
    // May be null, as for the 15 x 15 and 21 x 21 cases. Measure checks for null before calling
    // it.
    std::function<void()> prepare; // changes made after loading
    double goalMs;
};

// Rebuilds the whole document from scratch: globals, controls, clue grids, every hook set, and a
// cleared word list. Each timed run then starts from the same freshly read puzzle, and nothing is
// left over from the previous run or case.
void Load(const QString &fileName, TPlainWordList &words)
{
    InitGlobals();
    Doc().controls() = TDocumentControls{};
    FreeClueGrids();
    CreateClueGrids();
    words.Clear();
    Doc().clues().WordList = &words;
    DocHooks = TDocumentHooks{};
    FileHooks = TPuzzleFileHooks{};
    LayoutHooks = TLayoutHooks{};
    AutoLayoutHooks = TAutoLayoutHooks{};
    FollowThisLoadsDocument();
    Doc().prefs().AutoClueSymmetrical = Doc().prefs().AutoClueFreeform = false;
    Doc().window().MainFormReady = true;
    TRVCreateRenumGrid(15, 15);
    WYSIWYGChange();
    // The LoadingPuzzle flag brackets only the file read. The clue rebuild and the clue flow setup
    // come after it is cleared again.
    Doc().status().LoadingPuzzle = true;
    ReadTextPuzzleFile(fileName);
    Doc().status().LoadingPuzzle = false;
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll();
}

// Sums up the chosen layout as one string so that the cached and uncached results can be compared
// with ==. PuzzleLeft is formatted to three decimals, so two values that round alike count as the
// same.
QString Layout()
{
    return QStringLiteral("%1 col, clues %2 pt, leading %3 %, cell %4 x %5, margins %6/%7/%8/%9, "
                          "title %10/%11, left %12, %13 pages")
        .arg(Doc().settings().ClueColumns)
        .arg(Doc().settings().ClueTextFontSize)
        .arg(Doc().settings().LeadingPercentage)
        .arg(Doc().settings().CellWidth)
        .arg(Doc().settings().CellHeight)
        .arg(Doc().settings().MarginTop)
        .arg(Doc().settings().MarginLeft)
        .arg(Doc().settings().MarginRight)
        .arg(Doc().settings().MarginBottom)
        .arg(Doc().settings().TitleFontSize)
        .arg(Doc().settings().SubtitleFontSize)
        .arg(Doc().settings().PuzzleLeft, 0, 'f', 3)
        .arg(Doc().page().PageCount);
}

const char *OutcomeName(TAutoLayoutOutcome o)
{
    switch (o) {
    case TAutoLayoutOutcome::Fitted: return "fitted";
    case TAutoLayoutOutcome::GaveUp: return "gave up";
    case TAutoLayoutOutcome::Canceled: return "canceled";
    // Any outcome other than the three named ones prints as "not run".
    default: return "not run";
    }
}

// info and layout come from the last run only, while ms is the median over all runs.
struct Result {
    TAutoLayoutRunInfo info;
    double ms = 0;
    QString layout;
};

// The cache switch is set once before the loop and stays for all runs. The timer covers only
// RunAutoLayout, not the load or the case's tweak.
Result Measure(const Case &c, bool cache, int runs, TPlainWordList &words)
{
    const QString fileName =
        QDir(QStringLiteral(TRV_LAYOUT_FIXTURE_DIR)).filePath(QString::fromLatin1(c.file));
    std::vector<double> ms;
    Result r;
    SetAutoLayoutCacheEnabled(cache);
    for (int i = 0; i < runs; ++i) {
        Load(fileName, words);
        if (c.prepare)
            c.prepare();
        ScriptedPrompter quiet;
        QElapsedTimer timer;
        timer.start();
        RunAutoLayout(0);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        r.info = LastAutoLayoutRun();
        r.layout = Layout();
    }
    // Turns the cache back on, whichever mode was measured.
    SetAutoLayoutCacheEnabled(true);
    std::sort(ms.begin(), ms.end());
    // For an even count this takes the upper of the two middle values. With four runs of 3, 4, 6
    // and 9 ms, index 2 gives 6.
    r.ms = ms[ms.size() / 2];
    return r;
}

// Every clue written eight times over: no candidate holds the clues on one page.
void EightfoldClues()
{
    // Page mode 2 is set here. A case can override it afterwards, as "worst, two pages" does by
    // setting 1.
    Doc().settings().AutoLayoutPageChoice = 2;
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
        for (int r = 1; r < grid->RowCount(); ++r) {
            const QString clue = grid->Cell(1, r);
            QStringList copies;
            for (int i = 0; i < 8; ++i)
                copies << clue;
            grid->SetCell(1, r, copies.join(QStringLiteral(" ")));
        }
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, so that the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric or negative argument gives 0 from atoi, which is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    SetPrinterForTesting(nullptr);
    // One word list serves every run. Load clears it and points the document at it again each
    // time.
    TPlainWordList words;
    const std::vector<Case> cases = {
        {"15x15", "puzzle15.trv", nullptr, kTypicalGoalMs},
        {"21x21", "puzzle21.trv", nullptr, kTypicalGoalMs},
        {"13x13 two pages", "puzzle13.trv", [] { Doc().settings().AskBeforeUsingTwoPages = false; },
         kTypicalGoalMs},
        {"13x13 mode 2", "puzzle13.trv", [] { Doc().settings().AutoLayoutPageChoice = 2; }, kTypicalGoalMs},
        {"13x13 mode 3", "puzzle13.trv", [] { Doc().settings().AutoLayoutPageChoice = 3; }, kTypicalGoalMs},
        {"worst case", "puzzle13.trv", EightfoldClues, kWorstGoalMs},
        {"worst, two pages", "puzzle13.trv",
         [] {
             EightfoldClues();
             Doc().settings().AutoLayoutPageChoice = 1;
             Doc().settings().AskBeforeUsingTwoPages = false;
         },
         kWorstGoalMs},
        {"worst, columns off", "puzzle13.trv",
         [] {
             EightfoldClues();
             Doc().settings().AutoClueColumns = false;
         },
         kWorstGoalMs},
    };
    std::printf("median of %d runs; times in ms\n", runs);
    std::printf("%-19s %-8s %7s %9s %6s %9s  %s\n", "case", "cache", "trials", "relayouts", "hits", "time",
                "outcome");
    bool ok = true;
    for (const Case &c : cases) {
        // Each case is measured with the cache first, then without it.
        const Result on = Measure(c, true, runs, words);
        const Result off = Measure(c, false, runs, words);
        for (const Result *r : {&on, &off})
            std::printf("%-19s %-8s %7d %9d %6d %9.1f  %s\n", c.name, r == &on ? "on" : "off", r->info.Trials,
                        r->info.Relayouts, r->info.CacheHits, r->ms, OutcomeName(r->info.Outcome));
        // Both modes must agree on the layout string, the outcome and the number of trials.
        // Relayouts and cache hits may differ.
        const bool same = on.layout == off.layout && on.info.Outcome == off.info.Outcome &&
                          on.info.Trials == off.info.Trials;
        const bool met = on.ms <= c.goalMs;
        std::printf("%-19s layout: %s\n", c.name, qPrintable(on.layout));
        std::printf("%-19s goal <= %g ms with the cache: %s; same layout without it: %s\n", c.name, c.goalMs,
                    met ? "met" : "MISSED", same ? "yes" : "NO");
        std::fflush(stdout);
        // A single missed goal or mismatch makes the program exit with 1.
        ok = ok && same && met;
    }
    // Detaches the document from the word list, which is local to main and goes out of scope on
    // return.
    Doc().window().MainFormReady = false;
    Doc().clues().WordList = nullptr;
    return ok ? 0 : 1;
}
