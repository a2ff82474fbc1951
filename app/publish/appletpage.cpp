/*
 * Builds the three texts that are published for an interactive crossword: the applet's key=value
 * data file, the HTML page that embeds the applet, and the fields from which the hosting service
 * builds its own page. Each builder takes the publishing form's inputs and the player preferences
 * as structs. The grid, clues, settings and controls are read through Doc(). Data lines go through
 * key(), which blanks CR and LF so that each value stays on its own line, while page text goes
 * through HtmlEscapeText. The builders share no state, so they can be called in any order.
 */
#include "appletpage.h"

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "colors.h"
#include "doccontrols.h"
#include "document.h"
#include "layoutsettings.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "webtext.h"

namespace {

// The colour C of the page: the sample panel's colour as "RRGGBB".
QString pageColorDigits(const TPlayerPrefs &prefs) { return ColorToHtml(prefs.Color).mid(1); }

// The archives' folder P: beside the page, or the hosting service's applet folder.
QString archivePrefix(bool ownSite) { return ownSite ? QString() : QStringLiteral("/applet-bin/"); }

// Builds one name=value line in which only the value is cleaned, so the name must already be a
// single-line literal.
QString key(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1Char('=') + PublishDataValue(value);
}

// Two characters per cell from the engine's cell code or letter.
QString cellValue(QChar c)
{
    // Each cell gives a state digit and a second character. A block gives "2 ", an empty open cell
    // "1 ", and a missing cell "0 ". A filled cell gives "1" followed by its letter, so "A"
    // becomes "1A", and any code not listed here is taken as a letter.
    switch (c.unicode()) {
    case TRV_BLOCK: return QStringLiteral("2 ");
    case TRV_EMPTY: return QStringLiteral("1 ");
    case TRV_EDGE:
    case TRV_REMOVED:
    case TRV_INVALID: // stale
        return QStringLiteral("0 ");
    default: return QStringLiteral("1") + c;
    }
}

} // namespace

QString PublishTitle(const TPublishInputs &inputs)
{
    return inputs.PlayMode ? QStringLiteral("Play-Puzzle") : inputs.Title;
}

QString PublishDataValue(const QString &text)
{
    // Only CR and LF are replaced, each by one blank, so the length is kept: "a\r\nb" becomes "a
    // b".
    QString s = text;
    for (QChar &c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

QString HtmlEscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        case '\'': out += QLatin1String("&#39;"); continue;
        default: break;
        }
        // Printable ASCII other than the five entity characters passes through unchanged. Control
        // characters below 0x20, DEL and everything above it take the numeric path below.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A valid surrogate pair is written as one reference for its code point, in decimal, so
        // U+1F600 becomes "&#128512;" rather than two references. A single unit is written the
        // same way: "é" (0xE9) becomes "&#233;".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            code = 0xFFFD; // a lone half of a pair
        }
        out += QLatin1String("&#") + QString::number(uint(code)) + QLatin1Char(';');
    }
    return out;
}

// Writes the data lines in a fixed order: header keys from the inputs and preferences, then the
// grid size and cell values, then one line for each across clue and each down clue.
QStringList BuildPuzzleData(const TPublishInputs &inputs, const TPlayerPrefs &prefs)
{
    QStringList list;
    list << QStringLiteral("PuzzleType=Crossword");
    list << key("PuzzleTitle", PublishTitle(inputs));
    list << key("PuzzleDate", inputs.Date);
    list << key("PuzzleAuthor", inputs.Author);
    list << key("PuzzleCopyright", prefs.MessageBelow);
    list << key("PuzzleBackgroundColor", ColorToHtml(prefs.Color));
    // When removed cells would take the page colour, the sample panel's colour is sent instead, so
    // the grid background matches the puzzle background written just above.
    list << key("GridBackgroundColor",
                ColorToHtml(Doc().settings().RemovedCellColor == Doc().prefs().PageColor
                                ? prefs.Color
                                : Doc().settings().RemovedCellColor));
    list << key("PuzzleTextColor", ColorToHtml(prefs.FontColor));
    list << key("PuzzleTextSize", prefs.PuzzleTextSize);
    list << key("CrosswordAllowCheck", BoolToText(prefs.ShowCheckBtn));
    list << key("CrosswordAllowRevealWord", BoolToText(prefs.ShowRevealWordBtn));
    list << key("CrosswordAllowRevealLetter", BoolToText(prefs.ShowRevealLetterBtn));
    list << key("CrosswordAllowSolve", BoolToText(prefs.ShowSolveBtn));
    list << key("CrosswordForceUpperCase", BoolToText(prefs.CapitalizeGrid));
    list << key("PuzzleUseTimer", BoolToText(prefs.DisplayTimer));
    // A PuzzleLayout of 0, or any value other than 1 or 2, writes no layout line at all.
    if (prefs.PuzzleLayout == 1)
        list << QStringLiteral("PuzzleLayout=Center");
    else if (prefs.PuzzleLayout == 2)
        list << QStringLiteral("PuzzleLayout=Right");
    // A shadow outside 0..10 is sent as 0, so a stored 12 gives "GridShadow=0".
    const int shadow = prefs.GridShadow >= 0 && prefs.GridShadow <= 10 ? prefs.GridShadow : 0;
    list << key("GridShadow", QString::number(shadow));
    list << key("GridWidth", QString::number(Doc().puzzle().Columns));
    list << key("GridHeight", QString::number(Doc().puzzle().Rows));
    QString values;
    values.reserve(2 * qsizetype(Doc().puzzle().Columns) * Doc().puzzle().Rows);
    // Rows and columns count from 1, and cells go row by row from left to right, so row 1 fills
    // the first 2*Columns characters. For example, a 15 by 15 grid gives 450 characters.
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            values += cellValue(GetCellLetter(c, r));
    list << key("GridValues", values);
    // A null grid writes no across lines. Otherwise row 0 is skipped, and each later row gives one
    // CWA line from column 1 with its quotes straightened.
    if (Doc().clues().CluesAcrossSG)
        for (int r = 1; r < Doc().clues().CluesAcrossSG->RowCount(); ++r)
            list << key("CWA", StraightenQuotes(Doc().clues().CluesAcrossSG->Cell(1, r)));
    if (Doc().clues().CluesDownSG) {
        // The word bank, when it stands in the clues, ends the down grid with a blank row and its
        // "WordBank" row: those are no clues.
        int end = Doc().clues().CluesDownSG->RowCount();
        // For example, take seven rows with "WordBank" in row 6 and row 5 blank in both columns:
        // end becomes 5, so rows 1 to 4 are sent as clues. A "WordBank" row with no blank row
        // before it removes only itself.
        if (end > 1 && Doc().clues().CluesDownSG->Cell(0, end - 1) == QLatin1String("WordBank")) {
            --end;
            if (end > 1 && Doc().clues().CluesDownSG->Cell(0, end - 1).isEmpty() &&
                Doc().clues().CluesDownSG->Cell(1, end - 1).isEmpty())
                --end;
        }
        for (int r = 1; r < end; ++r)
            list << key("CWD", StraightenQuotes(Doc().clues().CluesDownSG->Cell(1, r)));
    }
    return list;
}

QStringList BuildAppletPage(const QString &dataFileName, bool ownSite, const TPublishInputs &inputs,
                            const TPlayerPrefs &prefs)
{
    // This is empty for the own site, so the archive names are relative to the page.
    const QString p = archivePrefix(ownSite);
    QStringList list;
    list << QStringLiteral("<html>");
    list << QStringLiteral("<head>");
    list << QStringLiteral("<title>") + HtmlEscapeText(PublishTitle(inputs)) + QStringLiteral("</title>");
    list << QStringLiteral("<meta name=\"generator\" content=\"Tarvel\">");
    list << QStringLiteral("<meta http-equiv=\"pragma\" content=\"no-cache\">");
    list << QStringLiteral("</head>");
    // The "#" is added here because pageColorDigits drops the first character of ColorToHtml's
    // result.
    list << QStringLiteral("<body bgcolor=\"#") + pageColorDigits(prefs) + QStringLiteral("\">");
    list << QStringLiteral("<center>");
    list << QStringLiteral("<applet");
    list << QStringLiteral("  codebase = \".\"");
    list << QStringLiteral("  code     = \"Halvard.TarvelLive.PuzzleViewer.class\"");
    list << QStringLiteral("  name     = \"TarvelLiveApplet\"");
    // Width and height are free text from the preferences, such as "95%", so they are escaped to
    // fit inside the quoted attribute.
    list << QStringLiteral("  width    = \"") + HtmlEscapeText(prefs.AppletWidth) + QStringLiteral("\"");
    list << QStringLiteral("  height   = \"") + HtmlEscapeText(prefs.AppletHeight) + QStringLiteral("\"");
    list << QStringLiteral("  hspace   = \"0\"");
    list << QStringLiteral("  vspace   = \"0\"");
    list << QStringLiteral("  align    = \"middle\"");
    list << QStringLiteral("  archive = \"") + p + QStringLiteral("TarvelLive.zip\"");
    list << QStringLiteral("  archive = \"") + p + QStringLiteral("TarvelLive.jar\"");
    list << QStringLiteral(">");
    // The name is percent-encoded first so that it works as a URL, then escaped so that it fits
    // inside the quoted value.
    list << QStringLiteral("<param name=\"PuzzleFile\" value=\"") + HtmlEscapeText(UrlEncode(dataFileName)) +
                QStringLiteral("\">");
    list << QStringLiteral("Java must be enabled to use the <b>Tarvel Live</b> brand of on-screen "
                           "interactive crossword puzzle solving applet.");
    list << QStringLiteral("</applet>");
    // The word bank table is written only when WordBankCB is set. Its header and its text are
    // escaped, and the text goes out as a single line.
    if (Doc().controls().WordBankCB) {
        list << QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
        list << QStringLiteral("<tr>");
        list << QStringLiteral("<td width=\"10%\">&nbsp;</td>");
        list << QStringLiteral("<td width=\"80%\">");
        list << QStringLiteral("<br><center><B>") + HtmlEscapeText(Doc().settings().WordBankHeader) +
                    QStringLiteral("</B></center><br>");
        list << HtmlEscapeText(BuildWordBankText());
        list << QStringLiteral("</td>");
        list << QStringLiteral("<td width=\"10%\">&nbsp;</td>");
        list << QStringLiteral("</table>");
    }
    list << QStringLiteral("<p><font size=\"1\">Tarvel Live interactive crossword</font></p>");
    list << QStringLiteral("</center>");
    list << QStringLiteral("</body>");
    list << QStringLiteral("</html>");
    return list;
}

// These values carry no HTML escaping, only the CR and LF blanking done by key(). The title is the
// one in effect, so play mode sends "Play-Puzzle".
QStringList BuildPageFields(const QString &dataFileName, bool ownSite, const TPublishInputs &inputs,
                            const TPlayerPrefs &prefs)
{
    QStringList list;
    list << key("PageTitle", PublishTitle(inputs));
    list << key("PageBGColor", QLatin1Char('#') + pageColorDigits(prefs));
    // Only the hosted page writes this line; the own site writes nothing in its place.
    if (!ownSite)
        list << QStringLiteral("WhoHostse=WeHost");
    list << key("AppletWidth", prefs.AppletWidth);
    list << key("AppletHeight", prefs.AppletHeight);
    list << key("PuzzleFileName", dataFileName);
    return list;
}
