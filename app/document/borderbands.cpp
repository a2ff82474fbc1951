// The band lists of border styles.
#include "borderbands.h"

#include "alphabet.h"
#include "texthelpers.h"
#include "valuetext.h"

void ParseFrameBand(QString &bands, bool *isBand, double *width, TColor *color)
{
    bands = bands.toUpper();
    const qsizetype comma = bands.indexOf(',');
    QString band = comma < 0 ? bands : bands.left(comma);
    // The remainder keeps at most 199 characters after the comma, or becomes empty, so repeated
    // calls walk the list band by band.
    bands = comma < 0 ? QString() : bands.mid(comma + 1, 199);
    const qsizetype dash = band.indexOf('-');
    if (dash >= 0)
        band.remove(dash, 1);
    bool b = false;
    double w = 0;
    TColor c = 0xFFFFFF;
    // A gap sets width 0.0125 but stays not a band; band text with a star overrides it.
    if (band.contains("GAP"))
        w = 0.0125;
    const qsizetype star = band.indexOf('*');
    if (!band.contains("NONE") && star >= 0) {
        b = true;
        QString number = band.left(star);
        // The width is the text before the star cut at its first ASCII letter: "0.05 RED*255"
        // reads "0.05 " as width and the digit run 255 as colour.
        for (qsizetype i = 0; i < number.size(); ++i)
            if (IsAsciiLetter(number[i])) {
                number.truncate(i);
                break;
            }
        w = StrToFloatDefault(number, 0);
        bool ok = false;
        const int value = ExtractDigitRun(band.mid(star + 1)).toInt(&ok);
        c = ok ? value : 0;
    }
    if (isBand)
        *isBand = b;
    if (width)
        *width = w;
    if (color)
        *color = c;
}

double SumValuesAfterEquals(const QString &text)
{
    QString bands = TextAfterChar('=', text);
    double sum = 0;
    // Stops once fewer than three characters remain, so a short trailing fragment is ignored; gaps
    // add to the sum like bands.
    for (int n = 0; n < 99 && bands.size() >= 3; ++n) {
        bool isBand = false;
        double width = 0;
        TColor color = 0;
        ParseFrameBand(bands, &isBand, &width, &color);
        sum += width;
    }
    return sum;
}
