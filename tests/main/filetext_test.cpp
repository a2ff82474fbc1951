// Every text field whose text goes into the puzzle file (Windows-1252) leaves out a typed or
// pasted character the file cannot hold, and says so once per field.
#include "mainwindowtest.h"

#include "cluesedit.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "document.h"
#include "filetext.h"
#include "layoutdlg.h"
#include "uidialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <functional>

namespace {

// These tests type and paste text into each puzzle field, then check how many information boxes
// appeared and that what remains encodes in Windows-1252. A second test saves a cleaned title and
// reopens it. A third calls TFileTextField directly: Keepable splits text into kept and dropped
// characters, NoteDropped tells each character only once, and Message builds the wording.
const QString kGarden = QStringLiteral(TRV_TEST_DATA) + "/main/garden.trv";
const QString kCheck = QStringLiteral("\u2713");

// The key code is Qt::Key_unknown and the characters travel as the event text, so the widget takes
// them as typed input. sendEvent delivers the event before returning.
void typeText(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// This sends only a Ctrl+V press. It is used for the word list editor, which is not a QLineEdit
// and so has no paste() to call.
void pasteWithKeys(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
}

class FileTextTest : public MainWindowTest
{};

TEST_F(FileTextTest, ATypedOrPastedCheckMarkIsLeftOutWithOneMessagePerField)
{
    TMainFm *window = makeReadyWindow(kGarden);
    window->resize(1100, 800);
    window->show();
    TLayoutDlg layout(window);

    QLineEdit *wordBank = layout.findChild<QComboBox *>("WordBankHeaderCmBx")->lineEdit();
    QLineEdit *layoutTitle = layout.findChild<QLineEdit *>("PuzzleTitleEd");
    TCluesEdit *words = window->ClueEditor;
    // Emptying the word list lets text() below be compared from a blank start, as clear() does for
    // the line edits.
    words->SetAllText(QString());
    QTableView *across = window->CluesAcrossSG;
    const struct {
        const char *name;
        std::function<QWidget *()> open; // the field, ready for typing
    } fields[] = {
        {"title", [&] { return window->TitleEd; }},
        {"subtitle", [&] { return window->SubtitleEd; }},
        {"word list", [&] { return words; }},
        {"clues",
         [&]() -> QWidget * {
             // A clue grid's editor, open on the first across clue.
             window->ShowNotebookPage(3);
             QApplication::processEvents();
             const QModelIndex first = across->model()->index(1, 1);
             across->setCurrentIndex(first);
             across->edit(first);
             // The grid's open editor is a child of the viewport; if no editor opened this is null
             // and the ASSERT below stops the case.
             return across->viewport()->findChild<QLineEdit *>();
         }},
        {"word bank header", [&] { return wordBank; }},
        {"title", [&] { return layoutTitle; }},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.name);
        QWidget *widget = f.open();
        ASSERT_NE(widget, nullptr);
        auto *edit = qobject_cast<QLineEdit *>(widget);
        // Only line edits are cleared and focused here; the word list was already emptied above.
        if (edit) {
            edit->clear();
            edit->setFocus();
        }
        auto text = [&] { return edit ? edit->text() : words->GetAllText(); };
        // A new prompter per field, so the box counts below refer to this field alone.
        ScriptedPrompter prompter;
        // The é is in Windows-1252 and is kept without a word; the check mark is not, which gives
        // the single box asserted next.
        typeText(widget, QStringLiteral("Caf\u00e9"));
        typeText(widget, kCheck);
        QApplication::processEvents();
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.lastText(), TFileTextField::Message(QLatin1String(f.name), kCheck));
        EXPECT_EQ(prompter.boxes.first().kind, Prompter::Information);

        // The en dash, curly quotes and ë are kept; the check mark and the two CJK characters are
        // dropped. The field has already told, so the count stays at one.
        QGuiApplication::clipboard()->setText(QStringLiteral(" \u2013 \u201cZo\u00eb\u201d ") + kCheck +
                                              QStringLiteral(" \u65e5\u672c"));
        if (edit)
            edit->paste();
        else
            pasteWithKeys(words);
        QApplication::processEvents();
        EXPECT_EQ(prompter.boxes.size(), 1) << "the field told once";
        // Dropping leaves the spaces around the removed characters: "Café" + " – “Zoë” " + " "
        // ends in two spaces, so trimming gives the expected text.
        EXPECT_EQ(text().trimmed(), QStringLiteral("Caf\u00e9 \u2013 \u201cZo\u00eb\u201d"));
        EXPECT_TRUE(Cp1252::canEncode(text()));
    }
}

// The title that came back as "Café – “Zoë” ? ??" keeps what the file holds, word for word.
TEST_F(FileTextTest, WhatTheTitleKeptComesBackFromTheFile)
{
    TMainFm *window = makeReadyWindow(kGarden);
    ScriptedPrompter prompter;
    window->TitleEd->setFocus();
    window->TitleEd->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Caf\u00e9 \u2013 \u201cZo\u00eb\u201d ") + kCheck +
                                          QStringLiteral(" \u65e5\u672c"));
    window->TitleEd->paste();
    QApplication::processEvents();
    ASSERT_EQ(prompter.boxes.size(), 1);
    // The dropped characters from one paste are reported together: the check mark followed by both
    // CJK characters.
    EXPECT_EQ(prompter.lastText(),
              TFileTextField::Message(QStringLiteral("title"), kCheck + QStringLiteral("\u65e5\u672c")));
    // The two trailing spaces are the ones that stood before the check mark and before the CJK
    // pair.
    const QString kept = QStringLiteral("Caf\u00e9 \u2013 \u201cZo\u00eb\u201d  ");
    EXPECT_EQ(window->TitleEd->text(), kept);
    EXPECT_EQ(Doc().controls().PuzzleTitle, kept);

    // The scripted file name answers the Save As dialog, so the file is written to the temporary
    // folder and then reopened.
    QTemporaryDir dir;
    const QString file = dir.filePath("cafe.trv");
    ScriptedUiDialogs dialogs;
    dialogs.FileNames << file;
    window->mFileSaveAsClick();
    ASSERT_TRUE(window->OpenPuzzleFileOrUrl(file));
    EXPECT_EQ(window->TitleEd->text(), kept);
}

TEST(FileTextFieldTest, KeepsWhatWindows1252HoldsAndTellsOnce)
{
    const struct {
        QString text, kept, dropped;
    } cases[] = {
        {QStringLiteral("Caf\u00e9 \u2013 \u201cZo\u00eb\u201d"),
         QStringLiteral("Caf\u00e9 \u2013 \u201cZo\u00eb\u201d"),
         {}},
        {QStringLiteral("a\u2713b\u2713"), QStringLiteral("ab"), QStringLiteral("\u2713")},
        {QStringLiteral("\u65e5\u672c\tx\n"), QStringLiteral("\tx\n"), QStringLiteral("\u65e5\u672c")},
        {QStringLiteral("x\U0001F600y"), QStringLiteral("xy"), QStringLiteral("\U0001F600")},
        {QStringLiteral("\u20ac\u0152\u017e"), QStringLiteral("\u20ac\u0152\u017e"), {}},
    };
    for (const auto &c : cases) {
        QString dropped;
        // Each case pairs kept and dropped text. "a✓b✓" reports "✓" once, the emoji goes as one
        // whole character, tab and newline are kept, and €, Œ and ž are kept because Windows-1252
        // holds them.
        EXPECT_EQ(TFileTextField::Keepable(c.text, &dropped), c.kept) << c.text.toStdString();
        EXPECT_EQ(dropped, c.dropped) << c.text.toStdString();
    }
    TFileTextField field(QStringLiteral("title"));
    // An empty drop gives no message.
    EXPECT_TRUE(field.NoteDropped(QString()).isEmpty());
    EXPECT_EQ(
        field.NoteDropped(kCheck),
        QStringLiteral("The character \"\u2713\" cannot be kept in the title: a puzzle file holds only the "
                       "letters and signs of the Western European languages (Windows-1252), so it was "
                       "left out."));
    // The same character noted a second time gives an empty message.
    EXPECT_TRUE(field.NoteDropped(kCheck).isEmpty());
    // With more than one character the message uses the plural form and quotes each character,
    // separated by commas.
    EXPECT_TRUE(
        TFileTextField::Message(QStringLiteral("clues"), QStringLiteral("\u65e5\U0001F600"))
            .startsWith(QStringLiteral("The characters \"\u65e5\", \"\U0001F600\" cannot be kept in the "
                                       "clues")));
}

} // namespace
