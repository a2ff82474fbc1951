// Make Puzzle's build, run from a request: the engine's fill for a symmetrical puzzle, the
// freeform builder for a freeform one.
#include "buildcommand.h"

#include "alphabet.h"
#include "constructportfolio.h"
#include "cp1252.h"
#include "document.h"
#include "puzzleinfo.h"
#include "trv600.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// The command whose engine callbacks are registered (the engine runs one build at a time).
TBuildCommand *&runningCommand()
{
    static TBuildCommand *running = nullptr;
    return running;
}

} // namespace

int DefaultBuildHelpers()
{
    return std::clamp(QThread::idealThreadCount() - 1, 0, 7);
}

void TBuildProgress::Report(int percent, int steps)
{
    Percent = percent;
    Steps = steps;
    if (Changed)
        Changed(*this);
}

TBuildCommand::TBuildCommand(TBuildRequest request, TBuildHooks hooks)
    : m_request(std::move(request)), m_hooks(std::move(hooks))
{}

QList<QByteArray> TBuildCommand::ThemeWordsForGrid(const QList<TBuildThemeWord> &words)
{
    QList<QByteArray> sent;
    for (const TBuildThemeWord &word : words) {
        if (word.Letters.isEmpty() || TRVGetWLCount(int(word.Letters.size())) == 0)
            continue;
        if (sent.size() == kMaxThemeWordsSent)
            break;
        sent << word.Letters;
    }
    return sent;
}

void TBuildCommand::SendThemeWords(const QList<TBuildThemeWord> &words)
{
    TRVThemeDeleteAll();
    for (const QByteArray &letters : ThemeWordsForGrid(words))
        TRVNewThemeWord(letters.constData(), "", 0);
}

TBuildResult TBuildCommand::Run(TBuildProgress &progress)
{
    return m_request.Freeform ? RunFreeform(progress) : RunSymmetrical(progress);
}

TBuildResult TBuildCommand::RunSymmetrical(TBuildProgress &progress)
{
    // The engine's callbacks reach this command while it runs, and go back afterwards, also
    // when a hook throws.
    struct TCallbacks {
        TBuildCommand *command;
        TBuildCommand *before = runningCommand();
        TRVConstructInfoProc info = TRVEstablishConstructInfoCB(&TBuildCommand::constructInfo);
        TRVRejectedWordsProc rejected = TRVEstablishRejectedWordsCB(&TBuildCommand::rejectedWords);
        explicit TCallbacks(TBuildCommand *c) : command(c)
        {
            runningCommand() = c;
            TRVEstablishThemeWordCallBacks(&TBuildCommand::themeWordLocation);
        }
        ~TCallbacks()
        {
            TRVEstablishConstructInfoCB(info);
            TRVEstablishRejectedWordsCB(rejected);
            TRVEstablishThemeWordCallBacks(command->m_hooks.ThemeWordLocation);
            runningCommand() = before;
            command->m_progress = nullptr;
        }
    } callbacks(this);
    m_progress = &progress;

    TBuildResult result;
    SendThemeWords(m_request.ThemeWords);
    progress.Report(0, 0);
    // A cancel before the engine starts would be forgotten by it.
    if (progress.Cancelled()) {
        result.State = TRV_USER_CANCELLED;
    } else {
        int options = m_request.RipUp ? TRV_RIPUP_ALLOWED : 0;
        if (m_request.EveryPuzzleDifferent)
            options |= TRV_CONSTRUCT_RANDOM;
        const bool helped = TRVGetWidth() * TRVGetHeight() >= kHelpedCells;
        TConstructPortfolio portfolio(helped ? m_request.Helpers : 0, ThemeWordsForGrid(m_request.ThemeWords));
        // A helper tells the window nothing: its messages and its progress stay its own.
        portfolio.Start(options, m_request.Attempts, [this] { m_hooks = {}; });
        m_portfolio = &portfolio;
        const int own = TRVConstructKeepingThemeWords(options, m_request.Attempts);
        result.State = portfolio.Finish(own, [&progress] { progress.Report(progress.Percent, progress.Steps); });
        m_portfolio = nullptr;
        if (portfolio.Winner() != 0)
            progress.Report(100, progress.Steps);
    }
    if (m_hooks.Constructed)
        m_hooks.Constructed();
    m_labels = QStringList(QList<QString>(m_request.ThemeWords.size()));
    TRVCorrectAllThemeWordLocations(1);
    // Every word left out is named, also one that no slot of the grid can hold.
    for (qsizetype e = 0; e < m_request.ThemeWords.size(); ++e) {
        if (!m_labels.at(e).isEmpty())
            continue;
        const QString word = m_request.ThemeWords.at(e).Word.trimmed();
        const int letters = CountAlphabetChars(word);
        if (letters > 0)
            result.LeftOut.append({word, letters, TRVGetWLCount(letters) > 0});
    }
    return result;
}

TBuildResult TBuildCommand::RunFreeform(TBuildProgress &progress)
{
    TFreeformOptions options;
    options.AutoSize = m_request.AutoSize;
    options.Columns = Doc().puzzle().Columns;
    options.Rows = Doc().puzzle().Rows;
    if (!options.AutoSize)
        options.GridCells = ReadFreeformGridCells();
    options.EveryPuzzleDifferent = m_request.EveryPuzzleDifferent;
    options.Seed = m_request.Seed;
    options.Cancelled = [&progress] { return progress.Cancelled(); };
    options.Progress = [&progress](int percent) { progress.Report(percent, 0); };
    options.SizeShown = [&progress](int columns, int rows) {
        if (progress.Sized)
            progress.Sized(columns, rows);
    };
    options.Pump = [&progress] {
        if (progress.Waiting)
            progress.Waiting();
    };
    TBuildResult result;
    progress.Report(0, 0);
    result.Freeform = TFreeformBuilder(m_request.Entries, options).BuildFreeformPuzzle();
    return result;
}

void TBuildCommand::constructInfo(int steps, int percent)
{
    TBuildCommand *const running = runningCommand();
    TBuildProgress *progress = running ? running->m_progress : nullptr;
    if (!progress)
        return;
    progress->Report(percent, steps);
    TConstructPortfolio *portfolio = running->m_portfolio;
    if (progress->Cancelled()) {
        TRVUserCancel();
        if (portfolio)
            portfolio->Cancel();
    } else if (portfolio && portfolio->Step()) {
        TRVUserCancel(); // another process has won
    }
}

void TBuildCommand::rejectedWords()
{
    TBuildCommand *const running = runningCommand();
    if (!running)
        return;
    // A word a line until the engine's list is full; the list's trailing line end sends none.
    const QStringList &lines = running->m_request.RejectedWords;
    int sent = 0;
    for (const QString &line : lines) {
        if (line.isEmpty() && sent == lines.size() - 1)
            break;
        const QByteArray word = Cp1252::fromUnicode(line.left(255));
        if (TRVRejectedWord(word.constData()) == 1) {
            if (running->m_hooks.RejectListFull)
                running->m_hooks.RejectListFull(sent);
            return;
        }
        ++sent;
    }
}

void TBuildCommand::themeWordLocation(char code, int number, const char *word)
{
    TBuildCommand *const running = runningCommand();
    if (!running)
        return;
    running->NoteThemeWord(code, number, word);
    if (running->m_hooks.ThemeWordLocation)
        running->m_hooks.ThemeWordLocation(code, number, word);
}

void TBuildCommand::NoteThemeWord(char code, int number, const char *word)
{
    if (number == 0) {
        if (code == ' ') // a new search: no word has a location yet
            m_labels = QStringList(QList<QString>(m_request.ThemeWords.size()));
        return;
    }
    QString letters;
    for (const char *b = word; b && *b; ++b)
        letters += EngineToDisplayLetter(*b);
    const QString upper = UpperCaseText(letters);
    const QString label =
        QString::number(number) + QLatin1Char(' ') + Cp1252::toChar(static_cast<unsigned char>(code));
    // The first entry of that word without a location takes it, as the word list does.
    for (qsizetype e = 0; e < m_request.ThemeWords.size() && e < m_labels.size(); ++e) {
        if (UpperCaseText(m_request.ThemeWords.at(e).Word) != upper)
            continue;
        if (m_labels.at(e) == label)
            break;
        if (!m_labels.at(e).isEmpty())
            continue;
        m_labels[e] = label;
        break;
    }
}
