// Main window: start-up order, idle, recent files, settings store, first-run file, window
// rectangle, desktop picture, close question, hints, exceptions and the frame itself.
#include "mainwindowtest.h"
#include "puzzlefiles.h"
#include "testsupport.h"

#include "forms.h"
#include "myexceptionfm.h"
#include "uidialogs.h"
#include "windowview.h"

#include "application.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "desktopimage.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "initglobals.h"
#include "layoutsettings.h"
#include "mainfm.h"
#include "myoverrides.h"
#include "namevaluelines.h"
#include "openingscreen.h"
#include "paths.h"
#include "preferences.h"
#include "prefsstore.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "recentfiles.h"
#include "registry.h"
#include "startup.h"
#include "viewstate.h"
#include "windowstate.h"
#include "wordlistaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <stdexcept>

namespace {

// ---- Start-up and idle --------------------------------------------------------------------

TEST_F(MainWindowTest, StartUpMakesFormsInOrderAndOpensPendingFileWhenReady)
{
    // Records message boxes instead of showing them, so the test can count them by text.
    ScriptedPrompter prompter;
    struct Made {
        QString form;
        bool ready;
    };
    // For each form, its name and whether MainFormReady was already set when its factory ran.
    QList<Made> made;
    QList<std::unique_ptr<QWidget>> forms;
    // Forms made before the splash, followed by the name part of each pair made while the splash
    // shows.
    QStringList all = TStartUp::FormsBeforeSplash();
    for (const auto &f : TStartUp::FormsWithSplash())
        all.append(f.first);
    for (const QString &name : all)
        TStartUp::SetFormFactory(name, [&made, name] {
            made.append({name, Doc().window().MainFormReady});
            return new QWidget;
        });

    // The file holds no puzzle, so opening it later shows "unknown file format"; that box shows
    // the remembered file was opened once start-up finished.
    const QString pending = programFile("pending.trv");
    writeFile(pending, "no puzzle here\r\n");
    OpenPuzzleFile(pending); // chosen while start-up runs: only remembered
    EXPECT_TRUE(prompter.boxes.isEmpty());

    TStartUp startUp;
    startUp.Run();
    // The main form is made first, then every factory form in the order listed.
    EXPECT_EQ(startUp.CreatedForms(), QStringList{"TMainFm"} + all);
    ASSERT_EQ(made.size(), all.size());
    // No form is made after the window becomes ready; the flag is only set once all forms exist.
    for (const Made &m : made)
        EXPECT_FALSE(m.ready) << m.form.toStdString();
    EXPECT_TRUE(Doc().window().MainFormReady);
    EXPECT_EQ(boxesWithText(prompter, pending + " has an unknown file format."), 1);
    // The percentages the splash shows during start-up, ending at 100.
    EXPECT_EQ(startUp.ProgressShown(), (QList<int>{3, 11, 20, 52, 58, 65, 79, 84, 87, 93, 100}));
    // The splash is destroyed once start-up ends.
    EXPECT_EQ(Forms().OpeningScreen, nullptr);
    ASSERT_NE(startUp.MainForm(), nullptr);
    EXPECT_TRUE(startUp.MainForm()->isVisible());
}

TEST_F(MainWindowTest, StartUpFailureStillLeavesAUsableWindow)
{
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    QStringList shown;
    // Each modal dialog passes through here; only the exception form's message label is collected.
    dialogs.OnModal = [&shown](QDialog &dialog) {
        if (auto *form = qobject_cast<TMyExceptionFm *>(&dialog))
            shown.append(form->ExceptionMesgLbl->text());
    };
    // The spelling dialog's factory throws, so the exception reaches the exception form and
    // start-up ends early, but the main form is still shown.
    TStartUp::SetFormFactory("TSpellingDlg", []() -> QWidget * { throw std::runtime_error("no spelling"); });
    TStartUp startUp;
    startUp.Run();
    EXPECT_EQ(shown, QStringList{"no spelling"});
    EXPECT_FALSE(Doc().window().MainFormReady); // the rest of start-up was skipped
    EXPECT_EQ(Forms().OpeningScreen, nullptr);
    EXPECT_TRUE(startUp.MainForm()->isVisible());
}

TEST_F(MainWindowTest, FirstParameterOpensOnceOnFirstIdle)
{
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    // The message expected once the fixture's command-line file is opened.
    const QString box = CommandLineFile() + " has an unknown file format.";
    TStartUp startUp;
    startUp.Run();
    EXPECT_EQ(boxesWithText(prompter, box), 0); // nothing before the first idle
    TMainFm *window = startUp.MainForm();
    // Letting queued events run gives the first idle pass, which opens the file, shows the tour
    // and clears FirstIdle.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxesWithText(prompter, box), 1);
    EXPECT_FALSE(Doc().window().FirstIdle);
    // A first run (no puzzle type chosen yet) shows the tour first; leaving it chooses freeform.
    EXPECT_EQ(dialogs.Asked, QStringList{QStringLiteral("modal: TourDlg")});
    EXPECT_TRUE(WindowView().SetupLoose);
    // Later idle passes, after more messages, never open it again.
    const int passes = window->IdlePasses();
    for (int i = 0; i < 3; ++i) {
        window->resize(900 + i, 650);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(window->IdlePasses(), passes);
    EXPECT_EQ(boxesWithText(prompter, box), 1);
    // Once a type is chosen, a first idle shows no tour.
    Doc().window().FirstIdle = true;
    window->resize(950, 650);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Doc().window().FirstIdle);
    EXPECT_EQ(dialogs.Asked.size(), 1);
}

TEST_F(MainWindowTest, OpenedPuzzleNamesTheWindowAndClosesWithoutQuestion)
{
    const QString puzzle = QStringLiteral(TRV_TEST_DATA) + "/clues/rich.trv";
    ASSERT_TRUE(QFileInfo::exists(puzzle));
    TMainFm *window = makeWindow();
    window->show();
    // Set by hand because no start-up run marks this window ready.
    Doc().window().MainFormReady = true;
    ScriptedPrompter prompter;
    // Reading and then AfterPuzzleOpened together set the title, put the file in recent slot 1
    // with the "&1" caption, and leave the document loaded and unmodified.
    window->ReadPuzzleFile(puzzle);
    window->AfterPuzzleOpened(puzzle);
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  rich.trv");
    EXPECT_EQ(window->RecentFiles()->Path(1), puzzle);
    EXPECT_EQ(window->mFileRecent[0]->text(), "&1 rich.trv");
    EXPECT_TRUE(window->DocumentLoaded);
    EXPECT_FALSE(window->IsModified());
    // Boxes from opening are cleared, so the check below sees only boxes raised by closing.
    prompter.boxes.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(MainWindowTest, IdleClearsWordBankFlagsEvenBeforeReady)
{
    TMainFm *window = makeWindow();
    Doc().status().IgnoreWordBankCBClick = true;
    Doc().status().WordBankCBCheckpointing = true;
    // The window was never marked ready, yet idle still clears both word-bank flags; only opening
    // the command-line file waits, which leaves FirstIdle set.
    window->OnIdleEvent();
    EXPECT_FALSE(Doc().status().IgnoreWordBankCBClick);
    EXPECT_FALSE(Doc().status().WordBankCBCheckpointing);
    EXPECT_TRUE(Doc().window().FirstIdle); // the parameter waits for the ready window
}

// ---- Recent files -------------------------------------------------------------------------

class RecentFilesTest : public MainWindowTest
{
protected:
    // The menu gets a separator followed by six empty actions; the list fills the actions and
    // shows the separator only when there is something to list.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_separator = m_menu.addSeparator();
        for (int i = 0; i < 6; ++i)
            m_items[i] = m_menu.addAction(QString());
    }
    std::unique_ptr<TRecentFiles> makeList()
    {
        // Six actions are added in menu order, so m_items[0] is slot 1.
        auto list = std::make_unique<TRecentFiles>("Software\\Halvard, Inc.\\TRV\\Recent", m_separator);
        for (QAction *item : m_items)
            list->AddMenuItem(item);
        return list;
    }
    QStringList stored()
    {
        QSettings s = programKey();
        s.beginGroup("Recent");
        QStringList values;
        for (int i = 1; i <= 6; ++i)
            values.append(s.contains(QString::number(i)) ? s.value(QString::number(i)).toString() : "<none>");
        return values;
    }
    QMenu m_menu;
    QAction *m_separator = nullptr;
    QAction *m_items[6] = {};
};

TEST_F(RecentFilesTest, SeventhPathDropsOldestAndOtherCaseMovesToTop)
{
    // Seven adds keep the six newest, newest first, so p1 is dropped. The upper-case P4 path
    // matches p4 without regard to case, moves to the top with its new spelling, and the count
    // stays six.
    auto list = makeList();
    EXPECT_FALSE(m_separator->isVisible());
    for (int i = 1; i <= 7; ++i)
        list->AddFile(QString("/home/u/p%1.trv").arg(i));
    EXPECT_EQ(stored(), (QStringList{"/home/u/p7.trv", "/home/u/p6.trv", "/home/u/p5.trv", "/home/u/p4.trv",
                                     "/home/u/p3.trv", "/home/u/p2.trv"}));
    list->AddFile("/HOME/U/P4.TRV");
    EXPECT_EQ(stored(), (QStringList{"/HOME/U/P4.TRV", "/home/u/p7.trv", "/home/u/p6.trv", "/home/u/p5.trv",
                                     "/home/u/p3.trv", "/home/u/p2.trv"}));
    EXPECT_EQ(m_items[0]->text(), "&1 P4.TRV");
    EXPECT_EQ(m_items[5]->text(), "&6 p2.trv");
    EXPECT_TRUE(m_separator->isVisible());

    // The list is read back by a new instance.
    auto again = makeList();
    EXPECT_EQ(again->Path(1), "/HOME/U/P4.TRV");
    EXPECT_EQ(again->Path(6), "/home/u/p2.trv");
}

TEST_F(RecentFilesTest, ItemsFindTheirPathByDataNotCaption)
{
    // Both files are named same.trv, so only the action itself, not its caption, can tell them
    // apart. An action the list does not own, or an unused slot, gives an empty path. An unused
    // slot is hidden and has no caption.
    auto list = makeList();
    list->AddFile("/b/same.trv");
    list->AddFile("/a/same.trv");
    EXPECT_EQ(list->FileOfMenuItem(m_items[0]), "/a/same.trv");
    EXPECT_EQ(list->FileOfMenuItem(m_items[1]), "/b/same.trv");
    m_items[1]->setText(m_items[0]->text()); // a caption is no key
    EXPECT_EQ(list->FileOfMenuItem(m_items[1]), "/b/same.trv");
    QAction stranger("&1 same.trv");
    EXPECT_EQ(list->FileOfMenuItem(&stranger), "");
    EXPECT_EQ(list->FileOfMenuItem(m_items[2]), "");
    EXPECT_FALSE(m_items[2]->isVisible());
    EXPECT_EQ(m_items[2]->text(), "");
}

TEST_F(RecentFilesTest, EmptySlotsDeleteTheirValues)
{
    {
        // Slot 1 holds a path and slots 3 and 6 hold empty strings. After one add, the list shifts
        // down and every slot with no path has its key removed.
        QSettings s = programKey();
        s.beginGroup("Recent");
        s.setValue("1", "/x/a.trv");
        s.setValue("3", "");
        s.setValue("6", "");
    }
    auto list = makeList();
    list->AddFile("/x/b.trv");
    EXPECT_EQ(stored(), (QStringList{"/x/b.trv", "/x/a.trv", "<none>", "<none>", "<none>", "<none>"}));
}

TEST_F(RecentFilesTest, TwentyFifthItemIsRefused)
{
    // A null separator is accepted. The shared pointers keep the actions alive while the list
    // holds them; MaxSlots actions are accepted and one more throws.
    TRecentFiles list("Software\\Halvard, Inc.\\TRV\\Recent", nullptr);
    QList<std::shared_ptr<QAction>> items;
    for (int i = 0; i < TRecentFiles::MaxSlots; ++i) {
        items.append(std::make_shared<QAction>());
        list.AddMenuItem(items.last().get());
    }
    QAction extra;
    EXPECT_THROW(list.AddMenuItem(&extra), std::logic_error);
}

// ---- Settings store -----------------------------------------------------------------------

TEST_F(MainWindowTest, FirstStartWithoutKeyUsesBuiltInDefaultsAndMakesNoInstallNumber)
{
    // With no stored key the window takes the first-run size at (20, 10), fitted to the available
    // screen area. The built-in flags and colour scheme apply, and no install number is written.
    TMainFm *window = makeWindow();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize size = TMainFm::FirstRunWindowSize(screen);
    const QRect expected = TMainFm::ClampedWindowRect(QRect(20, 10, size.width(), size.height()),
                                                      QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(QRect(Doc().window().Left, Doc().window().Top, Doc().window().Width, Doc().window().Height),
              expected);
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(Doc().view().View, 0);
    EXPECT_TRUE(Doc().prefs().PencilThemeColor);
    EXPECT_TRUE(Doc().prefs().PencilThemeBold);
    EXPECT_FALSE(Doc().prefs().PencilHideAnswer);
    EXPECT_TRUE(Doc().prefs().AutoPatternNotice);
    EXPECT_TRUE(Doc().prefs().AutoClueSymmetrical);
    EXPECT_FALSE(Doc().prefs().AutoClueFreeform);
    EXPECT_EQ(Doc().prefs().ColorScheme, 15983055);
    EXPECT_FALSE(programKey().contains("ConsistentRandomNumber"));
    EXPECT_TRUE(window->mClueAutomaticallySymmetrical->isChecked());
    EXPECT_FALSE(window->mClueAutomaticallyFreeform->isChecked());
}

TEST_F(MainWindowTest, SettingsRoundTripKeepsEveryValue)
{
    TMainFm *window = makeWindow();
    window->setWindowState(Qt::WindowNoState);
    Doc().window().Top = 40;
    Doc().window().Left = 30;
    Doc().window().Width = 700;
    Doc().window().Height = 480;
    // The window is moved and resized to match, because the stored rectangle is taken from the
    // window itself.
    window->move(Doc().window().Left, Doc().window().Top);
    window->resize(Doc().window().Width, Doc().window().Height);
    Doc().view().View = vmClues;
    Doc().prefs().PencilFont = "Arial";
    Doc().prefs().PencilSize = 55;
    Doc().prefs().PencilColor = 0x123456;
    Doc().prefs().PencilThemeColor = false;
    Doc().prefs().PencilThemeBold = true;
    Doc().prefs().PencilHideAnswer = true;
    WindowView().SetupLoose = false;
    WindowView().SetupTight = true;
    Doc().prefs().DesktopColor = 0x00FF00;
    Doc().prefs().ColorScheme = 0x0A0B0C;
    Doc().prefs().PageColor = 0xFEFEFE;
    Doc().prefs().EditTextSize = 11;
    Doc().prefs().AutoPatternNotice = false;
    Doc().prefs().AutoClueSymmetrical = false;
    Doc().prefs().AutoClueFreeform = true;
    window->ShowNotebookPage(2);
    WriteRegistry();

    QSettings raw = programKey();
    // Raw values: the page index, the page colour stored as RemovedCellColor, AutoClue 0 for the
    // cleared symmetrical flag, and the normal window state as 0.
    EXPECT_EQ(raw.value("NotebookPage").toInt(), 2);
    EXPECT_EQ(raw.value("RemovedCellColor").toInt(), 0xFEFEFE);
    EXPECT_EQ(raw.value("AutoClue").toInt(), 0);
    EXPECT_EQ(raw.value("PencilHideAnswer").toInt(), 1); // Booleans as the integers 0 and 1
    EXPECT_EQ(raw.value("WindowState").toInt(), 0);

    // The window is dropped and the globals are reset; SetupTight is cleared so that only reading
    // the key can bring it back.
    m_window.reset();
    InitGlobals();
    WindowView().SetupTight = false;
    window = makeWindow();
    EXPECT_EQ(QRect(Doc().window().Left, Doc().window().Top, Doc().window().Width, Doc().window().Height),
              QRect(30, 40, 700, 480));
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    // vmClues is stored and comes back as 3.
    EXPECT_EQ(Doc().view().View, 3);
    EXPECT_EQ(Doc().prefs().PencilSize, 55);
    EXPECT_EQ(Doc().prefs().PencilColor, 0x123456);
    EXPECT_FALSE(Doc().prefs().PencilThemeColor);
    EXPECT_TRUE(Doc().prefs().PencilThemeBold);
    EXPECT_TRUE(Doc().prefs().PencilHideAnswer);
    EXPECT_FALSE(WindowView().SetupLoose);
    EXPECT_TRUE(WindowView().SetupTight);
    EXPECT_TRUE(window->TightRB->isChecked());
    EXPECT_EQ(Doc().prefs().ColorScheme, 0x0A0B0C);
    EXPECT_EQ(Doc().prefs().DesktopColor, 0x0A0B0C); // the colour scheme replaces the stored desktop colour
    EXPECT_EQ(Doc().prefs().EditTextSize, 11);
    EXPECT_FALSE(Doc().prefs().AutoPatternNotice);
    EXPECT_FALSE(Doc().prefs().AutoClueSymmetrical);
    EXPECT_TRUE(Doc().prefs().AutoClueFreeform);
    EXPECT_FALSE(window->mClueAutomaticallySymmetrical->isChecked());
    EXPECT_TRUE(window->mClueAutomaticallyFreeform->isChecked());
    EXPECT_EQ(window->ActiveNotebookPage(), 0); // the page is stored, not read back

    // The installation number and date are made on the first start that finds the key, once.
    const QString number = Doc().prefs().InstallNumber;
    // The install number must read as an integer from 1000 to 999999999 and match the stored
    // value; the date must not be empty. A second window keeps both instead of making new ones.
    const QString date = Doc().prefs().InstallDate;
    bool ok = false;
    const int n = number.toInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(n, 1000);
    EXPECT_LE(n, 999999999);
    EXPECT_FALSE(date.isEmpty());
    EXPECT_EQ(programKey().value("ConsistentRandomNumber").toString(), number);
    m_window.reset();
    window = makeWindow();
    EXPECT_EQ(Doc().prefs().InstallNumber, number);
    EXPECT_EQ(Doc().prefs().InstallDate, date);
}

TEST_F(MainWindowTest, StoredPositionWithoutOtherValuesGivesTheIfAbsentColumn)
{
    {
        // Only Top and a font that does not exist are stored.
        QSettings s = programKey();
        s.setValue("Top", 60);
        s.setValue("PencilFont", "No Such Font");
    }
    Doc().prefs().EditTextSize = 13;
    Doc().prefs().PencilThemeBold = true;
    Doc().window().Left = 333; // a value left over from elsewhere: the window's own rectangle wins
    TMainFm *window = makeWindow();
    // Top is read, and the rest of the rectangle comes from the 8, 60, 1000 x 700 design
    // rectangle. Missing keys give the maximised state, view 2 and the default flags. EditTextSize
    // keeps its value of 13, while PencilThemeBold is reset to false.
    EXPECT_EQ(Doc().window().Top, 60);
    // The design rectangle, fitted to the screen.
    EXPECT_EQ(QRect(Doc().window().Left, Doc().window().Top, Doc().window().Width, Doc().window().Height),
              TMainFm::ClampedWindowRect(QRect(8, 60, 1000, 700),
                                         QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
    EXPECT_EQ(Doc().view().View, 2);
    EXPECT_EQ(Doc().prefs().EditTextSize, 13);
    EXPECT_FALSE(Doc().prefs().PencilThemeBold);
    EXPECT_TRUE(Doc().prefs().AutoPatternNotice);
    EXPECT_TRUE(Doc().prefs().AutoClueSymmetrical);
    EXPECT_FALSE(Doc().prefs().AutoClueFreeform);
    EXPECT_EQ(Doc().prefs().ColorScheme, 15983055);
    // An unknown font name is not kept.
    EXPECT_NE(Doc().prefs().PencilFont, "No Such Font");
    // The key existed, so this start makes the install number.
    EXPECT_FALSE(programKey().value("ConsistentRandomNumber").toString().isEmpty());
}

TEST_F(MainWindowTest, MinimisedWindowIsStoredAsNormal)
{
    // Minimised, with or without maximised, is stored as 0 (normal); maximised is stored as 2.
    const struct {
        Qt::WindowStates state;
        int stored;
    } cases[] = {{Qt::WindowMinimized, 0},
                 {Qt::WindowMinimized | Qt::WindowMaximized, 0}, // minimised from maximised
                 {Qt::WindowMaximized, 2},
                 {Qt::WindowNoState, 0}};
    TMainFm *window = makeWindow();
    for (const auto &c : cases) {
        window->setWindowState(c.state);
        WriteRegistry();
        EXPECT_EQ(programKey().value("WindowState").toInt(), c.stored) << int(c.state);
    }
}

TEST_F(MainWindowTest, CorruptSettingsFileGivesDefaults)
{
    const QString path = programKey().fileName();
    QDir().mkpath(QFileInfo(path).path());
    // Bytes that cannot be read as settings; the window must still open, at no less than the 680 x
    // 470 size the clamp table uses.
    static const char junk[] = "\x00\xff[[[=\n@Variant(\x01\x02\n=junk\n[Recent\n1=";
    writeFile(path, QByteArray(junk, sizeof junk - 1));
    TMainFm *window = makeWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_GE(Doc().window().Width, 680);
    EXPECT_GE(Doc().window().Height, 470);

    // Closing saves the preferences over the damaged file, and the next start reads them.
    Doc().prefs().PencilSize = 77;
    WriteRegistry();
    QSettings repaired = programKey();
    EXPECT_EQ(repaired.status(), QSettings::NoError);
    EXPECT_EQ(repaired.value("PencilSize").toInt(), 77);
    Doc().prefs().PencilSize = 60;
    makeWindow();
    EXPECT_EQ(Doc().prefs().PencilSize, 77);
}

TEST_F(MainWindowTest, WordBankSettingsReadTheirLists)
{
    // Exact names give their index. A name not listed, or written in a different case, gives mode
    // 1 and sort 0, as "Elsewhere", "inclues", "Backwards" and "alpha" show.
    const struct {
        const char *mode;
        const char *sort;
        int modeIndex;
        int sortIndex;
    } cases[] = {
        {"InClues", "Given", 0, 2},
        {"Bottom", "GivenComma", 1, 3},
        {"Elsewhere", "Backwards", 1, 0},
        {"inclues", "alpha", 1, 0},
    };
    TMainFm *window = makeWindow();
    for (const auto &c : cases) {
        QSettings s = programKey();
        s.setValue("WordBankMode", c.mode);
        s.setValue("WordBankSort", c.sort);
        s.setValue("WordBankHeader", "WORDS:");
        s.setValue("WordBankCB", 1);
        // Flushes the values so that LoadWordBankSettings, reading the key afresh, sees them.
        s.sync();
        window->WordBankCB->setChecked(false);
        Doc().status().IgnoreWordBankCBClick = false;
        window->LoadWordBankSettings();
        EXPECT_EQ(Doc().settings().WordBankMode, c.modeIndex) << c.mode;
        EXPECT_EQ(Doc().settings().WordBankSort, c.sortIndex) << c.sort;
        EXPECT_EQ(Doc().settings().WordBankHeader, "WORDS:");
        EXPECT_TRUE(window->WordBankCB->isChecked());
        // A stored WordBankCB of 1 checks the box and sets IgnoreWordBankCBClick.
        EXPECT_TRUE(Doc().status().IgnoreWordBankCBClick);
    }
}

// ---- First-run file -----------------------------------------------------------------------

TEST_F(MainWindowTest, FirstRunFileWithMissingNamesAndJunkLines)
{
    // A line with no "=" or with an empty name is skipped, and names match without regard to case.
    // "T" turns a flag on, while "t" and "yes" do not.
    writeFile(programFile("trv.ini"), "garbage line\r\n=orphan\r\ntop=33\r\nPENCILSIZE=70\r\nSetupTight=T\r\n"
                                      "SetupLoose=t\r\npencilthemecolor=T\r\nAutoClueFreeform=yes\r\n");
    TMainFm *window = makeWindow();
    EXPECT_EQ(Doc().window().Top, 33);
    EXPECT_EQ(Doc().window().Left, 50); // kept from the no-key start
    EXPECT_EQ(Doc().prefs().PencilSize, 70);
    // Values absent from the file keep the first-start defaults: maximised and view 2.
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
    EXPECT_EQ(Doc().view().View, 2);
    EXPECT_TRUE(WindowView().SetupTight);
    EXPECT_FALSE(WindowView().SetupLoose); // only exactly "T"
    EXPECT_TRUE(Doc().prefs().PencilThemeColor);
    EXPECT_FALSE(Doc().prefs().PencilThemeBold);
    EXPECT_FALSE(Doc().prefs().PencilHideAnswer);
    EXPECT_TRUE(Doc().prefs().AutoPatternNotice);
    EXPECT_TRUE(Doc().prefs().AutoClueSymmetrical);
    EXPECT_FALSE(Doc().prefs().AutoClueFreeform);
    EXPECT_EQ(Doc().prefs().ColorScheme, 15983055);
}

TEST_F(MainWindowTest, FirstRunFileInDataFolderWhenProgramFolderHasNone)
{
    // The shared first-run file, which must lie under the test home, is read when the program
    // folder has none; WindowState=0 gives a normal window.
    const QString shared = GetIniFileName(true);
    ASSERT_TRUE(shared.startsWith(TestHome())) << shared.toStdString();
    writeFile(shared, "PencilSize=44\r\nWindowState=0\r\n");
    makeWindow();
    EXPECT_EQ(Doc().prefs().PencilSize, 44);
    EXPECT_EQ(m_window->windowState(), Qt::WindowNoState);
}

TEST(PreferenceFlags, TextsGiveTheirBooleans)
{
    // Every flag is set on each read, even when absent; absent PencilThemeColor gives false.
    // AutoClue=F clears the symmetrical flag unless AutoClueSymmetrical=T is also given.
    // AutoPatternNotice is cleared by "F" but not by "no", and "true" and "t" do not set
    // PencilThemeColor.
    const struct {
        QStringList lines;
        bool themeColor, autoNotice, autoSymmetrical, autoFreeform;
    } cases[] = {
        {{}, false, true, true, false},
        {{"PencilThemeColor=T", "AutoPatternNotice=F", "AutoClueFreeform=T"}, true, false, true, true},
        {{"AutoClue=F"}, false, true, false, false},
        {{"AutoClue=F", "AutoClueSymmetrical=T"}, false, true, true, false},
        {{"PencilThemeColor=true", "AutoPatternNotice=no", "AutoClueFreeform=t"}, false, true, true, false},
    };
    for (const auto &c : cases) {
        ReadPreferenceFlags(TNameValueLines(c.lines));
        const std::string what = c.lines.join(",").toStdString();
        EXPECT_EQ(Doc().prefs().PencilThemeColor, c.themeColor) << what;
        EXPECT_EQ(Doc().prefs().AutoPatternNotice, c.autoNotice) << what;
        EXPECT_EQ(Doc().prefs().AutoClueSymmetrical, c.autoSymmetrical) << what;
        EXPECT_EQ(Doc().prefs().AutoClueFreeform, c.autoFreeform) << what;
    }
}

// ---- Window rectangle ---------------------------------------------------------------------

TEST(WindowRect, ClampTable)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        // The negative origin moves to 0 and the 100 x 100 size grows to the smallest size, 680 x
        // 470; a far-off, oversized rectangle becomes the whole screen.
        QRect available, in, out;
    } cases[] = {
        {screen, {20, 10, 900, 700}, {20, 10, 900, 700}},
        // Moved wholly onto the screen, so never beyond its size less 100 either.
        {screen, {1200, 750, 900, 700}, {380, 100, 900, 700}},
        {screen, {5000, 5000, 2000, 2000}, {0, 0, 1280, 800}},
        {screen, {-50, -20, 100, 100}, {0, 0, 680, 470}},
        {screen, {0, 0, 679, 469}, {0, 0, 680, 470}},
        // A panel at the top: the available area starts below it.
        {{0, 32, 1600, 968}, {0, 0, 900, 700}, {0, 32, 900, 700}},
        // 1200 x 850 remembered, then a 1600 x 1000 screen at scale factor 2 (800 x 500).
        {{0, 0, 800, 500}, {10, 10, 1200, 850}, {0, 0, 800, 500}},
        // A screen below the smallest size: the screen wins.
        {{0, 0, 640, 400}, {0, 0, 100, 100}, {0, 0, 640, 400}},
        // A second screen to the right.
        {{1280, 0, 1920, 1080}, {1300, 40, 2400, 900}, {1280, 40, 1920, 900}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMainFm::ClampedWindowRect(c.in, c.available), c.out) << c.in.x() << "," << c.in.y();
    // The frame (a title bar of 30, borders of 4) counts against the area.
    EXPECT_EQ(TMainFm::ClampedWindowRect({10, 10, 1200, 850}, {0, 0, 800, 500}, {4, 30, 4, 4}),
              QRect(0, 0, 792, 466));
    // The whole frame must fit: with a 30 title bar and 4 borders, x is 1280 − 700 − 8 = 572 and y
    // is 800 − 480 − 34 = 286. In the case above, 800 − 8 gives 792 and 500 − 34 gives 466.
    EXPECT_EQ(TMainFm::ClampedWindowRect({900, 900, 700, 480}, screen, {4, 30, 4, 4}),
              QRect(572, 286, 700, 480));
}

// A remembered window larger than the screen opens within the screen.
TEST_F(MainWindowTest, RememberedWindowOpensWithinTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QSettings key = programKey();
    key.setValue("Top", 10);
    key.setValue("Left", 10);
    // The remembered size is 400 wider and 250 taller than the available area, yet the shown
    // window must fit inside it.
    key.setValue("Width", available.width() + 400);
    key.setValue("Height", available.height() + 250);
    key.setValue("WindowState", 0);
    key.setValue("SetupLoose", 1);
    key.sync();
    TMainFm *window = makeWindow();
    window->show();
    EXPECT_LE(window->width(), available.width());
    EXPECT_LE(window->height(), available.height());
    EXPECT_TRUE(available.contains(window->pos())) << window->x() << "," << window->y();
}

TEST(WindowRect, FirstRunSizeTable)
{
    // The 800 x 600 screen is used whole; a 3840 x 2160 screen gets 1550 x 1150, and the other two
    // screens get sizes in between.
    const struct {
        QSize screen, size;
    } cases[] = {
        {{1280, 800}, {960, 680}},
        {{800, 600}, {800, 600}},
        {{3840, 2160}, {1550, 1150}},
        {{1366, 768}, {1025, 653}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMainFm::FirstRunWindowSize(c.screen), c.size);
}

// ---- Desktop picture ----------------------------------------------------------------------

QByteArray smallJpeg()
{
    // Encodes a 16 x 8 RGB picture in memory with libjpeg, using the same colour ramp on every
    // row.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets its size; it is copied into the QByteArray
    // before being freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[16 * 3];
    for (int x = 0; x < 16 * 3; ++x)
        row[x] = static_cast<unsigned char>(x * 5);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray data(reinterpret_cast<const char *>(buffer), static_cast<int>(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return data;
}

TEST_F(MainWindowTest, DesktopPictureSizeLimit)
{
    const QByteArray jpeg = smallJpeg();
    ASSERT_FALSE(DecodeJpeg(jpeg).isNull());
    // Each file is the real picture padded with zero bytes after its end marker to an exact size:
    // 12799999 bytes still loads and 12800000 does not.
    const struct {
        qint64 size;
        bool loads;
    } cases[] = {{jpeg.size(), true}, {12799999, true}, {12800000, false}};
    const QString path = programFile("TRVDesktopImage.jpg");
    for (const auto &c : cases) {
        QByteArray padded = jpeg;
        padded.append(QByteArray(int(c.size - jpeg.size()), '\0')); // after the end marker
        writeFile(path, padded);
        ASSERT_EQ(QFileInfo(path).size(), c.size);
        const QImage image = LoadDesktopJpeg(path);
        EXPECT_EQ(!image.isNull(), c.loads) << c.size;
        if (c.loads) {
            EXPECT_EQ(image.size(), QSize(16, 8));
        }
    }
    // The file on disk is now the 12800000-byte one, so the new window has no picture; after the
    // small file is written back, LoadDesktopImage loads it.
    TMainFm *window = makeWindow(); // picture too large: none, and no message
    EXPECT_TRUE(window->DesktopImage().isNull());
    writeFile(path, jpeg);
    window->LoadDesktopImage(path);
    EXPECT_FALSE(window->DesktopImage().isNull());
}

TEST(DesktopPicture, BadFilesGiveNoPicture)
{
    QByteArray truncated = smallJpeg();
    truncated.truncate(truncated.size() / 3);
    // Empty bytes, plain text, a third of a real file and a 12-byte fragment must give no picture;
    // only the truncated file is allowed to decode.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a picture at all"), truncated,
                                    QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 12)})
        EXPECT_TRUE(DecodeJpeg(bytes).isNull() || truncated == bytes);
    EXPECT_TRUE(LoadDesktopJpeg("/nonexistent/TRVDesktopImage.jpg").isNull());
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(MainWindowTest, CloseQuestionYesNoCancel)
{
    const QString question = "The current puzzle is unsaved.  Do you want to save it?";
    // Each row gives the modified flag, whether words were typed, the scripted answers, whether
    // the window closes, and how many boxes appear.
    const struct {
        bool modified;
        bool wordsTyped;
        QList<Prompter::Button> answers;
        bool closes;
        int boxes;
    } cases[] = {
        {false, false, {}, true, 0},
        {true, false, {Prompter::No}, true, 1},
        {true, false, {Prompter::Cancel}, false, 1},
        {true, false, {Prompter::Yes}, false, 1},    // Save As did not save: the window stays
        {false, true, {Prompter::Cancel}, false, 1}, // unsaved words count as a change
    };
    for (const auto &c : cases) {
        // Globals and settings are reset for each case, since a close writes the Top key that the
        // last check looks for.
        InitGlobals();
        clearSettings();
        TMainFm *window = makeWindow();
        window->show();
        ScriptedPrompter prompter;
        prompter.answers = c.answers;
        Doc().status().PuzzleModified = c.modified;
        if (c.wordsTyped)
            window->ClueEditor->SetAllText("LION\tbig cat\n");
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(prompter.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(prompter.boxes[0].text, question);
            EXPECT_EQ(prompter.boxes[0].buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        }
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(Doc().window().MainFormClosing, c.closes);
        EXPECT_EQ(Doc().status().PuzzleModified, c.modified); // cancelling keeps everything
        // Closing writes the preferences.
        EXPECT_EQ(programKey().contains("Top"), c.closes);
    }
}

// ---- Hints, exceptions, labels, folders ---------------------------------------------------

TEST_F(MainWindowTest, HintShowsInCaptionAndEmptyHintRestoresIt)
{
    TMainFm *window = makeWindow();
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
    // A status tip replaces the caption; an empty tip brings back the caption built from the file
    // name.
    QStatusTipEvent tip("Make the puzzle");
    QCoreApplication::sendEvent(window, &tip);
    EXPECT_EQ(window->windowTitle(), "Make the puzzle");
    QStatusTipEvent none("");
    QCoreApplication::sendEvent(window, &none);
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
    // Only the file name from the save dialog's path appears in the caption.
    window->SavePuzzleDialog.FileName = "/home/u/Some Puzzle.trv";
    window->UpdateCaption();
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  Some Puzzle.trv");
}

// Throws from event handling for user events, so an exception raised while an event is delivered
// can be followed to the error handler.
class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Something broke");
        return QObject::event(e);
    }
};

TEST_F(MainWindowTest, ExceptionsReachTheHandlerUnlessSuppressed)
{
    TMainFm *window = makeWindow();
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    QStringList shown;
    dialogs.OnModal = [&shown](QDialog &dialog) {
        if (auto *form = qobject_cast<TMyExceptionFm *>(&dialog))
            shown.append(form->ExceptionMesgLbl->text());
    };
    Thrower thrower;
    QEvent event(QEvent::User);
    // The first delivery's exception is shown on the exception form.
    QCoreApplication::sendEvent(&thrower, &event);
    EXPECT_EQ(shown, QStringList{"Something broke"});
    // Once the message is on the suppressed list, neither a thrown exception nor a direct call
    // shows it again; a different message is still shown. The list is cleared so later tests start
    // empty.
    window->SuppressedMessages.append("Something broke");
    QCoreApplication::sendEvent(&thrower, &event);
    window->ShowErrorForm("Something broke");
    EXPECT_EQ(shown.size(), 1);
    window->ShowErrorForm("Another fault");
    EXPECT_EQ(shown.last(), "Another fault");
    EXPECT_TRUE(prompter.boxes.isEmpty());
    window->SuppressedMessages.clear();
}

TEST_F(MainWindowTest, LinkLabelsUnderlineUnderTheMouse)
{
    InstallLabelOverrides(qApp);
    const struct {
        const char *name;
        bool underlines;
    } cases[] = {{"ThemeClearLnk", true}, {"LnkAtStart", false}, {"MidLnkName", false}, {"Endlnk", false}};
    for (const auto &c : cases) {
        QLabel label(c.name);
        label.setObjectName(c.name);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        EXPECT_EQ(label.font().underline(), c.underlines) << c.name;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
        EXPECT_FALSE(label.font().underline()) << c.name;
    }
}

TEST_F(MainWindowTest, RejectedWordsComeFromTheUserDataFolder)
{
    // Lines of the rejected-word file separated by CR LF appear in the memo separated by newlines,
    // with no trailing newline.
    writeFile(AddBackslash(GetUserDataFolder()) + "trv_glob.rjt", "ABC\r\nDEF\r\n");
    TMainFm *window = makeWindow();
    EXPECT_EQ(window->GlueRejectWordsMemo->toPlainText(), "ABC\nDEF");
}

TEST_F(MainWindowTest, ProgramFolderBecomesCurrentWithoutData)
{
    QTemporaryDir elsewhere;
    // Opening a window makes the program folder current. When the program folder does not exist, a
    // box names the program's directory instead.
    QDir::setCurrent(elsewhere.path());
    makeWindow();
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(m_program.path()).canonicalPath());

    ScriptedPrompter prompter;
    QDir::setCurrent(elsewhere.path());
    SetProgramFolderForTesting(m_program.path() + "/missing");
    makeWindow();
    EXPECT_EQ(prompter.lastText(),
              "Cannot change to " + QCoreApplication::applicationFilePath() + "'s directory.");
}

// ---- The frame ----------------------------------------------------------------------------

TEST_F(MainWindowTest, FrameHasItsNamedControlsAndAScreenshotShowsThem)
{
    TMainFm *window = makeWindow();
    window->setWindowState(Qt::WindowNoState);
    window->resize(1000, 700);
    window->show();
    QCoreApplication::processEvents();
    for (const char *name : {"ClientPanel",           "SpeedBarPanel",    "MainNotebookPages",
                             "tsPuzzleType",          "tsYourWords",      "tsGrid",
                             "tsOtherClues",          "ViewSectionPanel", "ViewTabCtl",
                             "DesktopPanel",          "ViewPort",         "ViewPortHorzScrollbar",
                             "ViewPortVertScrollbar", "StatusBar",        "SBPage",
                             "SBWordslots",           "SBThemeWords",     "SBThemeFits",
                             "ConstructingDlgTimer",  "KeyCursorTimer",   "ThemePanel",
                             "GlueRejectWordsMemo",   "CluesAcrossSG",    "CluesDownSG",
                             "CluesAlternateSG",      "mFileRecentLine",  "mFileRecent1",
                             "mFileRecent6",          "mViewPuzzle",      "mMakeAnother",
                             "PuzzleSizeCmBx",        "ApplySizeBtn"})
        EXPECT_NE(window->findChild<QObject *>(name), nullptr) << name;
    const auto *pages = window->findChild<QTabWidget *>("MainNotebookPages");
    // Four pages; "&&" in a tab title shows a single "&".
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), "Puzzle Type");
    EXPECT_EQ(pages->tabText(1), "Your Words && Clues");
    EXPECT_EQ(pages->tabText(2), "Grid");
    EXPECT_EQ(pages->tabText(3), "Other Clues");
    EXPECT_EQ(window->findChild<QLabel *>("SBPage")->text(), "Page 1");
    for (const char *timer : {"ConstructingDlgTimer", "KeyCursorTimer"}) {
        const auto *t = window->findChild<QTimer *>(timer);
        // Both timers wait 500 ms and are stopped until something starts them.
        EXPECT_EQ(t->interval(), 500);
        EXPECT_FALSE(t->isActive());
    }
    EXPECT_TRUE(window->mViewPage[0]->isChecked()); // the first start shows page 1
    EXPECT_FALSE(window->mMakeAnother->isEnabled());
    EXPECT_EQ(window->DesktopPanel->Color(), DesktopPanelColor);
    EXPECT_EQ(window->Cursors.size(), 12); // number 13 has no cursor
    EXPECT_FALSE(window->Cursors.contains(13));
    EXPECT_EQ(window->Glyphs.size(), 9);
    // The document reaches the editor and the clue grids through the window.
    ASSERT_NE(Doc().clues().WordList, nullptr);
    // The word list starts with just one entry.
    EXPECT_EQ(Doc().clues().WordList->EntryCount(), 1); // the empty entry that ends the list
    EXPECT_TRUE(Doc().clues().WordList->IsSaved());
    ASSERT_NE(Doc().clues().CluesAcrossSG, nullptr);
    EXPECT_EQ(window->CluesAcrossSG->model(), Doc().clues().CluesAcrossSG);
    EXPECT_EQ(window->CluesDownSG->model(), Doc().clues().CluesDownSG);
    EXPECT_EQ(window->CluesAlternateSG->model(), Doc().clues().CluesAlternateSG);
    for (const QPixmap &glyph : window->Glyphs)
        EXPECT_FALSE(glyph.isNull());

    // Panel arrangement.
    EXPECT_EQ(window->ViewSectionPanel->width(),
              window->ClientPanel->width() - window->InstrumentPanel->width() - 4);
    // For example, with a 1000-wide status bar, a 60-wide page label and a 200-wide slot label,
    // fits is (1000 − 60 − 40 − 200) / 2 − 30 = 320. The theme-word label is then 380 wide and
    // sits 8 to the right of the slot label.
    const int fits =
        (window->StatusBar->width() - window->SBPage->width() - 40 - window->SBWordslots->width()) / 2 - 30;
    EXPECT_EQ(window->SBThemeFits->width(), fits);
    EXPECT_EQ(window->SBThemeWords->width(), fits + 60);
    EXPECT_EQ(window->SBThemeWords->x(), window->SBWordslots->x() + window->SBWordslots->width() + 8);

    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window->size());
    const QImage image = shot.toImage();
    // Samples a pixel 10 in from the speed bar's right edge and 10 down, which must show the
    // colour scheme converted from its stored form.
    const QColor panel = image.pixelColor(
        window->SpeedBarPanel->mapTo(window, QPoint(window->SpeedBarPanel->width() - 10, 10)));
    EXPECT_EQ(panel, ColorFromWin(Doc().prefs().ColorScheme));
    EXPECT_TRUE(shot.save(QStringLiteral(TRV_TEST_OUTPUT) + "/mainwindow.png"));

    // The words page: the editor from 73 down to 8 above the sort panel, which sits 4 above the
    // page's bottom.
    window->ShowNotebookPage(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->ClueEditor->isVisible());
    EXPECT_EQ(window->ClueEditor->y(), 73);
    const QWidget *page = window->tsYourWords;
    EXPECT_EQ(window->ThemeSortPanel->y() + window->ThemeSortPanel->height(), page->height() - 4);
    EXPECT_EQ(window->ClueEditor->mapTo(page, QPoint(0, window->ClueEditor->height())).y(),
              window->ThemeSortPanel->y() - 8);
    EXPECT_TRUE(window->grab().save(QStringLiteral(TRV_TEST_OUTPUT) + "/mainwindow-words.png"));
    // Destroying the window clears the document's pointers to the word list and clue grids.
    m_window.reset();
    EXPECT_EQ(Doc().clues().WordList, nullptr);
    EXPECT_EQ(Doc().clues().CluesAcrossSG, nullptr);
}

TEST_F(MainWindowTest, ControlsShowTheirCaptions)
{
    TMainFm *window = makeWindow();
    const struct {
        const char *name;
        const char *text;
    } cases[] = {
        {"LooseRB", "Freeform Crossword"},
        {"TightRB", "Symmetrical Crossword"},
        {"GlueSaveRejectedWordListBtn", "Save rejected word list"},
        {"GlueClearRejectedWordsBtn", "Clear list"},
        {"WordBankCB", "Provide Word Bank"},
        {"ShowHotSpotsCB", "Show hot spots (parts that are hard to make)"},
        {"WordSizesHintLbl", "Click on a size or blue bar to show slot locations"},
        {"CluesShowAlternatesCB", "Show alternate clues too"},
        {"AcrossLbl", "ACROSS"},
        {"DownLbl", "DOWN"},
        {"SBPage", "Page 1"},
        {"mViewPuzzle", "&Grid  (Shown with letters that don't print)"},
        {"mMakeAnother", "Make &Another Puzzle Now"},
        {"mClueAutomaticallyFreeform", "Add Stock Clues Automatically for &Freeform Puzzles"},
        {"mClueAutomaticallySymmetrical", "Add Stock Clues Automatically for S&ymmetrical Puzzles"},
        {"mFileExit", "E&xit"},
    };
    for (const auto &c : cases) {
        QObject *control = window->findChild<QObject *>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        QString text;
        // Actions, buttons and labels keep their captions in different properties, so each kind is
        // read its own way.
        if (auto *action = qobject_cast<QAction *>(control))
            text = action->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        EXPECT_EQ(text, c.text) << c.name;
    }
    EXPECT_EQ(window->mBuild->title(), "&Make");

    // The editor's slot column: "Arial" 8 from 1, as wide as "22 A" plus 4.
    const TCluesEdit *editor = window->ClueEditor;
    // The slot column's right edge is the width of "22 A" in that font plus 4.
    EXPECT_EQ(editor->SlotsFont().family(), "Arial");
    EXPECT_EQ(editor->SlotsFont().pointSize(), 8);
    EXPECT_EQ(editor->SlotsLeft(), 1);
    EXPECT_EQ(editor->SlotsRight(), QFontMetrics(editor->SlotsFont()).horizontalAdvance("22 A") + 4);
}

TEST_F(MainWindowTest, NotebookPagesByIndex)
{
    TMainFm *window = makeWindow();
    const struct {
        bool symmetrical;
        int index;
        int shown;
    } cases[] = {{false, 1, 1}, {false, 2, 2}, {false, 3, 0}, {true, 3, 3}, {true, 0, 0}, {true, 9, 0}};
    for (const auto &c : cases) {
        Doc().puzzle().FreeformMode = !c.symmetrical;
        window->ShowNotebookPage(c.index);
        EXPECT_EQ(window->ActiveNotebookPage(), c.shown) << c.index;
    }
}

TEST(OpeningScreen, ShowsLoadPercentage)
{
    TOpeningScreen splash;
    // The label reads the percentage followed by " Loaded", starting at 0.
    EXPECT_EQ(splash.LaunchProgressLbl->text(), "0% Loaded");
    splash.SetLoadProgress(52);
    EXPECT_EQ(splash.LaunchProgressLbl->text(), "52% Loaded");
    // The splash is 4 larger than its picture in each direction.
    EXPECT_EQ(splash.size(), splash.SplashImage->pixmap().size() + QSize(4, 4));
    EXPECT_FALSE(splash.SplashImage->pixmap().isNull());
}

} // namespace
