// What the page composer tells the window: it sends these, the window connects to them. Each is
// sent at once, where the layout code reaches it; the window connects directly, so its effects
// happen before the layout code goes on. With nothing connected, a signal does nothing.
#pragma once

#include <QObject>
#include <QString>

class TClueGrid;

class TLayoutEvents : public QObject
{
    Q_OBJECT

public:
    /** The one sender of the run. */
    static TLayoutEvents &Instance();

    /** True when something is connected to ErrorReported; otherwise the composer shows the error
     *  box itself. */
    bool ErrorReportedConnected() const;

signals:
    /** The page count reached the model; the window updates its tabs after the paint. */
    void PageCountChanged(int count);
    /** The current page was set (1 .. the page count). */
    void CurrentPageChanged(int page);
    /** The page is laid out again, not for a title only: the window fits its panels to it. */
    void PageLayoutChanging();
    /** The page was laid out again: the window draws it anew. */
    void PageRelaidOut();
    /** The clues from this row on moved (grid CluesAcross and row 0: all of them): the view
     *  repaints them. */
    void CluesReflowedFrom(TClueGrid *grid, int row);
    /** One clue's text changed and it kept its number of lines: the view draws that clue alone. */
    void ClueChangedInPlace(TClueGrid *grid, int row);
    /** The user answered yes to clearing a pattern that leaves no word slots. */
    void ClearPatternAccepted();
    /** An error for the window's error form (where the clues end is unknown). */
    void ErrorReported(const QString &text);
};
