#include "crossword.h"

#include "cluetext.h"
#include "screen.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <tuple>

namespace mkclues {

namespace {

// Untagged noun senses, the concrete ones first: a reader thinks of the lynx as a cat before the
// program of that name, and of a medic as a person before the herb.
int nounFileRank(int lexFile)
{
    static constexpr int kOrder[] = {5,  18, 20, 13, 6, 17, 8,  27, 15, 11, 4,  19, 25,
                                     28, 26, 12, 7,  14, 21, 9,  10, 22, 23, 24, 16, 3};
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (kOrder[i] == lexFile)
            return static_cast<int>(i);
    return static_cast<int>(std::size(kOrder));
}

// A synonym fit for a crossword clue: a plain lower-case lemma (or phrase) of a few words.
bool plainLemma(const std::string &lemma)
{
    if (lemma.empty() || lemma.size() > 30)
        return false;
    return std::all_of(lemma.begin(), lemma.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '\'';
    });
}

bool holdsWord(const std::string &text, const std::string &word)
{
    const auto words = wordsOf(text);
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool exampleHolds(const Synset &syn, const std::string &word)
{
    for (const auto &example : examplesOf(syn.rawGloss))
        if (holdsWord(example, word))
            return true;
    return false;
}

std::string spaced(std::string lemma)
{
    std::replace(lemma.begin(), lemma.end(), '_', ' ');
    return lowerAscii(lemma);
}

// The words a regular ending could have been put on (worker: work, mower: mow, firing: fire,
// baker: bake).
std::vector<std::string> regularBases(const std::string &w, const std::function<bool(const std::string &)> &isBase)
{
    std::vector<std::string> out;
    auto ends = [&](std::string_view s) {
        return w.size() > s.size() + 2 && w.compare(w.size() - s.size(), s.size(), s) == 0;
    };
    auto stem = [&](std::size_t n) { return w.substr(0, w.size() - n); };
    auto undoubled = [&](std::size_t n) {
        std::string s = stem(n);
        return s.size() >= 2 && s[s.size() - 1] == s[s.size() - 2] ? s.substr(0, s.size() - 1) : s;
    };
    for (std::string_view suffix : {"er", "ed"})
        if (ends(suffix))
            for (const std::string &b : {stem(2), stem(1), undoubled(2)})
                out.push_back(b);
    if (ends("ing"))
        for (const std::string &b : {stem(3), stem(3) + "e", undoubled(3)})
            out.push_back(b);
    // Only the first base of a superlative that is a word: PALEST is made from "pale", not "pal".
    if (ends("est"))
        for (const std::string &b : {stem(2), stem(3), undoubled(3)})
            if (isBase(b)) {
                out.push_back(b);
                break;
            }
    return out;
}

} // namespace

ClueMaker::ClueMaker(const WordNet &wordnet, const Morphology &morphology, WordTest everyday, WordTest banned,
                     std::size_t maxCandidates, WordLevel level)
    : m_wordnet(wordnet), m_morphology(morphology), m_everyday(std::move(everyday)),
      m_banned(std::move(banned)), m_maxCandidates(maxCandidates), m_level(std::move(level))
{}

// The senses a form belongs to. A regular past whose base also has an irregular one belongs to
// other senses than the irregular form (TEARED weeps, TORE rips; HANGED executes, HUNG
// suspends): those whose examples use it, else those whose examples do not use the irregular
// form and that lie in another of WordNet's files than the base's senses in use.
std::vector<const Sense *> ClueMaker::sensesOfForm(const std::string &answer, const Reading &reading) const
{
    std::vector<const Sense *> out;
    const auto *senses = m_wordnet.senses(reading.lemma, reading.part);
    if (!senses)
        return out;
    for (const Sense &s : *senses)
        out.push_back(&s);
    if (reading.part != Verb || (reading.tag != Tag::Past && reading.tag != Tag::Participle))
        return out;
    std::vector<std::string> irregular = m_morphology.exceptionForms(reading.lemma, Verb, Tag::Past);
    for (const auto &f : m_morphology.exceptionForms(reading.lemma, Verb, Tag::Participle))
        irregular.push_back(f);
    if (irregular.empty() || std::find(irregular.begin(), irregular.end(), answer) != irregular.end())
        return out;
    std::vector<const Sense *> used;
    for (const Sense *s : out)
        if (exampleHolds(*s->synset, answer))
            used.push_back(s);
    if (!used.empty())
        return used;
    std::vector<int> busyFiles;
    for (const Sense *s : out)
        if (s->count > 0)
            busyFiles.push_back(s->synset->lexFile);
    std::vector<const Sense *> rest;
    for (const Sense *s : out) {
        const bool irregularExample =
            std::any_of(irregular.begin(), irregular.end(),
                        [&](const std::string &f) { return exampleHolds(*s->synset, f); });
        if (!irregularExample &&
            std::find(busyFiles.begin(), busyFiles.end(), s->synset->lexFile) == busyFiles.end())
            rest.push_back(s);
    }
    return rest;
}

// The senses clues come from: the answer's own and those of the words it inflects, clean ones
// only; of them the frequent ones by the concordance's tag counts (a quarter of the commonest's
// count at least), or, when no sense was ever tagged, the first three with the concrete and
// general senses before the specialist ones.
std::vector<ClueMaker::Offer> ClueMaker::offers(const std::string &answer,
                                                const std::vector<Reading> &readings, bool every) const
{
    std::vector<Offer> all;
    for (const Reading &r : readings) {
        std::vector<const Sense *> senses;
        if (r.tag == Tag::None) {
            if (const auto *own = m_wordnet.senses(r.lemma, r.part))
                for (const Sense &s : *own)
                    senses.push_back(&s);
        } else {
            senses = sensesOfForm(answer, r);
        }
        for (const Sense *s : senses) {
            // A proper sense names something else than the lower-case answer (AMEN is no god).
            if (s->proper || s->synset->unfit || s->synset->dated)
                continue;
            // A rare sense is a clue only in the word's plain meaning: the slang one misleads
            // (ICES is no "Sparklers", the diamonds).
            if (every && s->synset->colloquial && s->count == 0)
                continue;
            all.push_back({s, &r});
        }
    }
    if (every)
        return all;
    int most = 0;
    for (const Offer &o : all)
        most = std::max(most, o.sense->count);
    std::vector<Offer> kept;
    if (most > 0) {
        const int floor = std::max(1, (most + 3) / 4);
        for (const Offer &o : all)
            if (o.sense->count >= floor)
                kept.push_back(o);
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Offer &a, const Offer &b) { return a.sense->count > b.sense->count; });
    } else {
        kept = all;
        // A word no text was seen using is first of all a thing (SOP the piece of bread, not
        // the bribe; TRELLIS the latticework, not "train on a trellis").
        auto rank = [](const Offer &o) {
            const Synset &s = *o.sense->synset;
            return std::tuple{s.specialist ? 1 : 0, s.part == Noun ? 0 : 1, s.part == Noun ? nounFileRank(s.lexFile) : 0};
        };
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const Offer &a, const Offer &b) { return rank(a) < rank(b); });
        // Only the best kind: LYNX is the wildcat, not also the text browser.
        while (kept.size() > 1 && rank(kept.back()) != rank(kept.front()))
            kept.pop_back();
        if (kept.size() > 2)
            kept.resize(2);
    }
    return kept;
}

// A reader takes a synonym in this sense only when the sense is one of the synonym's own usual
// ones (AREA is not "Country", the nation), and when the synonym does not read as a form of
// another word (SENSE is not "Signified").
bool ClueMaker::readsAsSense(const std::string &lemma, const Synset &syn) const
{
    const auto *senses = m_wordnet.senses(lemma, syn.part);
    if (!senses)
        return false;
    int top = 0;
    const Sense *here = nullptr;
    for (const Sense &s : *senses) {
        top = std::max(top, s.count);
        if (s.synset == &syn)
            here = &s;
    }
    if (!here || (top > 0 ? 4 * here->count < top : here->rank > 1))
        return false;
    if (lemma.find('_') != std::string::npos)
        return true;
    for (Part other : {Noun, Verb, Adj}) {
        if (other == syn.part)
            continue;
        for (const Form &f : m_morphology.analyse(lemma, other, m_wordnet.lexicon(other), false))
            if (m_wordnet.tagged(f.base, other) > m_wordnet.tagged(lemma, syn.part))
                return false;
    }
    return true;
}

// A synonym that no text uses in this sense, in a form its other part of speech shares, where
// people do use that part, reads as that other word (TOSSES is no "Skies": a reader sees the
// sky, not a ball skied; LASSOED stays "Roped").
bool ClueMaker::readsAsOtherWord(const std::string &lemma, const std::string &form, const Synset &syn) const
{
    constexpr int kUsedElsewhere = 3;
    const auto usedAs = [this, &lemma](Part part) {
        int used = 0;
        if (const auto *senses = m_wordnet.senses(lemma, part))
            for (const Sense &s : *senses)
                used += s.count;
        return used;
    };
    if (const auto *senses = m_wordnet.senses(lemma, syn.part))
        for (const Sense &s : *senses)
            if (s.synset == &syn && s.count > 0)
                return false;
    for (Part other : {Noun, Verb, Adj, Adv}) {
        if (other == syn.part || usedAs(other) < kUsedElsewhere)
            continue;
        if (form == lemma)
            return true;
        for (const Form &f : m_morphology.analyse(form, other, m_wordnet.lexicon(other), m_wordnet.isLemma(form, other)))
            if (f.base == lemma)
                return true;
    }
    return false;
}

namespace {

// True when one letter put in, taken out or changed turns one word into the other.
bool oneEditApart(const std::string &a, const std::string &b)
{
    const std::string &longer = a.size() >= b.size() ? a : b, &shorter = a.size() >= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1 || longer == shorter)
        return false;
    std::size_t i = 0;
    while (i < shorter.size() && shorter[i] == longer[i])
        ++i;
    // Past the first difference the rest agrees, with the longer one a letter ahead or level.
    return longer.size() != shorter.size() ? longer.compare(i + 1, std::string::npos, shorter, i) == 0
                                           : longer.compare(i + 1, std::string::npos, shorter, i + 1) == 0;
}

} // namespace

std::string ClueMaker::synonym(const Offer &o, const std::string &answer) const
{
    const Synset &syn = *o.sense->synset;
    for (const auto &lemma : syn.lemmas) {
        const std::string lower = lowerAscii(lemma);
        // Abbreviations ("G", "Ar") and "be ..." phrases ("is given") make no clue.
        if (lower == answer || lower == o.reading->lemma || !plainLemma(lemma) || lemma != lower ||
            lower.size() < 3 || lower.rfind("be_", 0) == 0 || !readsAsSense(lower, syn))
            continue;
        const std::string text = o.reading->tag == Tag::None
                                     ? spaced(lemma)
                                     : m_morphology.inflectPhrase(lemma, o.reading->part, o.reading->tag);
        // A form that is a commoner word of its own reads as that word (TIDIER is not "Trigger",
        // the comparative of "trig").
        if (o.reading->tag != Tag::None && text.find(' ') == std::string::npos && m_wordnet.isLemma(text) &&
            text != lower) {
            int own = 0;
            for (Part p : {Noun, Verb, Adj, Adv})
                own += m_wordnet.tagged(text, p);
            if (own > m_wordnet.tagged(lower, o.reading->part))
                continue;
        }
        if (text.find(' ') == std::string::npos && readsAsOtherWord(lower, lowerAscii(text), syn))
            continue;
        // A one-word synonym is an everyday word whatever its length (ONE is no "Ane"), and no
        // spelling of the answer one letter away (PENDANT is no "Pendent").
        if (text.find(' ') == std::string::npos &&
            (!m_everyday(lowerAscii(text)) || oneEditApart(lowerAscii(text), answer) ||
             oneEditApart(lower, o.reading->lemma) || rarerThan(lowerAscii(text), answer)))
            continue;
        if (!text.empty() && acceptable(text, answer, {*o.reading}))
            return text;
    }
    return {};
}

// A one-word synonym is the whole clue, so it is a word at least as well known as the answer,
// or one any reader knows.
bool ClueMaker::rarerThan(const std::string &word, const std::string &answer) const
{
    constexpr int kKnownToAll = 35;
    return m_level && m_level(word) > std::max(m_level(answer), kKnownToAll);
}

// A broader word when a sense has no synonym: a verb's or adjective's in the answer's form
// (TEARED: "Cried"), a noun's as "Kind of ..." (NEAP: "Kind of tide"), or "Some ..." for a
// plural answer (EMUS: "Some birds").
std::string ClueMaker::hypernym(const Offer &o, bool anyKind, bool someOfKind) const
{
    const Synset &syn = *o.sense->synset;
    const Part part = syn.part;
    // An adjective's similar ones are narrower words, not broader ones (OLIVE is not
    // "Chromatic"); a noun's kind says what it is only for animals, plants, foods and made things
    // (BOAT "Kind of vessel", not EAR "Kind of receptor").
    // A plural may be some people of a kind too (COLONELS: "Some officers").
    static constexpr int kKindFiles[] = {5, 6, 13, 20};
    constexpr int kPeople = 18;
    if (part == Adj || part == Adv ||
        (part == Noun && !anyKind && !(someOfKind && syn.lexFile == kPeople) &&
         std::find(std::begin(kKindFiles), std::end(kKindFiles), syn.lexFile) == std::end(kKindFiles)))
        return {};
    // The nearest broader synsets first; a noun's kind may lie a few levels up, past names only
    // specialists use (MINNOW: cyprinid, ... "Kind of fish").
    std::vector<const Synset *> level{&syn};
    const int levels = part == Noun ? 6 : 1;
    for (int depth = 0; depth < levels && !level.empty(); ++depth) {
        std::vector<const Synset *> next;
        for (const Synset *from : level)
            for (const auto &p : from->pointers) {
                if (p.symbol != "@")
                    continue;
                const Synset *up = m_wordnet.synset(p.part, p.offset);
                if (!up || up->unfit)
                    continue;
                // People are some of a kind of people (MERMEN are no "Some imaginations").
                if (someOfKind && syn.lexFile == kPeople && up->lexFile != kPeople)
                    continue;
                next.push_back(up);
                for (const auto &lemma : up->lemmas) {
                    if (!plainLemma(lemma) || lemma.find('_') != std::string::npos ||
                        lemma != lowerAscii(lemma))
                        continue;
                    if (part == Noun) {
                        // Too vague to say which kind: "Kind of thing" clues nothing.
                        static const std::set<std::string> vague = {
                            "thing",     "entity",          "object",         "person",      "individual",
                            "someone",   "organism",        "being",          "abstraction", "act",
                            "state",     "attribute",       "group",          "part",        "unit",
                            "whole",     "matter",          "substance",      "artifact",    "relation",
                            "event",     "activity",        "measure",        "quality",     "somebody",
                            "area",      "region",          "location",       "place",       "condition",
                            "situation", "content",         "property",       "quantity",    "amount",
                            "structure", "instrumentality", "cognition",      "message",     "communication",
                            "happening", "physical_entity", "natural_object", "shape",   "cause"};
                        // The synset's first word says how broad it is (person, someone ... mortal).
                        if (vague.count(lemma) || vague.count(lowerAscii(up->lemmas.front())))
                            continue;
                        // Only a word everyone knows, else the next level up.
                        if (lemma.size() < 4 || !m_everyday(lemma))
                            continue;
                        if (o.reading->tag == Tag::None)
                            return "kind of " + lemma;
                        // A plural answer is some of the kind (EMUS: "Some birds"), a kind that
                        // says what it is and whose plural is a word of the lists (no "Some
                        // jewelries").
                        const std::string kinds = o.reading->tag == Tag::Plural && someOfKind
                                                      ? m_morphology.inflect(lemma, Noun, Tag::Plural)
                                                      : std::string();
                        // Kinds that are counted as a mass have no plural a clue can use: those
                        // the morphology knows, and these (some of whose plurals mean other things).
                        static const std::set<std::string> mass = {
                            "apparel",   "armor",      "attire",    "bark",      "beef",       "bedding",
                            "brass",     "cattle",     "glassware", "grouse",    "headgear",   "knitwear",
                            "linen",     "livestock",  "mail",      "makeup",    "neckwear",   "outerwear",
                            "pottery",   "poultry",    "produce",   "protection", "sheep",     "silverware",
                            "snipe",     "sportswear", "swine",     "underwear", "ware",       "wear",
                            "weaponry",  "wind"};
                        if (kinds.empty() || mass.count(lemma) || Morphology::countedAsMass(lemma) ||
                            !m_everyday(kinds))
                            continue;
                        return "some " + kinds;
                    }
                    // A verb this broad says nothing of the answer (OWE: "Be", FELL: "Traveled").
                    static const std::set<std::string> vagueVerbs = {
                        "be",          "have",    "do",       "make",   "get",      "go",       "move",
                        "change",      "act",     "cause",    "give",   "take",     "put",      "travel",
                        "become",      "remove",  "transfer", "touch",  "interact", "connect",  "join",
                        "use",         "want",    "think",    "create", "see",      "perceive", "feel",
                        "communicate", "express", "state",    "say",    "happen",   "hold",     "keep",
                        "let",         "set",     "come",     "leave",  "work",     "rank"};
                    // The synset's first word says how broad it is (ENABLE is no "Alter": change,
                    // alter, modify).
                    if (part == Verb && (vagueVerbs.count(lemma) || vagueVerbs.count(lowerAscii(up->lemmas.front()))))
                        continue;
                    const std::string text = m_morphology.inflect(lemma, part, o.reading->tag);
                    if (!text.empty())
                        return text;
                }
            }
        level.swap(next);
    }
    return {};
}

std::string ClueMaker::gloss(const Offer &o) const
{
    const Synset &syn = *o.sense->synset;
    // "Informal or slang terms for mentally irregular" speaks of the synset's words, not of
    // what they mean.
    if (syn.gloss.empty() || syn.gloss.find("terms for ") != std::string::npos)
        return {};
    // A noun's gloss that opens with "of" tells where a kind lives, not what it is (ASP "of
    // southern Europe; similar to but smaller than the adder").
    if (syn.part == Noun && syn.gloss.compare(0, 3, "of ") == 0)
        return {};
    // An adjective's "of something having a dusky brownish grey color" (TAUPE) says what the
    // word describes before what it means: the clue is the meaning.
    std::string_view definition = syn.gloss;
    if (syn.part == Adj)
        for (std::string_view lead : {"of something that is ", "of something "})
            if (definition.substr(0, lead.size()) == lead && definition.size() > lead.size()) {
                definition.remove_prefix(lead.size());
                break;
            }
    const std::string plain(definition);
    auto isLemma = [this](const std::string &w, Part part) { return m_wordnet.isLemma(w, part); };
    std::string text = o.reading->tag == Tag::None
                           ? (syn.part == Noun ? m_morphology.singularGloss(plain, isLemma) : plain)
                           : m_morphology.inflectGloss(plain, syn.part, o.reading->tag, isLemma);
    if (text.empty())
        return {};
    const WordKindOf kindOf = [this](const std::string &word) {
        if (m_wordnet.isLemma(word, Noun))
            return WordKind::Other;
        if (m_wordnet.isLemma(word, Adj))
            return WordKind::Adjective;
        return m_wordnet.isLemma(word, Adv) && !m_wordnet.isLemma(word, Verb) ? WordKind::Adverb
                                                                              : WordKind::Other;
    };
    return shortenGloss(text, kClueLength, kindOf);
}

bool ClueMaker::acceptable(const std::string &text, const std::string &answer,
                           const std::vector<Reading> &readings) const
{
    if (text.empty() || text.size() > kClueLength || unfitText(text))
        return false;
    // A gloss whose "(someone)" was taken out reads "cover the eyes of to prevent ...".
    const std::string lower = lowerAscii(text);
    for (const char *gap : {" of to ", " of with ", " of from ", " of by ", " of in ", " of for "})
        if (lower.find(gap) != std::string::npos)
            return false;
    // A meaning left open says nothing a solver can use (LEFT "Acted or was so as to become in a
    // specified state", GREET "React to in a certain way").
    for (const char *open : {"specified state", "specified way", "specified manner", "specified condition",
                             "a certain way", "a certain manner"})
        if (lower.find(open) != std::string::npos)
            return false;
    std::vector<std::string> stems;
    for (const Reading &r : readings)
        stems.push_back(r.lemma);
    // The word an agent noun or a form is made from gives it away too (BAKER "Someone who
    // bakes", SNORING "Snore", OLDER "Old"): a verb or an adjective that a regular ending leaves.
    const auto isBase = [this](const std::string &base) {
        return base.size() >= 3 && (m_wordnet.isLemma(base, Verb) || m_wordnet.isLemma(base, Adj));
    };
    for (const std::string &base : regularBases(lowerAscii(answer), isBase))
        if (isBase(base))
            stems.push_back(base);
    if (revealsAnswer(text, answer, stems,
                      [this](const std::string &w) { return m_everyday(w) || w.size() < 4; }))
        return false;
    for (const auto &w : wordsOf(text)) {
        if (m_banned(w))
            return false;
        if (w.size() >= 4 && !m_everyday(w))
            return false;
    }
    return true;
}

std::vector<std::string> ClueMaker::clues(const std::string &answer,
                                          const std::vector<Reading> &readings) const
{
    const std::vector<Offer> usual = offers(answer, readings, false);
    std::vector<std::string> out = clues(answer, readings, usual, false);
    // A plural with no clue of its own is some of its usual sense's kind (EMUS: "Some birds"),
    // rather than a rarer sense's word (CANARIES are "Some finches", not "Snitches").
    const auto someOfKind = [&](bool pluralOnly) {
        for (const Offer &o : usual) {
            if (!out.empty())
                break;
            if (pluralOnly && o.reading->tag != Tag::Plural)
                continue;
            const std::string h = hypernym(o, false, true);
            if (acceptable(h, answer, readings))
                out.push_back(capitalised(h));
        }
    };
    someOfKind(true);
    // An answer whose usual senses give no clue takes one from its other senses, and then a
    // broader word of any kind, rather than none: only the first, since the program prints any
    // of the candidates and the later ones come from ever rarer senses (SIX is no "Kind of spot").
    if (out.empty()) {
        out = clues(answer, readings, offers(answer, readings, true), true);
        if (out.size() > 1)
            out.resize(1);
    }
    someOfKind(false);
    return out;
}

std::vector<std::string> ClueMaker::clues(const std::string &answer, const std::vector<Reading> &readings,
                                          const std::vector<Offer> &chosen, bool lastResort) const
{
    std::vector<std::string> out;
    auto add = [&](const std::string &text) {
        if (text.empty() || out.size() >= m_maxCandidates)
            return false;
        const std::string shown = capitalised(text);
        for (const auto &c : out)
            if (lowerAscii(c) == lowerAscii(shown))
                return false;
        out.push_back(shown);
        return true;
    };
    // At most three synonyms, so that a definition explains the word too when there is one.
    const std::size_t synonymLimit = std::min<std::size_t>(3, m_maxCandidates);
    std::vector<const Offer *> withoutSynonym;
    std::size_t synonyms = 0;
    for (const Offer &o : chosen) {
        const std::string s = synonyms < synonymLimit ? synonym(o, answer) : std::string();
        if (s.empty())
            withoutSynonym.push_back(&o);
        else
            synonyms += add(s);
    }
    for (const Offer &o : chosen) {
        const std::string g = gloss(o);
        if (acceptable(g, answer, readings))
            add(g);
    }
    // A broader verb says little (RELIVE is no "Know"): only when nothing else clues the answer.
    const bool clued = !out.empty();
    for (const Offer *o : withoutSynonym) {
        if (clued && o->sense->synset->part == Verb)
            continue;
        const std::string h = hypernym(*o, lastResort && !clued);
        if (acceptable(h, answer, readings))
            add(h);
    }
    return out;
}

std::vector<std::string> ClueMaker::explain(const std::string &answer,
                                            const std::vector<Reading> &readings) const
{
    std::vector<std::string> lines;
    for (const Offer &o : offers(answer, readings, false)) {
        char head[96];
        std::snprintf(head, sizeof head, "  %s %s %s count %d: ", kParts[o.reading->part],
                      o.reading->lemma.c_str(), o.reading->tag == Tag::None ? "" : tagText(o.reading->tag),
                      o.sense->count);
        lines.push_back(head + o.sense->synset->gloss);
    }
    return lines;
}

} // namespace mkclues
