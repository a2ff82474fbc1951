// The page composer's and the Auto-Layout expert's signals to the window.
#include "layoutevents.h"

#include <QMetaMethod>

TLayoutEvents &TLayoutEvents::Instance()
{
    static TLayoutEvents events;
    return events;
}

bool TLayoutEvents::ErrorReportedConnected() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TLayoutEvents::ErrorReported));
}
