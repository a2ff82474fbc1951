// Inflected forms, read and made: WordNet's exception lists and suffix rules tell which base
// word and form an answer is (cats: cat, plural), and the same rules put a clue into the
// answer's form (waiter: waiters, get up: got up, ripe: riper).
#pragma once

#include "wordnet.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mkclues {

enum class Tag {
    None,
    Plural,
    ThirdPerson,
    Past,       // the simple past, or a form that is both past and participle (made, walked)
    Participle, // a past participle only (torn, risen, begun)
    IngForm,
    Comparative,
    Superlative
};

// The short tag that the plain (uncurated) clue files append to an inflected form's clue.
const char *tagText(Tag tag);

// An inflected word read as a form of a base word.
struct Form {
    std::string base;
    Tag tag;
};

// A stem ending consonant-vowel-consonant doubles its last letter before -ing, -er and -est
// (hop, hopping), so "hoping" comes from "hope", while "singing" comes from "sing".
bool doublesLastLetter(const std::string &stem);

class Morphology
{
public:
    // known: whether a word (lower case) is a word of the dictionary, so that a made form is
    // only used when it is one.
    using Known = std::function<bool(const std::string &)>;

    void readExceptions(const std::filesystem::path &dir);
    void setKnown(Known known) { m_known = std::move(known); }

    // The readings of word as an inflected form in one part of speech whose base is a lemma of
    // the lexicon. Adjective suffix rules are left out for words that are lemmas themselves, as
    // -er ends many nouns (owner, loner) that are no comparatives.
    std::vector<Form> analyse(const std::string &word, Part part, const Lexicon &lexicon, bool isLemma) const;

    // The forms the exception lists give base for a tag, or empty.
    std::vector<std::string> exceptionForms(const std::string &base, Part part, Tag tag) const;
    // The regular form of base made by the suffix rules (any that the dictionary knows), or "".
    std::string regularForm(const std::string &base, Part part, Tag tag) const;
    // A noun counted as a mass (equipment, furniture ...): its plural is the word itself.
    static bool countedAsMass(const std::string &noun);
    // The form of one word for a tag: the exception lists first, then the rules; "" when the
    // dictionary knows no such form. Adjectives too long for -er and -est take "more" and "most".
    std::string inflect(const std::string &word, Part part, Tag tag) const;

    // A lemma of several words ("get_up", "sun_hat", "cup_of_tea") in the form of tag: the
    // head inflected (a verb's first word, a noun's last before "of" and the like), words
    // joined by blanks. "" when the head has no such form or the phrase has no clear head.
    std::string inflectPhrase(const std::string &lemma, Part part, Tag tag) const;

    // A cleaned definition in the form of tag: a verb definition's first verb (and one joined
    // to it by "or" or "and"); a noun definition's head noun, its article dropped and the verb
    // of a relative clause after it agreeing. isLemma tells the parts of speech of the words.
    // "" when the definition has no head that can be put in that form.
    std::string inflectGloss(const std::string &gloss, Part part, Tag tag,
                             const std::function<bool(const std::string &, Part)> &isLemma) const;
    // A noun definition whose head stands in the plural ("short-tailed wildcats with ...") with
    // that head in the singular, for a singular answer; the definition itself otherwise.
    std::string singularGloss(const std::string &gloss,
                              const std::function<bool(const std::string &, Part)> &isLemma) const;

private:
    bool known(const std::string &w) const { return !m_known || m_known(w); }
    std::string pastOrParticiple(const std::string &base, bool participle) const;

    std::array<std::multimap<std::string, std::string>, 4> m_exceptions; // form -> base
    std::array<std::multimap<std::string, std::string>, 4> m_formsOf;    // base -> form
    Known m_known;
};

} // namespace mkclues
