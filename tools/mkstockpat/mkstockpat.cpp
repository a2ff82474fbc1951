// mkstockpat: makes the stock-pattern file StockPat beside the program.
//
//   mkstockpat --size CxR --count N --dict FOLDER --out PART [--seed S] [--budget STEPS]
//              [--max-run L]
//     generates N patterns of C columns and R rows and writes them (headers and rows, CR LF)
//     to the part file PART. With N = 0 every valid pattern of the size is enumerated (only
//     for tiny grids). Each pattern has half-turn symmetry, connected open cells, every open
//     cell in an across and a down slot, slots 3 to L (at most 17) long, and is kept only when
//     the engine fills it from the dictionary in FOLDER/ZEDAVIV within the step budget.
//   mkstockpat --size CxR --long K/N --dict FOLDER --out PART [--seed S] [--budget STEPS]
//     the patterns with long entries of the size (see LongPlans), part K (0 .. N-1) of N, so
//     that one size can be made by several processes side by side.
//   mkstockpat --join OUT PART...
//     writes the file OUT: the file header, BEGIN, the parts in the given order, END.
//
// Everything is deterministic: a fixed seed, an own draw (next() % n) and a budget counted in
// engine steps, never in time, so the file is byte-identical between builds and machines.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "trv600.h"
#include "writefile.h"

namespace {

// The engine's dictionary holds words of up to 17 letters: no slot may be longer.
constexpr int LongestWord = 17;
// Every slot of a pattern with long entries that is not one of them is 3 to 7 letters long.
constexpr int FillRun = 7;
// What a fill slot of the longest length adds to the cost of a pattern with long entries.
constexpr int SevenLetterCost = 4;

struct Options {
    int columns = 0;
    int rows = 0;
    int count = 0;
    int part = -1; // the long patterns: part `part` of `parts`
    int parts = 0;
    uint32_t seed = 20240611;
    long budget = 400000;
    int maxRun = 15;
    std::string dict = ".";
    std::string out;
};

// A long entry: across or down, its row (across) or column (down), first cell and length.
struct LongSlot {
    bool across = true;
    int line = 0, start = 0, length = 0;
};

// A pattern: true for a block, row by row. The cells of long entries are fixed open, and the
// blocks that end them are fixed.
struct Grid {
    int w = 0, h = 0;
    std::vector<char> block;
    std::vector<char> fixedOpen;
    std::vector<char> fixedBlock;
    std::vector<LongSlot> longs;
    char &at(int r, int c) { return block[static_cast<size_t>(r * w + c)]; }
    char at(int r, int c) const { return block[static_cast<size_t>(r * w + c)]; }
    size_t index(int r, int c) const { return static_cast<size_t>(r * w + c); }
    bool fixed(int r, int c) const { return fixedOpen[index(r, c)] || fixedBlock[index(r, c)]; }
    int blocks() const { return static_cast<int>(std::count(block.begin(), block.end(), 1)); }
    bool isLong(bool across, int line, int start, int length) const
    {
        return std::any_of(longs.begin(), longs.end(), [&](const LongSlot &s) {
            return s.across == across && s.line == line && s.start == start && s.length == length;
        });
    }
    void reset(int width, int height)
    {
        w = width;
        h = height;
        block.assign(static_cast<size_t>(w * h), 0);
        fixedOpen.assign(static_cast<size_t>(w * h), 0);
        fixedBlock.assign(static_cast<size_t>(w * h), 0);
        longs.clear();
    }
};

class Draw
{
public:
    explicit Draw(uint32_t seed) : m_gen(seed) {}
    // 0 .. n-1, by next() % n: the same numbers on every standard library.
    int below(int n) { return static_cast<int>(m_gen() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 m_gen;
};

// Runs of open cells in one line; false when one is 1 or 2 long, or longer than maxRun without
// being one of the pattern's long entries.
bool LineOk(const Grid &g, bool across, int index, int maxRun)
{
    const int len = across ? g.w : g.h;
    int run = 0;
    for (int i = 0; i <= len; ++i) {
        const bool open = i < len && !(across ? g.at(index, i) : g.at(i, index));
        if (open) {
            ++run;
        } else {
            if (run > 0 && (run < 3 || (run > maxRun && !g.isLong(across, index, i - run, run))))
                return false;
            run = 0;
        }
    }
    return true;
}

bool RunsOk(const Grid &g, int maxRun)
{
    for (int r = 0; r < g.h; ++r)
        if (!LineOk(g, true, r, maxRun))
            return false;
    for (int c = 0; c < g.w; ++c)
        if (!LineOk(g, false, c, maxRun))
            return false;
    return true;
}

// No run of 1 or 2 open cells in the lines through (r, c) and its partner.
bool ShortRunsAbsentAround(const Grid &g, int r, int c)
{
    const int big = 1 << 20;
    return LineOk(g, true, r, big) && LineOk(g, true, g.h - 1 - r, big) && LineOk(g, false, c, big) &&
           LineOk(g, false, g.w - 1 - c, big);
}

bool Connected(const Grid &g)
{
    std::vector<char> seen(g.block.size(), 0);
    std::vector<int> stack;
    int open = 0;
    for (size_t i = 0; i < g.block.size(); ++i)
        if (!g.block[i]) {
            ++open;
            if (stack.empty() && !seen[i]) {
                stack.push_back(static_cast<int>(i));
                seen[i] = 1;
            }
        }
    if (open == 0)
        return false;
    int reached = 0;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        ++reached;
        const int r = i / g.w, c = i % g.w;
        const int nr[4] = {r - 1, r + 1, r, r}, nc[4] = {c, c, c - 1, c + 1};
        for (int k = 0; k < 4; ++k) {
            if (nr[k] < 0 || nr[k] >= g.h || nc[k] < 0 || nc[k] >= g.w)
                continue;
            const int j = nr[k] * g.w + nc[k];
            if (!g.block[static_cast<size_t>(j)] && !seen[static_cast<size_t>(j)]) {
                seen[static_cast<size_t>(j)] = 1;
                stack.push_back(j);
            }
        }
    }
    return reached == open;
}

// The smallest text of the pattern under the turns and mirrors that keep its size.
std::string CanonicalKey(const Grid &g)
{
    std::string best;
    const int transforms = g.w == g.h ? 8 : 4;
    for (int t = 0; t < transforms; ++t) {
        std::string key;
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c) {
                int sr = r, sc = c;
                if (t & 1)
                    sc = g.w - 1 - sc;
                if (t & 2)
                    sr = g.h - 1 - sr;
                if (t & 4)
                    std::swap(sr, sc);
                key += g.at(sr, sc) ? '*' : '-';
            }
        if (best.empty() || key < best)
            best = key;
    }
    return best;
}

double BlockShare(const Grid &g) { return static_cast<double>(g.blocks()) / (g.w * g.h); }

// The block share wanted: 14-18 % from 13 x 13 up, a looser range for small grids.
void ShareRange(int w, int h, double &lo, double &hi)
{
    if (std::min(w, h) >= 13) {
        lo = 0.14;
        hi = 0.18;
    } else {
        lo = 0.08;
        hi = 0.24;
    }
}

void SetPair(Grid &g, int r, int c, char v)
{
    g.at(r, c) = v;
    g.at(g.h - 1 - r, g.w - 1 - c) = v;
}

// One random pattern; false when the attempt ran into a dead end.
bool RandomPattern(Draw &draw, int w, int h, int maxRun, Grid &g)
{
    g.reset(w, h);
    double lo, hi;
    ShareRange(w, h, lo, hi);
    const int minBlocks = static_cast<int>(std::ceil(lo * w * h - 1e-9));
    const int maxBlocks = static_cast<int>(std::floor(hi * w * h + 1e-9));
    const int target = minBlocks + draw.below(maxBlocks - minBlocks + 1);
    // Give up after a run of refused placements: a fresh attempt is cheaper than a dead end.
    const int refusals = 60 + w * h / 4;
    for (int refused = 0; refused < refusals;) {
        if (g.blocks() >= target && RunsOk(g, maxRun))
            break;
        // Break a run that is still too long first, else place anywhere.
        int r = -1, c = -1;
        std::vector<std::pair<int, int>> longCells;
        std::vector<int> across(static_cast<size_t>(w * h), 0), down(static_cast<size_t>(w * h), 0);
        for (int rr = 0; rr < h; ++rr)
            for (int cc = 0, start = 0; cc <= w; ++cc)
                if (cc == w || g.at(rr, cc)) {
                    for (int k = start; k < cc; ++k)
                        across[static_cast<size_t>(rr * w + k)] = cc - start;
                    start = cc + 1;
                }
        for (int cc = 0; cc < w; ++cc)
            for (int rr = 0, start = 0; rr <= h; ++rr)
                if (rr == h || g.at(rr, cc)) {
                    for (int k = start; k < rr; ++k)
                        down[static_cast<size_t>(k * w + cc)] = rr - start;
                    start = rr + 1;
                }
        // Cells in a run that is too long and that can take a block without leaving a run of
        // one or two; those in an across and a down run that are both too long come first.
        std::vector<std::pair<int, int>> both;
        for (int i = 0; i < w * h; ++i) {
            const bool a = across[static_cast<size_t>(i)] > maxRun, d = down[static_cast<size_t>(i)] > maxRun;
            if (!a && !d)
                continue;
            const int rr = i / w, cc = i % w;
            SetPair(g, rr, cc, 1);
            const bool fits = ShortRunsAbsentAround(g, rr, cc);
            SetPair(g, rr, cc, 0);
            if (!fits)
                continue;
            longCells.emplace_back(rr, cc);
            if (a && d)
                both.emplace_back(rr, cc);
        }
        if (!both.empty())
            longCells.swap(both);
        if (!longCells.empty()) {
            const auto &p = longCells[static_cast<size_t>(draw.below(static_cast<int>(longCells.size())))];
            r = p.first;
            c = p.second;
        } else {
            r = draw.below(h);
            c = draw.below(w);
            if (g.at(r, c)) {
                ++refused;
                continue;
            }
        }
        SetPair(g, r, c, 1);
        if (g.blocks() > maxBlocks || !ShortRunsAbsentAround(g, r, c) || !Connected(g)) {
            SetPair(g, r, c, 0);
            ++refused;
        }
    }
    const double share = BlockShare(g);
    return RunsOk(g, maxRun) && Connected(g) && share >= lo - 1e-9 && share <= hi + 1e-9;
}

using Cells = std::vector<std::pair<int, int>>;

// How far the lines of a pattern with long entries are from good ones: `hard` counts what must
// not be (runs of one or two, runs longer than maxRun that are not long entries), `soft` what
// published grids avoid (strips of four or more blocks, much seven-letter fill) and what makes
// the long entries hard to fill (long runs across them).
struct Cost {
    int hard = 0, soft = 0;
    Cost &operator+=(const Cost &o)
    {
        hard += o.hard;
        soft += o.soft;
        return *this;
    }
    Cost &operator-=(const Cost &o)
    {
        hard -= o.hard;
        soft -= o.soft;
        return *this;
    }
};

// The runs and block strips of one line.
Cost LineCost(const Grid &g, bool across, int i, int maxRun)
{
    Cost cost;
    const int len = across ? g.w : g.h;
    int run = 0, strip = 0;
    for (int k = 0; k <= len; ++k) {
        const bool inside = k < len;
        const bool block = inside && (across ? g.at(i, k) : g.at(k, i));
        if (inside && !block) {
            ++run;
        } else if (run > 0) {
            const bool isLong = g.isLong(across, i, k - run, run);
            if (run < 3) {
                cost.hard += 3 - run;
            } else if (run > maxRun && !isLong) {
                cost.hard += run - maxRun;
            } else if (run > 4 && !isLong) {
                // A run across a long entry is kept short: the fewer letters it holds, the more
                // words fit the letter it shares with the long entry.
                for (int q = k - run; q < k; ++q)
                    if (g.fixedOpen[across ? g.index(i, q) : g.index(q, i)]) {
                        cost.soft += run - 4;
                        break;
                    }
                // Seven-letter fill is kept to what published grids have: the long entries are
                // the pattern's point, and the theme fit score counts every slot of seven
                // letters or more that the user's words leave empty.
                if (run == maxRun)
                    cost.soft += SevenLetterCost;
            }
            run = 0;
        }
        if (block) {
            ++strip;
        } else {
            if (strip >= 4)
                cost.soft += strip - 3;
            strip = 0;
        }
    }
    return cost;
}

// The cost of a pattern with long entries, kept up to date while blocks change: the lines
// and two-by-two squares a change touches are recounted, the rest is remembered. Open cells
// that fall apart are rare at these block shares: the caller checks that once at the end.
class PatternCost
{
public:
    PatternCost(Grid &g, int maxRun) : m_g(g), m_maxRun(maxRun)
    {
        double lo, hi;
        ShareRange(g.w, g.h, lo, hi);
        m_minBlocks = static_cast<int>(std::ceil(lo * g.w * g.h - 1e-9));
        m_maxBlocks = static_cast<int>(std::floor(hi * g.w * g.h + 1e-9));
        m_limit = m_maxBlocks;
        recount();
    }
    int minBlocks() const { return m_minBlocks; }
    int maxBlocks() const { return m_maxBlocks; }
    /** Counts blocks beyond `most` as hard faults (at most the share allows). */
    void limitBlocks(int most) { m_limit = std::min(most, m_maxBlocks); }
    int hard() const
    {
        return m_lines.hard + std::max(0, m_minBlocks - m_blocks) + std::max(0, m_blocks - m_limit);
    }
    int total() const { return 10 * hard() + m_lines.soft + m_squares; }
    bool lineFaulty(bool across, int i) const
    {
        return (across ? m_rows : m_columns)[static_cast<size_t>(i)].hard > 0;
    }

    void recount()
    {
        m_rows.assign(static_cast<size_t>(m_g.h), Cost());
        m_columns.assign(static_cast<size_t>(m_g.w), Cost());
        m_lines = Cost();
        for (int r = 0; r < m_g.h; ++r)
            m_lines += m_rows[static_cast<size_t>(r)] = LineCost(m_g, true, r, m_maxRun);
        for (int c = 0; c < m_g.w; ++c)
            m_lines += m_columns[static_cast<size_t>(c)] = LineCost(m_g, false, c, m_maxRun);
        m_squares = 0;
        for (int r = 0; r + 1 < m_g.h; ++r)
            for (int c = 0; c + 1 < m_g.w; ++c)
                m_squares += square(r, c);
        m_blocks = m_g.blocks();
    }

    // Turns each of the cells (and its partner) from block to open or back; undo() puts the
    // last change back.
    void toggle(const Cells &cells)
    {
        m_saved = {m_lines, m_squares, m_blocks, {}, {}, cells};
        int touchedRows[8], touchedColumns[8], nRows = 0, nColumns = 0;
        std::pair<int, int> corners[32];
        int nCorners = 0;
        const auto addUnique = [](int *list, int &n, int v) {
            if (std::find(list, list + n, v) == list + n)
                list[n++] = v;
        };
        for (const auto &[r, c] : cells)
            for (const auto &[pr, pc] :
                 {std::make_pair(r, c), std::make_pair(m_g.h - 1 - r, m_g.w - 1 - c)}) {
                addUnique(touchedRows, nRows, pr);
                addUnique(touchedColumns, nColumns, pc);
                for (int dr = -1; dr <= 0; ++dr)
                    for (int dc = -1; dc <= 0; ++dc) {
                        const std::pair<int, int> corner(pr + dr, pc + dc);
                        if (corner.first >= 0 && corner.second >= 0 && corner.first + 1 < m_g.h &&
                            corner.second + 1 < m_g.w &&
                            std::find(corners, corners + nCorners, corner) == corners + nCorners)
                            corners[nCorners++] = corner;
                    }
            }
        for (int i = 0; i < nCorners; ++i)
            m_squares -= square(corners[i].first, corners[i].second);
        for (const auto &[r, c] : cells) {
            const int cellsOfPair = (r == m_g.h - 1 - r && c == m_g.w - 1 - c) ? 1 : 2;
            m_blocks += m_g.at(r, c) ? -cellsOfPair : cellsOfPair;
            SetPair(m_g, r, c, m_g.at(r, c) ? 0 : 1);
        }
        for (int i = 0; i < nCorners; ++i)
            m_squares += square(corners[i].first, corners[i].second);
        for (int i = 0; i < nRows; ++i) {
            Cost &line = m_rows[static_cast<size_t>(touchedRows[i])];
            m_saved.rows.emplace_back(touchedRows[i], line);
            m_lines -= line;
            m_lines += line = LineCost(m_g, true, touchedRows[i], m_maxRun);
        }
        for (int i = 0; i < nColumns; ++i) {
            Cost &line = m_columns[static_cast<size_t>(touchedColumns[i])];
            m_saved.columns.emplace_back(touchedColumns[i], line);
            m_lines -= line;
            m_lines += line = LineCost(m_g, false, touchedColumns[i], m_maxRun);
        }
    }
    void undo()
    {
        for (const auto &[r, c] : m_saved.cells)
            SetPair(m_g, r, c, m_g.at(r, c) ? 0 : 1);
        for (const auto &[i, line] : m_saved.rows)
            m_rows[static_cast<size_t>(i)] = line;
        for (const auto &[i, line] : m_saved.columns)
            m_columns[static_cast<size_t>(i)] = line;
        m_lines = m_saved.lines;
        m_squares = m_saved.squares;
        m_blocks = m_saved.blocks;
    }

private:
    int square(int r, int c) const
    {
        return m_g.at(r, c) && m_g.at(r + 1, c) && m_g.at(r, c + 1) && m_g.at(r + 1, c + 1);
    }

    struct Saved {
        Cost lines;
        int squares = 0, blocks = 0;
        std::vector<std::pair<int, Cost>> rows, columns;
        Cells cells;
    };
    Grid &m_g;
    int m_maxRun;
    int m_minBlocks = 0, m_maxBlocks = 0, m_limit = 0;
    std::vector<Cost> m_rows, m_columns;
    Cost m_lines;
    int m_squares = 0, m_blocks = 0;
    Saved m_saved;
};

// Places the blocks around the long entries: simulated annealing toggles one cell or two
// neighbours (with their partners; never a fixed cell; a block and an open neighbour trade
// places), keeping a change when the cost falls,
// or now and then when it rises while the temperature is high; half the moves take a cell of
// a line with a fault while there is one. A last descent then tries every change of up to
// three cells in a row or column and takes the best one (fewest hard faults first) while
// that improves. False when the pattern still has a hard fault.
bool AnnealPattern(Draw &draw, int maxRun, Grid &g)
{
    const int w = g.w, h = g.h;
    Cells free; // one cell of each pair that may change
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (r * w + c <= (h - 1 - r) * w + (w - 1 - c) && !g.fixed(r, c))
                free.emplace_back(r, c);
    if (free.empty())
        return false;
    const auto changeable = [&](int r, int c) {
        return r >= 0 && r < h && c >= 0 && c < w && !g.fixed(r, c);
    };
    PatternCost cost(g, maxRun);
    // The annealing keeps two pairs of blocks in hand for the descent, which mends the last
    // faults mostly by adding blocks.
    cost.limitBlocks(std::max(cost.minBlocks(), cost.maxBlocks() - 4));
    // Start near the share wanted.
    const int target = cost.minBlocks() + draw.below(cost.maxBlocks() - 4 - cost.minBlocks() + 1);
    for (int tries = 0; g.blocks() < target && tries < w * h; ++tries) {
        const auto &[r, c] = free[static_cast<size_t>(draw.below(static_cast<int>(free.size())))];
        SetPair(g, r, c, 1);
    }
    cost.recount();
    std::vector<char> best = g.block;
    int bestTotal = cost.total();
    const int steps = 150 * static_cast<int>(free.size());
    std::vector<int> faulty;
    for (int step = 0; step < steps && bestTotal > 0; ++step) {
        const double temperature = 8.0 * std::pow(0.01, static_cast<double>(step) / steps);
        auto [r, c] = free[static_cast<size_t>(draw.below(static_cast<int>(free.size())))];
        if (cost.hard() > 0 && draw.below(2) == 0) {
            faulty.clear(); // rows as 0 .. h-1, columns as h ..
            for (int i = 0; i < h; ++i)
                if (cost.lineFaulty(true, i))
                    faulty.push_back(i);
            for (int i = 0; i < w; ++i)
                if (cost.lineFaulty(false, i))
                    faulty.push_back(h + i);
            if (!faulty.empty()) {
                const int line = faulty[static_cast<size_t>(draw.below(static_cast<int>(faulty.size())))];
                const int k = draw.below(line < h ? w : h);
                r = line < h ? line : k;
                c = line < h ? k : line - h;
                if (!changeable(r, c))
                    continue;
            }
        }
        Cells move{{r, c}};
        if (draw.below(3) == 0) {
            const int d = draw.below(4);
            const int r2 = r + (d == 0) - (d == 1), c2 = c + (d == 2) - (d == 3);
            if (changeable(r2, c2) && !(r2 == h - 1 - r && c2 == w - 1 - c))
                move.emplace_back(r2, c2);
        }
        const int before = cost.total();
        cost.toggle(move);
        const int delta = cost.total() - before;
        if (delta <= 0 || draw.below(1 << 20) < std::exp(-delta / temperature) * (1 << 20)) {
            if (cost.total() < bestTotal) {
                bestTotal = cost.total();
                best = g.block;
            }
        } else {
            cost.undo();
        }
    }
    g.block = best;
    cost.limitBlocks(cost.maxBlocks());
    cost.recount();
    // The descent.
    for (bool improved = true; improved && cost.total() > 0;) {
        improved = false;
        Cells bestMove;
        std::pair<int, int> bestSeen(cost.hard(), cost.total());
        for (const auto &[r, c] : free)
            for (int d = 0; d < 5; ++d)
                for (int span = 1; span <= (d == 0 ? 1 : 2); ++span) {
                    Cells move{{r, c}};
                    const int dr = d == 1 ? 1 : d == 2 ? -1 : 0, dc = d == 3 ? 1 : d == 4 ? -1 : 0;
                    bool ok = true;
                    for (int k = 1; k <= span && d > 0; ++k) {
                        const int r2 = r + k * dr, c2 = c + k * dc;
                        ok = ok && changeable(r2, c2) && !(r2 == h - 1 - r && c2 == w - 1 - c);
                        move.emplace_back(r2, c2);
                    }
                    if (!ok)
                        continue;
                    cost.toggle(move);
                    if (std::make_pair(cost.hard(), cost.total()) < bestSeen) {
                        bestSeen = {cost.hard(), cost.total()};
                        bestMove = move;
                    }
                    cost.undo();
                }
        if (!bestMove.empty()) {
            cost.toggle(bestMove);
            improved = true;
        }
    }
    return cost.hard() == 0 && Connected(g);
}

// ---- Patterns with long entries ---------------------------------------------------------------
//
// Published grids of 13 x 13 and up carry their long entries (the theme answers) in symmetric
// pairs or alone across the middle row, with the rest of the fill 3 to 7 letters long. A
// user's topic list is matched against the slot lengths (the theme fit score), so each size
// gets a plan per combination of long lengths a list is likely to need (LongPlans); a plan's
// entries are placed (PlaceLongEntries), the blocks laid around them (AnnealPattern), and the
// pattern kept when the engine fills it.

// The long entries of one pattern: their lengths, ascending (a length once per pair, or once
// for an entry alone in the middle row), and the number of the plan's variant (0 = first).
struct Plan {
    std::vector<int> lengths;
    int variant = 0;
};

// The longest entry of a size: the grid's width, but never past the dictionary's longest
// words. The shortest long entry has 8 letters.
int LongestEntry(int columns) { return std::min(columns, LongestWord); }

// The plans of a size, in file order. The core covers what topic lists need, since a word
// finds a place only in a slot of its own length:
//   - one pair (or a middle entry) of each length from 8 to the longest;
//   - two lengths together, for every two of 8 to 13 letters (most topic words that are long
//     are 8 to 13 letters), and 9 or 11 letters with each of the longer ones;
//   - three lengths of 8 to 13 together: a list of four to six words holds three long lengths
//     about as often as it holds two.
// Published grids of these sizes have their longest entries mostly 8 to 10 letters long, a good
// share run from edge to edge, and fewer are 11 to 14 letters long. The core alone leans to 11
// to 13 letters (the combinations need them), so further variants of 8 to 10 letters and of
// the grid-spanning length are added until the longest entries are about 35 % 8 to 10, 40 % in
// between and 25 % spanning: as close to the published shares as the combinations allow
// without doubling the build time. Grids wider than 17 have no spanning entry (no word is that
// long), so they get only the variants of 8 to 10 letters.
std::vector<Plan> LongPlans(int columns)
{
    const int longest = LongestEntry(columns);
    const int common = std::min(longest, 13);
    std::vector<Plan> plans;
    std::map<std::vector<int>, int> variants;
    const auto add = [&](std::vector<int> lengths) {
        std::sort(lengths.begin(), lengths.end());
        plans.push_back({lengths, variants[lengths]++});
    };
    for (int a = 8; a <= longest; ++a)
        add({a});
    for (int a = 8; a <= common; ++a)
        for (int b = a + 1; b <= common; ++b)
            add({a, b});
    for (int b = 14; b <= longest; ++b)
        for (int a : {9, 11})
            add({a, b});
    for (int a = 8; a <= common; ++a)
        for (int b = a + 1; b <= common; ++b)
            for (int c = b + 1; c <= common; ++c)
                add({a, b, c});
    // Variants towards the published proportions; shares counted by the longest entry.
    int shortLongest = 0, middle = 0, spanning = 0;
    for (const Plan &p : plans) {
        const int top = p.lengths.back();
        (top <= 10 ? shortLongest : top == longest ? spanning : middle) += 1;
    }
    const std::vector<std::vector<int>> shortKinds{{8}, {9}, {10}, {8, 10}, {9, 10}, {8, 9}, {8, 9, 10}};
    const std::vector<std::vector<int>> spanningKinds{{longest}, {8, longest}, {10, longest}, {12, longest}};
    // Shares of the three classes: 35, 40 and 25 %.
    for (size_t k = 0; shortLongest * 40 < middle * 35; ++k, ++shortLongest)
        add(shortKinds[k % shortKinds.size()]);
    for (size_t k = 0; longest == columns && spanning * 40 < middle * 25; ++k, ++spanning)
        add(spanningKinds[k % spanningKinds.size()]);
    // Three entries of one length, a pair and one across the middle row, as many published
    // grids carry their theme: for the lengths that can stand centred, from 15 columns up and
    // at least four short of the width (three rows of nearly the width leave too little room to
    // fill). Last, so that the plans before keep their draws.
    for (int a = 9; columns >= 15 && a <= std::min(common, columns - 4); a += 2)
        if ((columns - a) % 2 == 0)
            add({a, a});
    return plans;
}

// The plan's name: the size, "long" and the lengths, with a letter for a later variant;
// at most 20 characters.
std::string PlanName(int w, int h, const Plan &plan)
{
    std::string name = std::to_string(w) + "x" + std::to_string(h) + " long";
    for (int n : plan.lengths)
        name += " " + std::to_string(n);
    if (plan.variant > 0)
        name += static_cast<char>('a' + plan.variant);
    return name;
}

// A first cell for an entry of `length` in a line of `size` cells: the entry touches an edge
// or leaves at least three cells beside it (a rest of one or two would be blocked, and the
// blocks would reach into the rows or columns next to it), when it can.
int EntryStart(Draw &draw, int length, int size)
{
    std::vector<int> starts;
    for (int s = 0; s + length <= size; ++s) {
        const int after = size - s - length;
        if ((s == 0 || s >= 4) && (after == 0 || after >= 4))
            starts.push_back(s);
    }
    if (starts.empty())
        return draw.below(size - length + 1);
    return starts[static_cast<size_t>(draw.below(static_cast<int>(starts.size())))];
}

// Lines (rows or columns counted from the near edge) for `pairs` pairs of long entries in a
// grid `size` lines deep, with the middle line taken when `middle`: the lines from the third
// to the middle, at least two apart (with their partners and the middle one); three or more
// apart is preferred. Empty when there is no such choice.
std::vector<int> EntryLines(Draw &draw, int pairs, int size, bool middle)
{
    const int half = size / 2;
    std::vector<std::vector<int>> choices[2];
    for (uint32_t mask = 0; mask < (1u << half); ++mask) {
        if ((mask & 3u) || __builtin_popcount(mask) != pairs)
            continue;
        std::vector<int> lines, all;
        for (int r = 2; r < half; ++r)
            if (mask & (1u << r))
                lines.push_back(r);
        for (int r : lines) {
            all.push_back(r);
            all.push_back(size - 1 - r);
        }
        if (middle)
            all.push_back(half);
        std::sort(all.begin(), all.end());
        int least = size;
        for (size_t i = 1; i < all.size(); ++i)
            least = std::min(least, all[i] - all[i - 1]);
        if (least >= 3)
            choices[1].push_back(lines);
        if (least >= 2)
            choices[0].push_back(lines);
    }
    const auto &pool = !choices[1].empty() && draw.below(3) != 0 ? choices[1] : choices[0];
    if (pool.empty())
        return {};
    return pool[static_cast<size_t>(draw.below(static_cast<int>(pool.size())))];
}

// Blocks (r, c) and its partner for good; false when one of them is fixed open.
bool FixBlock(Grid &g, int r, int c)
{
    if (g.fixedOpen[g.index(r, c)])
        return false;
    SetPair(g, r, c, 1);
    g.fixedBlock[g.index(r, c)] = 1;
    g.fixedBlock[g.index(g.h - 1 - r, g.w - 1 - c)] = 1;
    return true;
}

// Puts the long entries of the plan into an empty grid, in symmetric pairs: the first across,
// a further one across or down; one length may instead stand alone across the middle row when
// its parity allows (a plan of three lengths always does that when it can, leaving room for
// the others). Crossing long entries are allowed: a pair gives each word two places. An entry
// not at an edge ends at a block; a rest of one or two cells between a block and an edge or
// another block is blocked too, until none is left. False when the entries do not fit.
bool PlaceLongEntries(Draw &draw, const Plan &plan, Grid &g)
{
    const int w = g.w, h = g.h;
    std::vector<int> lengths = plan.lengths;
    for (int i = static_cast<int>(lengths.size()) - 1; i > 0; --i)
        std::swap(lengths[static_cast<size_t>(i)], lengths[static_cast<size_t>(draw.below(i + 1))]);
    int centred = -1;
    if (h % 2) {
        std::vector<int> fits;
        for (size_t i = 0; i < lengths.size(); ++i)
            if ((w - lengths[i]) % 2 == 0)
                fits.push_back(static_cast<int>(i));
        if (!fits.empty()) {
            const int pick = fits[static_cast<size_t>(draw.below(static_cast<int>(fits.size())))];
            const int length = lengths[static_cast<size_t>(pick)];
            const bool repeated = std::count(lengths.begin(), lengths.end(), length) > 1;
            if (lengths.size() >= 3 || repeated || (length == w ? draw.below(2) == 0 : draw.below(3) == 0))
                centred = pick;
        }
    }
    std::vector<int> across, down;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (static_cast<int>(i) == centred)
            continue;
        if (!across.empty() && lengths[i] <= h && draw.below(2) == 0)
            down.push_back(lengths[i]);
        else
            across.push_back(lengths[i]);
    }
    const std::vector<int> rows = EntryLines(draw, static_cast<int>(across.size()), h, centred >= 0);
    const std::vector<int> columns = EntryLines(draw, static_cast<int>(down.size()), w, false);
    if (rows.size() != across.size() || columns.size() != down.size())
        return false;

    const auto place = [&](bool isAcross, int line, int start, int length) {
        for (int k = start; k < start + length; ++k) {
            const int r = isAcross ? line : k, c = isAcross ? k : line;
            g.fixedOpen[g.index(r, c)] = 1;
            g.fixedOpen[g.index(h - 1 - r, w - 1 - c)] = 1;
        }
        const int lines = isAcross ? h : w, size = isAcross ? w : h;
        g.longs.push_back({isAcross, line, start, length});
        if (line != lines - 1 - line)
            g.longs.push_back({isAcross, lines - 1 - line, size - start - length, length});
    };
    for (size_t i = 0; i < across.size(); ++i)
        place(true, rows[i], EntryStart(draw, across[i], w), across[i]);
    for (size_t i = 0; i < down.size(); ++i)
        place(false, columns[i], EntryStart(draw, down[i], h), down[i]);
    if (centred >= 0) {
        const int length = lengths[static_cast<size_t>(centred)];
        place(true, h / 2, (w - length) / 2, length);
    }
    for (const LongSlot &s : g.longs) {
        const int size = s.across ? w : h, end = s.start + s.length;
        const auto cell = [&](int k, int &r, int &c) {
            r = s.across ? s.line : k;
            c = s.across ? k : s.line;
        };
        int r = 0, c = 0;
        if (s.start > 0) {
            cell(s.start - 1, r, c);
            if (!FixBlock(g, r, c))
                return false;
        }
        if (end < size) {
            cell(end, r, c);
            if (!FixBlock(g, r, c))
                return false;
        }
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                if (!g.at(r, c))
                    continue;
                const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
                for (int d = 0; d < 4; ++d) {
                    int n = 0;
                    for (int rr = r + dr[d], cc = c + dc[d];
                         rr >= 0 && rr < h && cc >= 0 && cc < w && !g.at(rr, cc); rr += dr[d], cc += dc[d])
                        ++n;
                    if (n == 0 || n > 2)
                        continue;
                    for (int k = 1; k <= n; ++k)
                        if (!FixBlock(g, r + k * dr[d], c + k * dc[d]))
                            return false;
                    changed = true;
                }
            }
    }
    return true;
}

// Every valid pattern of a tiny size, in a fixed order.
std::vector<Grid> AllPatterns(int w, int h, int maxRun)
{
    std::vector<std::pair<int, int>> reps; // one cell of each symmetric pair
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (r * w + c <= (h - 1 - r) * w + (w - 1 - c))
                reps.emplace_back(r, c);
    std::vector<Grid> all;
    const uint32_t n = 1u << reps.size();
    for (uint32_t mask = 0; mask < n; ++mask) {
        Grid g;
        g.reset(w, h);
        for (size_t i = 0; i < reps.size(); ++i)
            if (mask & (1u << i))
                SetPair(g, reps[i].first, reps[i].second, 1);
        if (RunsOk(g, maxRun) && Connected(g))
            all.push_back(g);
    }
    return all;
}

long Steps = 0;
long Budget = 0;
bool Cancelled = false;
void OnProgress(int, int)
{
    ++Steps;
    if (Steps > Budget && !Cancelled) {
        Cancelled = true;
        TRVUserCancel();
    }
}
void OnRejects() {}
int Quiet(const char *, const char *, int buttons) { return buttons == TRV_MB_OK ? TRV_IDOK : TRV_IDRETRY; }

// True when the engine fills the pattern within the budget; steps gets the steps it took.
bool Fillable(const Grid &g, long &steps)
{
    TRVCreateRenumGrid(g.w, g.h);
    for (int r = 0; r < g.h; ++r)
        for (int c = 0; c < g.w; ++c)
            TRVSetCellOnly(c + 1, r + 1, g.at(r, c) ? TRV_BLOCK : TRV_EMPTY);
    TRVRenumberGrid();
    TRVThemeDeleteAll();
    Steps = 0;
    Cancelled = false;
    const int result = TRVConstructCmd(TRV_RIPUP_ALLOWED);
    steps = Steps;
    return result == TRV_FINISHED;
}

std::string TwoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Writes a pattern file whole or not at all; false (the reason printed) when it could not.
bool WriteFile(const std::string &name, const std::string &data)
{
    const std::string reason = trvtools::WriteWholeFile(name, data);
    if (!reason.empty())
        std::fprintf(stderr, "mkstockpat: cannot write %s: %s\n", name.c_str(), reason.c_str());
    return reason.empty();
}

int Join(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkstockpat --join OUT PART...\n");
        return 2;
    }
    std::string data = "TRV -- Stock Patterns\r\nBEGIN\r\n";
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mkstockpat: cannot read %s\n", argv[i]);
            return 1;
        }
        data.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    data += "END.\r\n";
    if (!WriteFile(argv[2], data))
        return 1;
    return 0;
}

bool ParseArgs(int argc, char **argv, Options &o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &o.columns, &o.rows) != 2)
                return false;
        } else if (key == "--count") {
            o.count = std::atoi(value.c_str());
        } else if (key == "--long") {
            if (std::sscanf(value.c_str(), "%d/%d", &o.part, &o.parts) != 2)
                return false;
        } else if (key == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (key == "--budget") {
            o.budget = std::atol(value.c_str());
        } else if (key == "--max-run") {
            o.maxRun = std::atoi(value.c_str());
        } else if (key == "--dict") {
            o.dict = value;
        } else if (key == "--out") {
            o.out = value;
        } else {
            return false;
        }
    }
    const bool longOk = o.parts == 0 || (o.parts >= 1 && o.part >= 0 && o.part < o.parts && o.columns >= 8 &&
                                         o.rows >= 8 && o.rows / 2 <= 31);
    return argc % 2 == 1 && o.columns >= 3 && o.columns <= 51 && o.rows >= 3 && o.rows <= 51 &&
           o.count >= 0 && o.budget > 0 && o.maxRun >= 3 && o.maxRun <= LongestWord && longOk &&
           !o.out.empty();
}

// One pattern as the part file writes it: header and rows, CR LF.
std::string PatternText(const Grid &g, const std::string &name)
{
    std::string data = "(" + std::to_string(g.w) + "*" + std::to_string(g.h) + ") " + name + "\r\n";
    for (int r = 0; r < g.h; ++r) {
        for (int c = 0; c < g.w; ++c)
            data += g.at(r, c) ? '*' : '-';
        data += "\r\n";
    }
    return data;
}

struct Summary {
    int tried = 0;
    long stepsTotal = 0, stepsMax = 0;
    double shareMin = 1, shareMax = 0, shareSum = 0;
    void kept(const Grid &g, long steps)
    {
        stepsTotal += steps;
        stepsMax = std::max(stepsMax, steps);
        const double share = BlockShare(g);
        shareMin = std::min(shareMin, share);
        shareMax = std::max(shareMax, share);
        shareSum += share;
    }
    void print(const std::string &what, int kept) const
    {
        const long n = std::max(kept, 1);
        std::printf(
            "%-14s kept %d/%d tried, blocks %.1f-%.1f %% (mean %.1f %%), fill steps mean %ld max %ld\n",
            what.c_str(), kept, tried, 100 * (kept ? shareMin : 0), 100 * shareMax, 100 * shareSum / n,
            stepsTotal / n, stepsMax);
    }
};

// The patterns with long entries of part `o.part` of `o.parts`: each plan draws from its own
// stream, so a plan's pattern does not depend on how the plans are split into parts. Fill
// steps have a long tail, so many layouts are tried with the budget and only then a few with
// four times as much; the patterns kept also fill fast for the user. A plan whose layouts all
// fail is left out with a warning, except a single length: every length must have a pattern.
int MakeLongPatterns(const Options &o)
{
    const std::vector<Plan> plans = LongPlans(o.columns);
    const size_t from = plans.size() * static_cast<size_t>(o.part) / static_cast<size_t>(o.parts);
    const size_t to = plans.size() * static_cast<size_t>(o.part + 1) / static_cast<size_t>(o.parts);
    struct Stage {
        int layouts;
        long budget;
    };
    const Stage stages[2] = {{24, o.budget}, {8, 4 * o.budget}};
    std::string data;
    Summary sum;
    int kept = 0, missingSingles = 0;
    for (size_t i = from; i < to; ++i) {
        const Plan &plan = plans[i];
        Draw draw(o.seed ^ (static_cast<uint32_t>(o.columns * 1000 + o.rows) * 2654435761u) ^
                  (static_cast<uint32_t>(i + 1) * 40503u << 8));
        bool done = false;
        for (const Stage &stage : stages) {
            Budget = stage.budget;
            for (int layout = 0, tries = 0; layout < stage.layouts * 50 && tries < stage.layouts && !done;
                 ++layout) {
                Grid g;
                g.reset(o.columns, o.rows);
                if (!PlaceLongEntries(draw, plan, g) || !AnnealPattern(draw, FillRun, g))
                    continue;
                ++tries;
                ++sum.tried;
                long steps = 0;
                if (Fillable(g, steps)) {
                    data += PatternText(g, PlanName(o.columns, o.rows, plan));
                    sum.kept(g, steps);
                    ++kept;
                    done = true;
                }
            }
        }
        if (!done) {
            std::fprintf(stderr, "mkstockpat: no fillable layout for %s\n",
                         PlanName(o.columns, o.rows, plan).c_str());
            missingSingles += plan.lengths.size() == 1;
        }
    }
    if (!WriteFile(o.out, data))
        return 1;
    sum.print(std::to_string(o.columns) + "x" + std::to_string(o.rows) + " long " +
                  std::to_string(o.part + 1) + "/" + std::to_string(o.parts),
              kept);
    return missingSingles > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--join") == 0)
        return Join(argc, argv);
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: mkstockpat --size CxR --count N --dict FOLDER --out PART "
                             "[--seed S] [--budget STEPS] [--max-run L]\n"
                             "       mkstockpat --size CxR --long K/N --dict FOLDER --out PART "
                             "[--seed S] [--budget STEPS]\n"
                             "       mkstockpat --join OUT PART...\n");
        return 2;
    }
    if (!o.out.empty() && o.out[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            o.out = std::string(cwd) + "/" + o.out;
    }
    // The engine reads ZEDAVIV from the current folder.
    if (chdir(o.dict.c_str()) != 0) {
        std::fprintf(stderr, "mkstockpat: cannot enter %s\n", o.dict.c_str());
        return 1;
    }
    TRVSetMessageBoxHandler(Quiet);
    TRVEstablishConstructInfoCB(OnProgress);
    TRVEstablishRejectedWordsCB(OnRejects);
    Budget = o.budget;
    if (o.parts > 0)
        return MakeLongPatterns(o);

    // Each size draws from its own stream, so the sizes do not depend on one another.
    Draw draw(o.seed ^ static_cast<uint32_t>(o.columns * 1000 + o.rows) * 2654435761u);
    std::vector<Grid> kept;
    std::set<std::string> keys;
    Summary sum;
    const auto consider = [&](const Grid &g) {
        if (!keys.insert(CanonicalKey(g)).second)
            return;
        ++sum.tried;
        long steps = 0;
        if (Fillable(g, steps)) {
            kept.push_back(g);
            sum.kept(g, steps);
        }
    };
    if (o.count == 0) {
        if (o.columns * o.rows > 25) {
            std::fprintf(stderr, "mkstockpat: enumerating every pattern is only for tiny grids\n");
            return 2;
        }
        for (const Grid &g : AllPatterns(o.columns, o.rows, o.maxRun))
            consider(g);
    } else {
        const int maxTries = o.count * 40;
        for (int attempt = 0;
             attempt < maxTries * 50 && static_cast<int>(kept.size()) < o.count && sum.tried < maxTries;
             ++attempt) {
            Grid g;
            if (RandomPattern(draw, o.columns, o.rows, o.maxRun, g))
                consider(g);
        }
    }

    const std::string size = std::to_string(o.columns) + "x" + std::to_string(o.rows);
    std::string data;
    for (size_t i = 0; i < kept.size(); ++i)
        data += PatternText(kept[i], "Standard " + size + " " + TwoDigits(static_cast<int>(i + 1)));
    if (!WriteFile(o.out, data))
        return 1;
    sum.print(size, static_cast<int>(kept.size()));
    if (o.count > 0 && static_cast<int>(kept.size()) < o.count) {
        std::fprintf(stderr, "mkstockpat: only %d of %d patterns of %s could be filled\n",
                     static_cast<int>(kept.size()), o.count, size.c_str());
        return 1;
    }
    return 0;
}
