// The document's messages, handed to the window's hooks.
#include "notices.h"

#include <QDebug>

namespace {

// Without a Show hook the text is logged through qWarning, and the help context is lost.
void show(TNoticeHooks::Kind kind, const QString &text, int helpContext)
{
    const TNoticeHooks &hooks = NoticeHooks();
    if (hooks.Show)
        hooks.Show(kind, text, helpContext);
    else
        qWarning().noquote() << text;
}

} // namespace

TNoticeHooks &NoticeHooks()
{
    // The function-local static makes one hook set, created on first use and shared by every
    // caller for the whole run.
    static TNoticeHooks hooks;
    return hooks;
}

void showInformation(const QString &text, int helpContext)
{
    show(TNoticeHooks::Information, text, helpContext);
}
void showWarning(const QString &text, int helpContext) { show(TNoticeHooks::Warning, text, helpContext); }
void showError(const QString &text, int helpContext) { show(TNoticeHooks::Error, text, helpContext); }

bool askYesNo(const QString &text)
{
    const TNoticeHooks &hooks = NoticeHooks();
    if (hooks.AskYesNo)
        return hooks.AskYesNo(text);
    // A question that no hook can ask is logged and answered No, so callers take their No path.
    qWarning().noquote() << text;
    return false;
}

bool offerStep(const QString &text)
{
    const TNoticeHooks &hooks = NoticeHooks();
    if (hooks.OfferStep)
        return hooks.OfferStep(text);
    // With no hook the step is logged and not taken.
    qWarning().noquote() << text;
    return false;
}
