// The custom-size dialog on its own: it shows the current size, marks entries out of range in
// red, and refuses OK while one is.
#include "documentcontrols.h"
#include "sizefm.h"

#include "document.h"
#include "forms.h"
#include "initglobals.h"
#include "pataux.h"
#include "puzzleinfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Compares the Text colour of the entry's palette with pure red. The tests treat that colour as
// the only sign that an entry is out of range.
bool isRed(const QSpinBox *entry) { return entry->palette().color(QPalette::Text) == QColor(Qt::red); }

class SizeFormTest : public ::testing::Test
{
protected:
    // Every test starts from a 15 x 15 puzzle, with the size list pointed at m_sizes and filled
    // from PuzzleSizeItems. An accepted dialog writes its custom item into that list, which the
    // last check reads.
    void SetUp() override
    {
        InitGlobals();
        PatAuxControls = {};
        PatAuxControls.PuzzleSizeCmBx = &m_sizes;
        m_sizes.addItems(PuzzleSizeItems);
        SetPuzzleDimensions(15, 15, false);
    }
    // Clears PatAuxControls so that the global no longer points at m_sizes once the fixture is
    // gone.
    void TearDown() override { PatAuxControls = {}; }

    QComboBox m_sizes;
};

TEST_F(SizeFormTest, ShowsTheCurrentSizeAndMarksEntriesOutOfRange)
{
    // Uses different column and row counts so that a swapped pair of entries would fail the two
    // value checks below.
    SetPuzzleDimensions(13, 17, false);
    TSizeFm form;
    EXPECT_EQ(Forms().SizeFm, &form);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Custom Puzzle Size");
    EXPECT_EQ(form.ColCountSpEd->value(), 13);
    EXPECT_EQ(form.RowCountSpEd->value(), 17);
    const struct {
        int value;
        bool red;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {51, false}, {52, true}, {999, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        form.RowCountSpEd->setValue(c.value);
        EXPECT_EQ(form.RowCountSpEd->value(), c.value); // any value can be typed
        EXPECT_EQ(isRed(form.RowCountSpEd), c.red);
        // The column entry keeps 13 throughout, so only the row entry may turn red.
        EXPECT_FALSE(isRed(form.ColCountSpEd));
    }
}

TEST_F(SizeFormTest, OkIsRefusedWhileAnEntryIsRed)
{
    TSizeFm form;
    // Each pair puts exactly one entry out of range: 0 columns is under the minimum, and 52 rows
    // is over 51.
    for (const auto &[columns, rows] : {std::pair{0, 10}, std::pair{10, 52}}) {
        // Labels each case by one number, for example 0 * 100 + 10 = 10 and 10 * 100 + 52 = 1052.
        SCOPED_TRACE(columns * 100 + rows);
        form.show();
        form.ColCountSpEd->setValue(columns);
        form.RowCountSpEd->setValue(rows);
        form.OKBtn->click();
        EXPECT_TRUE(form.isVisible());
        // A refused OK leaves the 15 x 15 size from SetUp untouched.
        EXPECT_EQ(Doc().puzzle().Columns, 15);
        EXPECT_EQ(Doc().puzzle().Rows, 15);
        // Cancel closes the dialog, so the next pass and the valid case below each start with a
        // fresh show.
        form.CancelBtn->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // A valid size closes the dialog and becomes the list's custom item.
    form.show();
    form.ColCountSpEd->setValue(20);
    form.RowCountSpEd->setValue(30);
    form.OKBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Doc().puzzle().Columns, 20);
    EXPECT_EQ(Doc().puzzle().Rows, 30);
    EXPECT_EQ(m_sizes.currentText(), "Custom 20 x 30 (Can be up to 51 x 51)");
}

} // namespace
