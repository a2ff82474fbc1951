// The program's open forms: the one owner of the pointers to the main window and to the forms
// that register themselves while they exist (each sets its pointer when made and clears it when
// destroyed), and of the hook that shows the automatic-pattern notice.
#pragma once

#include <functional>

class QWidget;
class TConstructingDlg;
class TExportGraphicFm;
class TExportTextFm;
class THintFm;
class TMainFm;
class TOpeningScreen;
class TPageChoiceFm;
class TPdfPageChoiceFm;
class TPreferencesDlg;
class TSizeFm;
class TSpellingDlg;
enum class TAutoPatAnswer;

struct TForms {
    TForms();

    /** The main window, created first and alive for the whole run. */
    TMainFm *MainFm = nullptr;
    /** The balloon, once made (at start-up in the program; by tests as needed). */
    THintFm *HintFm = nullptr;
    /** The dialog, once made (at start-up in the program; by tests as needed). */
    TConstructingDlg *ConstructingDlg = nullptr;
    TExportGraphicFm *ExportGraphicFm = nullptr;
    /** The dialog, once made (at start-up in the program). */
    TExportTextFm *ExportTextFm = nullptr;
    /** The splash while it exists, else null; forms created during start-up report progress here. */
    TOpeningScreen *OpeningScreen = nullptr;
    TPageChoiceFm *PageChoiceFm = nullptr;
    TPdfPageChoiceFm *PdfPageChoiceFm = nullptr;
    /** The dialog, once made (at start-up in the program; by tests as needed). */
    TPreferencesDlg *PreferencesDlg = nullptr;
    /** The dialog, once made (at start-up in the program; else by the first use). */
    TSizeFm *SizeFm = nullptr;
    /** The dialog, once made (at start-up in the program; else by the first use). */
    TSpellingDlg *SpellingDlg = nullptr;

    /** Shows the notice modally and gives the answer; tests put a script in its place. */
    std::function<TAutoPatAnswer(QWidget *parent)> ShowAutoPatternNotice;
};

/** The forms of the running program. */
TForms &Forms();
