// Make Puzzle's fill as the command runs it, for the benchmarks: the engine's grid and theme
// words, the program's attempts, and the helper processes that fill from other seeds at once.
// A benchmark that uses it links trv_document.
#ifndef BENCH_MAKEPUZZLEFILL_H
#define BENCH_MAKEPUZZLEFILL_H

#include "buildcommand.h"
#include "constructportfolio.h"
#include "trv600.h"

#include <QByteArray>
#include <QList>

#include <string>
#include <vector>

namespace benchfill {
inline TConstructPortfolio *Portfolio = nullptr;
inline TRVConstructInfoProc Info = nullptr;
inline const bool *CancelFlag = nullptr;

inline void Step(int steps, int percent)
{
    if (Info)
        Info(steps, percent);
    if (CancelFlag && *CancelFlag)
        Portfolio->Cancel();
    else if (Portfolio->Step())
        TRVUserCancel();
}
} // namespace benchfill

/** themeWords: those the engine was given; info: the benchmark's own progress callback, which
 *  may cancel the build by setting *cancelled and calling TRVUserCancel; steps, when given,
 *  gets the search steps of the winning fill. */
inline int MakePuzzleFill(int options, int attempts, const std::vector<std::string> &themeWords,
                          TRVConstructInfoProc info = nullptr, const bool *cancelled = nullptr,
                          long long *steps = nullptr)
{
    QList<QByteArray> words;
    for (const std::string &w : themeWords)
        if (TRVGetWLCount(static_cast<int>(w.size())) > 0)
            words << QByteArray::fromStdString(w).toUpper();
    const bool helped = TRVGetWidth() * TRVGetHeight() >= kHelpedCells;
    TConstructPortfolio portfolio(helped ? DefaultBuildHelpers() : 0, words);
    portfolio.Start(options, attempts, {});
    benchfill::Portfolio = &portfolio;
    benchfill::Info = info;
    benchfill::CancelFlag = cancelled;
    TRVEstablishConstructInfoCB(benchfill::Step);
    const int own = TRVConstructKeepingThemeWords(options, attempts);
    TRVEstablishConstructInfoCB(info);
    benchfill::Portfolio = nullptr;
    const int state = portfolio.Finish(own, {});
    if (steps)
        *steps = portfolio.WinnerSteps();
    return state;
}

#endif
