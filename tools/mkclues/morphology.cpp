#include "morphology.h"

#include "cluetext.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace mkclues {

namespace {

bool isLowerAsciiWord(const std::string &w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return c >= 'a' && c <= 'z'; });
}

bool endsWith(const std::string &s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// Vowel groups, a fair count of syllables for choosing between "riper" and "more mature".
int syllables(const std::string &w)
{
    int groups = 0;
    bool inVowel = false;
    for (char c : w) {
        const bool v = isVowel(c) || c == 'y';
        groups += v && !inVowel;
        inVowel = v;
    }
    if (groups > 1 && endsWith(w, "e") && !endsWith(w, "le"))
        --groups; // a silent final e (mature, ripe)
    return groups;
}

// The forms of the exception lists that stand for a past: neither -ing nor -s forms.
bool pastLike(const std::string &form) { return !endsWith(form, "ing") && !endsWith(form, "s"); }

// Of two or more past forms of one verb, the participle is the one with a participle ending
// (torn, risen, done, lain) or with a "u" where the other has an "a" (begun, sung).
bool participleLike(const std::string &form, const std::vector<std::string> &pasts)
{
    if (pasts.size() < 2)
        return false;
    for (std::string_view end : {"en", "wn", "rn", "ne", "ain"})
        if (endsWith(form, end))
            return true;
    for (const auto &other : pasts) {
        if (other == form || other.size() != form.size())
            continue;
        int diff = 0;
        bool ua = false;
        for (std::size_t i = 0; i < form.size(); ++i)
            if (form[i] != other[i]) {
                ++diff;
                ua = form[i] == 'u' && other[i] == 'a';
            }
        if (diff == 1 && ua)
            return true;
    }
    return false;
}

std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

std::string join(const std::vector<std::string> &tokens)
{
    std::string out;
    for (const auto &t : tokens)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

// A token without the punctuation after it, and that punctuation.
std::pair<std::string, std::string> bareToken(const std::string &t)
{
    std::size_t e = t.size();
    while (e > 0 && !std::isalpha(static_cast<unsigned char>(t[e - 1])))
        --e;
    return {t.substr(0, e), t.substr(e)};
}

// Words that end the head of a noun phrase: prepositions, relatives and conjunctions.
bool endsNounHead(const std::string &w)
{
    return among(w, {"of",      "in",     "on",     "at",     "by",      "for",    "from",    "with",
                     "without", "into",   "onto",   "through", "about",  "over",   "under",   "between",
                     "within",  "upon",   "against", "like",   "than",   "across", "along",   "around",
                     "behind",  "below",  "beyond", "during", "toward",  "towards", "until",  "as",
                     "to",      "that",   "which",  "who",    "whose",   "whom",   "where",   "when",
                     "or",      "and",    "but",    "if",     "because", "so",     "usually", "especially",
                     "typically", "often", "mostly", "sometimes", "chiefly", "mainly", "widely", "used",
                     "made",    "found",  "known",  "native", "grown",   "having", "being",   "such",
                     "worth",   "containing", "consisting", "resembling", "equal", "similar",
                     // A pronoun opens a clause on the head ("persons you know well").
                     "you",     "we",     "they"});
}

// The index of a noun definition's head word (after a leading article), and the token that
// ended it (-1: the definition ends there). -1 as head: no clear head. A noun that would end
// the head but closes the phrase is the head itself ("a human being").
std::pair<int, int> nounHead(const std::vector<std::string> &tokens, std::size_t first,
                             const std::function<bool(const std::string &, Part)> &isLemma)
{
    const auto isNoun = [&](const std::string &w) { return isLemma(w, Noun); };
    // A definition that opens with a verb ("operates industrial washing machine") has no head.
    if (first < tokens.size()) {
        const std::string opening = bareToken(lowerAscii(tokens[first])).first;
        if (endsWith(opening, "s") && !isNoun(opening) && !isLemma(opening, Adj) &&
            isLemma(opening.substr(0, opening.size() - 1), Verb) && !isNoun(opening.substr(0, opening.size() - 1)))
            return {-1, -1};
    }
    for (std::size_t j = first; j < tokens.size(); ++j) {
        const auto [bare, punct] = bareToken(lowerAscii(tokens[j]));
        if (bare.empty())
            return {-1, -1};
        // A noun in -ing before "or", "and" or "of" is no participle ("the general meaning or
        // substance of ...").
        const bool nounInIng = endsWith(bare, "ing") && isNoun(bare) && j + 1 < tokens.size() &&
                               among(bareToken(lowerAscii(tokens[j + 1])).first, {"or", "and", "of"});
        // A word in -ed before a noun describes that noun ("small wooded hollow"); a participle
        // after the head takes no object ("mammal used as ...").
        const std::string next = j + 1 < tokens.size() ? bareToken(lowerAscii(tokens[j + 1])).first : std::string();
        const bool describesNext =
            endsWith(bare, "ed") && punct.empty() && isNoun(next) &&
            !among(next, {"a", "an", "the", "or", "and", "as", "at", "in", "on", "by", "to", "for", "from", "with",
                          "into", "onto", "above", "below", "over", "under", "about", "after", "before", "up",
                          "down", "out", "off", "between", "through", "like", "one"});
        // A noun in -ing between a describing word and the noun that closes the phrase describes
        // that noun ("female singing voice"); after a noun it is a participle ("cloud bearing rain").
        const bool closesNext = j + 1 < tokens.size() && (j + 2 == tokens.size() || !bareToken(tokens[j + 1]).second.empty());
        const std::string before = j > first ? bareToken(lowerAscii(tokens[j - 1])).first : std::string();
        const bool nounBeforeLast = endsWith(bare, "ing") && punct.empty() && isNoun(bare) && isNoun(next) &&
                                    closesNext && (!isNoun(before) || isLemma(before, Adj));
        const bool modifier = j > first && !nounInIng && !describesNext && !nounBeforeLast &&
                              (endsWith(bare, "ing") || endsWith(bare, "ed") || endsWith(bare, "ly"));
        const bool closes = j > first && (!punct.empty() || j + 1 == tokens.size());
        // "One" before a modal opens a clause too ("the supreme effort one can make"), while
        // "the chief one of a group" is the head.
        const bool clauseOne = j > first && bare == "one" && j + 1 < tokens.size() &&
                               among(bareToken(lowerAscii(tokens[j + 1])).first,
                                     {"can", "could", "may", "might", "must", "should", "would", "will"});
        if ((endsNounHead(bare) || modifier || clauseOne) && !(closes && isNoun(bare)))
            return {static_cast<int>(j) - 1, static_cast<int>(j)};
        if (!punct.empty())
            return {static_cast<int>(j), j + 1 < tokens.size() ? static_cast<int>(j) + 1 : -1};
    }
    return {static_cast<int>(tokens.size()) - 1, -1};
}

} // namespace

const char *tagText(Tag tag)
{
    switch (tag) {
    case Tag::None: return "";
    case Tag::Plural: return "(pl.)";
    case Tag::ThirdPerson: return "(he/she/it)";
    case Tag::Past:
    case Tag::Participle: return "(past)";
    case Tag::IngForm: return "(-ing form)";
    case Tag::Comparative: return "(comp.)";
    case Tag::Superlative: return "(sup.)";
    }
    return "";
}

bool doublesLastLetter(const std::string &stem)
{
    const std::size_t n = stem.size();
    return n >= 3 && !isVowel(stem[n - 1]) && std::string_view("wxy").find(stem[n - 1]) == std::string_view::npos &&
           isVowel(stem[n - 2]) && !isVowel(stem[n - 3]);
}

void Morphology::readExceptions(const fs::path &dir)
{
    for (std::size_t p = 0; p < kParts.size(); ++p) {
        std::ifstream exc(dir / (std::string(kParts[p]) + ".exc"), std::ios::binary);
        std::string line;
        while (std::getline(exc, line)) {
            std::istringstream fields(line);
            std::string form, base;
            fields >> form;
            while (fields >> base)
                if (base != form && isLowerAsciiWord(base) && isLowerAsciiWord(form)) {
                    m_exceptions[p].emplace(form, base);
                    m_formsOf[p].emplace(base, form);
                }
        }
    }
}

std::vector<std::string> Morphology::exceptionForms(const std::string &base, Part part, Tag tag) const
{
    std::vector<std::string> all, out;
    auto range = m_formsOf[part].equal_range(base);
    for (auto it = range.first; it != range.second; ++it)
        all.push_back(it->second);
    std::vector<std::string> pasts;
    for (const auto &f : all)
        if (part == Verb && pastLike(f))
            pasts.push_back(f);
    for (const auto &f : all) {
        Tag t = Tag::None;
        switch (part) {
        case Noun: t = Tag::Plural; break;
        case Verb:
            if (base == "be")
                t = f == "is" ? Tag::ThirdPerson : f == "been" ? Tag::Participle : f == "was" ? Tag::Past : Tag::None;
            else if (endsWith(f, "ing"))
                t = Tag::IngForm;
            else if (endsWith(f, "s"))
                t = Tag::ThirdPerson;
            else
                t = participleLike(f, pasts) ? Tag::Participle : Tag::Past;
            break;
        case Adj:
        case Adv:
            t = endsWith(f, "st") ? Tag::Superlative : endsWith(f, "er") || f == "worse" ? Tag::Comparative : Tag::None;
            break;
        }
        if (t == tag)
            out.push_back(f);
    }
    return out;
}

std::vector<Form> Morphology::analyse(const std::string &word, Part part, const Lexicon &lexicon, bool isLemma) const
{
    std::vector<Form> forms;
    auto knownBase = [&](const std::string &base) { return lexicon.count(base) != 0; };
    auto add = [&](const std::string &base, Tag tag) {
        if (tag == Tag::None || !knownBase(base))
            return;
        for (const auto &f : forms)
            if (f.base == base && f.tag == tag)
                return;
        forms.push_back({base, tag});
    };
    auto range = m_exceptions[part].equal_range(word);
    for (auto it = range.first; it != range.second; ++it)
        for (Tag tag : {Tag::Plural, Tag::ThirdPerson, Tag::Past, Tag::Participle, Tag::IngForm, Tag::Comparative,
                        Tag::Superlative}) {
            const auto list = exceptionForms(it->second, part, tag);
            if (std::find(list.begin(), list.end(), word) != list.end())
                add(it->second, tag);
        }
    if (part == Adv || (part == Adj && isLemma))
        return forms;

    struct Rule {
        const char *suffix;
        const char *ending;
        Tag tag;
    };
    // Per tag, the rules in order of preference: "-ed" and friends try the base with a final
    // "e" first.
    static const std::vector<Rule> kRules[3] = {{{"s", "", Tag::Plural},
                                                 {"ses", "s", Tag::Plural},
                                                 {"xes", "x", Tag::Plural},
                                                 {"zes", "z", Tag::Plural},
                                                 {"ches", "ch", Tag::Plural},
                                                 {"shes", "sh", Tag::Plural},
                                                 {"men", "man", Tag::Plural},
                                                 {"ies", "y", Tag::Plural}},
                                                {{"s", "", Tag::ThirdPerson},
                                                 {"ies", "y", Tag::ThirdPerson},
                                                 {"es", "e", Tag::ThirdPerson},
                                                 {"es", "", Tag::ThirdPerson},
                                                 {"ed", "e", Tag::Past},
                                                 {"ed", "", Tag::Past},
                                                 {"ing", "e", Tag::IngForm},
                                                 {"ing", "", Tag::IngForm}},
                                                {{"er", "e", Tag::Comparative},
                                                 {"er", "", Tag::Comparative},
                                                 {"est", "e", Tag::Superlative},
                                                 {"est", "", Tag::Superlative}}};
    // Two-letter nouns are mostly abbreviations and symbols (ha, wa): no plurals for them.
    const std::size_t minBase = part == Noun ? 3 : 2;
    for (Tag tag : {Tag::Plural, Tag::ThirdPerson, Tag::Past, Tag::IngForm, Tag::Comparative, Tag::Superlative}) {
        std::vector<std::string> bases;
        for (const Rule &rule : kRules[part]) {
            const std::string suffix = rule.suffix;
            if (rule.tag != tag || word.size() < suffix.size() + 2 || !endsWith(word, suffix))
                continue;
            std::string base = word.substr(0, word.size() - suffix.size()) + rule.ending;
            // A bare stem takes "-es" only after a hiss or an "o" (boxes, goes, not grilles).
            if (suffix == "es" && base + "es" == word && !endsWith(base, "o") && !endsWith(base, "s") &&
                !endsWith(base, "x") && !endsWith(base, "z") && !endsWith(base, "ch") && !endsWith(base, "sh"))
                continue;
            if (base.size() >= minBase && knownBase(base) && std::find(bases.begin(), bases.end(), base) == bases.end())
                bases.push_back(base);
        }
        if (bases.empty())
            continue;
        // Both "stem" and "stem"+"e" are words (singe/sing, hope/hop): a -ing, -er or -est
        // form belongs to the bare stem unless that stem would have doubled its last letter.
        std::size_t pick = 0;
        if (bases.size() > 1 && bases[0] == bases[1] + "e" && tag != Tag::Past && !doublesLastLetter(bases[1]))
            pick = 1;
        add(bases[pick], tag);
    }
    return forms;
}

std::string Morphology::regularForm(const std::string &w, Part part, Tag tag) const
{
    if (w.size() < 2)
        return {};
    const char last = w.back();
    const bool consonantY = last == 'y' && !isVowel(w[w.size() - 2]);
    auto first = [&](std::initializer_list<std::string> options) {
        for (const auto &o : options)
            if (!o.empty() && known(o))
                return o;
        return std::string();
    };
    const bool hiss = endsWith(w, "s") || endsWith(w, "x") || endsWith(w, "z") || endsWith(w, "ch") || endsWith(w, "sh");
    const std::string doubled = doublesLastLetter(w) ? w + last : std::string();
    switch (tag) {
    case Tag::Plural:
        if (part != Noun)
            return {};
        if (hiss)
            return first({w + "es"});
        if (consonantY)
            return first({w.substr(0, w.size() - 1) + "ies"});
        if (endsWith(w, "man"))
            return first({w.substr(0, w.size() - 3) + "men", w + "s"});
        if (last == 'o')
            return first({w + "es", w + "s"});
        return first({w + "s"});
    case Tag::ThirdPerson:
        if (part != Verb)
            return {};
        if (hiss || last == 'o')
            return first({w + "es"});
        if (consonantY)
            return first({w.substr(0, w.size() - 1) + "ies"});
        return first({w + "s"});
    case Tag::Past:
    case Tag::Participle:
        if (part != Verb)
            return {};
        if (last == 'e')
            return first({w + "d"});
        if (consonantY)
            return first({w.substr(0, w.size() - 1) + "ied"});
        return first({doubled.empty() ? std::string() : doubled + "ed", w + "ed"});
    case Tag::IngForm:
        if (part != Verb)
            return {};
        if (endsWith(w, "ie"))
            return first({w.substr(0, w.size() - 2) + "ying"});
        if (endsWith(w, "ee") || endsWith(w, "ye") || endsWith(w, "oe"))
            return first({w + "ing"});
        if (last == 'e')
            return first({w.substr(0, w.size() - 1) + "ing", w + "ing"});
        return first({doubled.empty() ? std::string() : doubled + "ing", w + "ing"});
    case Tag::Comparative:
    case Tag::Superlative: {
        if (part != Adj && part != Adv)
            return {};
        const std::string er = tag == Tag::Comparative ? "er" : "est";
        if (last == 'e')
            return first({w + er.substr(1)});
        if (consonantY)
            return first({w.substr(0, w.size() - 1) + "i" + er});
        return first({doubled.empty() ? std::string() : doubled + er, w + er});
    }
    case Tag::None: return w;
    }
    return {};
}

std::string Morphology::pastOrParticiple(const std::string &base, bool participle) const
{
    // Verbs whose past is the base itself, which the exception lists leave out (PUT, not PUTTED).
    static const std::set<std::string> unchanged = {
        "bet",  "bid",   "burst", "cast", "cost",  "cut",    "fit",   "hit",   "hurt",  "let",   "put",
        "quit", "rid",   "set",   "shed", "shut",  "slit",   "split", "spread", "thrust", "upset", "beset",
        "broadcast", "forecast", "outbid", "offset", "overcast", "reset", "input", "output", "undercut"};
    if (unchanged.count(base))
        return base;
    std::vector<std::string> forms = exceptionForms(base, Verb, participle ? Tag::Participle : Tag::Past);
    if (forms.empty())
        forms = exceptionForms(base, Verb, participle ? Tag::Past : Tag::Participle);
    const std::string regular = regularForm(base, Verb, Tag::Past);
    for (const auto &f : forms) {
        if (!known(f))
            continue;
        // American spelling keeps -ed where both stand (burned, learned, not burnt, learnt).
        if (!regular.empty() && endsWith(f, "t") && f.size() >= base.size())
            return regular;
        return f;
    }
    return regular;
}

bool Morphology::countedAsMass(const std::string &noun)
{
    return among(noun, {"equipment", "furniture", "information", "advice", "luggage", "baggage", "clothing",
                        "machinery", "software", "hardware", "jewelry", "jewellery", "knowledge", "evidence",
                        "research", "homework", "merchandise", "cutlery", "crockery", "tableware", "footwear"});
}

std::string Morphology::inflect(const std::string &word, Part part, Tag tag) const
{
    if (tag == Tag::None)
        return word;
    if (part == Verb) {
        if (word == "be")
            return tag == Tag::ThirdPerson ? "is" : tag == Tag::Past ? "was" : tag == Tag::Participle ? "been"
                                                : tag == Tag::IngForm ? "being" : "";
        if (word == "have" && tag == Tag::ThirdPerson)
            return "has";
        if (tag == Tag::Past || tag == Tag::Participle)
            return pastOrParticiple(word, tag == Tag::Participle);
    }
    // Nouns whose plural is the word itself, which WordNet's exception list does not name (BOARS
    // are "Old World wild swine", not "swines").
    if (part == Noun && tag == Tag::Plural &&
        among(word, {"swine", "sheep", "deer", "moose", "elk", "bison", "buffalo", "grouse", "snipe", "quail",
                     "salmon", "trout", "cod", "aircraft", "spacecraft", "offspring", "species", "series"}))
        return word;
    // Nor has a noun counted as a mass: it stands for many as it is (CAMERAS "Equipment for taking
    // photographs", never "Equipments").
    if (part == Noun && tag == Tag::Plural && countedAsMass(word))
        return word;
    for (const auto &f : exceptionForms(word, part, tag))
        if (known(f))
            return f;
    if (std::string r = regularForm(word, part, tag); !r.empty()) {
        // "Maturer" is a word of the lists, but not how a clue says it.
        // Of two syllables only -y, -le, -ow and -er words take -er and -est (happier, simplest).
        const bool shortComparison = syllables(word) <= 1 ||
                                     (syllables(word) == 2 && (endsWith(word, "y") || endsWith(word, "le") ||
                                                               endsWith(word, "ow") || endsWith(word, "er")));
        if (!((tag == Tag::Comparative || tag == Tag::Superlative) && !shortComparison))
            return r;
    }
    if ((part == Adj || part == Adv) && (tag == Tag::Comparative || tag == Tag::Superlative) && known(word))
        return std::string(tag == Tag::Comparative ? "more " : "most ") + word;
    return {};
}

std::string Morphology::inflectPhrase(const std::string &lemma, Part part, Tag tag) const
{
    std::string text = lowerAscii(lemma);
    std::replace(text.begin(), text.end(), '_', ' ');
    std::vector<std::string> words = split(text);
    if (words.empty() || text.find('-') != std::string::npos)
        return {};
    std::size_t head = 0;
    switch (part) {
    case Verb: head = 0; break;
    case Noun:
        head = words.size() - 1;
        for (std::size_t i = 1; i < words.size(); ++i)
            if (among(words[i], {"of", "in", "on", "for", "to", "with", "at", "from", "by"})) {
                head = i - 1;
                break;
            }
        break;
    case Adj:
    case Adv:
        if (words.size() != 1)
            return {};
        break;
    }
    if (words[head].find('\'') != std::string::npos)
        return {};
    // Pronouns have no plural of their own (no "Someones"): "people", "things", or none.
    if (part == Noun && tag == Tag::Plural && words.size() == 1) {
        if (among(words[0], {"someone", "somebody", "person"}))
            return "people";
        if (among(words[0], {"something", "anyone", "anybody", "anything", "everyone", "everybody", "everything",
                             "nobody", "nothing", "no-one"}))
            return {};
    }
    const std::string form = inflect(words[head], part, tag);
    if (form.empty())
        return {};
    words[head] = form;
    return join(words);
}

std::string Morphology::inflectGloss(const std::string &gloss, Part part, Tag tag,
                                     const std::function<bool(const std::string &, Part)> &isLemma) const
{
    std::vector<std::string> tokens = split(gloss);
    if (tokens.empty() || tag == Tag::None)
        return tag == Tag::None ? gloss : std::string();
    if (part == Verb) {
        std::size_t first = lowerAscii(tokens[0]) == "to" ? 1 : 0;
        if (first >= tokens.size())
            return {};
        auto verbAt = [&](std::size_t i) {
            const auto [bare, punct] = bareToken(lowerAscii(tokens[i]));
            if (bare.empty() || !isLemma(bare, Verb))
                return false;
            const std::string form = inflect(bare, Verb, tag);
            if (form.empty())
                return false;
            tokens[i] = form + punct;
            return true;
        };
        const std::string head = bareToken(lowerAscii(tokens[first])).first;
        if (!verbAt(first))
            return {};
        const std::string joiner = first + 2 < tokens.size() ? lowerAscii(tokens[first + 1]) : std::string();
        if ((joiner == "or" || joiner == "and") && isLemma(bareToken(lowerAscii(tokens[first + 2])).first, Verb) &&
            !verbAt(first + 2))
            return {};
        // A verb joined on further along agrees too ("flows back or recedes", "adds zest to,
        // makes more interesting"): one after "or" or "and" that is no noun, or one after a
        // comma. An infinitive ("causes to be or become") or a clause ends the head's reach, up
        // to a comma that ends it, after which a verb of the head's may follow ("comes to rest,
        // settles").
        bool blocked = false;
        for (std::size_t k = first + 1; k < tokens.size(); ++k) {
            const std::string previous = lowerAscii(tokens[k - 1]);
            if (among(previous, {"to", "that", "which", "who", "when", "if", "as", "so", "than"})) {
                blocked = true;
                continue;
            }
            if (k == first + 2 && (joiner == "or" || joiner == "and"))
                continue; // the verb right after the head's "or" is done above
            const std::string word = bareToken(lowerAscii(tokens[k])).first;
            const bool afterComma = !previous.empty() && previous.back() == ',';
            const bool afterJoiner = among(previous, {"or", "and"});
            // A comma between the items of a list ("affection, comfort, or warmth", "acknowledge,
            // ratify, or recognize") does not.
            const bool listItem = tokens[k].back() == ',' || among(lowerAscii(tokens[k]), {"or", "and"}) ||
                                  (k + 1 < tokens.size() && among(lowerAscii(tokens[k + 1]), {"or", "and"}));
            if (afterComma && !listItem)
                blocked = false;
            if (blocked)
                continue;
            // The head verb said again agrees whatever else it may be ("be shown or be found":
            // BE is a noun too).
            const bool again = afterJoiner && word == head;
            // A word that is a noun too is a verb where an object or a particle follows it
            // ("or remove the mystery from", "or carry out a plan").
            const std::string following = k + 1 < tokens.size() ? lowerAscii(tokens[k + 1]) : std::string();
            const bool takesObject =
                afterJoiner && among(following, {"the", "a", "an", "one's", "its", "their", "his", "her", "out",
                                                 "up", "off", "down", "away", "back"});
            if (!(afterComma || afterJoiner) || !isLemma(word, Verb) || (!again && isLemma(word, Adj)) ||
                (!afterComma && !again && !takesObject && isLemma(word, Noun)))
                continue;
            if (!verbAt(k))
                return {};
        }
        tokens.erase(tokens.begin(), tokens.begin() + static_cast<long>(first));
        return join(tokens);
    }
    if (part != Noun || tag != Tag::Plural)
        return {};
    std::size_t first = 0;
    const std::string lead = lowerAscii(tokens[0]);
    if (among(lead, {"any", "one", "either", "each", "some", "several", "various", "numerous", "many", "every"}))
        return {};
    if (among(lead, {"a", "an", "the"}))
        first = 1;
    const auto [head, stop] = nounHead(tokens, first, isLemma);
    if (head < static_cast<int>(first))
        return {};
    if (stop >= 0 && among(bareToken(lowerAscii(tokens[static_cast<std::size_t>(stop)])).first, {"or", "and"}))
        return {};
    auto &headToken = tokens[static_cast<std::size_t>(head)];
    const auto [bare, punct] = bareToken(headToken);
    if (bare != lowerAscii(bare) || !isLemma(bare, Noun))
        return {};
    // "Someone who ..." has no plural of its own: "people who ...", "things that ...".
    static const std::map<std::string, std::string> kPronounPlural = {
        {"someone", "people"}, {"somebody", "people"}, {"something", "things"}};
    if (among(bare, {"anyone", "anybody", "anything", "everyone", "everybody", "everything", "nobody", "nothing"}))
        return {};
    const auto pronoun = kPronounPlural.find(bare);
    const std::string plural = pronoun != kPronounPlural.end() ? pronoun->second : inflect(bare, Noun, Tag::Plural);
    if (plural.empty())
        return {};
    headToken = plural + punct;
    // The verb of a relative clause on the head agrees with it ("a bird that flies").
    if (stop >= 0 && among(lowerAscii(tokens[static_cast<std::size_t>(stop)]), {"that", "which", "who"})) {
        std::size_t k = static_cast<std::size_t>(stop) + 1;
        if (k < tokens.size() && (endsWith(lowerAscii(tokens[k]), "ly") ||
                                  among(lowerAscii(tokens[k]), {"often", "always", "also", "only", "still", "sometimes"})))
            ++k;
        // The verb agrees, and so do those joined to it ("who makes or repairs").
        const auto agree = [&](std::size_t at) {
            auto [verb, vpunct] = bareToken(lowerAscii(tokens[at]));
            static const std::map<std::string, std::string> kIrregular = {
                {"is", "are"}, {"was", "were"}, {"has", "have"}, {"does", "do"}, {"goes", "go"}};
            if (auto it = kIrregular.find(verb); it != kIrregular.end()) {
                tokens[at] = it->second + vpunct;
                return true;
            }
            if (!endsWith(verb, "s"))
                return false;
            // -s, -es and -ies back to the base, when that base is a verb.
            for (const auto &[suffix, ending] :
                 std::initializer_list<std::pair<std::string_view, std::string_view>>{{"ies", "y"}, {"es", ""}, {"s", ""}}) {
                if (!endsWith(verb, suffix))
                    continue;
                const std::string base = verb.substr(0, verb.size() - suffix.size()) + std::string(ending);
                if (isLemma(base, Verb) && regularForm(base, Verb, Tag::ThirdPerson) == verb) {
                    tokens[at] = base + vpunct;
                    return true;
                }
            }
            return false;
        };
        for (std::size_t at = k; at < tokens.size() && agree(at) && at + 2 < tokens.size() &&
                                 among(lowerAscii(tokens[at + 1]), {"or", "and"});
             at += 2) {
        }
    }
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<long>(first));
    return join(tokens);
}

std::string Morphology::singularGloss(const std::string &gloss,
                                      const std::function<bool(const std::string &, Part)> &isLemma) const
{
    std::vector<std::string> tokens = split(gloss);
    if (tokens.empty())
        return gloss;
    const std::size_t first = among(lowerAscii(tokens[0]), {"a", "an", "the"}) ? 1 : 0;
    const auto [head, stop] = nounHead(tokens, first, isLemma);
    if (head < static_cast<int>(first))
        return gloss;
    // A head counted ("two performers or singers") or joined to another one is plural in the
    // singular answer's sense too.
    for (std::size_t j = first; j < static_cast<std::size_t>(head); ++j)
        if (among(bareToken(lowerAscii(tokens[j])).first, {"two", "three", "four", "several", "many", "both", "various"}))
            return gloss;
    if (stop >= 0 && among(lowerAscii(tokens[static_cast<std::size_t>(stop)]), {"or", "and"}))
        return gloss;
    auto &headToken = tokens[static_cast<std::size_t>(head)];
    const auto [bare, punct] = bareToken(headToken);
    if (bare != lowerAscii(bare) || isLemma(bare, Noun) || !endsWith(bare, "s"))
        return gloss;
    for (const auto &base : {bare.substr(0, bare.size() - 1), bare.substr(0, bare.size() - 2),
                             bare.size() > 3 ? bare.substr(0, bare.size() - 3) + "y" : std::string()}) {
        if (base.size() < 2 || !isLemma(base, Noun) || inflect(base, Noun, Tag::Plural) != bare)
            continue;
        headToken = base + punct;
        if (stop >= 0 && among(lowerAscii(tokens[static_cast<std::size_t>(stop)]), {"that", "which", "who"}) &&
            static_cast<std::size_t>(stop) + 1 < tokens.size()) {
            std::string &verb = tokens[static_cast<std::size_t>(stop) + 1];
            if (verb == "are")
                verb = "is";
            else if (verb == "were")
                verb = "was";
            else if (verb == "have")
                verb = "has";
        }
        return join(tokens);
    }
    return gloss;
}

} // namespace mkclues
