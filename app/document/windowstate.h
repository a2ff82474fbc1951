// The main window's rectangle as the preferences keep it, and where the window is in its run.
#pragma once

struct TWindowState {
    int Top = 10, Left = 20, Width = 1000, Height = 720;
    int WindowState = 0; // 0 normal, 2 maximised
    bool MainFormBoundsRestored = false;
    bool MainFormReady = false;
    bool FirstIdle = true; // the first idle pass opens the file named on the command line
    bool MainFormClosing = false;
    bool RegisterFileTypeOnClose = false;
};
