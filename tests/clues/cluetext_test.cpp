// The clue text rules of the data build: no clue that gives its answer away, long glosses cut
// only where a whole phrase is left, and a verb definition put in the answer's form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cluetext.h"
#include "morphology.h"

namespace {

using mkclues::revealsAnswer;
using mkclues::shortenGloss;

TEST(ClueText, GiveAwaysAreCaught)
{
    const std::set<std::string> words = {"neck", "horse", "sun", "hat", "seal", "plane", "air", "mail", "nail"};
    const auto isWord = [&](const std::string &w) { return words.count(w) != 0; };
    struct Case {
        const char *answer;
        std::vector<std::string> stems;
        const char *clue;
        bool reveals;
    };
    const std::vector<Case> cases = {
        {"shoe", {}, "Horseshoe", true},                 // a clue word holds the answer
        {"cede", {}, "Concede", true},
        {"tie", {}, "Necktie", true},                    // the end of a compound of a word and the answer
        {"plane", {}, "Airplane", true},
        {"toenail", {}, "Toe", true},                    // a one-word clue that begins a compound answer
        {"unseal", {}, "Break the seal of", true},       // the answer holds a clue word of four letters
        {"sunhats", {"sunhat"}, "Sun hat", true},        // ... run together with its neighbour
        {"email", {}, "Electronic mail", true},
        {"servers", {"server"}, "One who serves", true}, // a stem of the answer
        {"cadge", {}, "Obtain by cadging or wheedling", true}, // ... that drops its e before -ing
        {"stone", {}, "Stony ground", false},            // ... only there
        {"tie", {}, "Bind", false},
        {"shoe", {}, "Footwear", false},
        {"ant", {}, "Social insect", false},
        {"cat", {}, "Scatter", false},                   // a three-letter answer inside a word that is not a compound
        {"seal", {}, "Sea mammal", false},               // "sea" is shorter than four letters
    };
    for (const Case &c : cases)
        EXPECT_EQ(revealsAnswer(c.clue, c.answer, c.stems, isWord), c.reveals) << c.answer << ": " << c.clue;
}

TEST(ClueText, LongGlossesAreCutOnlyWhereAWholePhraseIsLeft)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        // A cut that leaves a part of a phrase is dropped.
        {"one of two forms that coelenterates take; it is the sessile form", ""},
        {"a field covered with grass or herbage and suitable for grazing by livestock", ""},
        {"meat from animals that have been slaughtered in the prescribed way according to Islamic law", ""},
        {"Italian open pie made of thin bread dough spread with a spiced mixture of tomato sauce and cheese", ""},
        {"primitive chlorophyll-containing mainly aquatic eukaryotic organisms lacking true stems", ""},
        // A clause or a detail cut off leaves a whole phrase.
        {"metal or earthenware cooking vessel that is usually round and deep", "metal or earthenware cooking vessel"},
        {"similar to the giraffe but smaller with much shorter neck and stripe on the legs",
         "similar to the giraffe but smaller"},
        {"a large tree, especially one grown for its timber in the northern forests of the world", "a large tree"},
        {"a program designed to perform such editorial functions as rearrangement or modification", ""},
        {"a tree of tropical forests such as those of the Amazon basin in Brazil", "a tree of tropical forests"},
        // A "with" phrase inside a "having" phrase goes with it.
        {"large African antelope having a head with horns like an ox and a long tufted tail",
         "large African antelope"},
        // A phrase that only says where or when is no definition.
        {"in the Roman calendar: the 15th of March or May or July or October or the 13th of any other month", ""},
        // Short enough: as it is.
        {"adult male chicken", "adult male chicken"},
    };
    for (const auto &[gloss, cut] : cases)
        EXPECT_EQ(shortenGloss(gloss, 40), cut) << gloss;
}

TEST(ClueText, ARemarkGoesButAnObjectTheVerbNeedsStays)
{
    const std::pair<const char *, const char *> cases[] = {
        {"pride or congratulate (oneself) for an achievement", "pride or congratulate oneself for an achievement"},
        {"cover the eyes of (someone) to prevent him from seeing; \"blindfold the hostages\"",
         "cover the eyes of someone to prevent him from seeing"},
        {"(music) a composition for one voice", "a composition for one voice"},
        {"a large tree (especially of the genus Quercus (oaks))", "a large tree"},
    };
    for (const auto &[raw, clean] : cases)
        EXPECT_EQ(mkclues::cleanGloss(raw), clean) << raw;
}

TEST(ClueText, ABlankClueIsTheExampleAroundTheAnswer)
{
    struct Case {
        const char *example, *answer, *clue;
    };
    const Case cases[] = {
        {"Law and order", "and", "Law ___ order"},
        // Cut to fit: the window never ends on a word that needs what follows it.
        {"the tintinnabulation that so voluminously swells from the ringing and the dinging of the bells",
         "voluminously", "The tintinnabulation that so ___ swells"},
        {"Usually she was late", "she", "Usually ___ was late"},
        // The answer first, twice, or with too little around it: no clue.
        {"run for your life", "run", ""},
        {"she said she would", "she", ""},
        {"Help me", "me", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mkclues::blankClue(c.example, c.answer, 40), c.clue) << c.example;
    // WordNet's `quotes' inside an example print as plain ones.
    EXPECT_EQ(mkclues::examplesOf("utter aloud; \"`Help!' she cried\"; \"cried out\""),
              (std::vector<std::string>{"'Help!' she cried", "cried out"}));
}

using GlossCases = std::vector<std::pair<const char *, const char *>>;

// Puts each gloss of the table in the answer's form, with WordNet's parts of speech given by the
// noun and verb lists, and compares it with the expected text.
void ExpectInflectedGlosses(mkclues::Part part, mkclues::Tag tag, const std::set<std::string> &nouns,
                            const std::set<std::string> &verbs, const GlossCases &cases,
                            const std::set<std::string> &adjectives = {})
{
    const auto isLemma = [&](const std::string &w, mkclues::Part p) {
        const std::set<std::string> &lemmas = p == mkclues::Noun ? nouns : p == mkclues::Verb ? verbs : adjectives;
        return (p == mkclues::Noun || p == mkclues::Verb || p == mkclues::Adj) && lemmas.count(w) != 0;
    };
    const mkclues::Morphology morphology;
    for (const auto &[gloss, form] : cases)
        EXPECT_EQ(morphology.inflectGloss(gloss, part, tag, isLemma), form) << gloss;
}

TEST(ClueText, EveryVerbJoinedToTheHeadTakesTheAnswersForm)
{
    // Parts of speech of the words below, as WordNet lists them.
    const std::set<std::string> verbs = {"flow", "recede", "add", "make", "flavor", "cause", "be", "become",
                                         "treat", "mention", "speak", "move", "cut", "tear", "come", "rest",
                                         "settle", "hold", "comfort", "refuse", "acknowledge", "ratify",
                                         "recognize", "show", "remove", "die", "wear", "prove", "find"};
    const std::set<std::string> nouns = {"flow", "zest", "flavor", "make", "cause", "treat", "mention", "tear",
                                         "rest", "settle", "hold", "affection", "comfort", "warmth", "be",
                                         "show", "remove", "die", "wear", "mystery", "find"};
    const GlossCases cases = {
        {"flow back or recede", "flows back or recedes"},
        {"add zest or flavor to, make more interesting", "adds zest or flavor to, makes more interesting"},
        {"treat, mention, or speak to rudely", "treats, mentions, or speaks to rudely"},
        {"cut or tear", "cuts or tears"},
        // An infinitive or a move "to and fro" stays as it is; a noun after "or" is an object.
        {"cause to be or become", "causes to be or become"},
        {"move to and fro", "moves to and fro"},
        // A comma ends the infinitive's reach: the verb after it is the head's again.
        {"come to rest, settle", "comes to rest, settles"},
        {"hold close, as for affection, comfort, or warmth", "holds close, as for affection, comfort, or warmth"},
        {"refuse to acknowledge, ratify, or recognize", "refuses to acknowledge, ratify, or recognize"},
        // A verb that is a noun too agrees where its object or a particle follows, or where it is
        // the head said again.
        {"make less mysterious or remove the mystery from", "makes less mysterious or removes the mystery from"},
        {"wear off or die down", "wears off or dies down"},
        {"be shown or be found to be", "is shown or is found to be"},
    };
    ExpectInflectedGlosses(mkclues::Verb, mkclues::Tag::ThirdPerson, nouns, verbs, cases);
}

TEST(ClueText, APluralGlossPutsItsHeadNounInThePlural)
{
    const std::set<std::string> nouns = {"feeling", "liking", "coating", "oxide", "surface", "metal", "meaning",
                                         "substance", "utterance", "mammal", "draft", "animal", "bird", "general",
                                         "effort", "make", "one", "chief", "group", "speech", "small", "hollow",
                                         "worker", "barrel", "female", "singing", "voice", "cloud", "bearing",
                                         "rain", "machine", "swine", "body", "equipment", "photograph"};
    const std::set<std::string> verbs = {"feel", "like", "coat", "mean", "use", "fly", "make", "repair", "operate"};
    const GlossCases cases = {
        // A noun in -ing before "of" is the head, not a participle after it.
        {"positive feeling of liking", "positive feelings of liking"},
        {"fine coating of oxide on the surface of a metal", "fine coatings of oxide on the surface of a metal"},
        // A participle is no head; the verb of a relative clause agrees with the plural.
        {"mammal used as a draft animal", "mammals used as a draft animal"},
        {"a bird that flies", "birds that fly"},
        {"a worker who makes or repairs wooden barrels", "workers who make or repair wooden barrels"},
        // A word in -ed before a noun describes it: the noun is the head. So does a noun in -ing
        // between a describing word and the last noun, but not one after a noun.
        {"small wooded hollow", "small wooded hollows"},
        {"the lowest female singing voice", "lowest female singing voices"},
        {"dark cloud bearing rain", "dark clouds bearing rain"},
        // A definition that opens with a verb has no head.
        {"operates industrial washing machine", ""},
        // A pronoun opens a clause on the head; "one" does so before a modal only.
        {"the supreme effort one can make", "supreme efforts one can make"},
        {"a speech you make to yourself", "speeches you make to yourself"},
        {"the chief one of a related group", "chief ones of a related group"},
        // Some plurals are the word itself ("swines" is no word a clue uses).
        {"wild swine having a narrow body", "wild swine having a narrow body"},
        // A noun counted as a mass stands for many as it is ("Equipments" is no word).
        {"equipment for taking photographs", "equipment for taking photographs"},
        // Two heads joined by "or" have no one plural.
        {"the general meaning or substance of an utterance", ""},
    };
    ExpectInflectedGlosses(mkclues::Noun, mkclues::Tag::Plural, nouns, verbs, cases, {"female", "dark", "lowest"});
}

TEST(ClueText, ASingularAnswerPutsOnlyItsOwnHeadInTheSingular)
{
    const std::set<std::string> nouns = {"wildcat", "performer", "singer", "ear", "tuft"};
    const auto isLemma = [&](const std::string &w, mkclues::Part p) {
        return p == mkclues::Noun && nouns.count(w) != 0;
    };
    const GlossCases cases = {
        {"short-tailed wildcats with tufted ears", "short-tailed wildcat with tufted ears"},
        {"wildcats that are short-tailed", "wildcat that is short-tailed"},
        // A counted head, or two heads joined, stay plural: a duo is two of them.
        {"two performers or singers who perform together", "two performers or singers who perform together"},
        {"performers and singers", "performers and singers"},
    };
    const mkclues::Morphology morphology;
    for (const auto &[gloss, form] : cases)
        EXPECT_EQ(morphology.singularGloss(gloss, isLemma), form) << gloss;
}

} // namespace
