// mkclues: builds the clue files Clues.02 ... Clues.17 from WordNet glosses.
// Each line is an answer in lower case followed by "|" and a candidate clue, per candidate.
// Plain clue files follow WordNet's sense order, nouns first, then verbs, adjectives and
// adverbs; inflected dictionary words take the glosses of their base word with a short tag.
// With --curated the clues are crossword clues for a general audience that includes children
// (from the usual senses, synonyms first, in the answer's own form and in everyday words,
// nothing unfit and nothing that gives the answer away), unfit words are left out altogether,
// and the fill words for the dictionary are chosen and written in tiers: everyday, common,
// clued and the rest.
#include "cluetext.h"
#include "crossword.h"
#include "morphology.h"
#include "screen.h"
#include "spoken.h"
#include "wordnet.h"
#include "writefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace mkclues;

namespace {

struct Options {
    std::string wordnetDir;
    std::string outDir;
    std::string scowlDir; // optional: dictionary words, which also get inflected forms clued
    std::vector<std::string> scowlLists{"english", "american"};
    int scowlSize = 80;
    int minLength = 2;
    int maxLength = 17;
    std::size_t maxCandidates = 4;
};

bool endsWith(const std::string &s, const std::string &suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A gloss offered for an answer, with the tag of the inflection it stands for.
struct Candidate {
    const std::string *gloss;
    Tag tag;
};

std::string withTag(const std::string &gloss, Tag tag)
{
    return tag == Tag::None ? gloss : gloss + " " + tagText(tag);
}

// The clues written for an answer: its own senses, then those of its base words, each group in
// sense order so that the commonest meanings come first. A gloss longer than kClueLength is cut
// at a natural break, or left out when no cut leaves a sound phrase. The tag comes on top, so
// that an inflected form is clued like its base word. An answer that gets nothing so takes its
// long glosses, whole or cut, up to kLongClueLength characters. None holds the answer or a base word of
// it (giveaways), none repeats another.
std::vector<std::string> chooseClues(const std::vector<std::string> &giveaways,
                                     const std::vector<Candidate> &candidates, std::size_t maxCandidates,
                                     const WordKindOf &kindOf)
{
    std::vector<std::string> clues;
    auto offer = [&](const std::string &gloss, Tag tag) {
        const std::string text = withTag(gloss, tag);
        if (clues.size() < maxCandidates && !gloss.empty() &&
            std::none_of(giveaways.begin(), giveaways.end(),
                         [&](const auto &w) { return givesAway(text, w); }) &&
            std::find(clues.begin(), clues.end(), text) == clues.end())
            clues.push_back(text);
    };
    for (bool own : {true, false})
        for (const auto &c : candidates)
            if ((c.tag == Tag::None) == own)
                offer(c.gloss->size() <= kClueLength ? *c.gloss : cutGloss(*c.gloss, kClueLength, kindOf),
                      c.tag);
    // A long definition still beats no clue at all.
    if (clues.empty())
        for (bool own : {true, false})
            for (const auto &c : candidates)
                if ((c.tag == Tag::None) == own)
                    offer(cutGloss(*c.gloss, kLongClueLength, kindOf), c.tag);
    return clues;
}
// The lower-case words of the SCOWL lists <list>-<kind>.<size> up to maxSize, each with the
// lowest size that lists it; capitalised words are lower-cased when withCapitals.
std::map<std::string, int> readScowl(const Options &opt, const std::string &kind, int maxSize, bool withCapitals)
{
    std::map<std::string, int> words;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(opt.scowlDir, ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string base = name.substr(0, dot);
        const int size = std::atoi(name.c_str() + dot + 1);
        bool wanted = false;
        for (const auto &list : opt.scowlLists)
            wanted = wanted || base == list + "-" + kind;
        if (!wanted || size <= 0 || size > maxSize)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            line = trim(line);
            if (line.empty() || !std::all_of(line.begin(), line.end(), [&](unsigned char c) {
                    return (c >= 'a' && c <= 'z') || (withCapitals && c >= 'A' && c <= 'Z');
                }))
                continue;
            auto [it, added] = words.emplace(lowerAscii(line), size);
            if (!added)
                it->second = std::min(it->second, size);
        }
    }
    return words;
}

// The project's own exclusion list: one word a line, "#" starts a comment; "*part*" excludes
// every word that holds the part, "part*" every word that begins with it, "*part" every word
// that ends with it.
struct ExclusionList {
    std::vector<std::string> words, inside, starts, ends;

    bool read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        std::string line;
        while (std::getline(in, line)) {
            line = lowerAscii(trim(line.substr(0, line.find('#'))));
            const bool front = !line.empty() && line.front() == '*',
                       back = line.size() > 1 && line.back() == '*';
            const std::string core =
                line.substr(front ? 1 : 0, line.size() - (front ? 1 : 0) - (back ? 1 : 0));
            if (core.empty())
                continue;
            (front && back ? inside : front ? ends : back ? starts : words).push_back(core);
        }
        return true;
    }
    bool has(const std::string &word) const
    {
        auto any = [&](const std::vector<std::string> &parts, auto test) {
            return std::any_of(parts.begin(), parts.end(), test);
        };
        return std::find(words.begin(), words.end(), word) != words.end() ||
               any(inside, [&](const std::string &p) { return word.find(p) != std::string::npos; }) ||
               any(starts, [&](const std::string &p) { return word.compare(0, p.size(), p) == 0; }) ||
               any(ends, [&](const std::string &p) { return endsWith(word, p); });
    }
};
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int usage()
{
    std::cerr
        << "usage: mkclues --wordnet DIR --out DIR [--scowl DIR] [--lists a;b] [--size N]\n"
           "               [--min N] [--max N] [--candidates N]\n"
           "               [--curated [--exclude FILE] [--profanity FILE]... [--fill-size N] [--rescue N]\n"
           "                          [--inflections] [--unclued [--unclued-size N]] [--rare-length N]\n"
           "                          [--fill-out FILE] [--excluded-out FILE]\n"
           "                          [--common-size N --common-out FILE] [--everyday-size N --everyday-out FILE]\n"
           "                          (--everyday-size 0: any clue word will do)\n"
           "                          [--clued-out FILE] [--explain WORD]...\n"
           "                          [--spoken FILE [--spoken-length N] [--spoken-min N]]]\n";
    return 2;
}

// Why a word is unfit for a children's puzzle, or "" when it is fit. A word goes when a
// profanity list is sure of it, when its unfit senses weigh more than half of its senses (each
// weighs its tag count and one; names are other words), when its first sense in a part of
// speech carries an offensive label, or, for a word a list thinks may be profane, when that
// first sense is unfit (for such a word a sense of the body counts as unfit too: TIT, COCK) or
// when it has no sense but names. Everyday words whose slang sense comes late stay (POT, CRACK,
// SPADE, QUEEN) and are clued from their clean senses.
std::string unfitReason(const std::string &word, const std::vector<std::pair<Part, std::string>> &bases,
                        const WordNet &wordnet, int rating)
{
    if (rating >= 2)
        return "rated profane";
    constexpr int kBodyFile = 8; // noun.body
    double all = 0, unfit = 0;
    std::string firstUnfit, firstOffensive;
    auto weigh = [&](const Sense &s, bool own) {
        if (s.proper) // a name (AIDS) is another word than the lower-case one (aids)
            return;
        const Synset &syn = *s.synset;
        const bool bad = syn.unfit || (rating >= 1 && syn.part == Noun && syn.lexFile == kBodyFile);
        const double weight = s.count + 1.0;
        all += weight;
        unfit += bad ? weight : 0;
        if (own && s.rank == 0 && bad && firstUnfit.empty())
            firstUnfit = syn.gloss;
        if (own && s.rank == 0 && syn.offensive && firstOffensive.empty())
            firstOffensive = syn.gloss;
    };
    for (std::size_t p = 0; p < kParts.size(); ++p)
        if (const auto *senses = wordnet.senses(word, static_cast<Part>(p)))
            for (const Sense &s : *senses)
                weigh(s, true);
    // The senses of the words it is a form of weigh too: RUNS is mostly the verb's.
    for (const auto &[part, base] : bases)
        if (const auto *senses = wordnet.senses(base, part))
            for (const Sense &s : *senses)
                weigh(s, false);
    if (all > 0 && 2 * unfit > all)
        return "unfit senses weigh more than half";
    if (!firstOffensive.empty())
        return "first sense offensive: " + firstOffensive;
    if (rating >= 1 && !firstUnfit.empty())
        return "listed, first sense unfit: " + firstUnfit;
    // Nothing shows that a word the list thinks may be profane has a clean sense (one whose
    // only senses are a name and a slur).
    if (rating >= 1 && all == 0)
        return "listed, and no sense of it is known";
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    Options opt;
    bool curated = false;
    std::string excludeFile, fillOut, excludedOut, commonOut, everydayOut, cluedOut;
    std::vector<std::string> profanityFiles, explainWords;
    int fillSize = 60, rescue = 0, uncluedSize = -1, commonSize = 60, everydaySize = 50;
    bool inflections = false, uncluedCommon = false;
    int rareLength = 0;
    std::string spokenFile;
    int spokenLength = 6, spokenMin = 3;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--wordnet")
            opt.wordnetDir = value();
        else if (arg == "--out")
            opt.outDir = value();
        else if (arg == "--scowl")
            opt.scowlDir = value();
        else if (arg == "--lists") {
            opt.scowlLists.clear();
            std::stringstream ss(value());
            std::string item;
            while (std::getline(ss, item, ';'))
                if (!item.empty())
                    opt.scowlLists.push_back(item);
        } else if (arg == "--size")
            opt.scowlSize = std::atoi(value().c_str());
        else if (arg == "--min")
            opt.minLength = std::atoi(value().c_str());
        else if (arg == "--max")
            opt.maxLength = std::atoi(value().c_str());
        else if (arg == "--candidates")
            opt.maxCandidates = static_cast<std::size_t>(std::max(1, std::atoi(value().c_str())));
        else if (arg == "--curated")
            curated = true;
        else if (arg == "--exclude")
            excludeFile = value();
        else if (arg == "--profanity")
            profanityFiles.push_back(value());
        else if (arg == "--explain")
            explainWords.push_back(lowerAscii(value()));
        else if (arg == "--fill-size")
            fillSize = std::atoi(value().c_str());
        else if (arg == "--rescue")
            rescue = std::atoi(value().c_str());
        else if (arg == "--inflections")
            inflections = true;
        else if (arg == "--unclued")
            uncluedCommon = true;
        else if (arg == "--unclued-size")
            uncluedSize = std::atoi(value().c_str());
        else if (arg == "--rare-length")
            rareLength = std::atoi(value().c_str());
        else if (arg == "--common-size")
            commonSize = std::atoi(value().c_str());
        else if (arg == "--common-out")
            commonOut = value();
        else if (arg == "--everyday-size")
            everydaySize = std::atoi(value().c_str());
        else if (arg == "--everyday-out")
            everydayOut = value();
        else if (arg == "--clued-out")
            cluedOut = value();
        else if (arg == "--excluded-out")
            excludedOut = value();
        else if (arg == "--fill-out")
            fillOut = value();
        else if (arg == "--spoken")
            spokenFile = value();
        else if (arg == "--spoken-length")
            spokenLength = std::atoi(value().c_str());
        else if (arg == "--spoken-min")
            spokenMin = std::atoi(value().c_str());
        else
            return usage();
    }
    if (opt.wordnetDir.empty() || opt.outDir.empty() || opt.minLength < 1 || opt.maxLength > 99 ||
        opt.minLength > opt.maxLength || (!fillOut.empty() && opt.scowlDir.empty()))
        return usage();

    WordNet wordnet;
    if (!wordnet.read(opt.wordnetDir)) {
        std::cerr << "mkclues: no WordNet data files in " << opt.wordnetDir << "\n";
        return 1;
    }
    markSynsets(wordnet);
    Morphology morphology;
    morphology.readExceptions(opt.wordnetDir);
    ExclusionList listed;
    if (!excludeFile.empty() && !listed.read(excludeFile)) {
        std::cerr << "mkclues: cannot read " << excludeFile << "\n";
        return 1;
    }
    ProfanityList profanity;
    for (const auto &file : profanityFiles) {
        std::string error;
        if (!profanity.read(file, &error)) {
            std::cerr << "mkclues: " << error << "\n";
            return 1;
        }
    }
    SpokenCounts spoken;
    if (!spokenFile.empty()) {
        std::string error;
        if (!spoken.read(spokenFile, &error)) {
            std::cerr << "mkclues: " << error << "\n";
            return 1;
        }
    }

    auto lengthWanted = [&](const std::string &w) {
        int len = static_cast<int>(w.size());
        return len >= opt.minLength && len <= opt.maxLength;
    };

    // The answers: every WordNet lemma, and the dictionary words, whose inflected forms
    // WordNet lists only under their base word.
    std::map<std::string, int> dict;
    if (!opt.scowlDir.empty())
        dict = readScowl(opt, "words", opt.scowlSize, false);
    std::set<std::string> answers;
    for (std::size_t p = 0; p < kParts.size(); ++p)
        for (const auto &entry : wordnet.lexicon(static_cast<Part>(p)))
            if (lengthWanted(entry.first))
                answers.insert(entry.first);
    for (const auto &word : dict)
        if (lengthWanted(word.first))
            answers.insert(word.first);
    // A made form (waiters, got up) is used only when the dictionary knows it.
    if (!dict.empty())
        morphology.setKnown([&dict](const std::string &w) { return dict.count(w) != 0; });

    // The readings of a dictionary word as an inflected form.
    auto formsOf = [&](const std::string &answer, bool isLemma) {
        std::vector<std::pair<Part, Form>> forms;
        if (dict.count(answer))
            for (std::size_t p = 0; p < kParts.size(); ++p)
                for (const Form &form : morphology.analyse(answer, static_cast<Part>(p),
                                                           wordnet.lexicon(static_cast<Part>(p)), isLemma))
                    forms.push_back({static_cast<Part>(p), form});
        return forms;
    };
    auto isLemma = [&](const std::string &w) { return wordnet.isLemma(w); };

    // Words left out for a general audience, and the inflected forms of them that are no lemma
    // of their own.
    std::set<std::string> excluded;
    std::map<std::string, std::string> whyExcluded;
    if (curated) {
        for (const auto &w : answers) {
            std::vector<std::pair<Part, std::string>> bases;
            for (const auto &[part, form] : formsOf(w, isLemma(w)))
                bases.push_back({part, form.base});
            std::string why =
                listed.has(w) ? "listed in " + excludeFile : unfitReason(w, bases, wordnet, profanity.rating(w));
            if (!why.empty()) {
                excluded.insert(w);
                whyExcluded[w] = why;
            }
        }
        // Besides WordNet's readings, plain suffixes catch forms of words it knows in one part of
        // speech only ("arsed").
        auto endingOnExcluded = [&](const std::string &w) {
            bool offensiveBase = false;
            for (std::string_view suffix : {"s", "es", "d", "ed", "ing", "er", "ers", "est", "y", "ier", "iest"}) {
                if (w.size() < suffix.size() + 3 || w.compare(w.size() - suffix.size(), suffix.size(), suffix) != 0)
                    continue;
                const std::string stem = w.substr(0, w.size() - suffix.size());
                std::vector<std::string> bases{stem, stem + "e"};
                if (stem.size() > 3 && stem[stem.size() - 1] == stem[stem.size() - 2])
                    bases.push_back(stem.substr(0, stem.size() - 1));
                for (const auto &base : bases) {
                    if (excluded.count(base))
                        offensiveBase = true;
                    else if (isLemma(base))
                        return false; // "spiced" is a form of spice
                }
            }
            return offensiveBase;
        };
        for (const auto &[w, level] : dict) {
            if (excluded.count(w) || isLemma(w))
                continue;
            bool off = endingOnExcluded(w);
            for (const auto &[part, form] : formsOf(w, false))
                off = off || excluded.count(form.base) != 0;
            if (off) {
                excluded.insert(w);
                whyExcluded[w] = "a form of an excluded word";
            }
        }
    }

    // Clue words a child reads: SCOWL's words, names and capitalised words up to the everyday
    // size, and the inflections of such words.
    std::map<std::string, int> plainWords;
    if (curated && !opt.scowlDir.empty()) {
        plainWords = readScowl(opt, "words", everydaySize, false);
        for (const char *kind : {"proper-names", "upper"})
            for (const auto &[w, level] : readScowl(opt, kind, everydaySize, true))
                plainWords.emplace(w, level);
    }
    Lexicon plainLexicon;
    for (const auto &[w, level] : plainWords)
        plainLexicon[w];
    auto everydayWord = [&](const std::string &w) {
        if (plainWords.empty() || plainWords.count(w))
            return true;
        for (Part p : {Noun, Verb, Adj})
            if (!morphology.analyse(w, p, plainLexicon, false).empty())
                return true;
        return false;
    };
    auto bannedWord = [&](const std::string &w) { return excluded.count(w) != 0 || profanity.rating(w) >= 2; };
    // How rare a lower-case word is: its own SCOWL size or that of a word it inflects. Names do
    // not count, as the clue would read as the common word (SLEEP is no "Kip").
    auto wordLevel = [&](const std::string &w) {
        constexpr int kUnlisted = 1000;
        int level = kUnlisted;
        if (auto it = dict.find(w); it != dict.end())
            level = it->second;
        for (Part p : {Noun, Verb, Adj})
            for (const Form &f : morphology.analyse(w, p, plainLexicon, false))
                if (auto it = dict.find(f.base); it != dict.end())
                    level = std::min(level, it->second);
        return level;
    };
    const ClueMaker clueMaker(wordnet, morphology, everydayWord, bannedWord, opt.maxCandidates,
                              dict.empty() ? ClueMaker::WordLevel() : ClueMaker::WordLevel(wordLevel));

    // std::map orders the answers byte by byte, which is the order the reader expects.
    std::map<std::string, std::vector<std::string>> clues;
    std::set<std::string> senseless; // answers WordNet has no sense of, in no form
    for (const auto &answer : answers) {
        if (excluded.count(answer))
            continue;
        const bool lemma = isLemma(answer);
        std::vector<Reading> readings;
        for (std::size_t p = 0; p < kParts.size(); ++p)
            if (wordnet.isLemma(answer, static_cast<Part>(p)))
                readings.push_back({static_cast<Part>(p), answer, Tag::None});
        std::vector<std::string> giveaways{answer};
        for (const auto &[part, form] : formsOf(answer, lemma)) {
            giveaways.push_back(form.base);
            if (!excluded.count(form.base))
                readings.push_back({part, form.base, form.tag});
        }
        if (readings.empty())
            senseless.insert(answer);
        std::vector<std::string> chosen;
        if (curated) {
            chosen = clueMaker.clues(answer, readings);
        } else {
            // The answer's own senses (proper ones only for a word that has no common sense),
            // then its readings as an inflected form, which proper senses do not have.
            bool hasCommonSense = false;
            for (const Reading &r : readings)
                if (r.tag == Tag::None)
                    for (const Sense &s : *wordnet.senses(r.lemma, r.part))
                        hasCommonSense = hasCommonSense || !s.proper;
            std::vector<Candidate> candidates;
            for (const Reading &r : readings)
                for (const Sense &s : *wordnet.senses(r.lemma, r.part))
                    if (r.tag == Tag::None ? !s.proper || !hasCommonSense : !s.proper)
                        candidates.push_back({&s.synset->gloss, r.tag});
            const WordKindOf kindOf = [&wordnet](const std::string &word) {
                if (wordnet.isLemma(word, Noun))
                    return WordKind::Other;
                if (wordnet.isLemma(word, Adj))
                    return WordKind::Adjective;
                return wordnet.isLemma(word, Adv) && !wordnet.isLemma(word, Verb) ? WordKind::Adverb : WordKind::Other;
            };
            chosen = chooseClues(giveaways, candidates, opt.maxCandidates, kindOf);
        }
        if (!chosen.empty())
            clues.emplace(answer, std::move(chosen));
    }
    // A word WordNet gives no sense of its own (from, the, onto ...) is clued by the blank it
    // fills in WordNet's example sentences, the shortest first; the examples of unfit or dated
    // senses, and those holding an excluded or a rare word, are not used.
    if (curated) {
        std::map<std::string, std::set<std::string>> blanks;
        for (const auto &answer : answers)
            if (senseless.count(answer) && !excluded.count(answer) && answer.size() > 1)
                blanks[answer];
        for (const auto &part : wordnet.synsets())
            for (const auto &[offset, syn] : part) {
                if (syn.unfit || syn.dated)
                    continue;
                for (const auto &example : examplesOf(syn.rawGloss)) {
                    const std::vector<std::string> words = wordsOf(example);
                    if (std::any_of(words.begin(), words.end(), [&](const std::string &w) {
                            return bannedWord(w) || (w.size() >= 4 && !everydayWord(w));
                        }))
                        continue;
                    for (const auto &w : std::set<std::string>(words.begin(), words.end())) {
                        auto it = blanks.find(w);
                        if (it == blanks.end())
                            continue;
                        if (std::string clue = blankClue(example, w); !clue.empty())
                            it->second.insert(std::move(clue));
                    }
                }
            }
        for (auto &[answer, found] : blanks) {
            std::vector<std::string> list(found.begin(), found.end());
            std::stable_sort(list.begin(), list.end(),
                             [](const std::string &a, const std::string &b) { return a.size() < b.size(); });
            if (list.size() > opt.maxCandidates)
                list.resize(opt.maxCandidates);
            if (!list.empty())
                clues.emplace(answer, std::move(list));
        }
    }

    for (const auto &w : explainWords) {
        std::printf("explain %s: SCOWL size %d, profanity rating %d%s%s\n", w.c_str(),
                    dict.count(w) ? dict.at(w) : 0, profanity.rating(w), excluded.count(w) ? ", excluded: " : "",
                    excluded.count(w) ? whyExcluded[w].c_str() : "");
        for (std::size_t p = 0; p < kParts.size(); ++p)
            if (const auto *senses = wordnet.senses(w, static_cast<Part>(p)))
                for (const Sense &s : *senses)
                    std::printf("  sense %s %d count %d%s%s%s: %s\n", kParts[p], s.rank, s.count,
                                s.synset->unfit ? " unfit" : "", s.synset->offensive ? " offensive" : "",
                                s.proper ? " proper" : "", s.synset->gloss.c_str());
        std::vector<Reading> readings;
        for (std::size_t p = 0; p < kParts.size(); ++p)
            if (wordnet.isLemma(w, static_cast<Part>(p)))
                readings.push_back({static_cast<Part>(p), w, Tag::None});
        for (const auto &[part, form] : formsOf(w, isLemma(w)))
            readings.push_back({part, form.base, form.tag});
        for (const auto &line : clueMaker.explain(w, readings))
            std::printf("  offered%s\n", line.c_str());
        if (auto it = clues.find(w); it != clues.end())
            for (const auto &c : it->second)
                std::printf("  clue: %s\n", c.c_str());
    }

    std::error_code ec;
    fs::create_directories(opt.outDir, ec);
    std::vector<long> answersPerLength(static_cast<std::size_t>(opt.maxLength) + 1, 0);
    for (int len = opt.minLength; len <= opt.maxLength; ++len) {
        char name[16];
        std::snprintf(name, sizeof name, "Clues.%02d", len);
        const std::string path = (fs::path(opt.outDir) / name).string();
        std::vector<std::string> lines;
        for (const auto &[answer, list] : clues) {
            if (static_cast<int>(answer.size()) != len)
                continue;
            std::string line = answer;
            for (const auto &clue : list)
                line += '|' + clue;
            lines.push_back(std::move(line));
            ++answersPerLength[static_cast<std::size_t>(len)];
        }
        if (const std::string reason = trvtools::WriteLines(path, lines); !reason.empty()) {
            std::cerr << "mkclues: cannot write " << path << ": " << reason << "\n";
            return 1;
        }
    }

    auto percent = [](long part, long whole) {
        return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    if (!opt.scowlDir.empty() && !curated) {
        std::vector<long> total(static_cast<std::size_t>(opt.maxLength) + 1, 0);
        std::vector<long> covered(total.size(), 0);
        for (const auto &[w, level] : dict) {
            if (!lengthWanted(w))
                continue;
            ++total[w.size()];
            if (clues.count(w))
                ++covered[w.size()];
        }
        std::cout << "Clue coverage of the dictionary words (length: with a clue / words):\n";
        long sumCovered = 0, sumTotal = 0;
        for (int len = opt.minLength; len <= opt.maxLength; ++len) {
            auto i = static_cast<std::size_t>(len);
            sumCovered += covered[i];
            sumTotal += total[i];
            std::printf("  %2d: %6ld / %6ld  (%5.1f %%)\n", len, covered[i], total[i], percent(covered[i], total[i]));
        }
        std::printf("  all: %6ld / %6ld\n", sumCovered, sumTotal);
        std::printf("Dictionary words with a clue: %.1f %%\n", percent(sumCovered, sumTotal));
    }
    if (!opt.scowlDir.empty() && curated) {
        // The fill words, none excluded: the common ones (up to the fill size) that have a clue,
        // or all of them with --unclued; from the larger sizes those with a clue that are at most
        // rareLength letters long, that WordNet's sense counts show in use (--rescue), or that
        // inflect a common word (--inflections).
        auto familiar = [&](const std::string &w) {
            if (rescue <= 0)
                return false;
            auto count = [&](const std::string &x) {
                int n = 0;
                for (std::size_t p = 0; p < kParts.size(); ++p)
                    n += wordnet.tagged(x, static_cast<Part>(p));
                return n;
            };
            if (count(w) >= rescue)
                return true;
            for (const auto &[part, form] : formsOf(w, isLemma(w)))
                if (count(form.base) >= rescue)
                    return true;
            return false;
        };
        // A form of a word up to a size (SCOWL lists some plurals and past forms at larger sizes
        // than their base); comparatives and superlatives do not count, as their rare ones
        // (acrider, rifer) are no everyday words.
        auto inflectionUpTo = [&](const std::string &w, int size) {
            for (const auto &[part, form] : formsOf(w, isLemma(w))) {
                if (form.tag == Tag::Comparative || form.tag == Tag::Superlative)
                    continue;
                auto it = dict.find(form.base);
                if (it != dict.end() && it->second <= size)
                    return true;
            }
            return false;
        };
        if (uncluedSize < 0)
            uncluedSize = fillSize;
        // A short word that is almost never said is crossword fill, not an everyday word, however
        // small its SCOWL size (ERG, AGUE, IAMBI, GEED, TIDED).
        long unspokenCount = 0;
        auto unspoken = [&](const std::string &w) {
            return !spoken.empty() && w.size() > 1 && static_cast<int>(w.size()) <= spokenLength &&
                   spoken.count(w) < spokenMin;
        };
        // The tier of a fill word, which also orders it where a length must be cut: 0 everyday
        // (clued, SCOWL size up to the everyday size, or a form of such a word that is itself no
        // rarer than the common size, and said aloud if it is short), 1 common (the same one
        // size up), 2 clued, 3 the rest.
        auto tierOf = [&](const std::string &w, int level) {
            const bool clued = clues.count(w) != 0 || w.size() == 1;
            if (!clued)
                return 3;
            if (level <= everydaySize || (level <= commonSize && inflectionUpTo(w, everydaySize))) {
                if (!unspoken(w))
                    return 0;
                ++unspokenCount;
                return 1;
            }
            if (level <= commonSize || (level <= fillSize && inflectionUpTo(w, commonSize)))
                return 1;
            return 2;
        };
        struct FillWord {
            int tier, level;
            std::string word;
        };
        std::vector<FillWord> fill;
        long leftUnclued = 0, uncluedInFill = 0, rescued = 0, dictExcluded = 0;
        for (const auto &[w, level] : dict) {
            if (!lengthWanted(w) && w.size() != 1)
                continue;
            if (excluded.count(w)) {
                ++dictExcluded;
                continue;
            }
            const bool clued = clues.count(w) != 0;
            if (level > fillSize && !familiar(w) && !(inflections && inflectionUpTo(w, fillSize)) &&
                !(clued && static_cast<int>(w.size()) <= rareLength))
                continue;
            if (!clued && w.size() > 1 && (!uncluedCommon || level > uncluedSize)) {
                ++leftUnclued;
                continue;
            }
            rescued += level > fillSize;
            uncluedInFill += !clued && w.size() > 1;
            fill.push_back({tierOf(w, level), level, w});
        }
        std::stable_sort(fill.begin(), fill.end(), [](const FillWord &a, const FillWord &b) {
            return a.tier != b.tier ? a.tier < b.tier : a.level < b.level;
        });
        std::vector<long> perLength(18, 0), perTier(4, 0);
        std::vector<double> firstLengths, allLengths;
        std::vector<std::string> lines, everyday, common, clued;
        for (const auto &f : fill) {
            lines.push_back(f.word);
            for (auto [list, top] : {std::pair{&everyday, 0}, std::pair{&common, 1}, std::pair{&clued, 2}})
                if (f.tier <= top)
                    list->push_back(f.word);
            ++perTier[static_cast<std::size_t>(f.tier)];
            if (f.word.size() < perLength.size())
                ++perLength[f.word.size()];
            if (!clues.count(f.word))
                continue;
            const auto &list = clues.at(f.word);
            firstLengths.push_back(static_cast<double>(list.front().size()));
            for (const auto &c : list)
                allLengths.push_back(static_cast<double>(c.size()));
        }
        for (const auto &[file, content] :
             {std::pair{excludedOut, std::vector<std::string>(excluded.begin(), excluded.end())},
              std::pair{fillOut, lines}, std::pair{commonOut, common}, std::pair{everydayOut, everyday},
              std::pair{cluedOut, clued}}) {
            if (file.empty())
                continue;
            if (const std::string reason = trvtools::WriteLines(file, content); !reason.empty()) {
                std::cerr << "mkclues: cannot write " << file << ": " << reason << "\n";
                return 1;
            }
        }
        std::printf("Fill dictionary: SCOWL size %d and below", fillSize);
        if (rescue > 0)
            std::printf(", larger sizes up to %d when WordNet counts %d tagged senses", opt.scowlSize, rescue);
        std::printf("\n  words per length:");
        for (int len = 2; len <= 17; ++len)
            std::printf(" %d:%ld", len, perLength[static_cast<std::size_t>(len)]);
        const long fillWords = static_cast<long>(fill.size());
        std::printf("\n  %ld words, %ld of them from the larger sizes; %ld left out for want of a clue\n", fillWords,
                    rescued, leftUnclued);
        std::printf("  excluded words: %zu (%ld of them in the word lists)", excluded.size(), dictExcluded);
        int shown = 0;
        for (const auto &w : excluded)
            if (dict.count(w) && dict.at(w) <= 50 && shown++ < 12)
                std::printf(" %s", w.c_str());
        std::printf("\n  fill words with a clue: %.1f %%; median clue length %.0f, first clue %.0f characters\n",
                    percent(fillWords - uncluedInFill, fillWords), median(allLengths), median(firstLengths));
        std::printf("  tiers: everyday (clued, SCOWL size %d and below or a form of such a word) %ld, common (size "
                    "%d) %ld, other clued %ld, unclued %ld\n",
                    everydaySize, perTier[0], commonSize, perTier[1], perTier[2], perTier[3]);
        if (!spoken.empty())
            std::printf("  short words (up to %d letters) heard fewer than %d times in the subtitles, common "
                        "instead of everyday: %ld\n",
                        spokenLength, spokenMin, unspokenCount);
        std::printf("  common words (clued, SCOWL size %d and below or an inflection of one): %zu\n", commonSize,
                    common.size());
    }
    long written = 0;
    for (long n : answersPerLength)
        written += n;
    std::cout << "mkclues: wrote clues for " << written << " answers to " << opt.outDir << "\n";
    return 0;
}
