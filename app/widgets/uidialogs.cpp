// Qt's file and colour dialogs, modal forms and the desktop shell, and their scripted twins.
#include "uidialogs.h"
#include "filefolders.h"
#include "paths.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

#include <functional>
#include <utility>

namespace {

// TColor holds red in the low byte, green in the next and blue in the third: 0x0000FF is (255, 0,
// 0) and 0xFF0000 is (0, 0, 255). fromQColor packs the same way and drops alpha.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
TColor fromQColor(const QColor &c) { return c.red() | c.green() << 8 | c.blue() << 16; }

// Runs one of Qt's file dialogs as the static getOpenFileName and getSaveFileName would, but
// with the program's icon provider and start.
QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption,
                      const QString &initial, const QString &filter, QString *selectedFilter)
{
    // Declared before the dialog so it is destroyed after it, as the dialog keeps using it.
    TNameOnlyIconProvider icons;
    // No directory yet; the start is set below from FileDialogStart.
    QFileDialog dialog(parent, caption, QString(), filter);
    PrepareFileDialog(dialog, icons);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name.
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's overwrite question is turned off because callers ask through mayReplaceFile.
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // the program asks itself
    }
    const QString start = FileDialogStart(initial);
    const QFileInfo info(start);
    // A folder start opens in it; otherwise the dialog opens in the file's folder with its name
    // filled in, e.g. "/home/u/a.puz" opens /home/u with a.puz selected.
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // A filter chosen before is selected again; an empty one leaves the dialog's first filter.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // On cancel the result is empty and selectedFilter keeps what it held.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

class QtUiDialogs : public TUiDialogs
{
public:
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &initial,
                         const QString &filter) override
    {
        return runFileDialog(parent, QFileDialog::AcceptOpen, caption, initial, filter, nullptr);
    }
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &initial,
                         const QString &filter, QString *selectedFilter) override
    {
        return runFileDialog(parent, QFileDialog::AcceptSave, caption, initial, filter, selectedFilter);
    }
    // A cancelled colour dialog gives an invalid colour, and then *colour is left unchanged.
    bool ChooseColor(QWidget *parent, TColor *colour) override
    {
        const QColor chosen = QColorDialog::getColor(toQColor(*colour), parent);
        if (!chosen.isValid())
            return false;
        *colour = fromQColor(chosen);
        return true;
    }
    int RunModal(QDialog &dialog) override { return dialog.exec(); }
};

class DesktopShell : public TShell
{
public:
    bool Open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// The dialogs and the shell in use: the desktop's own unless others were installed in their
// place (a test's scripted ones).
struct TDialogLayer {
    // Used whenever nothing is installed in the matching slot.
    QtUiDialogs QtDialogs;
    TUiDialogs *InstalledDialogs = nullptr;
    DesktopShell Desktop;
    TShell *InstalledShell = nullptr;
};

// Function-local static, built on first use.
TDialogLayer &dialogLayer()
{
    static TDialogLayer layer;
    return layer;
}

} // namespace

QString FileDialogStart(const QString &initial)
{
    const QString documents = GetDocumentsFolder();
    const QFileInfo info(initial);
    // Empty or relative names are taken inside the documents folder, e.g. "a.puz" becomes
    // documents/a.puz.
    if (initial.isEmpty() || info.isRelative())
        return QDir(documents).filePath(initial);
    // Enough that the name is a folder or that its parent folder exists; the file itself need not.
    const bool folderExists = info.isDir() || QFileInfo(info.absolutePath()).isDir();
    // Even an existing path is refused when it is in a pseudo filesystem, so "/proc/x" starts in
    // the documents folder as x.
    if (folderExists && !IsPseudoFileSystemPath(initial))
        return initial;
    // A start whose folder is missing or of no use: the file name alone, in the documents folder.
    return info.isDir() ? documents : QDir(documents).filePath(info.fileName());
}

TNameOnlyIconProvider::TNameOnlyIconProvider() : m_standard(std::make_unique<QFileIconProvider>()) {}

TNameOnlyIconProvider::~TNameOnlyIconProvider() = default;

QIcon TNameOnlyIconProvider::icon(IconType type) const { return m_standard->icon(type); }

QIcon TNameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return m_standard->icon(Folder);
    // Matches on the name alone; no file content is read.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    for (const QMimeType &type : types) {
        // The specific icon name first, then the generic one; the first that the theme provides
        // wins, else the style's plain file icon.
        for (const QString &name : {type.iconName(), type.genericIconName()}) {
            const QIcon themed = QIcon::fromTheme(name);
            if (!themed.isNull())
                return themed;
        }
    }
    return m_standard->icon(File);
}

QString TNameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QStringLiteral("Folder");
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    // The first match's description, or its type name when it has none; with no match the suffix,
    // e.g. "notes.xyz" gives "xyz File" and "README" gives "File".
    if (!types.isEmpty())
        return types.first().comment().isEmpty() ? types.first().name() : types.first().comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}

void PrepareFileDialog(QFileDialog &dialog, TNameOnlyIconProvider &icons)
{
    // The desktop's own dialog may sniff file contents where the program cannot stop it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt does not take ownership of the provider, which is why it must outlive the dialog.
    dialog.setIconProvider(&icons);
}

TUiDialogs &uiDialogs()
{
    TDialogLayer &layer = dialogLayer();
    return layer.InstalledDialogs ? *layer.InstalledDialogs : layer.QtDialogs;
}

TUiDialogs *setUiDialogs(TUiDialogs *dialogs)
{
    // Returns the previously installed dialogs (null when Qt's were in use) so the caller can
    // restore them.
    return std::exchange(dialogLayer().InstalledDialogs, dialogs);
}

TShell &shell()
{
    TDialogLayer &layer = dialogLayer();
    return layer.InstalledShell ? *layer.InstalledShell : layer.Desktop;
}

// As with the dialogs, returns the previous shell; null restores the desktop's.
TShell *setShell(TShell *s) { return std::exchange(dialogLayer().InstalledShell, s); }

// Installs itself on construction and restores the previous dialogs on destruction, so nested
// instances must end in reverse order.
ScriptedUiDialogs::ScriptedUiDialogs() : m_previous(setUiDialogs(this)) {}
ScriptedUiDialogs::~ScriptedUiDialogs() { setUiDialogs(m_previous); }

QString ScriptedUiDialogs::OpenFileName(QWidget *, const QString &caption, const QString &initial,
                                        const QString &)
{
    // Records the question and the start it was given, even when no answer is queued.
    Asked << QStringLiteral("open: ") + caption;
    Proposed << initial;
    return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
}

QString ScriptedUiDialogs::SaveFileName(QWidget *, const QString &caption, const QString &initial,
                                        const QString &filter, QString *selectedFilter)
{
    Asked << QStringLiteral("save: ") + caption;
    Proposed << initial;
    // The next queued filter, else the first of the ";;" list, e.g. "Puzzles (*.puz);;All (*)"
    // gives "Puzzles (*.puz)".
    if (selectedFilter)
        *selectedFilter =
            Filters.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : Filters.takeFirst();
    return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
}

bool ScriptedUiDialogs::ChooseColor(QWidget *, TColor *colour)
{
    Asked << QStringLiteral("color");
    // With no colour queued the dialog counts as cancelled and *colour is untouched.
    if (Colors.isEmpty())
        return false;
    *colour = Colors.takeFirst();
    return true;
}

int ScriptedUiDialogs::RunModal(QDialog &dialog)
{
    Asked << QStringLiteral("modal: ") + dialog.objectName();
    // Preset to Rejected, so a form that OnModal hides without calling done reports a rejection.
    dialog.setResult(QDialog::Rejected);
    // Shown without a modal loop, so the form's show handlers run and nothing waits for a user.
    dialog.show();
    if (OnModal)
        OnModal(dialog);
    // A form the test closed (its OK or Cancel clicked) keeps the result it got.
    if (!dialog.isVisible())
        return dialog.result();
    // The next queued result, or Rejected when none is left; done stores it and hides the form.
    const int result = ModalResults.isEmpty() ? int(QDialog::Rejected) : ModalResults.takeFirst();
    dialog.done(result);
    dialog.hide();
    return result;
}

// Installs itself as the shell while it lives and restores the previous one afterwards.
RecordingShell::RecordingShell() : m_previous(setShell(this)) {}
RecordingShell::~RecordingShell() { setShell(m_previous); }

bool RecordingShell::Open(const QUrl &url)
{
    // Each address is recorded in order; Result is answered regardless of the address.
    Opened << url;
    return Result;
}
