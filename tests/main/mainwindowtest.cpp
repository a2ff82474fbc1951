// The main-window fixture's set-up and tear-down, kept out of the shared header so that only
// this file depends on the start-up and path declarations.
#include "mainwindowtest.h"

#include "initglobals.h"
#include "paths.h"

void MainWindowTest::SetUp()
{
    InitGlobals();
    TStartUp::ClearFormFactories();
    clearSettings();
    QFile::remove(AddBackslash(GetUserDataFolder()) + "trv_glob.rjt");
    QFile::remove(GetIniFileName(false));
    m_previousFolder = QDir::currentPath();
    ASSERT_TRUE(m_program.isValid());
    // A program folder with the data folder in it, current as after a normal start.
    QDir(m_program.path()).mkpath("ZEDAVIV");
    QFile clues(m_program.path() + "/ZEDAVIV/Clues.03");
    ASSERT_TRUE(clues.open(QIODevice::WriteOnly));
    clues.close();
    SetProgramFolderForTesting(m_program.path());
    QDir::setCurrent(m_program.path());
}

void MainWindowTest::TearDown()
{
    m_window.reset();
    Doc().window().MainFormReady = false;
    TStartUp::ClearFormFactories();
    SetProgramFolderForTesting(QString());
    QDir::setCurrent(m_previousFolder);
}
