// Make Puzzle without a window: a request holds what the controls said, a command runs it on the
// engine (symmetrical) or the freeform builder, and a progress object carries the steps, the
// percent and the cancel between the command and whoever shows them.
#pragma once

#include "loose.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TConstructPortfolio;
#include <functional>

/** The most theme words handed to the engine, and the most letters of one. */
constexpr int kMaxThemeWordsSent = 1000;
constexpr int kMaxThemeWordLetters = 255;

/** A word of the word list as the build sees it. */
struct TBuildThemeWord {
    QString Word;       // as typed in the list
    QByteArray Letters; // its answer in engine letters (at most kMaxThemeWordLetters); empty: none
};

/** The helper processes of a symmetrical build: one per further processor, at most seven. */
int DefaultBuildHelpers();
/** The smallest grid whose fill is shared out among processes: smaller ones fill at once. */
constexpr int kHelpedCells = 11 * 11;

/** Everything Make Puzzle takes from the controls, read once before the build. */
struct TBuildRequest {
    bool Freeform = false;             // the document's puzzle type
    bool EveryPuzzleDifferent = false; // "Make every puzzle different"
    std::uint32_t Seed = 5;            // the freeform search's seed when every puzzle differs
    bool RipUp = true;                 // the engine may take words out again to go on
    int Attempts = 1;                  // fills tried to place the theme words
    int Helpers = 0;                   // symmetrical: processes that fill from other seeds at once
    bool AutoSize = true;              // freeform: "Auto-size", else the document's grid size
    QStringList RejectedWords;         // the reject list, a word a line
    QList<TBuildThemeWord> ThemeWords; // symmetrical: the word list, in order
    QList<TFreeformEntry> Entries;     // freeform: the answers and clues
};

/** What a running build has done so far, and whether it should stop. The command writes the
 *  figures and calls Changed; a freeform build with automatic size calls Sized with the size it
 *  adopted, and during its long search Waiting by the clock. The hooks may let pending events
 *  run: that is where a Cancel reaches the build. */
class TBuildProgress
{
public:
    int Steps = 0;   // the engine's search steps
    int Percent = 0; // 0..100
    std::function<void(const TBuildProgress &)> Changed;
    std::function<void(int columns, int rows)> Sized;
    std::function<void()> Waiting;

    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    void Report(int percent, int steps);

private:
    bool m_cancelled = false;
};

/** A word of the list that has no place in the grid after a build. */
struct TUnplacedWord {
    QString Word;
    int Letters = 0;      // its alphabet characters
    bool HasSlot = false; // the grid has a slot of that length
};

struct TBuildResult {
    int State = -1;               // symmetrical: the engine's end state (TRV_FINISHED ...)
    TFreeformResult Freeform;     // freeform: the adopted attempt
    QList<TUnplacedWord> LeftOut; // symmetrical: the list's words without a location, in order
};

/** The calls a build makes back into its caller while it runs. */
struct TBuildHooks {
    /** The engine's theme-word report, passed on while a symmetrical build listens to it; the
     *  build registers this procedure again when it is done. */
    void (*ThemeWordLocation)(char code, int number, const char *word) = nullptr;
    /** The reject list is longer than the engine takes: only the first `sent` went. */
    std::function<void(int sent)> RejectListFull;
    /** The engine's fill is done, before the theme words are looked for. */
    std::function<void()> Constructed;
};

class TBuildCommand
{
public:
    TBuildCommand(TBuildRequest request, TBuildHooks hooks = {});

    /** Runs the build on the engine's grid (symmetrical) or on the request's entries (freeform).
     *  A cancel before the start ends it at once. Exceptions from the hooks pass through, with
     *  the engine's callbacks given back. */
    TBuildResult Run(TBuildProgress &progress);

    /** The theme words the engine takes for the current grid: those with a slot of their
     *  length, at most kMaxThemeWordsSent. */
    static QList<QByteArray> ThemeWordsForGrid(const QList<TBuildThemeWord> &words);
    /** Hands them to the engine in place of its theme words. */
    static void SendThemeWords(const QList<TBuildThemeWord> &words);

private:
    TBuildResult RunSymmetrical(TBuildProgress &progress);
    TBuildResult RunFreeform(TBuildProgress &progress);

    // Engine callbacks while a command runs.
    static void constructInfo(int steps, int percent);
    static void rejectedWords();
    static void themeWordLocation(char code, int number, const char *word);
    void NoteThemeWord(char code, int number, const char *word);

    TBuildRequest m_request;
    TBuildHooks m_hooks;
    TBuildProgress *m_progress = nullptr;
    TConstructPortfolio *m_portfolio = nullptr; // while a symmetrical build runs
    QStringList m_labels; // per theme word: its location ("12 A") once reported
};
