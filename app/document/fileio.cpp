// The puzzle file: the writer and the parser of the puzzle text and the file save and read.
// Every key of the header and the sections is one row of a table that drives both directions.
#include "fileio.h"

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "notices.h"
#include "pagesetup.h"
#include "pataux.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "valuetext.h"
#include "wordlistaccess.h"

#include <QHash>

#include <algorithm>
#include <functional>

// The main window's callbacks for the printer's name and orientation; the writers skip an unset
// one and write an empty name or 0.
TPuzzleFileHooks FileHooks;

namespace {

// The symmetry mode names by mode 0..6.
constexpr char SymmetryModeNames[7][31] = {"No Symmetry",
                                           "Standard Diagonal",
                                           "Spiral (Four-way)",
                                           "Vertical",
                                           "Horizontal",
                                           "Horizontal/Vertical (Four-way)",
                                           "Kaleidoscope (Eight-way)"};

constexpr QChar kTab = u'\t';
// A Tab in a clue read from a block line becomes these three blanks, as the Tab separates the
// fields of those lines.
constexpr char kThreeBlanks[] = "   ";

// ---- Key table ------------------------------------------------------------------------------

// The first value of each key name (compared without regard to case) in a puzzle text.
class KeyValues
{
public:
    // Only lines holding "=" count, including any grid or clue line that holds one; the name
    // before it is lower-cased and only its first occurrence is kept, so a later duplicate is
    // ignored. "Orientation=1" gives name "orientation", value "1"; the value is not trimmed.
    explicit KeyValues(const QStringList &list)
    {
        for (const QString &line : list) {
            int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            QString name = line.left(eq).toLower();
            if (!m_values.contains(name))
                m_values.insert(name, line.mid(eq + 1));
        }
    }
    // Lookups lower-case the key as well, so "printer" and "Printer" find the same value; a
    // missing key reads as an empty string.
    bool has(const char *key) const { return m_values.contains(QString::fromLatin1(key).toLower()); }
    QString text(const char *key) const { return m_values.value(QString::fromLatin1(key).toLower()); }
    // Exact and case-sensitive: only "T" is true, so "t", "True" or a missing key give false; notF
    // likewise takes only "F" as false, so a missing key reads true.
    bool isT(const char *key) const { return text(key) == QLatin1String("T"); }
    bool notF(const char *key) const { return text(key) != QLatin1String("F"); }
    // The text is trimmed before converting, and ok reports whether it converted; e.g. " 12 "
    // gives 12, while "12a" or a missing key gives def.
    int integer(const char *key, int def, bool *ok = nullptr) const
    {
        bool good = false;
        int v = text(key).trimmed().toInt(&good);
        if (ok)
            *ok = good;
        return good ? v : def;
    }
    // The text, empty for a missing key, goes to StrToFloatDefault together with the row's
    // default.
    double real(const char *key, double def) const { return StrToFloatDefault(text(key), def); }

private:
    QHash<QString, QString> m_values;
};

// How a row's target is read and written; ByHand rows have no target and carry their own write and
// optional read functions instead.
enum class KeyType {
    String,
    Integer,
    Byte,
    Real,
    BoolIsT,
    BoolNotF,
    ByHand
};

// One key: the setting behind it and how its value is read when present, missing or
// unreadable, and written. A key made by hand has its own writer, and its reader when it is
// read with the others; the rest of those (the printer, the word bank and the page choice) are
// read at their own step of the parse.
struct KeyDef {
    // Rows of one section must stand next to each other: the writer starts a new [section]
    // whenever this pointer changes, comparing pointers, not text.
    const char *section; // null for the header keys
    const char *key;
    KeyType type;
    // writtenValue and readTableKey cast this pointer to the type that KeyType names, so the row's
    // helper and its type must agree or the cast reads the wrong object.
    std::function<void *(TLayoutSettings &)> target; // the QString, int, byte, double or bool
    double defaultValue = 0;                         // integer and real default
    QString defaultText = QString();                 // a string read empty takes this text
    // Special reading rules.
    int minValue = 0, maxValue = -1; // integers outside [min, max] take the default (max < min: no range)
    bool keepCurrent = false;        // a missing or unreadable key keeps the current value
    QString (*write)() = nullptr;
    // readTableKey calls it for a ByHand row; a null reader leaves the setting to a later step of
    // the parse or to another row's reader, as ClueThemeItalic is read by ClueThemeBold's.
    void (*read)(const KeyValues &kv) = nullptr;
    // Why a missing key does not read as the new puzzle's value; null when it does.
    const char *why = nullptr;
};

// The setting of that name in a settings value (a member, or a member's member).
#define SETTING(name)                                                                                        \
    [](TLayoutSettings & s) -> auto & { return s.name; }

// Wraps a reference getter as a maker of untyped pointers; the helper that builds the row fixes T,
// and the read and write code recover it from KeyType.
template <typename T> std::function<void *(TLayoutSettings &)> targetOf(T &(*get)(TLayoutSettings &))
{
    return [get](TLayoutSettings &s) -> void * { return &get(s); };
}

// A missing key reads as the value of a new puzzle, unless its row names another value and why.
TLayoutSettings &newPuzzle()
{
    // Default-constructed on first use; the table helpers take each row's missing-key value from
    // it when the table is built, and a few hand readers take theirs from it too.
    static TLayoutSettings factory;
    return factory;
}

// The reasons for the keys whose missing-key value is not the new puzzle's.
const char *const kFormatDefault = "the file format's own default, older than the new-puzzle value: "
                                   "files without the key read as they always have";
const char *const kFalseWhenMissing = "a T/F key reads a missing key as F";
const char *const kEmptyWhenMissing = "a missing font name reads empty, as the file format has it";

// A missing-key value that is not the new puzzle's, with its reason kept in the row's why.
struct Differs {
    double value;
    const char *why;
};

// A string: a missing or empty key reads as the new puzzle's text.
KeyDef str(const char *s, const char *k, QString &(*t)(TLayoutSettings &))
{
    // The new puzzle's text is copied into defaultText when the row is made, so an empty or
    // missing value in the file reads as that text, unless that text is itself empty.
    return KeyDef{s, k, KeyType::String, targetOf(t), 0, t(newPuzzle())};
}
// A string read as it stands, also empty.
KeyDef plain(const char *s, const char *k, QString &(*t)(TLayoutSettings &))
{
    // No default text: an empty or missing key leaves the setting empty.
    return KeyDef{s, k, KeyType::String, targetOf(t)};
}
// Reads as plain does, an empty or missing key giving empty, and records why that differs from the
// new puzzle.
KeyDef str(const char *s, const char *k, QString &(*t)(TLayoutSettings &), const char *why)
{
    KeyDef d = plain(s, k, t);
    d.why = why;
    return d;
}
// A string a missing key leaves as it is; an empty one reads as the new puzzle's text.
KeyDef kept(const char *s, const char *k, QString &(*t)(TLayoutSettings &))
{
    // Built from str, so a present but empty value still takes the new puzzle's text; only an
    // absent key keeps the current value.
    KeyDef d = str(s, k, t);
    d.keepCurrent = true;
    return d;
}
// An integer: missing, unreadable or outside [lo, hi] reads as the new puzzle's value.
KeyDef integer(const char *s, const char *k, int &(*t)(TLayoutSettings &), int lo = 0, int hi = -1)
{
    // The new puzzle's value, held as a double, serves both as the missing-key value and as the
    // replacement for a value outside [lo, hi].
    KeyDef d{s, k, KeyType::Integer, targetOf(t), double(t(newPuzzle()))};
    d.minValue = lo;
    d.maxValue = hi;
    return d;
}
KeyDef integer(const char *s, const char *k, int &(*t)(TLayoutSettings &), Differs differs)
{
    // minValue and maxValue stay 0 and -1, so no range is checked; e.g. a missing ClueColumns
    // reads as 5 rather than the new puzzle's value.
    KeyDef d{s, k, KeyType::Integer, targetOf(t), differs.value};
    d.why = differs.why;
    return d;
}
// An integer a missing or unreadable key leaves as it is.
KeyDef kept(const char *s, const char *k, int &(*t)(TLayoutSettings &))
{
    // defaultValue stays 0 and is never assigned: an unreadable or missing key leaves the value,
    // and a readable one is taken without any range.
    KeyDef d{s, k, KeyType::Integer, targetOf(t)};
    d.keepCurrent = true;
    return d;
}
// A byte row is always range-checked, so PutFrameOnCode reading 9 or -1 becomes the new puzzle's
// value and the result always fits in uint8_t.
KeyDef byte(const char *s, const char *k, std::uint8_t &(*t)(TLayoutSettings &), int lo, int hi)
{
    KeyDef d{s, k, KeyType::Byte, targetOf(t), double(t(newPuzzle()))};
    d.minValue = lo;
    d.maxValue = hi;
    return d;
}
KeyDef real(const char *s, const char *k, double &(*t)(TLayoutSettings &))
{
    // A missing or unreadable real reads as the new puzzle's value; reals have no range check.
    return KeyDef{s, k, KeyType::Real, targetOf(t), t(newPuzzle())};
}
KeyDef real(const char *s, const char *k, double &(*t)(TLayoutSettings &), Differs differs)
{
    KeyDef d{s, k, KeyType::Real, targetOf(t), differs.value};
    d.why = differs.why;
    return d;
}
// "T" is true, anything else false; why is set where a new puzzle has true.
KeyDef isT(const char *s, const char *k, bool &(*t)(TLayoutSettings &), const char *why = nullptr)
{
    // A missing key reads false whatever the new puzzle has; why records the rows where that
    // differs.
    KeyDef d{s, k, KeyType::BoolIsT, targetOf(t)};
    d.why = why;
    return d;
}
// "F" is false, anything else true.
KeyDef notF(const char *s, const char *k, bool &(*t)(TLayoutSettings &))
{
    // A missing key reads true.
    return KeyDef{s, k, KeyType::BoolNotF, targetOf(t)};
}
KeyDef byHand(const char *s, const char *k, QString (*write)(), void (*read)(const KeyValues &) = nullptr,
              const char *why = nullptr)
{
    // No target: writtenValue calls write and readTableKey calls read instead.
    KeyDef d{s, k, KeyType::ByHand, {}};
    d.write = write;
    d.read = read;
    d.why = why;
    return d;
}

const char *const kPaper = "Paper Size and Margins";
const char *const kUnsolved = "Unsolved Puzzle";
const char *const kSolution = "Solution";
const char *const kClues = "Clues and Columns";
const char *const kTitle = "Title and Credits Details";
const char *const kAuto = "Auto-Layout";

// The spelling that isT and notF read back: a written "T" reads true under both.
QString tf(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

// Reals always with "." so that files read the same whatever the locale.
QString realText(double x) { return FloatToShortStr(x); }

// Header rows written and read with the table, between the subtitle and CustomAlphabet;
// CreatedBy's getter ignores its argument and reaches the puzzle info, not the layout settings.
std::vector<KeyDef> headerKeysBefore()
{
    return {
        plain(nullptr, "CreatedBy", [](TLayoutSettings &) -> QString & { return Doc().puzzle().CreatedBy; }),
        str(nullptr, "CreditsLine", SETTING(CreditsLine))};
}

// Section keys in their written order.
std::vector<KeyDef> sectionKeys()
{
    // This order is the order of the written file and of the reading calls; keys of one section
    // must stay together for the section headers to come out once each.
    return {
        byHand(kPaper, "Printer",
               [] { return HasPrinter() && FileHooks.PrinterName ? FileHooks.PrinterName() : QString(); }),
        byHand(kPaper, "Orientation",
               [] {
                   // Without a printer or a hook, 0 is written.
                   return QString::number(
                       HasPrinter() && FileHooks.PrinterOrientation ? FileHooks.PrinterOrientation() : 0);
               }),
        real(kPaper, "PaperWidth", SETTING(PaperWidth)),
        real(kPaper, "PaperHeight", SETTING(PaperHeight)),
        real(kPaper, "MarginTop", SETTING(MarginTop)),
        real(kPaper, "MarginLeft", SETTING(MarginLeft)),
        real(kPaper, "MarginRight", SETTING(MarginRight)),
        real(kPaper, "MarginBottom", SETTING(MarginBottom)),
        byte(kPaper, "PutFrameOnCode", SETTING(PutFrameOnCode), 0, 8),
        str(kPaper, "FrameStyle", SETTING(FrameStyle)),
        real(kPaper, "FrameInsideTop", SETTING(FrameInside.Top)),
        real(kPaper, "FrameInsideLeft", SETTING(FrameInside.Left)),
        real(kPaper, "FrameInsideRight", SETTING(FrameInside.Right)),
        real(kPaper, "FrameInsideBottom", SETTING(FrameInside.Bottom)),
        real(kPaper, "FrameOutsideTop", SETTING(FrameOutside.Top)),
        real(kPaper, "FrameOutsideLeft", SETTING(FrameOutside.Left)),
        real(kPaper, "FrameOutsideRight", SETTING(FrameOutside.Right)),
        real(kPaper, "FrameOutsideBottom", SETTING(FrameOutside.Bottom)),
        kept(kPaper, "WorksheetLine", SETTING(WorksheetLine)),
        kept(kPaper, "WorksheetFontSize", SETTING(WorksheetFontSize)),
        kept(kPaper, "WorksheetFontName", SETTING(WorksheetFontName)),

        real(kUnsolved, "CellWidth", SETTING(CellWidth)),
        real(kUnsolved, "CellHeight", SETTING(CellHeight)),
        real(kUnsolved, "GridLineThickness", SETTING(GridLineThickness), {0.005, kFormatDefault}),
        byHand(
            kUnsolved, "BlockedCellColor", [] { return QString::number(Doc().settings().BlockedCellColor); },
            [](const KeyValues &kv) {
                // A missing or non-numeric value gives the new puzzle's colour, and any number is
                // clamped to 0..6, e.g. 9 gives 6 and -2 gives 0.
                Doc().settings().BlockedCellColor = std::clamp(kv.integer("BlockedCellColor", newPuzzle().BlockedCellColor), 0, 6);
            }),
        integer(kUnsolved, "RemovedCellColor", SETTING(RemovedCellColor)),
        integer(kUnsolved, "CellNumberPercent", SETTING(CellNumberPercent)),
        integer(kUnsolved, "PuzzlePage", SETTING(PuzzlePage)),
        real(kUnsolved, "PuzzleLeft", SETTING(PuzzleLeft)),
        real(kUnsolved, "PuzzleTop", SETTING(PuzzleTop)),
        integer(kUnsolved, "clPuzzleGrid", SETTING(clPuzzleGrid)),
        integer(kUnsolved, "clPuzzleNumber", SETTING(clPuzzleNumber)),

        isT(kSolution, "AlignSolution", SETTING(AlignSolution)),
        isT(kSolution, "NumberedSolution", SETTING(NumberedSolution)),
        real(kSolution, "CellWidthSol", SETTING(CellWidthSol)),
        real(kSolution, "CellHeightSol", SETTING(CellHeightSol)),
        real(kSolution, "GridLineThicknessSol", SETTING(GridLineThicknessSol), {0.005, kFormatDefault}),
        integer(kSolution, "CellLetterPercent", SETTING(CellLetterPercent)),
        str(kSolution, "SolutionFont", SETTING(SolutionFont), kEmptyWhenMissing),
        isT(kSolution, "SolutionThemeBold", SETTING(SolutionThemeBold), kFalseWhenMissing),
        isT(kSolution, "SolutionThemeColor", SETTING(SolutionThemeColor)),
        integer(kSolution, "clSolutionNumber", SETTING(clSolutionNumber)),
        integer(kSolution, "clSolutionGrid", SETTING(clSolutionGrid)),
        integer(kSolution, "clSolutionLetter", SETTING(clSolutionLetter)),
        integer(kSolution, "clClues", SETTING(clClues)),
        integer(kSolution, "clWordBank", SETTING(clWordBank)),

        integer(kClues, "ClueColumns", SETTING(ClueColumns), {5, kFormatDefault}),
        isT(kClues, "SeparateClues", SETTING(SeparateClues)),
        str(kClues, "AcrossText", SETTING(AcrossText)),
        str(kClues, "DownText", SETTING(DownText)),
        integer(kClues, "LeadingPercentage", SETTING(LeadingPercentage), {125, kFormatDefault}),
        str(kClues, "ClueNumberFont", SETTING(ClueNumberFont), kEmptyWhenMissing),
        integer(kClues, "ClueNumberFontSize", SETTING(ClueNumberFontSize), {10, kFormatDefault}),
        byHand(
            kClues, "ClueNumberBold", [] { return tf(Doc().settings().ClueNumberStyle == 1); },
            [](const KeyValues &kv) { Doc().settings().ClueNumberStyle = kv.isT("ClueNumberBold") ? 1 : 0; },
            kFalseWhenMissing),
        str(kClues, "ClueTextFont", SETTING(ClueTextFont), kEmptyWhenMissing),
        integer(kClues, "ClueTextFontSize", SETTING(ClueTextFontSize), {10, kFormatDefault}),
        byHand(
            kClues, "ClueThemeBold", [] { return tf(Doc().settings().ClueThemeStyle & 1); },
            [](const KeyValues &kv) {
                // This one reader sets both bits, bold as 1 and italic as 2, which is why
                // ClueThemeItalic's row has no reader; e.g. Bold=F and Italic=T give 2.
                Doc().settings().ClueThemeStyle =
                    (kv.isT("ClueThemeBold") ? 1 : 0) | (kv.isT("ClueThemeItalic") ? 2 : 0);
            },
            kFalseWhenMissing),
        byHand(kClues, "ClueThemeItalic", [] { return tf(Doc().settings().ClueThemeStyle & 2); }),
        isT(kClues, "ClueThemeInColor", SETTING(ClueThemeInColor)),
        isT(kClues, "ClueThemeAllCaps", SETTING(ClueThemeAllCaps)),
        str(kClues, "AcrDwnFont", SETTING(AcrDwnFont), kEmptyWhenMissing),
        integer(kClues, "AcrDwnFontSize", SETTING(AcrDwnFontSize), {10, kFormatDefault}),
        isT(kClues, "AcrDwnBold", SETTING(AcrDwnBold), kFalseWhenMissing),
        isT(kClues, "AcrDwnCapitals", SETTING(AcrDwnCapitals), kFalseWhenMissing),
        isT(kClues, "NewColumnDown", SETTING(NewColumnDown)),
        byHand(kClues, "WordBankCB",
               [] {
                   // While the check box itself takes a checkpoint, it already shows the new state.
                   return tf(Doc().status().WordBankCBCheckpointing ? !Doc().controls().WordBankCB
                                                                    : Doc().controls().WordBankCB);
               }),
        byHand(kClues, "WordBankMode",
               [] { return WordListPlaceNames.value(Doc().settings().WordBankMode); }),
        byHand(kClues, "WordBankSort",
               [] { return WordListOrderNames.value(Doc().settings().WordBankSort); }),
        byHand(kClues, "WordBankHeader", [] { return Doc().settings().WordBankHeader; }),
        byHand(kClues, "WordBankPager", [] { return QString::number(Doc().settings().WordBankPage); }),
        byHand(kClues, "asWordBankHeight", [] { return realText(Doc().settings().asWordBankHeight); }),

        byte(kTitle, "PutTitleOnCode", SETTING(PutTitleOnCode), 0, 8),
        str(kTitle, "TitleFont", SETTING(TitleFont), kEmptyWhenMissing),
        integer(kTitle, "TitleFontSize", SETTING(TitleFontSize), 1, 216),
        integer(kTitle, "TitleColor", SETTING(TitleColor)),
        byHand(
            kTitle, "TitleBIUS", [] { return FormatTFFlags(Doc().settings().TitleStyle); },
            [](const KeyValues &kv) { Doc().settings().TitleStyle = ParseTFFlags(kv.text("TitleBIUS")); }),
        str(kTitle, "SubtitleFont", SETTING(SubtitleFont), kEmptyWhenMissing),
        integer(kTitle, "SubtitleFontSize", SETTING(SubtitleFontSize), 1, 216),
        integer(kTitle, "SubtitleColor", SETTING(SubtitleColor)),
        byHand(
            kTitle, "SubtitleBIUS", [] { return FormatTFFlags(Doc().settings().SubtitleStyle); },
            [](const KeyValues &kv) {
                Doc().settings().SubtitleStyle = ParseTFFlags(kv.text("SubtitleBIUS"));
            }),
        byHand(
            kTitle, "SubtitleExtraSpacing",
            [] { return QStringLiteral("%1").arg(Doc().settings().SubtitleExtraSpacing, 5, 'f', 3); },
            [](const KeyValues &kv) {
                // A missing or unreadable value gives the new puzzle's spacing; the writer pads
                // the value to 5 characters with 3 decimals.
                Doc().settings().SubtitleExtraSpacing = kv.real("SubtitleExtraSpacing", newPuzzle().SubtitleExtraSpacing);
            }),
        str(kTitle, "CreditsFont", SETTING(CreditsFont), kEmptyWhenMissing),
        integer(kTitle, "CreditsFontSize", SETTING(CreditsFontSize)),

        byHand(
            kAuto, "AutoLayout", [] { return tf(Doc().controls().AutoLayout); },
            [](const KeyValues &kv) { Doc().controls().AutoLayout = kv.notF("AutoLayout"); }),
        notF(kAuto, "AutoMargins", SETTING(AutoMargins)),
        notF(kAuto, "AutoTitleSize", SETTING(AutoTitleSize)),
        notF(kAuto, "AutoCellSize", SETTING(AutoCellSize)),
        isT(kAuto, "AutoCellShape", SETTING(AutoCellShape), kFalseWhenMissing),
        notF(kAuto, "AutoCenter", SETTING(AutoCenter)),
        notF(kAuto, "AutoLayout_OnApply", SETTING(AutoLayout_OnApply)),
        notF(kAuto, "AutoLayout_OnSpill", SETTING(AutoLayout_OnSpill)),
        notF(kAuto, "AutoClueColumns", SETTING(AutoClueColumns)),
        notF(kAuto, "AutoNewColumn", SETTING(AutoNewColumn)),
        notF(kAuto, "AutoClueSize", SETTING(AutoClueSize)),
        notF(kAuto, "AutoClueSpacing", SETTING(AutoClueSpacing)),
        byHand(kAuto, "AutoLayoutPageChoice",
               [] { return QString::number(Doc().settings().AutoLayoutPageChoice); }),
        notF(kAuto, "AskBeforeUsingTwoPages", SETTING(AskBeforeUsingTwoPages)),
    };
}
#undef SETTING

// Keys are written with their table spelling; reading ignores their case.
QString keyLine(const char *key, const QString &value)
{
    return QLatin1String(key) + QLatin1Char('=') + value;
}

// The value written for a key.
QString writtenValue(const KeyDef &d)
{
    // A ByHand row must have a write function: it is called without a check.
    if (d.type == KeyType::ByHand)
        return d.write();
    // The target is taken from the live settings on every call, so the written value is always the
    // current one.
    void *target = d.target(Doc().settings());
    switch (d.type) {
    case KeyType::String: return *static_cast<QString *>(target);
    case KeyType::Integer: return QString::number(*static_cast<int *>(target));
    case KeyType::Byte: return QString::number(*static_cast<std::uint8_t *>(target));
    case KeyType::Real: return realText(*static_cast<double *>(target));
    case KeyType::BoolIsT:
    case KeyType::BoolNotF: return tf(*static_cast<bool *>(target));
    case KeyType::ByHand: break;
    }
    return QString();
}

// ---- Reading keys ---------------------------------------------------------------------------

void readTableKey(const KeyDef &d, const KeyValues &kv)
{
    // A ByHand row without a reader is read at its own step of LoadPuzzleFromStrings, or by
    // another row's reader.
    if (d.type == KeyType::ByHand) {
        if (d.read)
            d.read(kv);
        return;
    }
    void *target = d.target(Doc().settings());
    switch (d.type) {
    case KeyType::String: {
        QString &t = *static_cast<QString *>(target);
        // A kept string with its key absent keeps its value; a present but empty key still reads,
        // and then takes the default text if there is one.
        if (d.keepCurrent && !kv.has(d.key))
            break;
        t = kv.text(d.key);
        if (t.isEmpty() && !d.defaultText.isEmpty())
            t = d.defaultText;
        break;
    }
    case KeyType::Integer: {
        int &v = *static_cast<int *>(target);
        bool ok = false;
        int read = kv.integer(d.key, int(d.defaultValue), &ok);
        // With keepCurrent, a missing or non-numeric value leaves the setting as it was, before
        // any range check.
        if (!ok && d.keepCurrent)
            break;
        // The range check applies only when max >= min, and then to the read value and the default
        // alike.
        if (d.maxValue >= d.minValue && (read < d.minValue || read > d.maxValue))
            read = int(d.defaultValue);
        v = read;
        break;
    }
    case KeyType::Byte: {
        // A missing or unreadable byte reads as the default, which then passes the same range
        // check.
        int read = kv.integer(d.key, int(d.defaultValue));
        if (read < d.minValue || read > d.maxValue)
            read = int(d.defaultValue);
        *static_cast<std::uint8_t *>(target) = std::uint8_t(read);
        break;
    }
    case KeyType::Real: *static_cast<double *>(target) = kv.real(d.key, d.defaultValue); break;
    case KeyType::BoolIsT: *static_cast<bool *>(target) = kv.isT(d.key); break;
    case KeyType::BoolNotF: *static_cast<bool *>(target) = kv.notF(d.key); break;
    case KeyType::ByHand: break;
    }
}

// The index of the first line equal to text in full, or -1; block markers must match exactly, with
// no blanks around them.
int findExact(const QStringList &list, const QString &text) { return int(list.indexOf(text)); }

// The clue of a block line: everything after the first "|" from position from on (the
// field before it may hold a "|" letter), each Tab as three blanks.
QString clueAfterBar(const QString &line, int from)
{
    // Searches from from, or from 0 when from is -1; e.g. "\tKEY\t|Two\twords" with from at the
    // second Tab gives "Two   words".
    int bar = line.indexOf(QLatin1Char('|'), std::max(from, 0));
    if (bar < 0)
        return QString();
    QString clue = line.mid(bar + 1);
    clue.replace(kTab, QLatin1StringView(kThreeBlanks));
    return clue;
}

// Each cell takes two characters, its letter and a marker that is "*" when DecodeMarkChar returns
// true and a blank otherwise, after a leading Tab: width 3 gives 7 characters. Alphabet letters
// are upper case in fixed cells and lower case in the others.
QString gridLine(int row, int width)
{
    QString line = kTab;
    for (int c = 1; c <= width; ++c) {
        QChar ch = GetCellLetter(c, row);
        if (IsAlphabetChar(ch))
            ch = TRVIsCellFixed(c, row) ? UpperCaseChar(ch) : LowerCaseChar(ch);
        bool literalMark = DecodeMarkChar(ch);
        line += ch;
        line += literalMark ? QLatin1Char('*') : QLatin1Char(' ');
    }
    return line;
}

// Reads the GRID rows into the engine; bad or missing cells are listed in one message, returned
// (empty when every cell was read).
QString readGrid(const QStringList &list, int gridAt, int columns, int rows, const QString &fileName)
{
    // TRVClearGrid runs before any cell is set and TRVRenumberGrid after every row, whatever cells
    // were bad.
    TRVClearGrid();
    QList<QPair<int, int>> bad;
    // Grid rows begin with a Tab; the first line that does not (such as "END GRID") ends them.
    bool ended = false;
    // Once one row is missing, every later row is read as empty and all its cells are listed as
    // bad.
    for (int r = 1; r <= rows; ++r) {
        const int at = gridAt + r;
        ended = ended || at >= list.size() || !list.at(at).startsWith(kTab);
        // The added blank stands in for the last cell's marker when trailing blanks were cut from
        // the line: "\tA B C" (6 characters) becomes 7 and still reads all 3 cells.
        const QString line = ended ? QString() : list.at(at) + QLatin1Char(' ');
        for (int c = 1; c <= columns; ++c) {
            // Column c sits at 2c-1 with its marker at 2c: column 1 at 1 and 2, column 3 at 5 and
            // 6.
            const int pos = 2 * c - 1; // 0-based place of the cell's character
            if (pos + 1 >= line.size()) {
                bad.append({c, r});
                continue;
            }
            QChar ch = line.at(pos);
            // A blank marker sends the character through EncodeMarkChar; a "*" leaves it as it
            // stands, the reverse of gridLine.
            if (line.at(pos + 1) == QLatin1Char(' '))
                EncodeMarkChar(ch);
            const ushort u = ch.unicode();
            // Only alphabet letters and the engine's block, empty and removed characters are
            // stored; any other character is listed with its column and row and its cell is left
            // unset.
            if (IsAlphabetChar(ch) || u == TRV_BLOCK || u == TRV_EMPTY || u == TRV_REMOVED)
                SetCellLetter(c, r, ch);
            else
                bad.append({c, r});
        }
        // A row with more cells than Columns says: the size does not match the grid, and the
        // cells past it are not read.
        if (!ended && !QStringView(line).mid(1 + 2 * columns).trimmed().isEmpty())
            bad.append({columns + 1, r});
    }
    // So does a grid with more rows than Rows.
    if (!ended && gridAt + rows + 1 < list.size() && list.at(gridAt + rows + 1).startsWith(kTab))
        bad.append({1, rows + 1});
    TRVRenumberGrid();
    if (bad.isEmpty())
        return QString();
    QString text =
        QStringLiteral("File %1 contains an error in the GRID section starting at column %2 of row %3. "
                       "The puzzle may be corrupted started at that point.")
            .arg(fileName)
            .arg(bad.first().first)
            .arg(bad.first().second);
    // The message names the first bad cell and, with more than one, the count and up to 20 cells
    // as (column, row), then "..." when there are more.
    if (bad.size() > 1) {
        QStringList cells;
        for (int i = 0; i < bad.size() && i < 20; ++i)
            cells.append(QStringLiteral("(%1, %2)").arg(bad.at(i).first).arg(bad.at(i).second));
        if (bad.size() > 20)
            cells.append(QStringLiteral("..."));
        text += QStringLiteral("\r\n\r\n%1 cells could not be read (column, row): %2")
                    .arg(bad.size())
                    .arg(cells.join(QStringLiteral(", ")));
    }
    return text;
}

int readThemeWords(const QStringList &list)
{
    const TClueState &clues = Doc().clues();
    // Both markers must exist and the word list must be there, or nothing is read and 0 lines are
    // reported as rejected.
    const int start = findExact(list, QStringLiteral("THEME WORDS:"));
    const int end = findExact(list, QStringLiteral("END THEME WORDS"));
    if (start < 0 || end < 0 || !clues.WordList)
        return 0;
    int rejected = 0;
    // Each line must be Tab, a field, Tab, a field, Tab, the word and optionally Tab and the "|"
    // clue, as the writer's "\t0\t--\tWORD\t|clue"; a line with fewer than three Tabs is rejected.
    for (int i = start + 1; i < end; ++i) {
        const QString &line = list.at(i);
        if (!line.startsWith(kTab)) {
            ++rejected;
            continue;
        }
        const int t2 = line.indexOf(kTab, 1);
        const int t3 = t2 < 0 ? -1 : line.indexOf(kTab, t2 + 1);
        if (t2 < 0 || t3 < 0) {
            ++rejected;
            continue;
        }
        const int t4 = line.indexOf(kTab, t3 + 1);
        // Without a fourth Tab the word runs from after the third Tab up to character 99 at most;
        // with one, it is the field between the third and fourth Tab.
        const QString word =
            t4 < 0 ? line.mid(t3 + 1, std::max(0, 99 - (t3 + 1))) : line.mid(t3 + 1, t4 - t3 - 1);
        // t4 is -1 when there is no fourth Tab, and clueAfterBar then searches the whole line for
        // "|".
        const QString clue = clueAfterBar(line, t4);
        // The last line is the editor's trailing empty entry, which the editor keeps itself.
        if (i == end - 1 && word.isEmpty() && clue.isEmpty())
            continue;
        // The entry is stored as word, Tab, clue.
        clues.WordList->AddEntry(word + kTab + clue);
    }
    clues.WordList->UpdateScrollBar();
    return rejected;
}

// Reads the rows of one CURRENT CLUES block; returns the number of lines lost.
int readClueRows(const QStringList &list, int start, int end, TClueGrid *grid)
{
    int lost = 0;
    for (int i = start + 1; i < end; ++i) {
        const QString &line = list.at(i);
        if (!line.startsWith(kTab))
            continue;
        // The row is the line's distance from the block marker, so the first line after it is row
        // 1, the grid's first written row; a line without a leading Tab still takes a row number.
        const int row = i - start;
        int t2 = line.indexOf(kTab, 1);
        // The first field, the answer key, runs up to the second Tab or to the end of the line.
        const QString first = t2 < 0 ? line.mid(1) : line.mid(1, t2 - 1);
        // Files may hold a special letter of a key in lower case, as its unfixed cell is written.
        if (row < grid->RowCount() && UpperCaseText(first) == grid->Cell(0, row)) {
            // The file's clue as it is, blank or empty included, so that a save writes it back.
            const QString clue = clueAfterBar(line, t2);
            grid->SetCell(1, row, clue);
            // The clue also goes to StoreClueForAnswer with the row's key.
            StoreClueForAnswer(grid->Cell(0, row), clue);
        } else {
            ++lost;
        }
    }
    return lost;
}

// Emitted through the document, so the window shows the controls' new values.
void controlsChanged() { emit Doc().ControlsChanged(); }

// Why a puzzle text cannot be read at all, or empty when it can. Checked before anything is
// changed, so that a broken file leaves the open puzzle as it was.
QString puzzleTextProblem(const QStringList &list, const KeyValues &kv, const QString &fileName)
{
    // A missing size reads as 51; a size that is there must be a number.
    bool columnsRead = false, rowsRead = false;
    // A present size must convert and lie in 1..51: Columns=52 or Columns=abc fails, while a
    // missing Columns reads as 51 and passes on to TRVCanDo.
    const int columns = kv.integer("Columns", 51, &columnsRead);
    const int rows = kv.integer("Rows", 51, &rowsRead);
    const bool readable = (columnsRead || !kv.has("Columns")) && (rowsRead || !kv.has("Rows"));
    if (!readable || columns < 1 || rows < 1 || columns >= 52 || rows >= 52 || !TRVCanDo(columns, rows))
        return QStringLiteral("File %1 contains an invalid puzzle size.").arg(fileName);
    // Only the GRID: marker is required; the theme words and the clue blocks may be missing.
    if (findExact(list, QStringLiteral("GRID:")) < 0)
        return QStringLiteral("File %1 contains no GRID section.").arg(fileName);
    return QString();
}

} // namespace

// ---- Writing ---------------------------------------------------------------------------------

void WritePuzzleToStrings(QStringList &list)
{
    const TClueState &clues = Doc().clues();
    const TDocumentControls &controls = Doc().controls();
    list.clear();
    // A rebuild that is owed is done first, so the clue blocks written below match the grid.
    if (Doc().status().CluesNeedRebuild)
        RebuildClueGrids();
    const int width = TRVGetWidth();
    const int height = TRVGetHeight();
    const int mode = TRVGetSymMode();

    // The format line always starts the text; LoadPuzzleFromBytes checks the first line for it.
    list << QStringLiteral("TRVFileFormat=2.0");
    list << keyLine("PuzzleTitle", controls.PuzzleTitle);
    list << keyLine("PuzzleSubtitle", controls.PuzzleSubtitle);
    for (const KeyDef &d : headerKeysBefore())
        list << keyLine(d.key, writtenValue(d));
    list << keyLine("CustomAlphabet", Doc().puzzle().CustomAlphabet);
    list << keyLine("Columns", QString::number(width));
    list << keyLine("Rows", QString::number(height));
    list << keyLine("TightlyCrossed", tf(!Doc().puzzle().FreeformMode));
    list << keyLine("LooseAutoSize", tf(controls.LooseAutoSize));
    // A mode outside 0..6 is written empty, which matches no name when read, so reading leaves the
    // mode as it was.
    list << keyLine("SymmetryMode",
                    mode >= 0 && mode < 7 ? QLatin1String(SymmetryModeNames[mode]) : QString());
    list << keyLine("EveryPuzzleDifferent", tf(controls.EveryPuzzleDifferent));
    list << keyLine("FlagOneLetterSlots", tf(controls.FlagOneLetterSlots));
    list << keyLine("FlagTwoLetterSlots", tf(controls.FlagTwoLetterSlots));
    list << keyLine("ShowHotSpots", tf(controls.ShowHotSpots));
    list << keyLine("Exchanged", tf(controls.Exchanged));

    const char *section = nullptr;
    for (const KeyDef &d : sectionKeys()) {
        // Pointer comparison: each time a row's section pointer changes, a blank line and the new
        // [section] header are written; the first row always starts one, as section begins null.
        if (section != d.section) {
            list << QString();
            list << QStringLiteral("[%1]").arg(QLatin1String(d.section));
            section = d.section;
        }
        list << keyLine(d.key, writtenValue(d));
    }
    list << QString();

    list << QStringLiteral("GRID:");
    for (int r = 1; r <= height; ++r)
        list << gridLine(r, width);
    list << QStringLiteral("END GRID");

    list << QStringLiteral("THEME WORDS:");
    // The fields 0 and -- are fixed; readThemeWords skips them and takes the word after the third
    // Tab.
    if (clues.WordList)
        for (int e = 0; e < clues.WordList->EntryCount(); ++e)
            list << QStringLiteral("\t0\t--\t") + clues.WordList->GetWord(e) + QStringLiteral("\t|") +
                        clues.WordList->GetClue(e);
    list << QStringLiteral("END THEME WORDS");

    list << QStringLiteral("CURRENT CLUES ACROSS:");
    // Row 0 of each clue grid is not written; rows from 1 are written as Tab, key, Tab, "|", clue,
    // the layout readClueRows reads back.
    if (clues.CluesAcrossSG)
        for (int r = 1; r < clues.CluesAcrossSG->RowCount(); ++r)
            list << kTab + clues.CluesAcrossSG->Cell(0, r) + QStringLiteral("\t|") +
                        clues.CluesAcrossSG->Cell(1, r);
    list << QStringLiteral("CURRENT CLUES DOWN:");
    if (clues.CluesDownSG)
        for (int r = 1; r < clues.CluesDownSG->RowCount(); ++r) {
            const QString key = clues.CluesDownSG->Cell(0, r);
            // Rows with an empty key and the WordBank row are not written.
            if (key.isEmpty() || key == QLatin1String("WordBank"))
                continue;
            list << kTab + key + QStringLiteral("\t|") + clues.CluesDownSG->Cell(1, r);
        }
    list << QStringLiteral("END CURRENT CLUES");
    list << QStringLiteral("END.");
}

TFileResult WritePuzzleFile(const QString &fileName)
{
    TFileResult result;
    QStringList lines;
    WritePuzzleToStrings(lines);
    QString error;
    // writeTextLines fills error when it fails; the warning combines it with the file name.
    if (!Cp1252::writeTextLines(fileName, lines, &error)) {
        // The document stays modified: nothing was saved.
        result.Add(
            TFileMessage::Warning,
            Cp1252::writeFailureText(
                QStringLiteral(
                    "An error occurred while trying to save your puzzle file. Please try again, perhaps "
                    "saving it to another folder or disk."),
                fileName, error));
        return result;
    }
    // Reached only after a successful write: the word list is marked saved and the document
    // unmodified.
    if (Doc().clues().WordList)
        Doc().clues().WordList->MarkSaved();
    Doc().status().PuzzleModified = false;
    result.Ok = true;
    return result;
}

// ---- Reading ---------------------------------------------------------------------------------

TFileResult LoadPuzzleFromStrings(const QStringList &list)
{
    TDocumentControls &controls = Doc().controls();
    TFileResult result;
    const KeyValues kv(list);
    // The name comes from a FileName line, which the callers append as the last line; it is used
    // only in messages.
    const QString fileName = kv.text("FileName");
    // Checked before anything changes: a bad size or a missing GRID returns one error and leaves
    // the open puzzle as it was.
    const QString problem = puzzleTextProblem(list, kv, fileName);
    if (!problem.isEmpty()) {
        result.Add(TFileMessage::Error, problem);
        return result;
    }
    // LoadingPuzzle stays set through every step below and is cleared only at the last one.
    Doc().status().LoadingPuzzle = true;
    CreateClueGrids();

    // 1. Names, title fields, the alphabet.
    controls.PuzzleTitle = kv.text("PuzzleTitle");
    controls.PuzzleSubtitle = kv.text("PuzzleSubtitle");
    for (const KeyDef &d : headerKeysBefore())
        readTableKey(d, kv);
    const QString alphabet = kv.text("CustomAlphabet");
    // An empty or missing CustomAlphabet gives the 26 letters A to Z.
    SetAlphabet(alphabet.isEmpty() ? QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ") : alphabet);

    // 2. Size, puzzle type and the header flags.
    const int columns = kv.integer("Columns", 51);
    const int rows = kv.integer("Rows", 51);
    if (Doc().clues().WordList)
        Doc().clues().WordList->Clear();
    // Only "F" gives a freeform puzzle; a missing TightlyCrossed reads as symmetrical.
    Doc().puzzle().FreeformMode = kv.text("TightlyCrossed") == QLatin1String("F");
    emit Doc().PuzzleTypeSwitched(Doc().puzzle().FreeformMode);
    controls.LooseAutoSize = kv.text("LooseAutoSize") != QLatin1String("F");
    // A missing key reads as 1 and is taken; a value outside 1..3 leaves the current choice.
    const int pageChoice = kv.integer("AutoLayoutPageChoice", 1);
    if (pageChoice >= 1 && pageChoice <= 3)
        Doc().settings().AutoLayoutPageChoice = pageChoice;
    const QString modeName = kv.text("SymmetryMode");
    // Names must match a table entry exactly, case included; an unknown or empty name leaves the
    // engine's mode as it was.
    for (int m = 0; m < 7; ++m)
        if (modeName == QLatin1String(SymmetryModeNames[m]))
            TRVSetSymMode(m);
    controls.EveryPuzzleDifferent = kv.isT("EveryPuzzleDifferent");
    controls.Exchanged = kv.isT("Exchanged");

    // 3. The printer's orientation.
    const bool printer = HasPrinter();
    // The orientation is passed on only when there is a printer and the file names one; a printer
    // alone still signals a page set-up change.
    if (printer && !kv.text("Printer").isEmpty())
        emit TDocumentEvents::Instance().PrinterOrientationRead(kv.integer("Orientation", 0));
    if (printer)
        emit TDocumentEvents::Instance().PageSetupChanged();

    // 4. The section keys.
    for (const KeyDef &d : sectionKeys())
        readTableKey(d, kv);

    // 5. The grid (its size and its section were checked above).
    TRVResizeGrid(columns, rows);
    SetPuzzleDimensions(columns, rows, false);
    const QString gridProblem =
        readGrid(list, findExact(list, QStringLiteral("GRID:")), columns, rows, fileName);
    // A bad grid does not stop the read: what could be read is kept and the result is marked
    // partial.
    if (!gridProblem.isEmpty()) {
        result.Add(TFileMessage::Error, gridProblem);
        result.Partial = true;
    }

    // 6. Grid display flags; the word list starts empty again.
    controls.FlagOneLetterSlots = kv.isT("FlagOneLetterSlots");
    controls.FlagTwoLetterSlots = kv.isT("FlagTwoLetterSlots");
    controls.ShowHotSpots = kv.isT("ShowHotSpots");
    // The word list is cleared once more right before the theme words are read into it.
    if (Doc().clues().WordList)
        Doc().clues().WordList->Clear();

    // 7. Theme words.
    const int rejected = readThemeWords(list);
    if (rejected > 0) {
        result.Add(TFileMessage::Error,
                   QStringLiteral("%1 has problems in the THEME WORDS section. %2 line(s) were rejected.")
                       .arg(fileName)
                       .arg(rejected));
        result.Partial = true;
    }

    // 8. Current clues over the rebuilt clue grids.
    int lost = 0;
    {
        // The update object lives for this block only: the clue grids are rebuilt and the CURRENT
        // CLUES rows read while it exists.
        TClueGridsUpdate update;
        Doc().clues().CurrentCluesSL->Clear();
        // The flag is set just before RebuildClueGrids, so the grids are rebuilt for the grid just
        // read and the file's clue rows are matched against them.
        Doc().status().CluesNeedRebuild = true;
        RebuildClueGrids();
        const int across = findExact(list, QStringLiteral("CURRENT CLUES ACROSS:"));
        const int down = findExact(list, QStringLiteral("CURRENT CLUES DOWN:"));
        const int end = findExact(list, QStringLiteral("END CURRENT CLUES"));
        // Each block is read only when its end marker comes after it: the across block ends at the
        // down marker, the down block at END CURRENT CLUES.
        if (across >= 0 && down > across)
            lost += readClueRows(list, across, down, Doc().clues().CluesAcrossSG);
        if (down >= 0 && end > down)
            lost += readClueRows(list, down, end, Doc().clues().CluesDownSG);
    }

    // 9. The word bank and the clue flow.
    if (kv.has("WordBankCB")) {
        Doc().settings().WordBankMode = WordListPlaceIndex(kv.text("WordBankMode"));
        Doc().settings().WordBankSort = WordListOrderIndex(kv.text("WordBankSort"));
        Doc().settings().WordBankHeader = kv.text("WordBankHeader");
        Doc().settings().WordBankPage = kv.integer("WordBankPager", 1);
        Doc().settings().asWordBankHeight = kv.real("asWordBankHeight", 0);
    }
    // Set while WordBankCB is assigned, so a click the check box reports from the change can be
    // ignored; it is cleared at the end of the read.
    Doc().status().IgnoreWordBankCBClick = true;
    controls.WordBankCB = kv.isT("WordBankCB");
    // With the box ticked and WordBankMode 1, WordBankPageRead is emitted as well.
    if (controls.WordBankCB && Doc().settings().WordBankMode == 1)
        emit TDocumentEvents::Instance().WordBankPageRead();
    // Invalidated is sent before Established, always in this order.
    emit TDocumentEvents::Instance().ClueRowsInvalidated();
    emit TDocumentEvents::Instance().ClueRowsEstablished();

    // 10. Clue lines that did not fit the solution.
    if (lost > 0) {
        result.Add(
            TFileMessage::Error,
            QStringLiteral("%1 contains inconsistencies between the solution and the clues. The solution was "
                           "kept, possibly losing up to %2 current clues.")
                .arg(fileName)
                .arg(lost));
        result.Partial = true;
    }

    // 11. Last keys and refreshes.
    if (kv.has("SolutionLeft"))
        Doc().settings().SolutionLeft = kv.real("SolutionLeft", Doc().settings().SolutionLeft);
    if (kv.has("SolutionTop"))
        Doc().settings().SolutionTop = kv.real("SolutionTop", Doc().settings().SolutionTop);
    // The engine takes the hot-spot flag as 1 or 0.
    TRVSetShowHotSpots(controls.ShowHotSpots ? 1 : 0);
    controlsChanged();
    emit TDocumentEvents::Instance().PuzzleTextRead();
    // Both status flags are cleared only after every signal of the read has been sent.
    Doc().status().IgnoreWordBankCBClick = false;
    Doc().status().LoadingPuzzle = false;
    result.Ok = true;
    return result;
}

TFileResult LoadPuzzleFromBytes(const QByteArray &bytes, const QString &name)
{
    // The bytes are split into lines and each line converted from Windows-1252 to Unicode.
    const QList<QByteArray> raw = Cp1252::splitLines(bytes);
    QStringList lines;
    lines.reserve(raw.size() + 1);
    for (const QByteArray &line : raw)
        lines << Cp1252::toUnicode(line);
    const QString first = lines.isEmpty() ? QString() : lines.first();
    // The first line must be exactly "OWTFileFormat=2.0" or start with "TRVFileFormat="; any other
    // text is refused before anything is read.
    if (first != QLatin1String("OWTFileFormat=2.0") && !first.startsWith(QLatin1String("TRVFileFormat="))) {
        TFileResult result;
        result.Add(TFileMessage::Error, QStringLiteral("%1 has an unknown file format.").arg(name));
        return result;
    }
    // The name is added as the FileName key; unlike LoadTextPuzzleFile, no END. check is made and
    // FileRead is not emitted.
    lines << QStringLiteral("FileName=") + name;
    TFileResult result = LoadPuzzleFromStrings(lines);
    // The puzzle counts as unmodified only when the result tests true.
    if (result)
        Doc().status().PuzzleModified = false;
    return result;
}

TFileResult LoadTextPuzzleFile(const QString &fileName)
{
    QStringList lines;
    // A read failure returns one error and leaves the open puzzle unchanged.
    if (!Cp1252::readTextLines(fileName, &lines)) {
        TFileResult result;
        result.Add(
            TFileMessage::Error,
            QStringLiteral("Error while reading file %1.  Please check puzzle and clues for completeness and "
                           "consistency.")
                .arg(fileName));
        return result;
    }
    // Every puzzle file ends with "END.": a file without it was cut short, and what came after
    // the cut (the word list, the clues) is missing without any other sign.
    const bool cutShort = findExact(lines, QStringLiteral("END.")) < 0;
    lines << QStringLiteral("FileName=") + fileName;
    TFileResult result = LoadPuzzleFromStrings(lines);
    if (!result)
        return result;
    // The warning follows the parser's own messages and marks the result partial.
    if (cutShort) {
        result.Add(TFileMessage::Warning, CutShortText(fileName));
        result.Partial = true;
    }
    // Only a successful read gets here: the puzzle is unmodified and FileRead tells the window.
    Doc().status().PuzzleModified = false;
    emit Doc().FileRead();
    return result;
}

QString CutShortText(const QString &fileName)
{
    return QStringLiteral("File %1 ends before its last line \"END.\": it was cut short, and the puzzle "
                          "may be incomplete.")
        .arg(fileName);
}

QString PartlyReadText(const QString &fileName)
{
    return QStringLiteral("Only part of %1 could be read. What was read is shown as a new, untitled puzzle, "
                          "so that saving it asks for a name and %1 stays as it is.")
        .arg(fileName);
}

void ReportFileMessages(const TFileResult &result)
{
    // Messages are shown one by one, in the order they were added.
    for (const TFileMessage &m : result.Messages) {
        switch (m.Type) {
        case TFileMessage::Information: showInformation(m.Text); break;
        case TFileMessage::Warning: showWarning(m.Text); break;
        case TFileMessage::Error: showError(m.Text); break;
        }
    }
}
