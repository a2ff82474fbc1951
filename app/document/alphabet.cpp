// The alphabet, the case tables, cell letters through the alphabet and the text scanners.
#include "alphabet.h"

#include "cp1252.h"
#include "docevents.h"
#include "document.h"
#include "notices.h"
#include "oncenotices.h"
#include "puzzleinfo.h"
#include "trv600.h"

const QString DefaultAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// Indexed by Windows-1252 byte; a byte without a case partner maps to itself in both tables.
unsigned char LowerCaseTable[256];
unsigned char UpperCaseTable[256];
std::function<void()> OpenCustomizeAlphabetDialog;

namespace {

// Byte of a character that Windows-1252 holds, else -1.
int byteOf(QChar c)
{
    bool ok = false;
    const char b = Cp1252::fromChar(c, &ok);
    return ok ? static_cast<unsigned char>(b) : -1;
}

// The codes 1 to 5 are what EncodeMarkChar turns the five mark characters into.
bool isCellCode(QChar c) { return c.unicode() >= 1 && c.unicode() <= 5; }

struct CaseTablesAtStart {
    // Fills both tables during static initialisation, so the case functions have a mapping before
    // any explicit BuildCaseTables call.
    CaseTablesAtStart() { BuildCaseTables(); }
} g_caseTablesAtStart;

} // namespace

void BuildCaseTables()
{
    // Starting every byte as its own partner keeps digits, punctuation and unpaired bytes
    // unchanged by either table.
    for (int i = 0; i < 256; ++i)
        LowerCaseTable[i] = UpperCaseTable[i] = static_cast<unsigned char>(i);
    // Each pair writes one direction into each table: capital to small in the lower table, small
    // to capital in the upper one.
    auto pair = [](int capital, int small) {
        LowerCaseTable[capital] = static_cast<unsigned char>(small);
        UpperCaseTable[small] = static_cast<unsigned char>(capital);
    };
    for (int i = 0; i < 26; ++i)
        pair('A' + i, 'a' + i);
    // The ranges below pair each byte with the byte 0x20 above it, for example 0xC0 with 0xE0;
    // 0xD0 and 0xD7 are skipped, so they map to themselves.
    for (int i = 0xC0; i <= 0xCF; ++i)
        pair(i, i + 0x20);
    for (int i = 0xD1; i <= 0xD6; ++i)
        pair(i, i + 0x20);
    for (int i = 0xD8; i <= 0xDE; ++i)
        pair(i, i + 0x20);
    pair(0x8A, 0x9A); // Š š
    pair(0x8C, 0x9C); // Œ œ
    pair(0x8E, 0x9E); // Ž ž, a case pair like Š š
    pair(0x9F, 0xFF); // Ÿ ÿ
}

QChar LowerCaseChar(QChar c)
{
    // Characters Windows-1252 cannot hold come back unchanged, so text outside that code page
    // passes through the case functions as it is.
    const int b = byteOf(c);
    return b < 0 ? c : Cp1252::toChar(LowerCaseTable[b]);
}

QChar UpperCaseChar(QChar c)
{
    const int b = byteOf(c);
    return b < 0 ? c : Cp1252::toChar(UpperCaseTable[b]);
}

QString LowerCaseText(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        c = LowerCaseChar(c);
    return s;
}

QString UpperCaseText(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        c = UpperCaseChar(c);
    return s;
}

bool IsAlphabetChar(QChar c)
{
    // Space and control characters are never alphabet characters, even if the alphabet text holds
    // them.
    if (c.unicode() <= ' ')
        return false;
    // Both sides go through the upper-case table, so a small letter matches its capital in the
    // alphabet.
    const QChar upper = UpperCaseChar(c);
    for (QChar a : Doc().puzzle().CustomAlphabet)
        if (UpperCaseChar(a) == upper)
            return true;
    return false;
}

bool IsLetterOrOpen(QChar c) { return c.unicode() == TRV_EMPTY || IsAlphabetChar(c); }
bool IsAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(QChar c) { return c >= '0' && c <= '9'; }

// In freeform mode every character passes; otherwise only mark codes and alphabet characters do,
// and the rest goes through the position mapping.
bool CellCharPassesUnchanged(QChar c)
{
    return Doc().puzzle().FreeformMode || isCellCode(c) || IsAlphabetChar(c);
}

QChar EngineToDisplayLetter(char b)
{
    const unsigned char u = static_cast<unsigned char>(b);
    const QChar c = Cp1252::toChar(u);
    if (CellCharPassesUnchanged(c))
        return c;
    // Other engine bytes above 64 stand for alphabet position byte minus 64: byte 91 gives
    // position 27, the alphabet's 27th character, or '?' when the alphabet is shorter.
    if (u <= 64)
        return '?';
    const int p = u - 64;
    if (p > Doc().puzzle().CustomAlphabet.size())
        return '?';
    return Doc().puzzle().CustomAlphabet[p - 1];
}

char DisplayToEngineLetter(QChar c)
{
    if (CellCharPassesUnchanged(c))
        return Cp1252::fromChar(c);
    // The inverse of EngineToDisplayLetter: the character at index p goes out as byte 65 + p, so
    // index 26 becomes 91; characters not in the alphabet or past byte 255 become '?'.
    const qsizetype p = Doc().puzzle().CustomAlphabet.indexOf(c);
    if (p >= 0 && p + 65 < 256)
        return static_cast<char>(65 + p);
    return '?';
}

QChar GetCellLetter(int column, int row) { return EngineToDisplayLetter(TRVGetCell(column, row)); }

void SetCellLetter(int column, int row, QChar c) { TRVSetCellOnly(column, row, DisplayToEngineLetter(c)); }

bool GridHasNoOpenCells()
{
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (GetCellLetter(c, r).unicode() == TRV_EMPTY)
                return false;
    return true;
}

int CountAlphabetChars(const QString &text)
{
    int n = 0;
    for (QChar c : text) {
        // Only ASCII small letters are folded and the lookup is exact, so any other character
        // counts only in the form stored in the alphabet.
        const QChar upper = (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 32) : c;
        if (Doc().puzzle().CustomAlphabet.contains(upper))
            ++n;
    }
    return n;
}

namespace {

// Skips characters outside the class, then returns the first unbroken run inside it, or an empty
// string when there is none; with digits, "No. 12a" gives "12".
template <typename Pred> QString firstRun(const QString &text, Pred inClass)
{
    qsizetype b = 0;
    while (b < text.size() && !inClass(text[b]))
        ++b;
    qsizetype e = b;
    while (e < text.size() && inClass(text[e]))
        ++e;
    return text.mid(b, e - b);
}

} // namespace

QString ExtractLetterRun(const QString &text) { return firstRun(text, IsAlphabetChar); }

QString ExtractLetterRunQuote(const QString &text)
{
    return firstRun(text, [](QChar c) { return c == '\'' || IsAlphabetChar(c); });
}

QString ExtractDigitRun(const QString &text) { return firstRun(text, IsDigitChar); }

QString ExtractEntryWord(const QString &text)
{
    // Up to two leading spaces go first, so both " 3 WORD" and "12 WORD" have their number right
    // before the first space.
    QString t = text;
    for (int i = 0; i < 2; ++i)
        if (t.startsWith(' '))
            t.remove(0, 1);
    const qsizetype k = t.indexOf(' ');
    // The part before the first space is dropped, with that space, only when it is all digits: " 3
    // WORD" gives "WORD", while "OLD WORD" keeps both and yields "OLD".
    if (k >= 0) {
        bool digits = true;
        for (qsizetype i = 0; i < k; ++i)
            digits = digits && IsDigitChar(t[i]);
        if (digits)
            t.remove(0, k + 1);
    }
    return ExtractLetterRun(t);
}

void SetAlphabet(const QString &text)
{
    const QString alphabet = UpperCaseText(text);
    // A different alphabet clears the refused characters, so a refusal is explained again after
    // the alphabet changed.
    if (alphabet != Doc().puzzle().CustomAlphabet)
        Doc().onceNotices().RefusedSpecialChars.clear();
    Doc().puzzle().CustomAlphabet = alphabet;
    emit TDocumentEvents::Instance().AlphabetChanged();
}

void AddSpecialCharacters(const QString &word)
{
    for (QChar c : word) {
        // Spaces, control characters and characters already in the alphabet, in either case, need
        // nothing.
        if (c.unicode() < 33 || IsAlphabetChar(c))
            continue;
        // The limit holds only in symmetrical mode, once the alphabet has more than 30 characters:
        // with the 26 letters that is five specials.
        if (!Doc().puzzle().FreeformMode && Doc().puzzle().CustomAlphabet.size() > 30) {
            QString &refused = Doc().onceNotices().RefusedSpecialChars;
            // Each refused character is announced once; later tries are skipped silently until the
            // alphabet changes.
            if (refused.contains(c))
                continue;
            refused += c;
            showInformation("You can only have five special characters in the theme word list. "
                            "The character you just tried to add, " +
                            QString(c) + ", makes it one too many. " +
                            "There is no restriction on the number of special characters in "
                            "the clues. " +
                            "Press Ok to see your current alphabet.");
            if (OpenCustomizeAlphabetDialog)
                OpenCustomizeAlphabetDialog();
            continue;
        }
        // Added one at a time through SetAlphabet, so it is stored upper-cased and the next turn
        // already sees it as an alphabet character, which keeps duplicates out.
        SetAlphabet(Doc().puzzle().CustomAlphabet + c);
    }
    // Sent once more at the end, also when nothing was added.
    emit TDocumentEvents::Instance().AlphabetChanged();
}

namespace {
// Index i holds the mark whose code is i + 1: '*' is 1 and '`' is 5.
constexpr char16_t kMarks[5] = {'*', '-', '|', '~', '`'};
}

bool EncodeMarkChar(QChar &c)
{
    // The result is taken before the change: a code gives true and stays, a mark gives false and
    // becomes its code.
    const bool wasCode = isCellCode(c);
    for (int i = 0; i < 5; ++i)
        if (c.unicode() == kMarks[i]) {
            c = QChar(char16_t(i + 1));
            break;
        }
    return wasCode;
}

bool DecodeMarkChar(QChar &c)
{
    // Likewise taken before the change: a mark gives true and stays, a code gives false and
    // becomes its mark.
    const bool wasMark = IsMarkChar(c);
    if (isCellCode(c))
        c = QChar(kMarks[c.unicode() - 1]);
    return wasMark;
}

bool IsMarkChar(QChar c)
{
    for (char16_t m : kMarks)
        if (c.unicode() == m)
            return true;
    return false;
}

QChar BoolToTF(bool b) { return b ? 'T' : 'F'; }
QString BoolToText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

bool SameTextCI(const QString &a, const QString &b)
{
    // Only ASCII letters are folded, unlike the Windows-1252 tables, so accented letters must
    // match exactly.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = QChar(x.unicode() - 32);
        if (y >= 'a' && y <= 'z')
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}
