/*
 * Loads the WordNet database from a directory into WordNet. read parses each data file into
 * synsets keyed by offset. It then sums the cntlist.rev tag counts under sense keys cut after the
 * lexical id. Last it reads each index file into per-lemma sense lists. Senses hold pointers into
 * m_synsets, and readIndex consults m_counts, so data and counts must be loaded before any index.
 * Lookups return null or zero when a lemma or offset is absent.
 */
#include "wordnet.h"

#include "cluetext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mkclues {

namespace {

// True only for a non-empty word made entirely of the letters a to z. readIndex skips any other
// index lemma.
bool isLowerAsciiWord(const std::string &w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return c >= 'a' && c <= 'z'; });
}

// Satellites ('s') live in data.adj, so they map to Adj; any letter not listed falls back to Noun.
Part partOfLetter(char pos)
{
    switch (pos) {
    case 'v': return Verb;
    case 'a':
    case 's': return Adj;
    case 'r': return Adv;
    default: return Noun;
    }
}

// The synset type number of a sense key: 1 noun, 2 verb, 3 adjective, 4 adverb, 5 satellite.
int senseKeyType(const Synset &syn)
{
    if (syn.satellite)
        return 5;
    return syn.part == Noun ? 1 : syn.part == Verb ? 2 : syn.part == Adj ? 3 : 4;
}

// Builds the same key that read cuts out of cntlist.rev: lemma "cat", type 1, lexFile 5, lexId 0
// gives "cat%1:05:00".
std::string countKey(const std::string &lemma, int type, int lexFile, int lexId)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "%%%d:%02d:%02d", type, lexFile, lexId);
    return lemma + tail;
}

// Reads data.<part>: "offset lex_filenum ss_type w_cnt word lex_id ... p_cnt ptr... | gloss".
// Lines that begin with a blank are the licence header.
bool readDataFile(const fs::path &path, Part part, std::map<long, Synset> &synsets)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ')
            continue;
        const std::size_t bar = line.find(" | ");
        std::istringstream fields(bar == std::string::npos ? line : line.substr(0, bar));
        long offset = 0;
        std::string lexFile, ssType, wcntHex;
        // Skips any line whose first four fields cannot be read, such as a line that does not
        // start with a numeric offset.
        if (!(fields >> offset >> lexFile >> ssType >> wcntHex))
            continue;
        Synset syn;
        syn.part = part;
        syn.offset = offset;
        syn.lexFile = std::atoi(lexFile.c_str());
        syn.satellite = ssType == "s";
        // w_cnt is written in hexadecimal, so "0a" means ten lemmas.
        const long wcnt = std::strtol(wcntHex.c_str(), nullptr, 16);
        for (long i = 0; i < wcnt; ++i) {
            std::string word, lexId;
            if (!(fields >> word >> lexId))
                break;
            const std::size_t paren = word.find('('); // adjective markers such as "(a)"
            if (paren != std::string::npos)
                word.erase(paren);
            syn.lemmas.push_back(word);
            syn.lexIds.push_back(static_cast<int>(std::strtol(lexId.c_str(), nullptr, 16)));
        }
        int pointerCount = 0;
        // If the count cannot be read, pointerCount ends up 0 and the synset keeps no pointers.
        fields >> pointerCount;
        for (int i = 0; i < pointerCount; ++i) {
            Pointer ptr;
            std::string pos, sourceTarget;
            if (!(fields >> ptr.symbol >> ptr.offset >> pos >> sourceTarget))
                break;
            ptr.part = partOfLetter(pos.empty() ? 'n' : pos[0]);
            syn.pointers.push_back(std::move(ptr));
        }
        // A line without " | " keeps both glosses empty.
        if (bar != std::string::npos) {
            syn.rawGloss = trim(line.substr(bar + 3));
            syn.gloss = cleanGloss(syn.rawGloss);
        }
        synsets[offset] = std::move(syn);
    }
    return true;
}

// Returns false as soon as the synset spells the lemma exactly. It returns true only when some
// lemma matches after lower-casing: "cat" in a synset holding "CAT" gives true, but a synset
// holding "cat" itself gives false.
bool spelledProper(const Synset &syn, const std::string &lemma)
{
    bool capitalised = false;
    for (const auto &w : syn.lemmas) {
        if (w == lemma)
            return false;
        capitalised = capitalised || lowerAscii(w) == lemma;
    }
    return capitalised;
}

} // namespace

bool WordNet::read(const fs::path &dir)
{
    bool any = false;
    // The call comes before "|| any" so every part's file is read; the other order would stop
    // after the first success.
    for (std::size_t p = 0; p < kParts.size(); ++p)
        any = readDataFile(dir / ("data." + std::string(kParts[p])), static_cast<Part>(p), m_synsets[p]) || any;
    if (!any)
        return false;
    // cntlist.rev: "sense_key sense_number tag_cnt"; the key's head word (satellites) is not needed.
    std::ifstream counts(dir / "cntlist.rev", std::ios::binary);
    std::string line;
    while (std::getline(counts, line)) {
        std::istringstream fields(line);
        std::string key;
        int number = 0, count = 0;
        if (!(fields >> key >> number >> count))
            continue;
        // Cuts at the third colon: "cat%1:05:00::" becomes "cat%1:05:00". A key with fewer colons
        // is kept whole.
        const std::size_t head = key.find(':', key.find(':', key.find(':') + 1) + 1);
        m_counts[lowerAscii(key.substr(0, head))] += count;
    }
    // Reads the index only after the counts, because readIndex chooses its counting by whether
    // m_counts is empty.
    for (std::size_t p = 0; p < kParts.size(); ++p)
        readIndex(dir, static_cast<Part>(p));
    return true;
}

// Reads index.<part>: "lemma pos synset_cnt p_cnt [ptr...] sense_cnt tagsense_cnt offset..." and
// gives each lemma its senses in the index's order. Without cntlist.rev the tagged senses, which
// the index lists first, count down from the number of them.
void WordNet::readIndex(const fs::path &dir, Part part)
{
    // A missing index file leaves this part with no lemmas.
    std::ifstream in(dir / ("index." + std::string(kParts[part])), std::ios::binary);
    const bool haveCounts = !m_counts.empty();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ')
            continue;
        std::istringstream fields(line);
        std::string lemma, pos, skip;
        int synsetCount = 0, ptrCount = 0;
        if (!(fields >> lemma >> pos >> synsetCount >> ptrCount) || !isLowerAsciiWord(lemma))
            continue;
        for (int i = 0; i < ptrCount; ++i)
            fields >> skip;
        int senseCount = 0, tagged = 0;
        fields >> senseCount >> tagged;
        m_tagged[part][lemma] += tagged;
        // operator[] creates the entry even when none of the offsets resolve, so such a lemma
        // still counts for isLemma, with no senses.
        auto &senses = m_lexicons[part][lemma];
        long off = 0;
        for (int i = 0; i < synsetCount && (fields >> off); ++i) {
            auto it = m_synsets[part].find(off);
            if (it == m_synsets[part].end())
                continue;
            const Synset &syn = it->second;
            Sense s;
            s.synset = &syn;
            s.proper = spelledProper(syn, lemma);
            // The rank is the number of senses already kept, so offsets missing from the data
            // leave no gaps.
            s.rank = static_cast<int>(senses.size());
            if (haveCounts) {
                // Uses the lexId of the synset lemma that matches ignoring case. Only the first
                // match is used, and no key in m_counts leaves the count at 0.
                for (std::size_t k = 0; k < syn.lemmas.size(); ++k)
                    if (lowerAscii(syn.lemmas[k]) == lemma) {
                        auto c = m_counts.find(countKey(lemma, senseKeyType(syn), syn.lexFile, syn.lexIds[k]));
                        if (c != m_counts.end())
                            s.count = c->second;
                        break;
                    }
            } else if (i < tagged) {
                // With 3 tagged senses, the first three get counts 3, 2 and 1, and later ones get
                // 0.
                s.count = tagged - i;
            }
            senses.push_back(s);
        }
    }
}

const Synset *WordNet::synset(Part part, long offset) const
{
    auto it = m_synsets[part].find(offset);
    return it == m_synsets[part].end() ? nullptr : &it->second;
}

const std::vector<Sense> *WordNet::senses(const std::string &lemma, Part part) const
{
    auto it = m_lexicons[part].find(lemma);
    return it == m_lexicons[part].end() ? nullptr : &it->second;
}

bool WordNet::isLemma(const std::string &word) const
{
    // True when the word is a lemma in any of the four parts.
    return std::any_of(m_lexicons.begin(), m_lexicons.end(), [&](const Lexicon &l) { return l.count(word) != 0; });
}

int WordNet::tagged(const std::string &lemma, Part part) const
{
    auto it = m_tagged[part].find(lemma);
    return it == m_tagged[part].end() ? 0 : it->second;
}

std::string WordNet::targetName(const Pointer &p) const
{
    const Synset *target = synset(p.part, p.offset);
    // An empty lemma list or a missing target gives "".
    return target && !target->lemmas.empty() ? lowerAscii(target->lemmas.front()) : std::string();
}

} // namespace mkclues
