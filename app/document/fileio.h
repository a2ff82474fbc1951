// The puzzle file: writing and reading the puzzle text, saving and opening files of both
// formats, and new-puzzle defaults.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/** What the puzzle file reader and writer ask of the main window, the printer and the page
 *  model; each may be left unset (then there is no printer). The reader's changes that the window
 *  follows are signals: the document's (PuzzleTypeSwitched, ControlsChanged, FileRead) and
 *  TDocumentEvents' (PuzzleTextRead, PageSetupChanged, ...). */
struct TPuzzleFileHooks {
    std::function<QString()> PrinterName;
    std::function<int()> PrinterOrientation; // 0 portrait, 1 landscape
    /** Computes Doc().page().TitleBlockHeight; the window also calls it and reads the height. */
    std::function<void()> ComputeTitleBlockHeight;
    /** Left position that centres a freeform grid on the page. */
    std::function<double()> CenteredGridLeft;
    /** The maker's web address, the credits line of a new puzzle (a configuration value). */
    std::function<QString()> MakerWebAddress;
};
extern TPuzzleFileHooks FileHooks;

/** What a reader or writer has to tell the user: its messages in the order it found them (the
 *  window shows each as a box of its kind) and whether it did its work. */
struct TFileMessage {
    enum Kind {
        Information,
        Warning,
        Error
    };
    Kind Type;
    QString Text;
};
struct TFileResult {
    bool Ok = false;
    /** Read, but only in part (cells, word-list or clue lines that could not be read, a file cut
     *  short): the document must not take the file's name, or a save would write the part
     *  over the whole. */
    bool Partial = false;
    QList<TFileMessage> Messages;

    explicit operator bool() const { return Ok; }
    /** The text of the last message, empty when there is none. */
    QString ErrorText() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }
    void Add(TFileMessage::Kind kind, const QString &text) { Messages.append({kind, text}); }
};
/** Hands a result's messages to the notice hooks (for reads the document makes on its own). */
void ReportFileMessages(const TFileResult &result);

/** Writes the whole puzzle as puzzle-file text (rebuilding the clue grids first when needed). */
void WritePuzzleToStrings(QStringList &list);
/** Parses a puzzle text into the program state. A text whose grid cannot be read (no "GRID:"
 *  line, a size that is unreadable or not allowed) changes nothing: not Ok. */
TFileResult LoadPuzzleFromStrings(const QStringList &list);
/** Reads a puzzle text as a file holds it (Windows-1252, LF or CR LF), such as one fetched from
 *  the web; name is the one the messages give. Not Ok, with the open puzzle left as it was, when
 *  the text cannot be read; Ok leaves the document unmodified. */
TFileResult LoadPuzzleFromBytes(const QByteArray &bytes, const QString &name);
/** Saves the puzzle; the old file stays whole when the write fails. */
TFileResult WritePuzzleFile(const QString &fileName);
/** Reads a puzzle file (Windows-1252, LF or CR LF); not Ok when it could not be read. */
TFileResult LoadTextPuzzleFile(const QString &fileName);

/** The warning for a puzzle file without its last line: it was cut short. */
QString CutShortText(const QString &fileName);
/** The note after a partial read: the puzzle is shown untitled and the file left alone. */
QString PartlyReadText(const QString &fileName);

/** Opens a puzzle of either format; Ok when a puzzle was read (not when it is missing,
 *  unreadable or of an unknown format, nor when it was only remembered for later). A partial
 *  read ends with PartlyReadText. */
TFileResult LoadPuzzleFile(const QString &fileName);
/** Not Ok when the engine could not read the grid. */
TFileResult LoadOldPuzzleFile(const QString &fileName);
/** The ".CLU" companion of an older-format puzzle: the file name's first ".owt" (any case)
 *  with "owt" replaced by "CLU", or an existing file of that name in another letter case;
 *  empty when the file name holds no ".owt". */
QString ClueCompanionName(const QString &puzzleFileName);
void SetDefaultLayout();
