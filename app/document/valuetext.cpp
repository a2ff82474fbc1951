// The text forms of setting values in the puzzle file and the settings.
#include "valuetext.h"

#include "alphabet.h"
#include "texthelpers.h"

#include <cmath>

const QStringList WordListPlaceNames = {"InClues", "Bottom"};
const QStringList WordListOrderNames = {"Alpha", "Size", "Given", "GivenComma"};

int WordListPlaceIndex(const QString &text)
{
    // An unknown name falls back to 1, "Bottom".
    const qsizetype i = WordListPlaceNames.indexOf(text);
    return i < 0 ? 1 : int(i);
}

int WordListOrderIndex(const QString &text)
{
    // An unknown name falls back to 0, "Alpha".
    const qsizetype i = WordListOrderNames.indexOf(text);
    return i < 0 ? 0 : int(i);
}

void ParseSizeSpec(const QString &text, int *columns, int *rows)
{
    bool ok = false;
    // The columns come from the first digits of the text and the rows from the digits after the
    // first "x". Either one is 15 when no number is found, so "21" alone gives 21 columns and 15
    // rows.
    const int c = ExtractDigitRun(text).toInt(&ok);
    *columns = ok ? c : 15;
    const qsizetype x = text.indexOf('x');
    int r = 0;
    ok = false;
    if (x >= 0)
        r = ExtractDigitRun(text.mid(x + 1)).toInt(&ok);
    *rows = ok ? r : 15;
}

QString FloatToShortStr(double x)
{
    // QString::number writes "1e-05" and "1.5e+20". The steps below turn them into "1E-5" and
    // "1.5E20".
    QString s = QString::number(x, 'g', 5);
    // The general format writes exponents without padding or "+": 1E-5, 1.5E20.
    const qsizetype e = s.indexOf('e');
    if (e >= 0) {
        QString exponent = s.mid(e + 1);
        const bool negative = exponent.startsWith('-');
        if (exponent.startsWith('+') || negative)
            exponent.remove(0, 1);
        // At least one digit is kept, so an exponent of "00" becomes "0".
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        s = s.left(e) + "E" + (negative ? "-" : "") + exponent;
    }
    return s;
}

int ParseTFFlags(const QString &text)
{
    // Texts shorter than 3 characters give no flags. In a longer text, the character at position i
    // (from 0 to 3) sets bit i when it is "T" or "t", so "TFT" gives 1 | 4 = 5.
    if (text.size() < 3)
        return 0;
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (i < text.size() && text[i].toUpper() == 'T')
            bits |= 1 << i;
    return bits;
}

QString FormatTFFlags(int bits)
{
    QString s;
    // Always four letters, bit 0 first: 5 gives "TFTF", which ParseTFFlags reads back as 5.
    for (int i = 0; i < 4; ++i)
        s.append((bits & (1 << i)) ? 'T' : 'F');
    return s;
}

QChar DirectionFromText(const QString &text)
{
    // Plain ASCII upper case: only "a"/"A" and "d"/"D" count.
    if (text.contains('D') || text.contains('d'))
        return 'D';
    if (text.contains('A') || text.contains('a'))
        return 'A';
    return ' ';
}

double StrToFloatDefault(const QString &text, double defaultValue)
{
    QString s = text;
    const qsizetype quote = s.indexOf('"');
    // Only the first double quote is removed before the number is read.
    if (quote >= 0)
        s.remove(quote, 1);
    s = TrimBlanksTabs(s);
    if (s.isEmpty())
        return defaultValue;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}
