// What the page composer and the Auto-Layout expert tell the window: they send these, the window
// connects to them. Each is sent at once, where the layout code reaches it; the window connects
// directly, so its effects happen before the layout code goes on. With nothing connected, a
// signal does nothing.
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
    // ---- The composer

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

    // ---- The Auto-Layout expert

    /** The run's progress is to be seen (at once, or once the run is past its delay): the window
     *  shows the progress window modeless, caption "AutoLayout", the percent and Cancel. */
    void AutoLayoutProgressDue();
    /** The run whose progress was shown ended: the progress window hides. */
    void AutoLayoutProgressOver();
    /** After each trial (percent 0..100, trials so far) and once at 100 %. */
    void AutoLayoutProgress(int percent, int trials);
    /** The run is over: the view tab the run began on is shown again. */
    void AutoLayoutViewTabRestored(const QString &caption);
    /** Doc().controls().AutoLayout was cleared: the window unticks AutoLayoutCB quietly. */
    void AutoLayoutUnchecked();
    /** The run laid out the kept values (page count given): the window rebuilds its page items
     *  and view tabs. */
    void AutoLayoutPagesSet(int count);
    /** The expert laid the page out for the window to show: the view is drawn anew. */
    void AutoLayoutViewInvalidated();
};
