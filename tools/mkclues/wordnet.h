// The WordNet 3.0 database as mkclues reads it: synsets with their lemmas, glosses and pointers,
// each lemma's senses in the index's order with the tag counts of cntlist.rev, and the marks
// that say what a sense is fit for.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mkclues {

enum Part {
    Noun,
    Verb,
    Adj,
    Adv
};
constexpr std::array<const char *, 4> kParts = {"noun", "verb", "adj", "adv"};

// A pointer of a synset to another one: its symbol ("@" hypernym, ";u" usage domain ...) and
// the target's part of speech and offset.
struct Pointer {
    std::string symbol;
    Part part = Noun;
    long offset = 0;
};

struct Synset {
    Part part = Noun;
    long offset = 0;
    int lexFile = 0;        // WordNet's lexicographer file (noun.body is 8, verb.body 29 ...)
    bool satellite = false; // an adjective satellite ("s")
    std::vector<std::string> lemmas; // as the synset spells them, "_" between words
    std::vector<int> lexIds;
    std::string rawGloss; // the whole gloss with its examples
    std::string gloss;    // the cleaned definition (cleanGloss)
    std::vector<Pointer> pointers;
    bool offensive = false;  // obscene, vulgar, an ethnic slur or disparaging
    bool dated = false;      // archaic or obsolete
    bool unfit = false;      // sexual, scatological or drug content, or offensive
    bool specialist = false; // filed under a topic domain (chemistry, Gnosticism ...)
    bool colloquial = false; // a slang or colloquial use (ICE the diamonds)
};

// One sense of a lemma. A synset that spells the lemma with capitals ("Paris", "CAT") names
// something proper rather than the common word.
struct Sense {
    const Synset *synset = nullptr;
    bool proper = false;
    int count = 0; // how often the sense was tagged in WordNet's semantic concordance
    int rank = 0;  // its place in the index, from 0 (the index lists the commonest first)
};
using Lexicon = std::map<std::string, std::vector<Sense>>;

class WordNet
{
public:
    // Reads data.*, index.* and, when there, cntlist.rev. False when no data file was found.
    bool read(const std::filesystem::path &dir);

    const Synset *synset(Part part, long offset) const;
    // The senses of a lower-case lemma in one part of speech, or null.
    const std::vector<Sense> *senses(const std::string &lemma, Part part) const;
    const Lexicon &lexicon(Part part) const { return m_lexicons[part]; }
    bool isLemma(const std::string &word) const;
    bool isLemma(const std::string &word, Part part) const { return m_lexicons[part].count(word) != 0; }
    // The senses of the lemma that WordNet's concordance tagged, summed over one part of speech.
    int tagged(const std::string &lemma, Part part) const;
    // Every synset of every part, for passes over the whole database.
    std::array<std::map<long, Synset>, 4> &synsets() { return m_synsets; }
    const std::array<std::map<long, Synset>, 4> &synsets() const { return m_synsets; }
    // The first lemma of the synset a pointer leads to, in lower case ("" when it leads nowhere).
    std::string targetName(const Pointer &p) const;

private:
    void readIndex(const std::filesystem::path &dir, Part part);

    std::array<std::map<long, Synset>, 4> m_synsets;
    std::array<Lexicon, 4> m_lexicons;
    std::array<std::map<std::string, int>, 4> m_tagged;
    std::map<std::string, int> m_counts; // "lemma%ss:lexfile:lexid" -> tag count
};

} // namespace mkclues
