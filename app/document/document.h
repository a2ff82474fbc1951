// The open puzzle's document: the one owner of the program's state. Each concern is a value
// struct in its own header (layout settings, puzzle values, page metrics, view, preferences,
// window, status); a file includes the headers of the parts it uses. Its signals tell the window
// of what a reader changed (sent at once, in the reader's order).
#pragma once

#include <QObject>

#include <memory>

struct TDocumentStatus;
struct TLayoutSettings;
struct TPageMetrics;
struct TPreferences;
struct TPuzzleInfo;
struct TViewState;
struct TWindowState;

class TDocument : public QObject
{
    Q_OBJECT

public:
    TDocument();
    ~TDocument() override;
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    /** The layout settings of the printed page (the puzzle file's sections). */
    TLayoutSettings &settings();
    /** Grid size, puzzle type, maker. */
    TPuzzleInfo &puzzle();
    /** The printer page and the places of the grids on the paper. */
    TPageMetrics &page();
    /** The page view's scale, area, mode and page. */
    TViewState &view();
    /** The user's preferences. */
    TPreferences &prefs();
    /** The main window's rectangle and run state. */
    TWindowState &window();
    /** Modified, rebuilds owed, work under way. */
    TDocumentStatus &status();

    /** Puts every part back to its start-up value. */
    void Reset();

signals:
    /** The puzzle type was set from a puzzle text: freeform, or symmetrical. */
    void PuzzleTypeSwitched(bool freeform);
    /** A reader set DocControls (a file, a whole-puzzle undo): the controls are to show them. */
    void ControlsChanged();
    /** A puzzle file was read and taken as the open puzzle (unmodified). */
    void FileRead();

private:
    struct TParts;
    std::unique_ptr<TParts> m_parts;
};

/** The document the program works on. */
TDocument &Doc();
