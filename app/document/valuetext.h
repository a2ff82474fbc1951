// The text forms of setting values in the puzzle file and the settings: numbers, true/false
// flags, grid sizes, clue directions, and the place and order of the word list.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

extern const QStringList WordListPlaceNames; // ("InClues", "Bottom")
extern const QStringList WordListOrderNames; // ("Alpha", "Size", "Given", "GivenComma")

int WordListPlaceIndex(const QString &text);
int WordListOrderIndex(const QString &text);
void ParseSizeSpec(const QString &text, int *columns, int *rows);
/** General format, 5 significant digits, "." as the decimal separator. */
QString FloatToShortStr(double x);
double StrToFloatDefault(const QString &text, double defaultValue);
int ParseTFFlags(const QString &text);
QString FormatTFFlags(int bits);
QChar DirectionFromText(const QString &text);
