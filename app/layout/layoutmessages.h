// The composer's messages: a paint never shows a message box, so they wait here until the view
// shows them after painting. Most are reported once per run (until ResetLayoutMessages).
#pragma once

#include <QString>

#include <vector>

enum class TLayoutMessageKind {
    TooManyPages,
    CluesEndUnknown,
    NoWordSlots,
    PaperTooSmall
};

struct TPendingLayoutMessage {
    TLayoutMessageKind Kind;
    QString Text;
};

/** Which messages were queued already. */
struct TLayoutReports {
    bool TooManyPages = false; // this overflowing layout has queued its message
    bool CluesEnd = false;     // once per run
    bool NoSlots = false;      // once per run
    bool NoMiniBox = false;    // once per run
};

struct TLayoutMessages {
    std::vector<TPendingLayoutMessage> Pending;
    TLayoutReports Reported;
    bool Showing = false; // the pending ones are being shown
};
