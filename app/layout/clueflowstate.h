// What the clue flow keeps between flows: the measuring image and clue fonts at the output
// device's resolution with the fonts' character advances, the inputs of the last flow (a flow is
// made again only when they changed) and the page count the window was last told.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <memory>

/** The image text is measured on and the clue fonts of the flow, measured on it. */
struct TClueMeasuring {
    int DpiX = 0, DpiY = 0;
    QImage Image;
    QFont NumberFont, TextFont, ThemeFont;
    std::unique_ptr<QFontMetricsF> Number, Text, Theme;
    bool FontsReady = false;
    /** Character advances of the text and theme fonts, kept until the fonts change. */
    QHash<char16_t, double> TextAdvances, ThemeAdvances;
};

/** What a flow read: the settings and metrics it depends on, and the clue rows. */
struct TFlowInputs {
    QByteArray Settings;
    QStringList Rows; // across rows, then down rows
    int AcrossRows = 0;
    int AcrossChanges = -1, DownChanges = -1;
    int AcrossSerial = 0, DownSerial = 0;
    bool operator==(const TFlowInputs &) const = default;
};

struct TClueFlowState {
    TClueMeasuring Measuring;
    TFlowInputs Inputs;
    bool HaveInputs = false;    // Inputs hold those of a flow
    int ReportedPageCount = -1; // the count the window was last told
};
