// What the user has been told once and is not told again: the special characters refused since
// the alphabet last changed, and the stock clue files found missing.
#pragma once

#include <QString>

#include <set>

struct TOnceNotices {
    /** Characters refused as a sixth special character since the alphabet last changed: each
     *  edit of the word list sends the theme words again, and a refusal is explained once. */
    QString RefusedSpecialChars;
    /** Answer lengths whose stock clue file was reported missing or corrupted. */
    std::set<int> MissingClueFiles;
};
