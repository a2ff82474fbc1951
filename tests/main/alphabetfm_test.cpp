// The customize-alphabet dialog: the language table, the limit of 31 characters with its
// warning, the other-characters edit, OK and Cancel.
#include "alphabetfm.h"

#include "alphabet.h"
#include "cp1252.h"
#include "document.h"
#include "initglobals.h"
#include "puzzleinfo.h"
#include "testcp1252.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The five special characters that fill the alphabet to 31.
const QString kFive = cp({0xC0, 0xC4, 0xC7, 0xD1, 0xD6});

class AlphabetFmTest : public ::testing::Test
{
protected:
    // Globals are set up first and the alphabet is reset to the default both here and in TearDown,
    // so a test that leaves a 31-character alphabet cannot change the next test's starting point.
    void SetUp() override
    {
        InitGlobals();
        SetAlphabet(DefaultAlphabet);
    }
    void TearDown() override { SetAlphabet(DefaultAlphabet); }

    // Finds the accent tool button whose text is exactly the given character and returns nullptr
    // when none matches, so callers that dereference the result assume the character has a button.
    static QToolButton *button(TAlphabetFm &form, QChar c)
    {
        for (QToolButton *b : form.AccentSB)
            if (b->text() == QString(c))
                return b;
        return nullptr;
    }
};

// Picking a language replaces the whole alphabet with the default plus that language's extras
// rather than adding to what is there.
TEST_F(AlphabetFmTest, LanguagesGiveTheirAlphabets)
{
    struct Case {
        const char *language;
        QString extra;
    } cases[] = {
        {"English", ""},
        {"French", cp({0xC7})},
        {"Italian", cp({0xC0, 0xC8, 0xCC, 0xD2, 0xD9})},
        {"German", cp({0xC4, 0xD6, 0xDC, 0xDF})},
        {"Portuguese", cp({0xC7, 0xC3, 0xD5})},
        {"Spanish", cp({0xD1})},
        {"Other - Not Listed", ""},
    };
    // The test starts from the full 31-character alphabet, so the first choice, English, shows
    // that the five extra characters are dropped and not kept.
    SetAlphabet(DefaultAlphabet + kFive);
    TAlphabetFm form;
    form.show();
    EXPECT_EQ(form.LanguageCmBx->currentText(), "English") << "nothing was selected";
    EXPECT_EQ(form.Editor().Alphabet, DefaultAlphabet + kFive) << "showing keeps the current alphabet";
    // The combo holds exactly the seven listed languages, in any order the form chooses.
    EXPECT_EQ(form.LanguageCmBx->count(), int(std::size(cases)));
    for (const Case &c : cases) {
        form.LanguageCmBx->setCurrentText(QLatin1String(c.language));
        form.LanguageCmBxChange();
        EXPECT_EQ(form.Editor().Alphabet, DefaultAlphabet + c.extra) << c.language;
        // Every extra character of the chosen language must also show as a checked button.
        for (QChar x : c.extra)
            EXPECT_TRUE(button(form, x)->isChecked()) << c.language;
    }
    EXPECT_EQ(TAlphabetEditor::AccentedLetters().size(), 32);
}

TEST_F(AlphabetFmTest, TheThirtySecondCharacterIsRefusedWithTheWarning)
{
    SetAlphabet(DefaultAlphabet + kFive);
    TAlphabetFm form;
    form.show();
    EXPECT_TRUE(form.MaxCharsLbl->isVisible());
    EXPECT_FALSE(form.RemoveCharLbl->isVisible());
    // The label text grows by two per character plus one, so the full alphabet gives 1 + 2 × 31 =
    // 63.
    EXPECT_EQ(form.AlphabetLbl->text().size(), 1 + 2 * 31);

    // With the alphabet at 31, this click would make a 32nd character, so the click is undone and
    // the warning shows.
    QToolButton *e = button(form, cp({0xC9}).at(0));
    e->click();
    EXPECT_FALSE(e->isChecked()) << "the button pops back up";
    EXPECT_EQ(form.Editor().Alphabet, DefaultAlphabet + kFive);
    EXPECT_TRUE(form.RemoveCharLbl->isVisible());
    EXPECT_TRUE(form.MaxCharsLbl->font().bold());
    EXPECT_TRUE(form.MaxCharsLbl->styleSheet().contains("FF0000"));

    // A removal is allowed and clears the warning; then there is room again.
    button(form, kFive.at(0))->click();
    // Unchecking one of the five brings the alphabet to 30, so the removal label hides and the
    // limit label loses its bold.
    EXPECT_FALSE(form.RemoveCharLbl->isVisible());
    EXPECT_FALSE(form.MaxCharsLbl->font().bold());
    e->click();
    EXPECT_TRUE(e->isChecked());
    // A character added by its button goes at the end, after the four of kFive that remain.
    EXPECT_EQ(form.Editor().Alphabet, DefaultAlphabet + kFive.mid(1) + cp({0xC9}));
}

// OtherEdited takes the previous and the newly typed edit text, returns the text to show, and
// updates Alphabet and Warning on the editor.
TEST_F(AlphabetFmTest, OtherCharactersAreUpperCasedWithoutBlanksOrRepeats)
{
    TAlphabetEditor editor;
    editor.Alphabet = DefaultAlphabet;
    const QString thorn = cp({0xDE}), eth = cp({0xD0});
    struct Step {
        const char *name;
        QString previous;
        QString typed;
        QString shown;
        QString alphabet;
        bool warning;
    } steps[] = {
        {"lower case and blanks", "", cp({0xFE}) + " " + cp({0xFE}), thorn, DefaultAlphabet + thorn, false},
        {"a second character", thorn, thorn + eth, thorn + eth, DefaultAlphabet + thorn + eth, false},
        {"a removed character leaves", thorn + eth, eth, eth, DefaultAlphabet + eth, false},
        {"a letter already there", eth, eth + "a", eth + "A", DefaultAlphabet + eth, false},
        {"removing it keeps the letter", eth + "A", eth, eth, DefaultAlphabet + eth, false},
    };
    // For the first step, the typed lower-case character, a blank and the same character again
    // show as a single upper-cased thorn. The second step adds eth after it. For "a", the edit
    // shows "A", but the alphabet is unchanged because A is already in it.
    for (const Step &s : steps) {
        EXPECT_EQ(editor.OtherEdited(s.previous, s.typed), s.shown) << s.name;
        EXPECT_EQ(editor.Alphabet, s.alphabet) << s.name;
        EXPECT_EQ(editor.Warning, s.warning) << s.name;
    }

    // Buttons' characters do not show in the edit. Full: the edit goes back and warns.
    editor.Alphabet = DefaultAlphabet + kFive.left(3) + eth;
    // Of the three button characters and eth, only eth shows in the edit, because characters that
    // have buttons are left out of OtherText.
    EXPECT_EQ(editor.OtherText(), eth);
    // The default plus four of kFive plus eth is 31 characters, so typing thorn would make 32: the
    // edit reverts to eth, Warning is set and the alphabet stays as it was.
    editor.Alphabet = DefaultAlphabet + kFive.left(4) + eth;
    EXPECT_EQ(editor.OtherEdited(eth, eth + thorn), eth);
    EXPECT_TRUE(editor.Warning);
    EXPECT_EQ(editor.Alphabet, DefaultAlphabet + kFive.left(4) + eth);
}

TEST_F(AlphabetFmTest, TheEditRewritesItselfKeepingTheCaret)
{
    TAlphabetFm form;
    form.show();
    form.OtherEd->setText(cp({0xFE}) + "x");
    form.OtherEd->setCursorPosition(1);
    // OtherEdChange upper-cases the edit's text in place. The caret stays after the first
    // character and does not jump to the end.
    form.OtherEdChange(form.OtherEd->text());
    EXPECT_EQ(form.OtherEd->text(), cp({0xDE}) + "X");
    EXPECT_EQ(form.OtherEd->cursorPosition(), 1);
    EXPECT_EQ(form.Editor().Alphabet, DefaultAlphabet + cp({0xDE})) << "X is a letter already";

    // Clicking the other-characters button shows both info labels.
    form.OtherSBClick();
    EXPECT_TRUE(form.OtherInfo1Lbl->isVisible());
    EXPECT_TRUE(form.OtherInfo2Lbl->isVisible());

    // Cancel leaves the puzzle's CustomAlphabet at the default even though the edit had added a
    // character. The same form is shown again, and OK then stores the new alphabet.
    form.CancelBtn->click();
    EXPECT_EQ(Doc().puzzle().CustomAlphabet, DefaultAlphabet);
    form.show();
    form.OtherEd->setText(cp({0xFE}));
    form.OtherEdChange(form.OtherEd->text());
    form.OkBtn->click();
    EXPECT_EQ(Doc().puzzle().CustomAlphabet, DefaultAlphabet + cp({0xDE}));
}

} // namespace
