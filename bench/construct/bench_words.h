// bench_words.h - what the fill benchmarks measure of a filled grid: the SCOWL size of its
// words (everyday: size 50 or below, common: 60, or a regular inflection of such a word), the
// words of its slots, and the 15 x 15 and larger stock patterns of StockPat.
#ifndef BENCH_WORDS_H
#define BENCH_WORDS_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_patterns.h"
#include "trv600.h"

// SCOWL size of every lower-case word of the English and American lists (lowest size wins).
inline std::map<std::string, int> ReadScowlLevels(const std::string &dir)
{
    std::map<std::string, int> level;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string list = name.substr(0, dot);
        if (list != "english-words" && list != "american-words")
            continue;
        const int lv = std::atoi(name.c_str() + dot + 1);
        std::ifstream in(e.path(), std::ios::binary);
        std::string w;
        while (std::getline(in, w)) {
            while (!w.empty() && (w.back() == '\r' || w.back() == ' '))
                w.pop_back();
            if (w.empty() || !std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                continue;
            auto it = level.find(w);
            if (it == level.end() || it->second > lv)
                level[w] = lv;
        }
    }
    return level;
}

// The base words a regular inflection could come from (plural or third person, past, -ing,
// comparative, superlative), most likely first.
inline std::vector<std::string> Bases(const std::string &w)
{
    std::vector<std::string> out;
    auto ends = [&](const char *s) {
        const size_t n = std::strlen(s);
        return w.size() > n + 1 && w.compare(w.size() - n, n, s) == 0;
    };
    auto stem = [&](size_t n) { return w.substr(0, w.size() - n); };
    auto undoubled = [&](size_t n) {
        std::string s = stem(n);
        return s.size() >= 2 && s[s.size() - 1] == s[s.size() - 2] ? s.substr(0, s.size() - 1) : s;
    };
    if (ends("ies"))
        out.push_back(stem(3) + "y");
    if (ends("es"))
        out.push_back(stem(2));
    if (ends("s") && !ends("ss"))
        out.push_back(stem(1));
    for (const char *suf : {"ed", "er"})
        if (ends(suf))
            for (const std::string &b : {stem(2), stem(1), undoubled(2), stem(3) + "y"})
                out.push_back(b);
    for (const char *suf : {"ing", "est"})
        if (ends(suf))
            for (const std::string &b : {stem(3), stem(3) + "e", undoubled(3), stem(4) + "y"})
                out.push_back(b);
    return out;
}

// True when the word is at the SCOWL size or below, or a regular inflection of such a word.
inline bool Known(const std::string &w, const std::map<std::string, int> &levels, int size)
{
    auto known = [&](const std::string &b) {
        auto it = levels.find(b);
        return b.size() >= 2 && it != levels.end() && it->second <= size;
    };
    if (known(w))
        return true;
    const std::vector<std::string> bases = Bases(w);
    return std::any_of(bases.begin(), bases.end(), known);
}

// The words of the grid's slots, in lower case, across then down (empty cells end a word).
inline std::vector<std::string> FillWords(int width, int height)
{
    std::vector<std::string> words;
    auto run = [&](int c, int r, int dc, int dr) {
        std::string word;
        for (; c <= width && r <= height; c += dc, r += dr) {
            const char code = TRVGetCell(c, r);
            if (code == TRV_BLOCK || code == TRV_REMOVED || code == TRV_EDGE || code == TRV_EMPTY) {
                if (word.size() >= 2)
                    words.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(code)));
            }
        }
        if (word.size() >= 2)
            words.push_back(word);
    };
    for (int r = 1; r <= height; ++r)
        run(1, r, 1, 0);
    for (int c = 1; c <= width; ++c)
        run(c, 1, 0, 1);
    return words;
}

// The square stock patterns of StockPat (in the current folder) of one size as rows of '#' and
// '.', at most count of them (0: all).
inline std::vector<BenchPattern> ReadStockPatterns(int size, size_t count)
{
    std::vector<BenchPattern> out;
    std::ifstream in("StockPat", std::ios::binary);
    std::string line;
    static std::vector<std::string> names; // the patterns point at their names
    names.reserve(4000);
    const std::string head = "(" + std::to_string(size) + "*" + std::to_string(size) + ")";
    while (std::getline(in, line) && (count == 0 || out.size() < count)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(head, 0) != 0)
            continue;
        names.push_back("stock-" + std::to_string(size) + "-" + std::to_string(out.size() + 1));
        BenchPattern p{names.back().c_str(), {}, {}};
        for (int r = 0; r < size && std::getline(in, line); ++r) {
            std::string row;
            for (char c : line)
                if (c == '*')
                    row += '#';
                else if (c == '-')
                    row += '.';
            p.rows.push_back(row);
        }
        if (p.rows.size() == size_t(size) &&
            std::all_of(p.rows.begin(), p.rows.end(), [&](auto &r) { return r.size() == size_t(size); }))
            out.push_back(p);
    }
    return out;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

#endif
