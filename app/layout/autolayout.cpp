// The Auto-Layout expert: candidate tables, trials with their cache, the search stages, the
// polish steps, the page question and the run's progress, cancel and give-up.
//
// A trial is the composer's relayout (title block, paper fit, clue flow, grid tiles) of the run's
// own copy of the settings, without any window work; Doc().settings() takes the copy once, when a
// layout fitted. Within one run the same trial often comes back (the squeezed stages repeat
// theirs for every step, and with AutoClueColumns off every stage does), so each trial's result
// is kept under the values the relayout reads, and a repeat writes back what the relayout would
// have written.
#include "autolayout.h"

#include "ascanvas.h"
#include "borderbands.h"
#include "checkpts.h"
#include "cluespg.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "layoutevents.h"
#include "layoutsettings.h"
#include "messages.h"
#include "notices.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "puzzleinfo.h"
#include "texthelpers.h"
#include "wysiwyg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Each clue-column count from 1 to 9 appears once; the first entry is tried first. FitsAnyColumns
// walks this order, and squeezed stages map their step to a count through it.
const int ClueColumnTrialOrder[9] = {4, 3, 2, 5, 6, 1, 7, 8, 9};

// Each hook is optional; a null ViewTabCaption or GuardInput is skipped.
TAutoLayoutHooks AutoLayoutHooks;

namespace {

// ---- Candidate tables -----------------------------------------------------------------------------

// Beautiful: the given column count, leading 115, title 36/18, square cells, all four margins the
// level's. A list is tried when its gate (clue size at cell size) fits or it has none.
struct TSizeCells {
    // The cell widths tried at this clue size, from largest to smallest.
    int ClueSize;
    std::vector<double> Cells;
};
struct TBeautifulList {
    // The gate is one trial at GateSize and GateCell; if it fails, the whole list is skipped.
    int GateSize; // 0: no gate
    double GateCell;
    std::vector<TSizeCells> Runs;
};
struct TBeautifulLevel {
    // The margin used on all four sides for every trial at this level. The level's own gate must
    // fit before any of its lists is tried.
    double Margin;
    int GateSize;
    double GateCell;
    std::vector<TBeautifulList> Lists;
};

// The levels go from 1 inch margins down to half an inch, and each run from large clue sizes and
// cells to small ones. The first trial that fits ends the strategy, so the order of entries is the
// order of preference.
const std::vector<TBeautifulLevel> &beautifulLevels()
{
    static const std::vector<TBeautifulLevel> levels = {
        {1.0,
         12,
         0.30,
         {{13,
           0.30,
           {{16, {0.50, 0.45, 0.40}}, {15, {0.50, 0.45, 0.40, 0.35}}, {14, {0.35, 0.30}}, {13, {0.30}}}},
          {0,
           0,
           {{15, {0.50, 0.45, 0.40}}, {14, {0.50, 0.45, 0.40, 0.35}}, {13, {0.35, 0.30}}, {12, {0.30}}}},
          {0,
           0,
           {{14, {0.50, 0.45, 0.40}}, {13, {0.50, 0.45, 0.40, 0.35}}, {12, {0.35, 0.30}}, {11, {0.30}}}}}},
        {0.75,
         11,
         0.25,
         {{13,
           0.25,
           {{16, {0.50, 0.45, 0.40}},
            {15, {0.50, 0.45, 0.40, 0.35}},
            {14, {0.35, 0.30}},
            {13, {0.30, 0.28, 0.25}}}},
          {12,
           0.25,
           {{15, {0.50, 0.45, 0.40}},
            {14, {0.50, 0.45, 0.40, 0.35}},
            {13, {0.35, 0.30}},
            {12, {0.30, 0.28, 0.25}}}},
          {0,
           0,
           {{14, {0.50, 0.45, 0.40}},
            {13, {0.50, 0.45, 0.40, 0.35}},
            {12, {0.35, 0.30}},
            {11, {0.30, 0.28, 0.25}}}}}},
        {0.5,
         10,
         0.25,
         {{12,
           0.25,
           {{15, {0.50, 0.45, 0.40}},
            {14, {0.50, 0.45, 0.40, 0.35}},
            {13, {0.35, 0.30}},
            {12, {0.30, 0.28, 0.25}}}},
          {0,
           0,
           {{14, {0.50, 0.45, 0.40}},
            {13, {0.50, 0.45, 0.40, 0.35}},
            {12, {0.35, 0.30}},
            {11, {0.30, 0.28, 0.25}},
            {10, {0.25}}}}}},
    };
    return levels;
}

// Regular: the given column count, square cells of 0.25, all margins 0.5.
struct TRegularTrial {
    // A list gate with ClueSize 0 is not tried.
    int ClueSize; // 0: no gate
    int Leading;
    int Title;
    int Subtitle;
};
struct TRegularList {
    TRegularTrial Gate;
    std::vector<TRegularTrial> Trials;
};
// Tried before any list; if it fails, the regular strategy gives up for that column count.
constexpr TRegularTrial kRegularGate{8, 110, 24, 12};
const std::vector<TRegularList> &regularLists()
{
    static const std::vector<TRegularList> lists = {
        {{10, 110, 24, 12},
         {{10, 112, 36, 18},
          {10, 115, 32, 16},
          {10, 112, 32, 16},
          {10, 110, 32, 16},
          {10, 112, 28, 14},
          {10, 110, 28, 14},
          {10, 110, 26, 13},
          {10, 110, 24, 12}}},
        {{9, 110, 24, 12},
         {{9, 115, 28, 14},
          {9, 115, 26, 13},
          {9, 115, 24, 12},
          {9, 110, 28, 14},
          {9, 110, 26, 13},
          {9, 110, 24, 12}}},
        {{0, 0, 0, 0},
         {{8, 115, 28, 14},
          {8, 115, 26, 13},
          {8, 115, 24, 12},
          {8, 110, 28, 14},
          {8, 110, 26, 13},
          {8, 110, 24, 12}}},
    };
    return lists;
}

// Squished: every trial tries all column counts; margins are top = left/right, and bottom.
struct TSquishedTrial {
    // One squeezed trial. TopSides is passed as both the top margin and the left/right margin.
    int ClueSize;
    int Leading;
    int Title;
    int Subtitle;
    double CellWidth;
    double CellHeight;
    double TopSides;
    double Bottom;
};
struct TSquishedGroup {
    TSquishedTrial Gate;
    std::vector<TSquishedTrial> Trials;
};

// The four rows that groups C to F try at one cell size and margins.
std::vector<TSquishedTrial> squishedFour(double w, double h, double topSides, double bottom)
{
    // The four rows tighten the clue size, leading and title sizes step by step at fixed cells and
    // margins.
    return {{9, 110, 22, 11, w, h, topSides, bottom},
            {8, 110, 20, 10, w, h, topSides, bottom},
            {8, 109, 18, 10, w, h, topSides, bottom},
            {8, 108, 16, 10, w, h, topSides, bottom}};
}

// a is taken by value, so both tables stay as they are.
std::vector<TSquishedTrial> joined(std::vector<TSquishedTrial> a, const std::vector<TSquishedTrial> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<TSquishedGroup> &squishedGroups()
{
    // Each group's gate equals its last and tightest trial, so a group whose tightest row does not
    // fit is skipped without trying its roomier rows. Later groups use smaller cells and margins.
    static const std::vector<TSquishedGroup> groups = {
        // A
        {{8, 114, 20, 10, 0.23, 0.24, 0.35, 0.5},
         {{10, 114, 24, 12, 0.24, 0.24, 0.45, 0.5},
          {10, 113, 24, 12, 0.24, 0.24, 0.40, 0.5},
          {9, 114, 24, 12, 0.24, 0.24, 0.40, 0.5},
          {9, 114, 24, 12, 0.23, 0.24, 0.40, 0.5},
          {9, 114, 24, 12, 0.23, 0.24, 0.35, 0.5},
          {8, 114, 20, 10, 0.23, 0.24, 0.35, 0.5}}},
        // B
        {{8, 112, 20, 10, 0.21, 0.23, 0.25, 0.5},
         {{9, 114, 22, 11, 0.22, 0.24, 0.35, 0.5},
          {8, 114, 20, 10, 0.22, 0.24, 0.35, 0.5},
          {8, 114, 20, 10, 0.22, 0.24, 0.30, 0.5},
          {9, 112, 22, 11, 0.21, 0.23, 0.35, 0.5},
          {8, 112, 20, 10, 0.21, 0.23, 0.35, 0.5},
          {8, 112, 20, 10, 0.21, 0.23, 0.30, 0.5},
          {8, 112, 20, 10, 0.21, 0.23, 0.25, 0.5}}},
        // C
        {{8, 108, 16, 10, 0.19, 0.21, 0.25, 0.45},
         joined(squishedFour(0.20, 0.22, 0.25, 0.5), squishedFour(0.19, 0.21, 0.25, 0.45))},
        // D, E, F
        {{8, 108, 16, 10, 0.18, 0.20, 0.25, 0.25}, squishedFour(0.18, 0.20, 0.25, 0.25)},
        {{8, 108, 16, 10, 0.17, 0.20, 0.25, 0.25}, squishedFour(0.17, 0.20, 0.25, 0.25)},
        {{8, 108, 16, 10, 0.16, 0.20, 0.25, 0.25}, squishedFour(0.16, 0.20, 0.25, 0.25)},
        // G
        {{7, 108, 14, 9, 0.16, 0.20, 0.25, 0.25},
         {{7, 110, 20, 10, 0.16, 0.20, 0.25, 0.25},
          {7, 110, 18, 9, 0.16, 0.20, 0.25, 0.25},
          {7, 109, 16, 9, 0.16, 0.20, 0.25, 0.25},
          {7, 108, 14, 9, 0.16, 0.20, 0.25, 0.25}}},
        // H, the last: a failed gate ends the strategy.
        {{7, 100, 14, 9, 0.10, 0.13, 0.25, 0.25},
         {{7, 108, 14, 9, 0.15, 0.19, 0.25, 0.25},
          {7, 107, 14, 9, 0.14, 0.18, 0.25, 0.25},
          {7, 106, 14, 9, 0.13, 0.17, 0.25, 0.25},
          {7, 105, 14, 9, 0.12, 0.16, 0.25, 0.25},
          {7, 100, 14, 9, 0.12, 0.15, 0.25, 0.25},
          {7, 100, 14, 9, 0.11, 0.14, 0.25, 0.25},
          {7, 100, 14, 9, 0.10, 0.13, 0.25, 0.25}}},
    };
    return groups;
}

// ---- Run state ------------------------------------------------------------------------------------

// Every value a relayout reads that a trial can change.
struct TTrialKey {
    // Cache key. Its fields must match both currentKey and qHash; a field missing from any of the
    // three would let different trials share a result.
    int Columns, NumberSize, TextSize, AcrDwnSize, Leading;
    double Top, Left, Right, Bottom, CellWidth, CellHeight;
    int TitleSize, SubtitleSize;
    bool NewColumnDown, SeparateClues;
    int WordBankPage;
    double PuzzleLeft;
    bool operator==(const TTrialKey &) const = default;
};

// Every field of the key is hashed, so keys that compare equal always hash equal.
size_t qHash(const TTrialKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.Columns, k.NumberSize, k.TextSize, k.AcrDwnSize, k.Leading, k.Top, k.Left,
                      k.Right, k.Bottom, k.CellWidth, k.CellHeight, k.TitleSize, k.SubtitleSize,
                      k.NewColumnDown, k.SeparateClues, k.WordBankPage, k.PuzzleLeft);
}

// A trial's quality and what its relayout wrote that the search reads later.
struct TTrialResult {
    // Besides the quality, the margins, clue columns and word-bank height are kept, because later
    // fits read them from the settings.
    int Quality;
    int ClueColumns;
    double MarginTop, MarginLeft, MarginRight, MarginBottom;
    double WordBankHeight;
};

struct TRun {
    bool Active = false;
    bool ProgressShown = false;
    // Summed once from the trial's FrameStyle at the start of a run, so trials do not parse the
    // frame style again.
    double FrameBandTotal = 0;
    int Percent = 0;
    qint64 StartMs = -1; // on the run clock; -1 before the first run
    // Invalid until the first pump of a run, so that pump processes events at once.
    QElapsedTimer PumpClock;
    QHash<TTrialKey, TTrialResult> Cache;
    // Points to a local copy inside DoAutoLayout; it is reset to null before that copy goes out of
    // scope.
    const TLayoutSettings *Trial = nullptr; // the run's copy of the settings
};

// The answer the page question last had for this puzzle: not asked yet, closed without a
// choice, or the choice; title edits take it instead of asking again.
enum class TTitleEditAnswer {
    NotAsked,
    Closed,
    Chosen
};

// The one-or-two-pages question: who asks it, and the last choice a button applied, noted to
// fill the title edits' answer.
struct TPageQuestion {
    // With no chooser, AskPageChoice never asks and takes the three-page answer.
    TPageChooser *Chooser = nullptr;
    // Cleared before asking and set by ApplyPageChoice, so a question closed without a button
    // leaves it false.
    bool ChoiceApplied = false;
    TPageChoice LastChoice = TPageChoice::TwoPages;
};

// A re-run after a title edit, and the answer this puzzle's page question had.
struct TTitleEditRun {
    // Set only while AutoLayoutAfterTitleEdit runs; AskPageChoice reads it to reuse the earlier
    // answer.
    bool Running = false;
    TTitleEditAnswer Answer = TTitleEditAnswer::NotAsked;
    TPageChoice Choice = TPageChoice::TwoPages;
};

// The milliseconds clock of the runs: the one the tests set, else a steady clock started at its
// first reading.
struct TRunClock {
    // When set, it replaces the steady clock for every reading.
    std::function<qint64()> NowMs;
    QElapsedTimer Steady;
};

// Everything the expert keeps between calls.
struct TAutoLayoutState {
    TRun Run;
    TAutoLayoutRunInfo Info; // of the last run
    bool CacheEnabled = true;
    TRunClock Clock;
    TPageQuestion Question;
    TTitleEditRun TitleEdit;
};

// One state shared by every function in the file for the life of the process.
TAutoLayoutState &expert()
{
    static TAutoLayoutState state;
    return state;
}

// A run shows its progress window only after 2.1 seconds, and events are processed at most every
// 25 ms.
constexpr qint64 kProgressDelayMs = 2100;
constexpr qint64 kPumpIntervalMs = 25;

qint64 nowMs()
{
    TRunClock &clock = expert().Clock;
    if (clock.NowMs)
        return clock.NowMs();
    // The steady clock starts on its first reading, so that reading is 0.
    if (!clock.Steady.isValid())
        clock.Steady.start();
    return clock.Steady.elapsed();
}

double bandTotal(const TLayoutSettings &s)
{
    const TRun &run = expert().Run;
    // During a run, the total summed at the start is used; outside a run, the given settings'
    // FrameStyle is summed.
    return run.Active ? run.FrameBandTotal : SumValuesAfterEquals(s.FrameStyle);
}

TTrialKey currentKey(const TLayoutSettings &s)
{
    // Aggregate order must follow TTrialKey's fields exactly.
    return {s.ClueColumns,  s.ClueNumberFontSize, s.ClueTextFontSize, s.AcrDwnFontSize, s.LeadingPercentage,
            s.MarginTop,    s.MarginLeft,         s.MarginRight,      s.MarginBottom,   s.CellWidth,
            s.CellHeight,   s.TitleFontSize,      s.SubtitleFontSize, s.NewColumnDown,  s.SeparateClues,
            s.WordBankPage, s.PuzzleLeft};
}

// The composer's relayout of the settings for a trial: no window re-arrangement, no repaint.
void relayout(TLayoutSettings &s)
{
    // Counted only during a run, for the run's figures.
    if (expert().Run.Active)
        ++expert().Info.Relayouts;
    // The title block height is set before the paper fit that depends on it; the clue flow is
    // invalidated before it is established again, so no line from an earlier trial remains.
    ComputeTitleBlockHeight(s);
    FitLayoutToPaper(s);
    if (Doc().status().CluesNeedRebuild)
        RebuildClueGrids();
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll(s);
}

// Only stores the figure; afterTrial sends it out.
void setProgress(int percent) { expert().Run.Percent = percent; }

// Lets painting, timers and the progress window's Cancel run, at most every 25 ms; the run's
// input guard keeps everything else waiting.
void pumpMessages()
{
    TAutoLayoutState &state = expert();
    // Nothing is pumped when there is no application or it is closing down.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    if (state.Run.PumpClock.isValid() && state.Run.PumpClock.elapsed() < kPumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    state.Run.PumpClock.start();
}

// The trial's quality from the cache or from a relayout.
int trialQuality(TLayoutSettings &s)
{
    TAutoLayoutState &state = expert();
    // Outside a run, or with the cache off, every call relayouts.
    if (!state.Run.Active || !state.CacheEnabled)
        return FitQuality(s);
    const TTrialKey key = currentKey(s);
    const auto hit = state.Run.Cache.constFind(key);
    // A hit writes back what the relayout would have written but runs no relayout, so the page
    // model still shows the last trial that did relayout.
    if (hit != state.Run.Cache.constEnd()) {
        ++state.Info.CacheHits;
        const TTrialResult &r = hit.value();
        s.ClueColumns = r.ClueColumns;
        s.MarginTop = r.MarginTop;
        s.MarginLeft = r.MarginLeft;
        s.MarginRight = r.MarginRight;
        s.MarginBottom = r.MarginBottom;
        s.asWordBankHeight = r.WordBankHeight;
        return r.Quality;
    }
    // Only a miss relayouts; its result is stored under the key read before the relayout changed
    // the settings.
    const int quality = FitQuality(s);
    state.Run.Cache.insert(key, {quality, s.ClueColumns, s.MarginTop, s.MarginLeft, s.MarginRight,
                                 s.MarginBottom, s.asWordBankHeight});
    return quality;
}

void afterTrial()
{
    TAutoLayoutState &state = expert();
    // Outside a run, no trial is counted and no events are pumped.
    if (!state.Run.Active)
        return;
    ++state.Info.Trials;
    emit TLayoutEvents::Instance().AutoLayoutProgress(state.Run.Percent, state.Info.Trials);
    pumpMessages();
}

// The polish steps' trial: every value as the settings hold it, with the changes given.
struct TCurrent {
    // S must stay the first member: the other initializers read it, and members are initialized in
    // declaration order. Each value is the settings' value when the object is built.
    TLayoutSettings &S;
    int Columns = S.ClueColumns;
    int ClueSize = S.ClueTextFontSize;
    int Leading = S.LeadingPercentage;
    double CellW = S.CellWidth, CellH = S.CellHeight;
    double Top = S.MarginTop, Sides = S.MarginLeft, Bottom = S.MarginBottom;
    int Title = S.TitleFontSize, Subtitle = S.SubtitleFontSize;
    explicit TCurrent(TLayoutSettings &s) : S(s) {}
    bool fits(int fqr) const
    {
        // Fits writes these values into S wherever the matching Auto flag is set.
        return Fits(S, Columns, ClueSize, Leading, CellW, CellH, Top, Sides, Bottom, Title, Subtitle, fqr);
    }
};

void applyBorderMargins(TLayoutSettings &s)
{
    // With no border, left and right both take MarginLeft; with a border, all four come from the
    // frame.
    const TPageRect m = FrameAdjustedMargins(s, s.MarginTop, s.MarginLeft, s.MarginBottom);
    s.MarginTop = m.Top;
    s.MarginLeft = m.Left;
    s.MarginRight = m.Right;
    s.MarginBottom = m.Bottom;
}

} // namespace

// ---- Trials ---------------------------------------------------------------------------------------

TPageRect FrameAdjustedMargins(const TLayoutSettings &s, double top, double leftRight, double bottom)
{
    // A border replaces all three given margins: an outside of 0.25, a band total of 0.1 and an
    // inside of 0.15 give 0.5 on that side.
    TPageRect m{leftRight, top, leftRight, bottom};
    const double w = bandTotal(s);
    if (w > 0) {
        m.Left = s.FrameOutside.Left + w + s.FrameInside.Left;
        m.Top = s.FrameOutside.Top + w + s.FrameInside.Top;
        m.Right = s.FrameOutside.Right + w + s.FrameInside.Right;
        m.Bottom = s.FrameOutside.Bottom + w + s.FrameInside.Bottom;
    }
    return m;
}

bool GridFitsPaper(const TLayoutSettings &s, double cellWidth, double cellHeight, double left, double top,
                   double right, double bottom)
{
    // A word bank in mode 1 on the puzzle's own page adds its height, plus 0.1 inch, below the
    // grid. The height is the one the last relayout stored.
    if (Doc().controls().WordBankCB && s.WordBankMode == 1 && s.WordBankPage == s.PuzzlePage)
        bottom += s.asWordBankHeight + 0.1;
    // 15 columns of 0.5 inch with 1 inch sides need 9.5 inches, so they fail on 8.5 inch paper.
    return Doc().puzzle().Columns * cellWidth + left + right <= s.PaperWidth &&
           Doc().puzzle().Rows * cellHeight + top + bottom <= s.PaperHeight;
}

bool CurrentGridFitsPaper(const TLayoutSettings &s)
{
    return GridFitsPaper(s, s.CellWidth, s.CellHeight, s.MarginLeft, s.MarginTop, s.MarginRight,
                         s.MarginBottom);
}

int CountPrintedPages(TLayoutSettings &s)
{
    relayout(s);
    // Outside a run the view is asked to repaint; during a run, trials leave the view alone.
    if (!expert().Run.Active)
        emit TLayoutEvents::Instance().AutoLayoutViewInvalidated();
    // The grid's tiles replace the grid's one page: one tile and two pages give 2, while 2 x 2
    // tiles with two pages give 5.
    return Doc().page().GridTileColumns * Doc().page().GridTileRows + Doc().page().PageCount - 1;
}

int CountPrintedPages() { return CountPrintedPages(Doc().settings()); }

int FitQuality(TLayoutSettings &s)
{
    const int n = CountPrintedPages(s);
    // Scale: 0 when the grid is tiled or too big; 1 when lines overflow or more than three pages
    // print; 2 or 3 for three pages, 4 or 5 for two or fewer, the higher one when NoWidows holds.
    if (Doc().page().GridTileColumns > 1 || Doc().page().GridTileRows > 1 || !CurrentGridFitsPaper(s))
        return 0;
    // Clue lines past the last page are lost, whatever page count the composer settles on.
    if (PageModel().composition().OverflowLineCount > 0 || n > 3)
        return 1;
    const bool clean = NoWidows(s);
    if (n == 3)
        return clean ? 3 : 2;
    return clean ? 5 : 4;
}

int FitQuality() { return FitQuality(Doc().settings()); }

bool Fits(TLayoutSettings &s, int columns, int clueSize, int leading, double cellWidth, double cellHeight,
          double top, double leftRight, double bottom, int titleSize, int subtitleSize, int fqr)
{
    // Once cancelled, every trial reports a fit, so every stage and polish step ends quickly.
    if (Doc().status().ConstructCanceled)
        return true;
    // Checked before the quick paper check, so slow runs show progress even while trials are
    // rejected early.
    CheckAutoLayoutClock();
    const TPageRect m = FrameAdjustedMargins(s, top, leftRight, bottom);
    // The quick check uses the given side margin and the frame-adjusted top and bottom. A failure
    // returns before any write, relayout or trial count.
    if (!GridFitsPaper(s, cellWidth, cellHeight, leftRight, m.Top, leftRight, m.Bottom))
        return false;
    // Only values whose Auto flag is set are written. With every flag off, each trial has the same
    // key, and the cache answers all but the first.
    if (s.AutoCellSize) {
        s.CellWidth = cellWidth;
        s.CellHeight = cellHeight;
    }
    if (s.AutoMargins) {
        s.MarginTop = m.Top;
        s.MarginLeft = m.Left;
        s.MarginRight = m.Right;
        s.MarginBottom = m.Bottom;
    }
    if (s.AutoClueColumns)
        s.ClueColumns = columns;
    if (s.AutoClueSize)
        s.ClueTextFontSize = s.ClueNumberFontSize = s.AcrDwnFontSize = clueSize;
    if (s.AutoClueSpacing)
        s.LeadingPercentage = leading;
    if (s.AutoTitleSize) {
        s.TitleFontSize = titleSize;
        s.SubtitleFontSize = subtitleSize;
    }
    const int quality = trialQuality(s);
    afterTrial();
    return quality >= fqr;
}

bool FitsAnyColumns(TLayoutSettings &s, int clueSize, int leading, double cellWidth, double cellHeight,
                    double top, double leftRight, double bottom, int titleSize, int subtitleSize, int fqr)
{
    // The first count that fits wins. After a full miss, s holds the writes of the last count
    // tried, 9.
    for (int columns : ClueColumnTrialOrder)
        if (Fits(s, columns, clueSize, leading, cellWidth, cellHeight, top, leftRight, bottom, titleSize,
                 subtitleSize, fqr))
            return true;
    return false;
}

// ---- Strategies -----------------------------------------------------------------------------------

bool AutoLayout_TryBeautiful(TLayoutSettings &s, int columns, int fqr)
{
    for (const TBeautifulLevel &level : beautifulLevels()) {
        const double m = level.Margin;
        // Fixed for this strategy: leading 115, title 36 and subtitle 18, square cells, and the
        // level's margin on every side.
        auto trial = [&](int size, double cell) {
            return Fits(s, columns, size, 115, cell, cell, m, m, m, 36, 18, fqr);
        };
        if (!trial(level.GateSize, level.GateCell))
            continue;
        for (const TBeautifulList &list : level.Lists) {
            if (list.GateSize && !trial(list.GateSize, list.GateCell))
                continue;
            for (const TSizeCells &run : list.Runs)
                for (double cell : run.Cells)
                    if (trial(run.ClueSize, cell))
                        return true;
        }
    }
    return false;
}

bool AutoLayout_TryRegular(TLayoutSettings &s, int columns, int fqr)
{
    // Fixed here: 0.25 inch square cells and half-inch margins on every side.
    auto trial = [&](const TRegularTrial &t) {
        return Fits(s, columns, t.ClueSize, t.Leading, 0.25, 0.25, 0.5, 0.5, 0.5, t.Title, t.Subtitle, fqr);
    };
    if (!trial(kRegularGate))
        return false;
    for (const TRegularList &list : regularLists()) {
        if (list.Gate.ClueSize && !trial(list.Gate))
            continue;
        for (const TRegularTrial &t : list.Trials)
            if (trial(t))
                return true;
    }
    return false;
}

// The column count is unused: each row tries every count through FitsAnyColumns.
bool AutoLayout_TrySquished(TLayoutSettings &s, int /*columns*/, int fqr)
{
    auto trial = [&](const TSquishedTrial &t) {
        return FitsAnyColumns(s, t.ClueSize, t.Leading, t.CellWidth, t.CellHeight, t.TopSides, t.TopSides,
                              t.Bottom, t.Title, t.Subtitle, fqr);
    };
    for (const TSquishedGroup &group : squishedGroups()) {
        if (!trial(group.Gate))
            continue;
        for (const TSquishedTrial &t : group.Trials)
            if (trial(t))
                return true;
    }
    return false;
}

bool AutoLayout_TryStage(TLayoutSettings &s, int progressBase, int strategy, int fqr)
{
    // Progress runs from progressBase + 1 to progressBase + 9. Beautiful and regular use the step
    // as the column count; squeezed stages repeat the same trials on every step.
    for (int step = 1; step <= 9; ++step) {
        setProgress(progressBase + step);
        bool ok = false;
        switch (strategy) {
        case AutoLayoutBeautiful: ok = AutoLayout_TryBeautiful(s, step, fqr); break;
        case AutoLayoutRegular: ok = AutoLayout_TryRegular(s, step, fqr); break;
        default: ok = AutoLayout_TrySquished(s, ClueColumnTrialOrder[step - 1], fqr); break;
        }
        if (ok)
            return true;
    }
    return false;
}

// ---- Polish ---------------------------------------------------------------------------------------

void Improve_SideMargins(TLayoutSettings &s, int fqr)
{
    // A border fixes every trial's margins: widening them would store margins no trial used.
    if (!s.AutoMargins || bandTotal(s) > 0)
        return;
    TCurrent t(s);
    double kept = s.MarginLeft;
    // Steps of 0.1 inch up to 1 inch; the small tolerance lets the sum of added tenths reach 1.0.
    // From 0.5, the steps tried are 0.6 through 1.0, and the first failure stops the search.
    for (double m = kept + 0.1; m <= 1.00001; m += 0.1) {
        t.Sides = m;
        if (!t.fits(fqr))
            break;
        kept = m;
    }
    // The right margin mirrors the left one.
    s.MarginLeft = s.MarginRight = kept;
}

void Improve_TitleFontSize(const TLayoutSettings &s, const QString &text, int &size)
{
    if (!s.AutoTitleSize || text.isEmpty())
        return;
    // Measured in inches on the inch canvas, so the view's zoom does not matter.
    TAsCanvas canvas;
    // Arial is used when no title font is set.
    canvas.Font.Name = s.TitleFont.isEmpty() ? QStringLiteral("Arial") : s.TitleFont;
    canvas.Font.Style = s.TitleStyle;
    canvas.Font.Size = size;
    // The room is the paper width less both side margins and 0.2 inch: 8.5 inch paper with 1 inch
    // sides leaves 6.3 inches.
    const double room = s.PaperWidth - s.MarginLeft - s.MarginRight - 0.2;
    // The size drops one point at a time, never below 1, for at most 99 rounds.
    for (int rounds = 0; rounds < 99 && canvas.TextWidth(text) > room; ++rounds) {
        size = std::max(1, size - 1);
        canvas.Font.Size = size;
    }
}

void Improve_TitleFontSize(const QString &text, int &size)
{
    Improve_TitleFontSize(Doc().settings(), text, size);
}

void Improve_TopBottomMargins(TLayoutSettings &s, int fqr)
{
    if (!s.AutoMargins || bandTotal(s) > 0)
        return;
    TCurrent t(s);
    double top = s.MarginTop, bottom = s.MarginBottom;
    for (;;) {
        t.Top = top;
        // The bottom grows by 0.1 while it stays under 0.5, then the top does the same, then both
        // grow by 0.05 while their sum stays within 1 inch. From 0.25 and 0.25: the bottom goes to
        // 0.45, the top to 0.45, then both to 0.5.
        t.Bottom = bottom + 0.1;
        if (!(t.Bottom < 0.5) || !t.fits(fqr))
            break;
        bottom = t.Bottom;
    }
    for (;;) {
        t.Bottom = bottom;
        t.Top = top + 0.1;
        if (!(t.Top < 0.5) || !t.fits(fqr))
            break;
        top = t.Top;
    }
    while (top + bottom + 0.1 < 1.0001) {
        t.Top = top + 0.05;
        t.Bottom = bottom + 0.05;
        if (!t.fits(fqr))
            break;
        top = t.Top;
        bottom = t.Bottom;
    }
    s.MarginTop = top;
    s.MarginBottom = bottom;
}

void Improve_ClueSpacing(TLayoutSettings &s, int fqr)
{
    if (!s.AutoClueSpacing)
        return;
    TCurrent t(s);
    int kept = s.LeadingPercentage;
    // The leading rises one percent at a time, never past 115, and stops at the first miss.
    while (kept < 115) {
        t.Leading = kept + 1;
        if (!t.fits(fqr))
            break;
        kept = t.Leading;
    }
    s.LeadingPercentage = kept;
}

void Improve_CenterPuzzleGrid(TLayoutSettings &s, int fqr)
{
    if (!s.AutoCenter)
        return;
    const double old = s.PuzzleLeft;
    // PuzzleLeft is measured from the left margin: 8.5 inch paper, 15 columns of 0.4 inch and a
    // 0.5 inch margin give 4.25 - 3 - 0.5 = 0.75.
    s.PuzzleLeft = s.PaperWidth / 2 - Doc().puzzle().Columns * s.CellWidth / 2 - s.MarginLeft;
    if (TCurrent(s).fits(fqr))
        return;
    // The failed trial has already written its values, so the old offset is tried again to leave
    // the settings at values that fit.
    s.PuzzleLeft = old;
    if (!TCurrent(s).fits(fqr))
        InternalError(QStringLiteral("In Improve_CenterPuzzleGrid, Fits() failed to restore parameters."));
}

// ---- Pages ----------------------------------------------------------------------------------------

int DefaultWordBankPage(const TLayoutSettings &s)
{
    // With separate pages (mode 3), the bank goes on the page opposite the puzzle: puzzle page 1
    // gives 2. Any other mode gives page 1.
    return s.AutoLayoutPageChoice == 3 ? 3 - s.PuzzlePage : 1;
}

int DefaultWordBankPage() { return DefaultWordBankPage(Doc().settings()); }

int ApplyPageChoice(TPageChoice choice, bool remember)
{
    TPageQuestion &question = expert().Question;
    // Noted so that AskPageChoice can record what a title edit should reuse.
    question.ChoiceApplied = true;
    question.LastChoice = choice;
    // Writes Doc().settings(), not the trial; remembering turns off the question and stores the
    // page mode. The result is 2 for one page and 3 otherwise.
    switch (choice) {
    case TPageChoice::OnePage:
        if (remember) {
            Doc().settings().AskBeforeUsingTwoPages = false;
            Doc().settings().AutoLayoutPageChoice = 2;
        }
        Doc().settings().SeparateClues = false;
        Doc().settings().WordBankPage = 1;
        return 2;
    case TPageChoice::TwoPages:
        if (remember) {
            Doc().settings().AskBeforeUsingTwoPages = false;
            Doc().settings().AutoLayoutPageChoice = 1;
        }
        Doc().settings().SeparateClues = false;
        Doc().settings().WordBankPage = DefaultWordBankPage();
        return 3;
    case TPageChoice::SeparatePages:
        if (remember) {
            Doc().settings().AskBeforeUsingTwoPages = false;
            Doc().settings().AutoLayoutPageChoice = 3;
        }
        Doc().settings().SeparateClues = true;
        return 3;
    }
    return 3;
}

TPageChooser *SetPageChooser(TPageChooser *chooser)
{
    // Returns the previous chooser, so that choosers can be nested and restored.
    return std::exchange(expert().Question.Chooser, chooser);
}

int AskPageChoice()
{
    TAutoLayoutState &state = expert();
    // Page mode 2 answers 5 without asking; any mode other than 1, asking turned off or no chooser
    // answers 3.
    if (Doc().settings().AutoLayoutPageChoice == 2)
        return 5;
    if (Doc().settings().AutoLayoutPageChoice != 1 || !Doc().settings().AskBeforeUsingTwoPages ||
        !state.Question.Chooser)
        return 3;
    // A title edit takes the answer this puzzle's question already had.
    if (state.TitleEdit.Running && state.TitleEdit.Answer == TTitleEditAnswer::Chosen)
        return ApplyPageChoice(state.TitleEdit.Choice, false) == 2 ? 5 : 3;
    if (state.TitleEdit.Running && state.TitleEdit.Answer == TTitleEditAnswer::Closed)
        return 3;
    state.Question.ChoiceApplied = false;
    const int result = state.Question.Chooser->AskPages();
    state.TitleEdit.Answer =
        state.Question.ChoiceApplied ? TTitleEditAnswer::Chosen : TTitleEditAnswer::Closed;
    state.TitleEdit.Choice = state.Question.LastChoice;
    // A chooser result of 2 maps to 5; anything else, including a closed question, maps to 3.
    return result == 2 ? 5 : 3;
}

// Installs itself for its lifetime and puts the previous chooser back when destroyed.
ScriptedPageChooser::ScriptedPageChooser() : m_previous(SetPageChooser(this)) {}

ScriptedPageChooser::~ScriptedPageChooser() { SetPageChooser(m_previous); }

int ScriptedPageChooser::AskPages()
{
    ++Asked;
    // An empty script answers 0, which is the same as closing the question without a button.
    if (Answers.isEmpty())
        return 0;
    const Answer a = Answers.takeFirst();
    return ApplyPageChoice(a.Choice, a.Remember);
}

// ---- Progress, give-up ------------------------------------------------------------------------

void ShowAutoLayoutProgress()
{
    TAutoLayoutState &state = expert();
    // Shown at most once per run; the delay since the run started is recorded for the run's
    // figures.
    if (state.Run.ProgressShown)
        return;
    state.Run.ProgressShown = true;
    state.Info.ProgressShown = true;
    state.Info.ProgressShownAfterMs = state.Run.StartMs >= 0 ? nowMs() - state.Run.StartMs : 0;
    emit TLayoutEvents::Instance().AutoLayoutProgressDue();
}

void HideAutoLayoutProgress()
{
    TRun &run = expert().Run;
    if (!run.ProgressShown)
        return;
    run.ProgressShown = false;
    emit TLayoutEvents::Instance().AutoLayoutProgressOver();
}

void CheckAutoLayoutClock()
{
    TAutoLayoutState &state = expert();
    // Only during a run that has a start time and no window yet, once 2.1 seconds have passed.
    if (state.Run.Active && !state.Run.ProgressShown && state.Run.StartMs >= 0 &&
        nowMs() - state.Run.StartMs > kProgressDelayMs)
        ShowAutoLayoutProgress();
}

QString AutoLayoutGiveUpText(bool twoPages)
{
    return QStringLiteral("The Auto-Layout expert can't squeeze your puzzle down to %1. ")
               .arg(twoPages ? QStringLiteral("two pages") : QStringLiteral("one page")) +
           ParagraphBreak +
           QStringLiteral("This might be because the current Auto-Layout settings don't allow it to ") +
           QStringLiteral("change the things it needs to change. The Expert is being disabled. ") +
           QStringLiteral("To reenable the Auto-Layout expert and change its settings, ") +
           QStringLiteral("pull down the Layout menu and select the first item.");
}

void AutoLayoutGiveUp(bool twoPages)
{
    // Turns the expert off before the message, so nothing runs it again while the notice is open.
    Doc().controls().AutoLayout = false;
    emit TLayoutEvents::Instance().AutoLayoutUnchecked();
    showInformation(AutoLayoutGiveUpText(twoPages));
}

// ---- Runs -----------------------------------------------------------------------------------------

void RunAutoLayout(int flags)
{
    TAutoLayoutState &state = expert();
    // With the expert off, only the pending flag is cleared.
    if (!Doc().controls().AutoLayout) {
        Doc().status().AutoLayoutPending = false;
        return;
    }
    // A run already under way is not restarted.
    if (state.Run.Active)
        return;
    state.Info = TAutoLayoutRunInfo{};
    // A cancel left from an earlier job (a cancelled build runs the expert next) is not ours.
    Doc().status().ConstructCanceled = false;
    const bool keepTab = (flags & AutoLayoutKeepViewTab) && AutoLayoutHooks.ViewTabCaption;
    // The tab caption is read before the run and sent back after it, so the view's tab survives.
    const QString tab = keepTab ? AutoLayoutHooks.ViewTabCaption() : QString();
    state.Run.ProgressShown = false;
    state.Run.StartMs = nowMs();
    if (flags & AutoLayoutShowProgressNow)
        ShowAutoLayoutProgress();
    DoAutoLayout();
    HideAutoLayoutProgress();
    // The cancel ended this run; it must not end the next build or run too.
    Doc().status().ConstructCanceled = false;
    if (state.Info.Outcome == TAutoLayoutOutcome::GaveUp)
        AutoLayoutGiveUp(state.Info.Quality == 2);
    if (keepTab)
        emit TLayoutEvents::Instance().AutoLayoutViewTabRestored(tab);
}

// The question is modal and the page is painted behind it: it shows the layout from before the
// run, which Doc().settings() still holds, not a trial's half-fitted values. The answer goes to
// Doc().settings(), as the form's buttons do: the page mode it asked to remember stays there, and
// the clue placement it chose goes on to the trial, with which the search goes on.
int askPageChoiceOverRunStart(TLayoutSettings &trial)
{
    // When the question will not be asked, no copy is laid out.
    if (Doc().settings().AutoLayoutPageChoice != 1 || !Doc().settings().AskBeforeUsingTwoPages ||
        !expert().Question.Chooser)
        return AskPageChoice();
    // A copy is laid out, so that what the composer settles does not stay in Doc().settings().
    TLayoutSettings shown = Doc().settings();
    relayout(shown);
    emit TLayoutEvents::Instance().AutoLayoutViewInvalidated();
    // The clue placement from before the question is saved, so Doc().settings() can take it back
    // once the answer has moved to the trial.
    const bool separate = Doc().settings().SeparateClues;
    const int bankPage = Doc().settings().WordBankPage;
    const int q = AskPageChoice();
    trial.AutoLayoutPageChoice = Doc().settings().AutoLayoutPageChoice;
    trial.AskBeforeUsingTwoPages = Doc().settings().AskBeforeUsingTwoPages;
    // The answer's placement goes to the trial, and Doc().settings() gets its earlier values back.
    trial.SeparateClues = std::exchange(Doc().settings().SeparateClues, separate);
    trial.WordBankPage = std::exchange(Doc().settings().WordBankPage, bankPage);
    return q;
}

bool DoAutoLayout()
{
    TAutoLayoutState &state = expert();
    TBusy busy;
    // RunAutoLayout sets the start time; a direct call sets its own here.
    if (state.Run.StartMs < 0)
        state.Run.StartMs = nowMs();
    state.Run.Active = true;
    // Keys hold only settings values, so results from an earlier run, made for other content, must
    // not answer this one.
    state.Run.Cache.clear();
    state.Run.PumpClock.invalidate();
    Doc().status().AutoLayoutPending = true;
    // The trials change a copy of the settings; Doc().settings() takes the layout that fitted.
    TLayoutSettings trial = Doc().settings();
    trial.WordBankPage = DefaultWordBankPage(trial);
    state.Run.FrameBandTotal = SumValuesAfterEquals(trial.FrameStyle);
    // Separate clue pages follow page mode 3 from the start.
    trial.SeparateClues = trial.AutoLayoutPageChoice == 3;
    state.Run.Trial = &trial;

    bool ok = false;
    int q = 5;
    {
        // Held until the end of this block, so input stays guarded through the whole search and
        // the final layout.
        const std::shared_ptr<void> guard =
            AutoLayoutHooks.GuardInput ? AutoLayoutHooks.GuardInput() : nullptr;
        if (trial.AutoNewColumn)
            trial.NewColumnDown = true;
        setProgress(2);
        // The first try sets the threshold to 5 and the columns to 2, with new columns for Down
        // when AutoNewColumn allows it.
        ok = AutoLayout_TryBeautiful(trial, 2, 5);
        if (!ok) {
            if (trial.AutoNewColumn)
                trial.NewColumnDown = false;
            ok = AutoLayout_TryStage(trial, 20, AutoLayoutBeautiful, 5);
        }
        if (!ok)
            ok = AutoLayout_TryStage(trial, 40, AutoLayoutRegular, 5);
        if (!ok) {
            // Reached only when no beautiful or regular layout reaches 5. An answer of 3 repeats
            // those strategies at threshold 3 before squeezing.
            q = askPageChoiceOverRunStart(trial);
            if (q == 3) {
                if (trial.AutoNewColumn) {
                    trial.NewColumnDown = true;
                    setProgress(60);
                    ok = AutoLayout_TryBeautiful(trial, 2, 3);
                    if (!ok)
                        trial.NewColumnDown = false;
                }
                if (!ok)
                    ok = AutoLayout_TryStage(trial, 60, AutoLayoutBeautiful, 3);
                if (!ok)
                    ok = AutoLayout_TryStage(trial, 70, AutoLayoutRegular, 3);
            }
            if (!ok)
                ok = AutoLayout_TryStage(trial, 80, AutoLayoutSquished, q);
        }
        if (!ok) {
            // The last squeeze lowers the threshold by one, to 4 from 5 or to 2 from 3, accepting
            // widows.
            q = q == 5 ? 4 : 2;
            ok = AutoLayout_TryStage(trial, 90, AutoLayoutSquished, q);
        }

        if (ok && !Doc().status().ConstructCanceled) {
            Improve_SideMargins(trial, q);
            Improve_TitleFontSize(trial, Doc().controls().PuzzleTitle, trial.TitleFontSize);
            Improve_TitleFontSize(trial, Doc().controls().PuzzleSubtitle, trial.SubtitleFontSize);
            // The solution header is kept to at most two thirds of the subtitle: subtitle 12 turns
            // a header of 10 into 8. Subtitle 8 gives 5, which is below 6 and drops to 0.
            if (2 * trial.SubtitleFontSize < 3 * trial.SolutionHeaderFontSize) {
                trial.SolutionHeaderFontSize = 2 * trial.SubtitleFontSize / 3;
                if (trial.SolutionHeaderFontSize < 6)
                    trial.SolutionHeaderFontSize = 0;
            }
            Improve_TopBottomMargins(trial, q);
            Improve_ClueSpacing(trial, q);
            Improve_CenterPuzzleGrid(trial, q);
        }
        setProgress(100);
        emit TLayoutEvents::Instance().AutoLayoutProgress(100, state.Info.Trials);
        // A cancel during the polish counts too: its later trials all "fitted".
        const bool canceled = Doc().status().ConstructCanceled;

        state.Info.Quality = q;
        if (canceled) {
            state.Info.Outcome = TAutoLayoutOutcome::Canceled;
        } else if (!ok) {
            // Nothing fitted: the layout from before the run stays, not the last squeeze.
            state.Info.Outcome = TAutoLayoutOutcome::GaveUp;
        } else {
            state.Info.Outcome = TAutoLayoutOutcome::Fitted;
            if (trial.AutoMargins)
                applyBorderMargins(trial);
            Doc().settings() = trial;
        }
        // The page model of the kept values: the last trial may have been a rejected one.
        relayout(Doc().settings());
        if (state.Info.Outcome == TAutoLayoutOutcome::Fitted) {
            // Two pages put the bank on page 1; otherwise it goes opposite the puzzle. A change
            // means one more relayout.
            const int bankPage = Doc().page().PageCount == 2 ? 1 : 3 - Doc().settings().PuzzlePage;
            if (bankPage != Doc().settings().WordBankPage) {
                Doc().settings().WordBankPage = bankPage;
                relayout(Doc().settings());
            }
        }
        ok = state.Info.Outcome == TAutoLayoutOutcome::Fitted;
        // The run is ended before the block closes and the trial copy it points to goes away.
        state.Run.Cache.clear();
        state.Run.Active = false;
        state.Run.Trial = nullptr;
    }
    Doc().status().AutoLayoutPending = false;
    emit TLayoutEvents::Instance().AutoLayoutPagesSet(Doc().page().PageCount);
    emit TLayoutEvents::Instance().AutoLayoutViewInvalidated();
    return ok;
}

void AutoLayoutAfterTitleEdit()
{
    TAutoLayoutState &state = expert();
    // Skipped while a run is pending or active, during another title-edit run, with the expert
    // off, or when re-running on spill is turned off.
    if (Doc().status().AutoLayoutPending || state.TitleEdit.Running || state.Run.Active ||
        !Doc().controls().AutoLayout || !Doc().settings().AutoLayout_OnSpill)
        return;
    state.TitleEdit.Running = true;
    const int n = CountPrintedPages();
    // A rerun is needed past two pages, except for exactly three pages in the separate-pages mode.
    if (n > 2 && (Doc().settings().AutoLayoutPageChoice != 3 || n > 3)) {
        // A checkpoint is taken before the run changes the layout.
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("formatting by Auto-Layout expert"));
        RunAutoLayout(AutoLayoutKeepViewTab);
    }
    state.TitleEdit.Running = false;
}

// The next title edit that needs the question asks it again.
void ForgetTitleEditPageAnswer() { expert().TitleEdit.Answer = TTitleEditAnswer::NotAsked; }

// ---- Trial cache and figures ----------------------------------------------------------------------

void SetAutoLayoutCacheEnabled(bool on) { expert().CacheEnabled = on; }

// An empty function brings back the steady clock.
void SetAutoLayoutClock(std::function<qint64()> nowMs) { expert().Clock.NowMs = std::move(nowMs); }

const TAutoLayoutRunInfo &LastAutoLayoutRun() { return expert().Info; }

const TLayoutSettings &AutoLayoutTrialSettings()
{
    const TRun &run = expert().Run;
    // During a run this is the trial copy, otherwise Doc().settings().
    return run.Trial ? *run.Trial : Doc().settings();
}
