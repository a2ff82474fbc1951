/*
 * Decides which WordNet synsets and definition texts are unfit for a puzzle read by a general
 * audience, and loads rated profanity lists. markSynsets needs a WordNet that has already been
 * read. It first turns the fixed roots into synset keys by lemma, part and gloss prefix. It then
 * flags each synset as offensive, dated, colloquial or specialist from usage-domain pointers and
 * gloss tests. A synset is unfit when it is offensive, when its hypernyms reach a root, or when
 * unfitText rejects its gloss. ProfanityList is separate: each read adds to one map and keeps the
 * highest rating a word gets.
 */
#include "screen.h"

#include "cluetext.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string_view>

namespace mkclues {

namespace {

// The concepts whose senses, and the senses under them, no clue speaks of: a synset that holds
// the lemma and whose gloss begins so. Kept to what a children's puzzle cannot print; the
// biology of reproduction, medicine and tobacco stay.
struct Root {
    // Selects which part-of-speech index the lemma is looked up in, and forms half of the root's
    // (part, offset) key.
    Part part;
    const char *lemma;
    // Compared as a prefix of each sense's cleaned gloss (Synset::gloss, not rawGloss), over
    // strlen(glossStart) characters, so only senses whose definition opens with this text become
    // roots.
    const char *glossStart;
};
// A lemma that the index does not hold adds no root, and markSynsets skips it without error.
constexpr Root kRoots[] = {
    {Noun, "sexual_activity", "activities associated with sexual"},
    {Noun, "sexual_desire", ""},
    {Noun, "sexual_arousal", ""},
    {Noun, "sexual_love", ""},
    {Noun, "sexual_intercourse", ""},
    {Noun, "masturbation", ""},
    {Noun, "prostitution", ""},
    {Noun, "prostitute", ""},
    {Noun, "whorehouse", ""},
    {Noun, "pornography", ""},
    {Noun, "rape", "the crime of forcing"},
    {Noun, "sexual_assault", ""},
    {Noun, "rapist", ""},
    {Noun, "sex_offender", ""},
    {Noun, "genitalia", ""},
    {Noun, "erectile_organ", ""},
    {Noun, "male_reproductive_gland", ""},
    {Noun, "nipple", "the small projection"},
    {Noun, "buttocks", ""},
    {Noun, "body_waste", ""},
    {Noun, "defecation", ""},
    {Noun, "urination", ""},
    {Noun, "flatulence", "a state of excessive gas"},
    {Noun, "hard_drug", ""},
    {Noun, "soft_drug", ""},
    {Noun, "hallucinogen", ""},
    {Noun, "cocaine", ""},
    {Noun, "cannabis", "the most commonly used illicit drug"},
    {Noun, "heroin", ""},
    {Noun, "drug_addict", ""},
    {Noun, "drug_user", ""},
    {Noun, "drug_traffic", ""},
    {Noun, "drug_dealer", ""},
    {Verb, "copulate", ""},
    {Verb, "have_sex", ""},
    {Verb, "fornicate", ""},
    {Verb, "masturbate", ""},
    {Verb, "seduce", "induce to have sex"},
    {Verb, "arouse", "stimulate sexually"},
    {Verb, "out", "reveal about somebody's identity"},
    {Verb, "rape", "force (someone)"},
    {Verb, "prostitute", ""},
    {Verb, "defecate", ""},
    {Verb, "urinate", ""},
    {Verb, "fart", ""},
};

// Words of a definition that put it out of a children's puzzle; a "*" at the end takes every
// word that begins so.
constexpr std::string_view kScreenWords[] = {
    "sex",         "sexual",      "sexually",   "sexuality",    "erotic",     "erotically", "genital",
    "genitals",    "genitalia",   "penis",      "vagina",       "vaginal",    "vulva",      "clitoris",
    "scrotum",     "testes",      "testis",     "testicle",     "testicles",  "semen",      "ejaculat*",
    "orgasm*",     "masturbat*",  "copulat*",   "coitus",       "intercourse", "fornicat*", "prostitut*",
    "brothel*",    "pimp",        "pimps",      "whore*",       "harlot*",    "porn*",      "obscen*",
    "lewd*",       "lecher*",     "lust",       "lustful",      "libido",     "buttock*",   "anus",
    "anal",        "rectum",      "feces",      "faeces",       "fecal",      "excrement",  "excreta",
    "defecat*",    "bowel*",      "diarrh*",    "urine",       "urinat*",    "fart",         "farts",      "farting",    "flatulen*",
    "condom*",     "contracept*", "marijuana",    "cannabis",   "cocaine",    "heroin",
    "opium",       "hashish",     "amphetamine*", "hallucinogen*", "rape",    "raped",      "rapist*",
    "incest*",     "adultery",    "adulterous", "adulterer*",   "promiscu*",  "seduc*",     "mistress",
    "striptease",  "stripper*",   "nude",       "nudity",       "nudist*",    "vulgar*",
    "homosexual*", "heterosexual*", "bisexual*", "concubin*", "courtesan*", "odalisque*",
};

// Matched as substrings of the whole lowered definition, so they span word boundaries: "a street
// name for" hits "street name" whatever words surround it.
constexpr std::string_view kScreenPhrases[] = {"street name", "illegal drug", "illicit drug", "drug addict",
                                               "addictive drug", "drug of abuse", "drug user", "getting high"};

// The definition without its quoted examples, lower-cased.
std::string definitionText(const std::string &raw)
{
    // Built a character at a time because quoted examples may sit anywhere in the gloss.
    std::string out;
    bool quoted = false;
    for (char c : raw) {
        // Each double quote flips the state and is itself dropped, so `a pet; "the cat sat"`
        // becomes `a pet; `.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The word must already be lower-case, as definitionText makes it.
bool screenedWord(const std::string &w)
{
    for (std::string_view s : kScreenWords) {
        // A trailing "*" makes the entry a prefix: "porn*" loses its star and then matches
        // "pornography" and "porn" itself.
        if (!s.empty() && s.back() == '*') {
            s.remove_suffix(1);
            // compare over s.size() characters fails when w is shorter, so "por" does not match
            // "porn*".
            if (w.compare(0, s.size(), s) == 0)
                return true;
        } else if (w == s) {
            return true;
        }
    }
    return false;
}

// Looks only at ";u" (usage domain) pointers and compares the first lemma of each target,
// lower-cased, with the given names. A pointer to a missing synset yields "", which matches none
// of the names.
bool hasUsage(const WordNet &wordnet, const Synset &syn, std::initializer_list<std::string_view> names)
{
    for (const auto &p : syn.pointers) {
        if (p.symbol != ";u")
            continue;
        const std::string name = wordnet.targetName(p);
        if (std::find(names.begin(), names.end(), name) != names.end())
            return true;
    }
    return false;
}

} // namespace

// Can be called once per list file; entries accumulate in m_rating. A failed read leaves earlier
// entries in place.
bool ProfanityList::read(const std::string &path, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    // The format is chosen by the ".json" suffix alone; any other path is parsed as "word: rating"
    // lines.
    const bool json = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    std::size_t added = 0;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        std::string word;
        // Stays 2 for JSON entries, which carry no rating of their own.
        int rating = 2;
        if (json) {
            // "word", one string a line: a list of words unfit for a general audience, each surely so
            if (line.size() < 2 || line[0] != '"')
                continue;
            // The word runs to the next quote: `"word",` gives word.
            const std::size_t close = line.find('"', 1);
            if (close == std::string::npos)
                continue;
            word = line.substr(1, close - 1);
        } else {
            // word: 2,   or   'two words': 1,
            const std::size_t colon = line.rfind(':');
            // Skips lines with no colon, lines that open with one, and lines that open with "//"
            // or "*".
            if (colon == std::string::npos || colon == 0 || line.find("//") == 0 || line[0] == '*')
                continue;
            word = trim(line.substr(0, colon));
            // Drops the first and last character when the key opens with a quote, turning 'two
            // words' into two words.
            if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"'))
                word = word.substr(1, word.size() - 2);
            const std::string value = trim(line.substr(colon + 1));
            // Only the first digit is read, so "2," rates 2.
            if (value.empty() || value[0] < '0' || value[0] > '9')
                continue;
            rating = value[0] - '0';
        }
        word = lowerAscii(word);
        // Skips empty words and any word that holds one of { } = ( ).
        if (word.empty() || word.find_first_of("{}=()") != std::string::npos)
            continue;
        // operator[] inserts a new word at 0, so its first rating wins. A word listed at 1 and
        // again at 2, in one file or across files, keeps 2.
        int &r = m_rating[word];
        r = std::max(r, rating);
        // Counts accepted lines, repeats included. The file fails only when none of its lines was
        // accepted.
        ++added;
    }
    if (added == 0) {
        if (error)
            *error = path + " holds no rated words";
        return false;
    }
    return true;
}

// Keys were lower-cased on reading, so a capitalised word finds nothing and rates 0.
int ProfanityList::rating(const std::string &word) const
{
    auto it = m_rating.find(word);
    return it == m_rating.end() ? 0 : it->second;
}

// Phrases are checked first, on the full text. Then each word that wordsOf yields is checked
// against the screen list, and the first hit decides.
bool unfitText(const std::string &raw)
{
    const std::string text = definitionText(raw);
    for (std::string_view phrase : kScreenPhrases)
        if (text.find(phrase) != std::string::npos)
            return true;
    for (const auto &w : wordsOf(text))
        if (screenedWord(w))
            return true;
    return false;
}

// Sets five flags on every synset in place, so it rewrites any flags set before.
void markSynsets(WordNet &wordnet)
{
    auto &synsets = wordnet.synsets();
    // Keyed by (part, offset) because offsets only identify a synset within its own part's data
    // file.
    std::set<std::pair<int, long>> roots;
    for (const Root &root : kRoots) {
        const auto *senses = wordnet.senses(root.lemma, root.part);
        if (!senses)
            continue;
        for (const Sense &s : *senses)
            if (s.synset->gloss.compare(0, std::strlen(root.glossStart), root.glossStart) == 0)
                roots.insert({root.part, s.synset->offset});
    }
    // Whether a synset lies under a root, following hypernyms (memoised; WordNet's hypernym
    // graph has no cycles, the depth bound only guards against a damaged file).
    std::map<std::pair<int, long>, bool> under;
    // A std::function rather than a plain lambda so that the body can call itself.
    std::function<bool(const Synset &, int)> lies = [&](const Synset &syn, int depth) {
        const std::pair<int, long> key{syn.part, syn.offset};
        // Roots answer true at once and are not stored in under.
        if (roots.count(key))
            return true;
        if (auto it = under.find(key); it != under.end())
            return it->second;
        bool found = false;
        // Past 20 levels the search stops and the synset counts as not under a root.
        if (depth < 20)
            for (const auto &p : syn.pointers)
                if (p.symbol == "@" || p.symbol == "@i")
                    if (const Synset *up = wordnet.synset(p.part, p.offset); up && lies(*up, depth + 1)) {
                        found = true;
                        break;
                    }
        // False results are stored too, so synsets that share an ancestor stop here instead of
        // walking the chain again.
        under[key] = found;
        return found;
    };
    // Covers all four parts; each synset's flags depend only on itself and its hypernyms.
    for (auto &part : synsets)
        for (auto &[offset, syn] : part) {
            syn.offensive = hasUsage(wordnet, syn, {"obscenity", "ethnic_slur", "disparagement"}) ||
                            offensiveGloss(syn.rawGloss);
            syn.dated = hasUsage(wordnet, syn, {"archaism"}) || datedGloss(syn.rawGloss);
            syn.colloquial = hasUsage(wordnet, syn, {"slang", "colloquialism"});
            // Any topic-domain (";c") pointer makes the synset specialist.
            syn.specialist = std::any_of(syn.pointers.begin(), syn.pointers.end(),
                                         [](const Pointer &p) { return p.symbol == ";c"; });
            // Short-circuits in order: offensive, then the hypernym search, then the gloss text.
            syn.unfit = syn.offensive || lies(syn, 0) || unfitText(syn.rawGloss);
        }
}

} // namespace mkclues
