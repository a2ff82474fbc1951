// What keeps a word or a clue out of a puzzle for a general audience that includes children:
// the profanity lists from the registry, WordNet's usage labels, the senses that lie under
// sexual, scatological and drug concepts, and a screen of the words a definition uses.
#pragma once

#include "wordnet.h"

#include <map>
#include <string>

namespace mkclues {

// Words rated profane. Reads cuss's index.js ("word: 2," from 0 unlikely to 2 sure) and
// naughty-words' en.json (a JSON array of strings; a listed word rates 2, surely).
class ProfanityList
{
public:
    // False, with the reason, when the file cannot be read or holds no entry.
    bool read(const std::string &path, std::string *error);
    // 0 not listed, 1 maybe profane, 2 surely; the highest rating any list gave.
    int rating(const std::string &word) const;
    std::size_t size() const { return m_rating.size(); }

private:
    std::map<std::string, int> m_rating;
};

// True when a definition (its quoted examples aside) speaks of sexual, scatological or
// drug matters or calls itself obscene or vulgar.
bool unfitText(const std::string &raw);

// Marks every synset: offensive (WordNet's usage domains obscenity, ethnic slur and
// disparagement, or a gloss that says so), dated (archaism, archaic or obsolete), specialist
// (filed under a topic domain) and unfit (offensive, under one of the sexual, scatological or
// drug concepts, or a definition unfitText rejects).
void markSynsets(WordNet &wordnet);

} // namespace mkclues
