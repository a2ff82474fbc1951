// Make Puzzle's fill run by several processes at once.
//
// How long a backtracking fill takes depends heavily on its seed: one seed fills a grid in a
// fraction of a second where the next needs many seconds. So this process runs the engine's
// construction from its own seed, as a single build does (with the live view, the progress and
// the cancel), while helper processes run it from other seeds. They are forked from this one, so
// they hold the same grid, theme words and dictionary. The fill that is complete, with as many
// theme words as the grid's slots can hold (without theme words: with a clue for every word),
// after the fewest search steps wins; a tie goes to the lower process number. Steps, not the
// clock, decide, so the same grid and words give the same puzzle. A process stops as soon as
// another one has won in fewer steps, or once it has run twice the steps of the fastest complete
// fill. When no fill is that good, the best fill made within those steps wins (a process stopped
// there offers the best fill it had): complete first, then the most theme words, then the fewest
// words without a clue, then the fewest steps.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <sys/types.h>
#include <vector>

class TConstructPortfolio
{
public:
    /** helpers: processes besides this one (0: the build runs here alone); themeWords: the
     *  letters of the theme words the engine got, of which a winning fill holds as many as the
     *  grid's slots can. */
    TConstructPortfolio(int helpers, QList<QByteArray> themeWords);
    /** Stops the helpers still running. */
    ~TConstructPortfolio();
    TConstructPortfolio(const TConstructPortfolio &) = delete;
    TConstructPortfolio &operator=(const TConstructPortfolio &) = delete;

    /** Forks the helpers. Each calls prepare (to give up what belongs to the window), then runs
     *  TRVConstructKeepingThemeWords(options, attempts) from its own seed, and ends. A helper
     *  that cannot be started is left out. */
    void Start(int options, int attempts, const std::function<void()> &prepare);
    /** This process's search took a step: true once another process has won in fewer steps, and
     *  this one should stop. Meant for the engine's progress callback. */
    bool Step();
    /** The user cancelled: the helpers stop, and this process's own fill stands. */
    void Cancel();
    /** After this process's own construction ended with state: waits for the helpers, calling
     *  waiting every few milliseconds (where a cancel may come), takes the winning fill into the
     *  grid and returns its end state. */
    int Finish(int state, const std::function<void()> &waiting);

    /** The theme words that stand in a slot of the engine's grid, each slot counted once. */
    static int PlacedThemeWords(const QList<QByteArray> &themeWords);
    /** How many of the theme words the engine's grid could hold at once: of each length, as
     *  many as it has slots of that length. */
    static int PlaceableThemeWords(const QList<QByteArray> &themeWords);

    /** The process that made the last fill: 0 this one, else a helper. */
    int Winner() const { return m_winner; }
    /** The search steps of the last fill (the progress callbacks of the process that made it):
     *  unlike its time, the same on every run. */
    long long WinnerSteps() const { return m_winnerSteps; }

private:
    struct TShared;
    struct TSlot;

    TSlot &Slot(int index) const;
    char *Cells(int index) const;
    void RunHelper(int index, int options, int attempts);
    void Publish(int state);
    void Adopt(int index);
    void StopHelpers();

    int m_helpers;
    QList<QByteArray> m_themeWords;
    int m_columns = 0;
    int m_rows = 0;
    int m_placeable = 0; // PlaceableThemeWords, for a fill that holds all it can
    TShared *m_shared = nullptr;
    size_t m_bytes = 0;
    std::vector<pid_t> m_pids; // by helper index - 1; 0: not running
    int m_index = 0;           // this process's number: 0 here, else the helper's
    long long m_clock = 0;     // this process's search steps
    bool m_outrun = false;
    long long m_slackLimit = 0; // the steps of the slack that stopped this process, else 0
    bool m_cancelled = false;
    int m_winner = 0;
    long long m_winnerSteps = 0;
};
