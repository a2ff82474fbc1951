// What the print command and the page painters keep while pages go to the printer.
#pragma once

#include <QString>
#include <QStringList>

struct TPrintJobState {
    QString PrintJobTitle;                   // "Tarvel  -  " and the puzzle's file name
    double TileOriginX = 0, TileOriginY = 0; // the page area mapped to the sheet
    double TileEndX = 0, TileEndY = 0;
    int LastPrintedLine = 0;
    /** The document titles of the jobs of the last print command, in order (one per copy). */
    QStringList LastPrintJobTitles;
};
