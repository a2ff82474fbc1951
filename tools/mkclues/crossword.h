// Crossword clues for an answer, as an editor would write them for a general audience: from the
// answer's usual senses only, synonyms first, in the answer's own form, in everyday words, and
// never giving the answer away.
#pragma once

#include "morphology.h"
#include "wordnet.h"

#include <functional>
#include <string>
#include <vector>

namespace mkclues {

// One way to read an answer: as a lemma of a part of speech (tag None, lemma the answer), or
// as an inflected form of a lemma.
struct Reading {
    Part part;
    std::string lemma;
    Tag tag;
};

class ClueMaker
{
public:
    using WordTest = std::function<bool(const std::string &)>;
    // How rare a lower-case word is (its SCOWL size, or that of the word it inflects); a large
    // number for a word no list holds.
    using WordLevel = std::function<int(const std::string &)>;

    // everyday: a lower-case word of four or more letters that a clue may use; banned: a word no
    // clue may use (excluded or profane); level, when given, keeps a one-word synonym no rarer
    // than the answer (CHESTS is no "Thoraxes", SLEEP no "Kip").
    ClueMaker(const WordNet &wordnet, const Morphology &morphology, WordTest everyday, WordTest banned,
              std::size_t maxCandidates, WordLevel level = {});

    // The clues of an answer read these ways, best first; empty when none passes.
    std::vector<std::string> clues(const std::string &answer, const std::vector<Reading> &readings) const;

    // The senses that clues would come from, each with its reading and tag count, for --explain.
    std::vector<std::string> explain(const std::string &answer, const std::vector<Reading> &readings) const;

private:
    struct Offer {
        const Sense *sense;
        const Reading *reading;
    };
    // The answer's usual senses, or with every all its clean senses in WordNet's order.
    std::vector<Offer> offers(const std::string &answer, const std::vector<Reading> &readings, bool every) const;
    std::vector<std::string> clues(const std::string &answer, const std::vector<Reading> &readings,
                                   const std::vector<Offer> &chosen, bool lastResort) const;
    std::vector<const Sense *> sensesOfForm(const std::string &answer, const Reading &reading) const;
    bool readsAsSense(const std::string &lemma, const Synset &syn) const;
    bool readsAsOtherWord(const std::string &lemma, const std::string &form, const Synset &syn) const;
    std::string synonym(const Offer &o, const std::string &answer) const;
    bool rarerThan(const std::string &word, const std::string &answer) const;
    // A broader word; a noun's kind only for animals, plants, foods and made things unless anyKind;
    // for a plural noun, "some" of the kind when someOfKind.
    std::string hypernym(const Offer &o, bool anyKind, bool someOfKind = false) const;
    std::string gloss(const Offer &o) const;
    bool acceptable(const std::string &text, const std::string &answer, const std::vector<Reading> &readings) const;

    const WordNet &m_wordnet;
    const Morphology &m_morphology;
    WordTest m_everyday, m_banned;
    std::size_t m_maxCandidates;
    WordLevel m_level;
};

} // namespace mkclues
