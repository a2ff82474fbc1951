/*
 * Loads spoken word counts from a JSON list of objects by scanning the raw text for "word" keys
 * instead of parsing the JSON. Each key's following quoted string is the word, lower-cased in
 * ASCII. The "count" number must come after it and before the next "word" key. Counts for
 * spellings that lower to the same word are summed, and counts of zero or less are ignored.
 */
#include "spoken.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mkclues {

namespace {

// The string value after "key": in text, from pos on; empty when there is none.
std::string stringAfter(const std::string &text, std::size_t pos)
{
    // Each find starts from the one before, and npos passes straight through, so a missing colon
    // or quote gives "". For instance `: "Hi"` gives Hi.
    const std::size_t colon = text.find(':', pos);
    const std::size_t open = colon == std::string::npos ? colon : text.find('"', colon);
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

} // namespace

bool SpokenCounts::read(const std::string &path, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Each object names its word before its count.
    for (std::size_t pos = text.find("\"word\""); pos != std::string::npos; pos = text.find("\"word\"", pos + 1)) {
        // pos + 6 steps past the six characters of "word" with its quotes.
        std::string word = stringAfter(text, pos + 6);
        const std::size_t key = text.find("\"count\"", pos);
        const std::size_t next = text.find("\"word\"", pos + 1);
        // A count that lies beyond the next "word" key belongs to the next object, so this word is
        // skipped rather than given that count.
        if (word.empty() || key == std::string::npos || (next != std::string::npos && key > next))
            continue;
        const std::size_t colon = text.find(':', key);
        // strtol skips blanks after the colon; a value that is not a number gives 0, which the n >
        // 0 test drops.
        const long n = colon == std::string::npos ? 0 : std::strtol(text.c_str() + colon + 1, nullptr, 10);
        for (char &c : word)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (n > 0)
            m_count[word] += n;
    }
    if (m_count.empty()) {
        if (error)
            *error = path + " holds no counted words";
        return false;
    }
    return true;
}

long SpokenCounts::count(const std::string &word) const
{
    auto it = m_count.find(word);
    return it == m_count.end() ? 0 : it->second;
}

} // namespace mkclues
