// Message boxes: the QMessageBox prompter, the scripted test prompter and the engine's handler.
#include "prompter.h"

#include "cp1252.h"
#include "trv600.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

// The prompter in use: the message boxes unless another was installed in their place.
struct TPrompterSlot {
    // The message-box prompter that prompter() answers with whenever Installed is null; it lives
    // for the whole run.
    MessageBoxPrompter Fallback;
    // Not owned; set only through setPrompter, which ScriptedPrompter uses to put itself in place
    // and later restore the one before it.
    Prompter *Installed = nullptr;
};

// A function-local static, built on its first call, so the slot exists whenever any code first
// asks for the prompter.
TPrompterSlot &prompterSlot()
{
    static TPrompterSlot slot;
    return slot;
}

// The answer of a box left without a standard button: Cancel when offered, else No, else Ok. For
// example, Yes|No closed gives No, and Abort|Retry|Ignore closed gives Ok.
Prompter::Button closedAnswer(Prompter::Buttons buttons)
{
    if (buttons & Prompter::Cancel)
        return Prompter::Cancel;
    if (buttons & Prompter::No)
        return Prompter::No;
    return Prompter::Ok;
}

// The first offered button in the order Ok, Yes, Retry, Cancel, No, Abort, Ignore, used when no
// box can be shown and by the scripted prompter once its answers run out. For example,
// Abort|Retry|Ignore gives Retry, Yes|No gives Yes, and Help alone gives Ok.
Prompter::Button defaultAnswer(Prompter::Buttons buttons)
{
    for (Prompter::Button b : {Prompter::Ok, Prompter::Yes, Prompter::Retry, Prompter::Cancel, Prompter::No,
                               Prompter::Abort, Prompter::Ignore})
        if (buttons & b)
            return b;
    return Prompter::Ok;
}

// The engine's box callback: text and caption arrive as Windows-1252 bytes, and the caption alone
// picks the icon ("Error", "Warning", anything else information).
int engineBox(const char *text, const char *caption, int buttons)
{
    const QString cap = Cp1252::toUnicode(caption);
    const Prompter::Kind kind = cap == QLatin1String("Error")     ? Prompter::Error
                                : cap == QLatin1String("Warning") ? Prompter::Warning
                                                                  : Prompter::Information;
    // Only the abort/retry/ignore set is passed through as such; every other button set is shown
    // with a single Ok and answered TRV_IDOK.
    if (buttons == TRV_MB_ABORTRETRYIGNORE) {
        switch (prompter().ask(Cp1252::toUnicode(text), cap, kind,
                               Prompter::Abort | Prompter::Retry | Prompter::Ignore)) {
        case Prompter::Abort: return TRV_IDABORT;
        case Prompter::Ignore: return TRV_IDIGNORE;
        // A box closed without a choice comes back as Ok from closedAnswer (the set has neither
        // Cancel nor No), so it lands here as retry.
        default: return TRV_IDRETRY;
        }
    }
    prompter().ask(Cp1252::toUnicode(text), cap, kind, Prompter::Ok);
    return TRV_IDOK;
}

} // namespace

// The title used for an empty caption; Information leaves the switch so every kind gets a title.
QString Prompter::captionOf(Kind kind)
{
    switch (kind) {
    case Warning: return QStringLiteral("Warning");
    case Error: return QStringLiteral("Error");
    case Confirmation: return QStringLiteral("Confirm");
    case Information: break;
    }
    return QStringLiteral("Information");
}

Prompter &prompter()
{
    TPrompterSlot &slot = prompterSlot();
    // Looked up on each call, so a prompter installed later takes over at once.
    return slot.Installed ? *slot.Installed : slot.Fallback;
}

// Returns the previously installed prompter (null when the fallback was in use) so the caller can
// put it back.
Prompter *setPrompter(Prompter *p) { return std::exchange(prompterSlot().Installed, p); }

// The document's messages are message boxes through prompter(), from the start of the run.
[[maybe_unused]] const bool g_noticesShown = [] {
    // The hooks call prompter() only when they run, so a scripted prompter installed afterwards
    // answers the document's messages too.
    TNoticeHooks &hooks = NoticeHooks();
    hooks.Show = [](TNoticeHooks::Kind kind, const QString &text, int helpContext) {
        const Prompter::Kind box = kind == TNoticeHooks::Error     ? Prompter::Error
                                   : kind == TNoticeHooks::Warning ? Prompter::Warning
                                                                   : Prompter::Information;
        // Help is offered only for a non-zero help context, which is passed on for the help
        // handler.
        prompter().ask(text, QString(), box, Prompter::Ok | (helpContext ? Prompter::Help : 0), helpContext);
    };
    hooks.AskYesNo = [](const QString &text) {
        // True only for Yes; a box closed without a choice answers No.
        return askConfirmation(text, Prompter::Yes | Prompter::No) == Prompter::Yes;
    };
    hooks.OfferStep = [](const QString &text) {
        // Yes means the step is taken; closing the box gives Ok (no Cancel or No offered), so it
        // counts as declined.
        return prompter().ask(text, QString(), Prompter::Information, Prompter::Yes | Prompter::Ok) ==
               Prompter::Yes;
    };
    hooks.Busy = [](bool busy) {
        // The hourglass shows only when a GUI application runs, as THourglass does.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        // Qt stacks override cursors, so each busy call must be matched by one not-busy call.
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    };
    return true;
}();

// Help is added only for a non-zero help context, as for the document's notices.
Prompter::Button askConfirmation(const QString &text, Prompter::Buttons buttons, int helpContext)
{
    return prompter().ask(text, QString(), Prompter::Confirmation,
                          buttons | (helpContext ? Prompter::Help : 0), helpContext);
}

bool mayReplaceFile(const QString &fileName)
{
    // True without asking when no such file exists; otherwise only a Yes allows the replacement.
    return !QFileInfo::exists(fileName) ||
           askConfirmation(QDir::toNativeSeparators(fileName) +
                               QStringLiteral(" already exists.\nDo you want to replace it?"),
                           Prompter::Yes | Prompter::No) == Prompter::Yes;
}

// From then on the engine's boxes go through prompter(), so scripted answers reach the engine too.
void installEngineMessageHandler() { TRVSetMessageBoxHandler(&engineBox); }

Prompter::Button MessageBoxPrompter::ask(const QString &text, const QString &caption, Kind kind,
                                         Buttons buttons, int helpContext)
{
    // Without a widget application (a console or core-only run) no box can be shown, so the
    // default answer is returned at once.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return defaultAnswer(buttons); // no widgets without an application: never block

    // Maps each Prompter button to the standard button it adds, and back again to read the click.
    static const struct {
        Button button;
        QMessageBox::StandardButton standard;
    } kMap[] = {{Ok, QMessageBox::Ok},         {Yes, QMessageBox::Yes},     {No, QMessageBox::No},
                {Cancel, QMessageBox::Cancel}, {Abort, QMessageBox::Abort}, {Retry, QMessageBox::Retry},
                {Ignore, QMessageBox::Ignore}};

    // The loop repeats only after Help; every other click or close returns.
    for (;;) {
        // The parent member when set, else whatever window is active, which may be none.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText); // file names and server replies may hold "<"
        box.setText(text);
        box.setWindowTitle(caption.isEmpty() ? captionOf(kind) : caption);
        box.setIcon(kind == Warning        ? QMessageBox::Warning
                    : kind == Error        ? QMessageBox::Critical
                    : kind == Confirmation ? QMessageBox::Question
                                           : QMessageBox::Information);
        for (const auto &m : kMap)
            if (buttons & m.button)
                box.addButton(m.standard);
        QAbstractButton *help = nullptr;
        if (buttons & Help)
            help = box.addButton(QMessageBox::Help);
        // An arrow over any hourglass in force while the box waits, restored as soon as it closes.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        QApplication::restoreOverrideCursor();
        // Null or an unmapped button falls through to closedAnswer below.
        QAbstractButton *clicked = box.clickedButton();
        if (help && clicked == help) {
            if (helpHandler)
                helpHandler(helpContext);
            continue; // the box comes back, as a help button does not answer it
        }
        for (const auto &m : kMap)
            if (clicked && box.standardButton(clicked) == m.standard)
                return m.button;
        return closedAnswer(buttons);
    }
}

// Installs itself in the initializer and keeps what was there before.
ScriptedPrompter::ScriptedPrompter() : m_previous(setPrompter(this)) {}

// Restores the previous prompter, so nested scripted prompters must end in reverse order.
ScriptedPrompter::~ScriptedPrompter() { setPrompter(m_previous); }

Prompter::Button ScriptedPrompter::ask(const QString &text, const QString &caption, Kind kind,
                                       Buttons buttons, int helpContext)
{
    // Queued answers are used in order, whatever buttons were offered; once empty the default
    // answer is given.
    Button answer = answers.isEmpty() ? defaultAnswer(buttons) : answers.takeFirst();
    // Each question is recorded with its resolved title and the answer given, for tests to check.
    boxes.append(
        Box{text, caption.isEmpty() ? captionOf(kind) : caption, kind, buttons, helpContext, answer});
    return answer;
}
