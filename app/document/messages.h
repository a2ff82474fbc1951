// Messages several commands give the user: construction failures, internal errors, formatted
// information and the check of long word slots before a construction.
#pragma once

#include <QString>

void ShowConstructErrorMessage();
void ShowConstructIncompleteMessage();
void InternalError(const QString &text);
/** printf-style formatting, shown in an information box. */
void MessageFmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
/** False (after telling the user) while a slot longer than 17 cells still has open cells. */
bool CheckLongSlotsFilled();
