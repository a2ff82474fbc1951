// The clue text rules of the data build: no clue that gives its answer away, and long glosses
// cut only where a whole phrase is left.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cluetext.h"

namespace {

using mkclues::revealsAnswer;
using mkclues::shortenGloss;

TEST(ClueText, GiveAwaysAreCaught)
{
    const std::set<std::string> words = {"neck", "horse", "sun", "hat", "seal", "plane", "air", "mail"};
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
        {"unseal", {}, "Break the seal of", true},       // the answer holds a clue word of four letters
        {"sunhats", {"sunhat"}, "Sun hat", true},        // ... run together with its neighbour
        {"email", {}, "Electronic mail", true},
        {"servers", {"server"}, "One who serves", true}, // a stem of the answer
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
        // A "with" phrase inside a "having" phrase goes with it.
        {"large African antelope having a head with horns like an ox and a long tufted tail",
         "large African antelope"},
        // Short enough: as it is.
        {"adult male chicken", "adult male chicken"},
    };
    for (const auto &[gloss, cut] : cases)
        EXPECT_EQ(shortenGloss(gloss, 40), cut) << gloss;
}

} // namespace
