// Make Puzzle's fill run by several processes at once: the helpers are forked, share a small
// block of memory with this process, write their fill into it and end without returning.
#include "constructportfolio.h"

#include "trv600.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>
#include <tuple>
#include <utility>

namespace {

constexpr int kIndexBits = 6; // a step count and a process number make one key
constexpr int kMostHelpers = (1 << kIndexBits) - 1;
constexpr long long kNoKey = LLONG_MAX;
constexpr int kUncluedTier = 3; // TRVLastFillTierCount's words without a clue

// Different seeds for the helpers, apart from the restarts' and the retries' own steps.
constexpr int kSeedStride = 7919;

// Once one fill is complete, the others have this many times its steps to do better: when no
// fill can hold every theme word with a clue for every word, the build does not wait for the
// slowest process.
constexpr long long kSlack = 2;

long long KeyOf(long long steps, int index) { return (steps << kIndexBits) | index; }

bool IsLetterCode(char code)
{
    return code != TRV_BLOCK && code != TRV_EMPTY && code != TRV_EDGE && code != TRV_REMOVED;
}

// The helper that runs in this process, for the engine's progress callback.
TConstructPortfolio *s_helperOf = nullptr;

int QuietBox(const char *, const char *, int buttons)
{
    return buttons == TRV_MB_OK ? TRV_IDOK : TRV_IDIGNORE;
}

void HelperInfo(int, int)
{
    if (s_helperOf && s_helperOf->Step())
        TRVUserCancel();
}

} // namespace

struct TConstructPortfolio::TShared {
    std::atomic<long long> BestKey{kNoKey};       // the winner so far
    std::atomic<long long> FirstComplete{kNoKey}; // the fewest steps of a complete fill
    std::atomic<int> Cancelled{0};
};

struct TConstructPortfolio::TSlot {
    std::atomic<int> Done{0};
    int State = TRV_TOTALLY_EXHAUSTED;
    int Complete = 0;
    int Placed = 0;
    int Stopped = 0; // outrun or cancelled: its fill takes no part
    int Unclued = 0; // the fill's words without a clue
    long long Steps = 0;
};

namespace {

void LowerTo(std::atomic<long long> &value, long long to)
{
    long long now = value.load();
    while (to < now && !value.compare_exchange_weak(now, to)) {
    }
}

} // namespace

static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the processes share these through memory");

TConstructPortfolio::TConstructPortfolio(int helpers, QList<QByteArray> themeWords)
    : m_helpers(helpers < 0 ? 0 : helpers > kMostHelpers ? kMostHelpers : helpers),
      m_themeWords(std::move(themeWords))
{}

TConstructPortfolio::~TConstructPortfolio()
{
    StopHelpers();
    if (m_shared)
        munmap(m_shared, m_bytes);
}

TConstructPortfolio::TSlot &TConstructPortfolio::Slot(int index) const
{
    auto *table = reinterpret_cast<TSlot *>(reinterpret_cast<char *>(m_shared) + sizeof(TShared));
    return table[index];
}

char *TConstructPortfolio::Cells(int index) const
{
    char *cells = reinterpret_cast<char *>(m_shared) + sizeof(TShared) + sizeof(TSlot) * size_t(m_helpers + 1);
    return cells + size_t(index) * size_t(m_columns) * size_t(m_rows);
}

void TConstructPortfolio::Start(int options, int attempts, const std::function<void()> &prepare)
{
    if (m_helpers == 0)
        return;
    m_columns = TRVGetWidth();
    m_rows = TRVGetHeight();
    m_placeable = PlaceableThemeWords(m_themeWords);
    m_bytes = sizeof(TShared) + (sizeof(TSlot) + size_t(m_columns) * size_t(m_rows)) * size_t(m_helpers + 1);
    void *memory = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        m_helpers = 0;
        return;
    }
    m_shared = new (memory) TShared;
    for (int i = 0; i <= m_helpers; ++i)
        new (&Slot(i)) TSlot;
    m_pids.assign(size_t(m_helpers), 0);
    for (int i = 1; i <= m_helpers; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The helper: only the engine and the shared block from here on, and no return into
            // the window's code.
            try {
                if (prepare)
                    prepare();
                RunHelper(i, options, attempts);
            } catch (...) {
            }
            _exit(0);
        }
        if (pid > 0)
            m_pids[size_t(i - 1)] = pid;
        else { // not started: no fill
            Slot(i).Stopped = 1;
            Slot(i).Done.store(1);
        }
    }
}

void TConstructPortfolio::RunHelper(int index, int options, int attempts)
{
    s_helperOf = this;
    m_index = index;
    m_clock = 0;
    TRVEstablishDrawCellCallBacks(nullptr, nullptr, nullptr, nullptr);
    TRVEstablishThemeWordCallBacks(nullptr);
    TRVSetMessageBoxHandler(QuietBox);
    TRVEstablishConstructInfoCB(HelperInfo);
    TRVSetConstructSeed(5 + kSeedStride * index);
    const int state = TRVConstructKeepingThemeWords(options, attempts);

    char *cells = Cells(index);
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 1; c <= m_columns; ++c)
            cells[(r - 1) * m_columns + (c - 1)] = TRVGetCell(c, r);
    Publish(state);
}

void TConstructPortfolio::Publish(int state)
{
    TSlot &slot = Slot(m_index);
    slot.State = state;
    slot.Complete = state == TRV_FINISHED || state == TRV_FORWARD;
    slot.Placed = PlacedThemeWords(m_themeWords);
    // A process stopped at the slack keeps the best fill it made within it, and takes part with
    // it where it is complete: a slower process may hold more theme words than the fastest one,
    // made before a retry that would have placed the rest.
    const bool atSlack = m_outrun && m_slackLimit > 0;
    slot.Stopped = m_cancelled || (m_outrun && !(atSlack && slot.Complete)) ? 1 : 0;
    slot.Unclued = TRVLastFillTierCount(kUncluedTier);
    slot.Steps = atSlack ? m_slackLimit : m_clock;
    if (!slot.Stopped && slot.Complete) {
        LowerTo(m_shared->FirstComplete, m_clock);
        // A build with theme words sees every word from the start, and few of its fills have a
        // clue for every word: waiting for one costs more than it gains.
        if (slot.Placed >= m_placeable && (slot.Unclued == 0 || !m_themeWords.isEmpty()))
            LowerTo(m_shared->BestKey, KeyOf(m_clock, m_index));
    }
    slot.Done.store(1, std::memory_order_release);
}

bool TConstructPortfolio::Step()
{
    ++m_clock;
    if (!m_shared)
        return false;
    const long long complete = m_shared->FirstComplete.load(std::memory_order_relaxed);
    if (m_shared->Cancelled.load(std::memory_order_relaxed) != 0 ||
        KeyOf(m_clock, m_index) > m_shared->BestKey.load(std::memory_order_relaxed)) {
        m_outrun = true;
        m_slackLimit = 0;
    } else if (!m_outrun && complete != kNoKey && m_clock > kSlack * complete) {
        m_outrun = true;
        m_slackLimit = kSlack * complete;
    }
    return m_outrun;
}

void TConstructPortfolio::Cancel()
{
    m_cancelled = true;
    if (m_shared)
        m_shared->Cancelled.store(1);
}

int TConstructPortfolio::Finish(int state, const std::function<void()> &waiting)
{
    m_winner = 0;
    m_winnerSteps = m_clock;
    if (!m_shared)
        return state;
    Publish(state);
    m_winnerSteps = Slot(0).Steps;
    // Every helper ends: it finishes, is outrun by the winner's steps, or is cancelled.
    for (;;) {
        bool running = false;
        for (int i = 1; i <= m_helpers; ++i) {
            pid_t &pid = m_pids[size_t(i - 1)];
            if (pid == 0)
                continue;
            const pid_t ended = waitpid(pid, nullptr, WNOHANG);
            if (ended == 0 || (ended < 0 && errno == EINTR)) {
                running = true;
                continue;
            }
            pid = 0; // ended; a helper that ended without its fill has none
        }
        if (!running)
            break;
        if (m_cancelled)
            m_shared->Cancelled.store(1);
        if (waiting)
            waiting();
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    if (m_cancelled)
        return state;

    // The most complete fill with the most theme words and the fewest words without a clue, then
    // the one of the fewest steps, then the lower process. A fill stopped by a cancel or by a
    // winner, or made past the slack of the fastest complete one (which would have stopped it,
    // had that one been known sooner), takes no part; a complete fill stopped at the slack does.
    // When none takes part, this process's own fill stands.
    const long long complete = m_shared->FirstComplete.load();
    auto rank = [](const TSlot &slot, int index) {
        return std::tuple(slot.Complete, slot.Placed, -slot.Unclued, -slot.Steps, -index);
    };
    int winner = -1;
    for (int i = 0; i <= m_helpers; ++i) {
        const TSlot &slot = Slot(i);
        if (!slot.Done.load(std::memory_order_acquire) || slot.Stopped ||
            (complete != kNoKey && slot.Steps > kSlack * complete))
            continue;
        if (winner < 0 || rank(slot, i) > rank(Slot(winner), winner))
            winner = i;
    }
    winner = std::max(winner, 0);
    if (winner == 0)
        return state;
    Adopt(winner);
    m_winner = winner;
    m_winnerSteps = Slot(winner).Steps;
    return Slot(winner).State;
}

void TConstructPortfolio::Adopt(int index)
{
    const char *cells = Cells(index);
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 1; c <= m_columns; ++c) {
            const char code = cells[(r - 1) * m_columns + (c - 1)];
            if (TRVGetCell(c, r) == code || TRVIsCellFixed(c, r))
                continue;
            if (IsLetterCode(code))
                TRVSetCellUnfixed(c, r, code);
            else
                TRVSetCellOnly(c, r, code);
        }
}

void TConstructPortfolio::StopHelpers()
{
    for (pid_t &pid : m_pids) {
        if (pid == 0)
            continue;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
}

int TConstructPortfolio::PlaceableThemeWords(const QList<QByteArray> &themeWords)
{
    std::map<qsizetype, int> ofLength;
    for (const QByteArray &word : themeWords)
        ++ofLength[word.size()];
    int placeable = 0;
    for (const auto &[length, count] : ofLength)
        placeable += std::min(count, TRVGetWLCount(int(length)));
    return placeable;
}

int TConstructPortfolio::PlacedThemeWords(const QList<QByteArray> &themeWords)
{
    if (themeWords.isEmpty())
        return 0;
    // The words of the grid: runs of two letters or more, across then down.
    QList<QByteArray> entries;
    const int columns = TRVGetWidth(), rows = TRVGetHeight();
    auto run = [&](int c, int r, int dc, int dr) {
        QByteArray word;
        for (;; c += dc, r += dr) {
            const bool inside = c <= columns && r <= rows;
            const char code = inside ? TRVGetCell(c, r) : char(TRV_EDGE);
            if (inside && code != TRV_BLOCK && code != TRV_EDGE && code != TRV_REMOVED) {
                word += code == TRV_EMPTY ? '\0' : char(std::toupper(static_cast<unsigned char>(code)));
                continue;
            }
            if (word.size() >= 2 && !word.contains('\0'))
                entries << word;
            word.clear();
            if (!inside)
                return;
        }
    };
    for (int r = 1; r <= rows; ++r)
        run(1, r, 1, 0);
    for (int c = 1; c <= columns; ++c)
        run(c, 1, 0, 1);
    int placed = 0;
    for (const QByteArray &word : themeWords) {
        const qsizetype at = entries.indexOf(word.toUpper());
        if (at >= 0) {
            entries.removeAt(at);
            ++placed;
        }
    }
    return placed;
}
