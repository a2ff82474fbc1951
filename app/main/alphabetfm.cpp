// The customize-alphabet dialog.
#include "alphabetfm.h"
#include "ui_alphabetfm.h"

#include "alphabet.h"
#include "cp1252.h"
#include "document.h"
#include "myoverrides.h"
#include "preferences.h"
#include "puzzleinfo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Builds a string from Windows-1252 byte values, one character per byte, in the order given.
QString cp1252(std::initializer_list<unsigned char> bytes)
{
    QString text;
    for (unsigned char b : bytes)
        text += Cp1252::toChar(b);
    return text;
}

} // namespace

// ---- Working alphabet ------------------------------------------------------------------------

QStringList TAlphabetEditor::Languages()
{
    return {QStringLiteral("English"),           QStringLiteral("French"),     QStringLiteral("German"),
            QStringLiteral("Italian"),           QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
            QStringLiteral("Other - Not Listed")};
}

// Each listed language other than English and "Other - Not Listed" is DefaultAlphabet followed by
// its own extra characters; a name not in the list gives an empty string, which SetLanguage takes
// as "keep the alphabet".
QString TAlphabetEditor::LanguageAlphabet(const QString &language)
{
    if (language == QLatin1String("English") || language == QLatin1String("Other - Not Listed"))
        return DefaultAlphabet;
    if (language == QLatin1String("French"))
        return DefaultAlphabet + cp1252({0xC7});
    if (language == QLatin1String("Italian"))
        return DefaultAlphabet + cp1252({0xC0, 0xC8, 0xCC, 0xD2, 0xD9});
    if (language == QLatin1String("German"))
        return DefaultAlphabet + cp1252({0xC4, 0xD6, 0xDC, 0xDF});
    if (language == QLatin1String("Portuguese"))
        return DefaultAlphabet + cp1252({0xC7, 0xC3, 0xD5});
    if (language == QLatin1String("Spanish"))
        return DefaultAlphabet + cp1252({0xD1});
    return QString();
}

QString TAlphabetEditor::AccentedLetters()
{
    // À..Ï, Ñ..Ö, Ø..Ý, ß, Œ, Š, Ÿ
    QString letters;
    // Three ranges of 16, 6 and 6 bytes plus four single characters make the 32 characters, one
    // for each accent button, in button order.
    for (int b = 0xC0; b <= 0xCF; ++b)
        letters += Cp1252::toChar(static_cast<unsigned char>(b));
    for (int b = 0xD1; b <= 0xD6; ++b)
        letters += Cp1252::toChar(static_cast<unsigned char>(b));
    for (int b = 0xD8; b <= 0xDD; ++b)
        letters += Cp1252::toChar(static_cast<unsigned char>(b));
    return letters + cp1252({0xDF, 0x8C, 0x8A, 0x9F});
}

// An unknown language leaves the alphabet unchanged.
void TAlphabetEditor::SetLanguage(const QString &language)
{
    const QString alphabet = LanguageAlphabet(language);
    if (!alphabet.isEmpty())
        Alphabet = alphabet;
}

// Removing always succeeds; adding succeeds only while fewer than MaxLength characters are
// present, so with 31 present a new one is refused and Warning is set. Each success clears
// Warning.
bool TAlphabetEditor::Toggle(QChar c)
{
    if (Alphabet.contains(c)) {
        Alphabet.remove(c);
        Warning = false;
        return true;
    }
    if (Alphabet.size() < MaxLength) {
        Alphabet += c;
        Warning = false;
        return true;
    }
    Warning = true;
    return false;
}

// For "ABC" the label is " A B C ": one leading blank, then each character followed by a blank.
QString TAlphabetEditor::LabelText() const
{
    QString text = QStringLiteral(" ");
    for (QChar c : Alphabet)
        text += c + QStringLiteral(" ");
    return text;
}

// The first 26 characters are taken as the base letters; from index 26 on, the characters that no
// accent button carries are what the other-characters edit shows. An alphabet of 26 or fewer gives
// an empty string.
QString TAlphabetEditor::OtherText() const
{
    const QString buttons = AccentedLetters();
    QString other;
    for (int i = 26; i < Alphabet.size(); ++i)
        if (!buttons.contains(Alphabet.at(i)))
            other += Alphabet.at(i);
    return other;
}

// Compares the edit's old and new texts rather than the edit against the alphabet, so only the
// user's change moves characters in or out.
QString TAlphabetEditor::OtherEdited(const QString &previous, const QString &text)
{
    // Keeps, in order, each upper-cased character above a blank that Windows-1252 can encode and
    // that was not kept already; "a a-" gives "A-".
    QString cleaned;
    for (QChar c : UpperCaseText(text))
        if (c > QLatin1Char(' ') && Cp1252::canEncode(c) && !cleaned.contains(c))
            cleaned += c;
    QString alphabet = Alphabet;
    // Only characters at index 26 or later are removed, so a base letter typed into the edit and
    // then deleted stays in the alphabet.
    for (QChar c : previous)
        if (!cleaned.contains(c) && alphabet.indexOf(c) >= 26)
            alphabet.remove(alphabet.indexOf(c), 1);
    // A character already in the alphabet, such as a base letter or one set by a button, is not
    // appended a second time.
    for (QChar c : cleaned)
        if (!previous.contains(c) && !alphabet.contains(c))
            alphabet += c;
    // The whole edit is refused, not trimmed: Alphabet keeps its old value and the caller gets
    // previous back to restore the edit.
    if (alphabet.size() > MaxLength) {
        Warning = true;
        return previous;
    }
    // Warning is cleared only when the alphabet really changed, so an edit that changes nothing
    // keeps a shown warning.
    if (alphabet != Alphabet)
        Warning = false;
    Alphabet = alphabet;
    return cleaned;
}

// ---- Dialog ---------------------------------------------------------------------------------

TAlphabetFm::TAlphabetFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TAlphabetFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("AlphabetFm"));
    LanguageCmBx = m_ui->LanguageCmBx;
    AlphabetLbl = m_ui->AlphabetLbl;
    OtherSB = m_ui->OtherSB;
    OtherEd = m_ui->OtherEd;
    OtherInfo1Lbl = m_ui->OtherInfo1Lbl;
    OtherInfo2Lbl = m_ui->OtherInfo2Lbl;
    MaxCharsLbl = m_ui->MaxCharsLbl;
    RemoveCharLbl = m_ui->RemoveCharLbl;
    OkBtn = m_ui->OkBtn;
    CancelBtn = m_ui->CancelBtn;

    // No item is selected at first; FormShow then selects English only while nothing is selected.
    LanguageCmBx->addItems(TAlphabetEditor::Languages());
    LanguageCmBx->setCurrentIndex(-1);
    const QString letters = TAlphabetEditor::AccentedLetters();
    // Lays the 32 buttons out in two rows of 16, 30 pixels apart across and 28 down; button i goes
    // to column i % 16 and row i / 16, so button 17 stands at (30, 28).
    for (int i = 0; i < 32; ++i) {
        auto *button = new QToolButton(m_ui->AccentPnl);
        button->setObjectName(QStringLiteral("Accent%1SB").arg(i + 1));
        button->setCheckable(true);
        button->setText(letters.at(i));
        button->setGeometry((i % 16) * 30, (i / 16) * 28, 28, 26);
        AccentSB[i] = button;
        // Each button's index is captured so AccentSBClick knows which character to toggle.
        connect(button, &QToolButton::clicked, this, [this, i] { AccentSBClick(i); });
    }
    OtherInfo1Lbl->hide();
    OtherInfo2Lbl->hide();
    RemoveCharLbl->hide();
    // activated fires only for the user's choices, not for the setCurrentIndex calls in the
    // constructor and FormShow.
    connect(LanguageCmBx, &QComboBox::activated, this, &TAlphabetFm::LanguageCmBxChange);
    // textEdited, unlike textChanged, is not emitted by setText, so rewriting the edit in
    // OtherEdChange and showAlphabet does not call back into OtherEdChange.
    connect(OtherEd, &QLineEdit::textEdited, this, &TAlphabetFm::OtherEdChange);
    connect(OtherSB, &QPushButton::clicked, this, &TAlphabetFm::OtherSBClick);
    connect(OkBtn, &QPushButton::clicked, this, &TAlphabetFm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TAlphabetFm::~TAlphabetFm() = default;

void TAlphabetFm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TAlphabetFm::FormShow()
{
    // Starts from the puzzle's stored alphabet at each show; the language box changes it only when
    // the user picks a language.
    m_editor.Alphabet = Doc().puzzle().CustomAlphabet;
    m_editor.Warning = false;
    if (LanguageCmBx->currentIndex() < 0) {
        // Selecting English here only sets the box; the alphabet loaded above is kept.
        const QSignalBlocker block(LanguageCmBx);
        LanguageCmBx->setCurrentIndex(LanguageCmBx->findText(QStringLiteral("English")));
    }
    TakeDialogColor(this, Doc().prefs().ColorScheme);
    showAlphabet(true);
}

void TAlphabetFm::showAlphabet(bool rewriteOther)
{
    AlphabetLbl->setText(m_editor.LabelText());
    for (QToolButton *button : AccentSB) {
        // Each button's check state follows the alphabet, whatever the click did: a refused
        // addition leaves its button unchecked.
        const QSignalBlocker block(button);
        button->setChecked(m_editor.Alphabet.contains(button->text().at(0)));
    }
    // rewriteOther is false when the edit itself caused the change, so its text and caret are not
    // overwritten while the user types.
    if (rewriteOther) {
        m_otherText = m_editor.OtherText();
        // setText moves the caret to the end, so the edit is written only when its text differs.
        if (OtherEd->text() != m_otherText)
            OtherEd->setText(m_otherText);
    }
    QFont font = MaxCharsLbl->font();
    font.setBold(m_editor.Warning);
    MaxCharsLbl->setFont(font);
    MaxCharsLbl->setStyleSheet(m_editor.Warning ? QStringLiteral("color: #FF0000") : QString());
    RemoveCharLbl->setVisible(m_editor.Warning);
}

void TAlphabetFm::LanguageCmBxChange()
{
    m_editor.SetLanguage(LanguageCmBx->currentText());
    m_editor.Warning = false;
    showAlphabet(true);
}

void TAlphabetFm::AccentSBClick(int index)
{
    // Guards the fixed 32-entry AccentSB array.
    if (index < 0 || index >= 32)
        return;
    m_editor.Toggle(AccentSB[index]->text().at(0));
    showAlphabet(true);
}

void TAlphabetFm::OtherEdChange(const QString &text)
{
    const QString shown = m_editor.OtherEdited(m_otherText, text);
    if (shown != text) {
        // The caret moves back by the number of characters dropped: typing a blank after "AB"
        // gives text "AB " with the caret at 3, the edit shows "AB" and the caret goes to 3 - 1 =
        // 2.
        const int caret = OtherEd->cursorPosition() - int(text.size() - shown.size());
        OtherEd->setText(shown);
        OtherEd->setCursorPosition(std::clamp(caret, 0, int(shown.size())));
    }
    // m_otherText must follow what the edit shows, since the next OtherEdited call compares
    // against it.
    m_otherText = shown;
    showAlphabet(false);
}

void TAlphabetFm::OtherSBClick()
{
    OtherInfo1Lbl->show();
    OtherInfo2Lbl->show();
    OtherEd->setFocus();
}

void TAlphabetFm::OkBtnClick()
{
    // The puzzle's alphabet changes only here; all earlier changes were made in m_editor, so
    // Cancel leaves the puzzle as it was.
    SetAlphabet(m_editor.Alphabet);
    accept();
}
