// The puzzle file commands' boxes and cursors around the document's readers and writer.
#include "puzzlefiles.h"

#include "document.h"
#include "hourglass.h"
#include "pendingstate.h"
#include "prompter.h"

#include <QCursor>
#include <QGuiApplication>

// Every message is shown even when the result failed; the caller learns the outcome from the
// return value.
bool ShowFileResult(const TFileResult &result)
{
    for (const TFileMessage &m : result.Messages) {
        // Around a message the cursor is normal, then the hourglass again.
        const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                         QGuiApplication::overrideCursor();
        // The arrow is pushed only when an override cursor (such as the hourglass) is already up,
        // and popped after the box so that cursor returns.
        if (gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        switch (m.Type) {
        case TFileMessage::Information: showInformation(m.Text); break;
        case TFileMessage::Warning: showWarning(m.Text); break;
        case TFileMessage::Error: showError(m.Text); break;
        }
        if (gui)
            QGuiApplication::restoreOverrideCursor();
    }
    return result.Ok;
}

bool ReadPuzzleFromStrings(const QStringList &list) { return ShowFileResult(LoadPuzzleFromStrings(list)); }

bool ReadPuzzleFromBytes(const QByteArray &bytes, const QString &name)
{
    return ShowFileResult(LoadPuzzleFromBytes(bytes, name));
}

bool SavePuzzleFile(const QString &fileName)
{
    TFileResult result;
    {
        // The hourglass's scope ends before the messages are shown, so the boxes appear under the
        // normal cursor.
        THourglass wait;
        result = WritePuzzleFile(fileName);
    }
    return ShowFileResult(result);
}

bool ReadTextPuzzleFile(const QString &fileName) { return ShowFileResult(LoadTextPuzzleFile(fileName)); }

bool OpenPuzzleFile(const QString &fileName, bool *partial)
{
    // Unlike saving, the hourglass stays up while the messages show; ShowFileResult puts the arrow
    // over it for each box.
    THourglass wait;
    const TFileResult result = LoadPuzzleFile(fileName);
    // False when the read failed, even if the result is marked partial.
    if (partial)
        *partial = result.Ok && result.Partial;
    return ShowFileResult(result);
}

void OpenPendingPuzzleFile()
{
    if (Doc().pending().PendingPuzzleFileName.isEmpty())
        return;
    // Copied and cleared before opening, so the remembered file is opened once whatever the
    // outcome.
    const QString name = Doc().pending().PendingPuzzleFileName;
    Doc().pending().PendingPuzzleFileName.clear();
    OpenPuzzleFile(name);
}

bool ReadOldPuzzleFile(const QString &fileName) { return ShowFileResult(LoadOldPuzzleFile(fileName)); }
