// A puzzle loaded headless for the page tests: globals, clue grids and a word list, the page
// model flowed, and a PDF-file printer standing in for the printer.
#pragma once

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "preferences.h"
#include "printersource.h"
#include "printing.h"
#include "prompter.h"
#include "puzzlefiles.h"
#include "trv600.h"
#include "wordlistaccess.h"
#include "wysiwyg.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

/** Answers the print dialogs as told. */
class ScriptedPrintDialogs : public TPrintDialogs
{
public:
    int From = 0, To = 0, Copies = 1;
    bool Collate = false, Accept = true;
    int Shown = 0;
    bool PrintDialog(QPrinter &printer, int, int) override
    {
        ++Shown;
        printer.setFromTo(From, To);
        printer.setCopyCount(Copies);
        printer.setCollateCopies(Collate);
        return Accept;
    }
    /** What the page set-up dialog showed and what the user picks there (none: no change). */
    QPageLayout SetupOpenedWith;
    std::function<void(QPrinter &)> SetupPick;
    bool PrinterSetupDialog(QPrinter &printer) override
    {
        SetupOpenedWith = printer.pageLayout();
        if (Accept && SetupPick)
            SetupPick(printer);
        return Accept;
    }
};

class LayoutDocTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Opens a puzzle file and gives every answer without a clue the clue "Clue for " + the
     *  answer, so the page has text to flow. */
    void load(const QString &file)
    {
        TRVCreateRenumGrid(15, 15);
        Doc().status().LoadingPuzzle = true;
        ReadTextPuzzleFile(file);
        Doc().status().LoadingPuzzle = false;
        Doc().status().CluesNeedRebuild = true;
        RebuildClueGrids();
        for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
            for (int r = 1; r < grid->RowCount(); ++r)
                if (grid->Cell(1, r).trimmed().isEmpty())
                    grid->SetCell(1, r, QStringLiteral("Clue for ") + AnswerOfKey(grid->Cell(0, r)));
        flow();
    }
    static void flow()
    {
        WYSIWYGChange();
        ClueFlow_InvalidateAll();
        ClueFlow_EstablishAll();
    }
    QString pdfPath() const { return dir.filePath(QStringLiteral("out.pdf")); }

    static bool hasTool(const char *name)
    {
        return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
    }
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    TPlainWordList words;
    std::unique_ptr<ScriptedPrompter> prompter;
    QTemporaryDir dir;
    std::unique_ptr<QPrinter> printer;
    ScriptedPrintDialogs dialogs;
};

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
