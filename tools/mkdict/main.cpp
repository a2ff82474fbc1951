// main.cpp - trv_mkdict: writes the dictionary files E.P01 ... E.P17 from SCOWL word lists or
// from plain word-list files, and prints how many words each length got.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictpack.h"

static void usage()
{
    std::fprintf(stderr, "usage: trv_mkdict --out DIR [--scowl DIR --lists english,american --size 70]\n"
                         "                  [--words FILE]... [--letter C]\n");
}

// Splits at each comma or semicolon and drops empty pieces, so "english,,american;" gives just
// english and american.
static std::vector<std::string> splitList(const std::string &s)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',' || c == ';') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

int main(int argc, char **argv)
{
    std::string out, scowl, lists = "english,american";
    int size = 70;
    char letter = 'E';
    std::vector<std::string> files;
    // Every option takes the next argument as its value, so arguments are consumed in pairs.
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // A trailing option with no value, such as a final lone "--out", ends with usage and exit
        // code 2.
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        std::string v = argv[++i];
        if (a == "--out")
            out = v;
        else if (a == "--scowl")
            scowl = v;
        else if (a == "--lists")
            lists = v;
        else if (a == "--size")
            size = std::atoi(v.c_str());
        else if (a == "--words")
            files.push_back(v);
        else if (a == "--letter" && v.size() == 1 && v[0] >= 'A' && v[0] <= 'Z')
            letter = v[0];
        else {
            usage();
            return 2;
        }
    }
    if (out.empty() || (scowl.empty() && files.empty())) {
        usage();
        return 2;
    }

    std::vector<std::string> words;
    std::string error;
    // SCOWL words go in first and the word files are appended after them, so words from files rank
    // as less common and their repeats of SCOWL words are dropped.
    if (!scowl.empty() && !trvdict::readScowl(scowl, splitList(lists), size, words, &error)) {
        std::fprintf(stderr, "trv_mkdict: %s\n", error.c_str());
        return 1;
    }
    for (const auto &f : files) {
        // With lowerOnly false, capitalised words in these files are accepted.
        if (!trvdict::readWordFile(f, false, words, &error)) {
            std::fprintf(stderr, "trv_mkdict: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<trvdict::ListFile> made;
    if (!trvdict::writeDictionary(out, words, &made, &error, letter)) {
        std::fprintf(stderr, "trv_mkdict: %s\n", error.c_str());
        return 1;
    }
    size_t total = 0;
    for (const auto &lf : made) {
        // "records " carries a trailing blank so both kinds take eight columns.
        std::printf("%c.P%02d %6zu words %6zu bytes %s", letter, lf.length, lf.words, lf.bytes.size(),
                    lf.sectioned ? "sections" : "records ");
        if (lf.dropped) {
            std::printf("  (%zu less common words left out:", lf.dropped);
            for (const auto &w : lf.droppedWords)
                std::printf(" %s", w.c_str());
            // " ..." shows that more words were dropped than droppedWords lists.
            std::printf("%s)", lf.dropped > lf.droppedWords.size() ? " ..." : "");
        }
        std::printf("\n");
        // The total counts only written words, not dropped ones.
        total += lf.words;
    }
    std::printf("dictionary: %zu words in %s\n", total, out.c_str());
    return 0;
}
