// The quick tour.
#include "tourdlg.h"

#include "mainfm.h"
#include "prompter.h"
#include "windowview.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The text of each page, in order.
const char *pageText(int page)
{
    // One text per page, for pages 0 to 7, matching the eight pages the constructor builds.
    static constexpr const char *kPageTexts[8] = {
        "Welcome to Tarvel, the program that makes crossword puzzles from your own words and clues.\n\n"
        "This short tour shows the main steps and sets up the program for the puzzles you make most.",
        "Tarvel makes two types of puzzles.\n\n"
        "A freeform crossword (left) is built from your words alone: the program lays them out so they "
        "cross, and the grid takes whatever shape suits them.\n\n"
        "A symmetrical crossword (right) has the square, symmetrical grid of a newspaper puzzle. Your words "
        "go in first and the program fills the rest of the grid from its dictionary.",
        "Which type of puzzle will you make most often? The program starts with it; you will still be "
        "able to make both types of puzzles.",
        "Every word in the puzzle needs a clue. Type your own beside your words, or let the program add "
        "stock clues for the words you did not clue (Clues menu).",
        "Print your puzzle for a class, a newsletter or a party, keep it as a PDF file, or put it on a "
        "web page where it can be solved on screen.",
        "To share a puzzle on the web, click the One-Click Publish button: the puzzle goes on the web, "
        "ready to be solved on screen. The program can also save it as an interactive web page for your "
        "own site.",
        "Hints: the tabs of the main window take you through the steps: the puzzle type, your words and "
        "clues, the grid, and for a symmetrical puzzle the other clues. The Make Puzzle button with the "
        "traffic light builds the puzzle: green means ready.",
        "More hints: the page tabs over the puzzle show it as it will print. File > Print prints it. The "
        "Help menu opens this tour again.",
    };
    return kPageTexts[page];
}

// The picture of the step tabs is cropped to the tabs a puzzle type uses: three for a freeform
// puzzle, four for a symmetrical one.
constexpr int kFreeformTabsWidth = 222;
// Both widths are in pixels of the step-tabs picture. The constructor and chooseType pick one from
// WindowView().SetupTight.
constexpr int kSymmetricalTabsWidth = 291;

// Two pictures side by side, each with what belongs under it.
void addSideBySide(QVBoxLayout *pageLayout, QWidget *left, QWidget *leftBelow, QWidget *right,
                   QWidget *rightBelow)
{
    // Row 0 holds the pictures aligned to the bottom, so pictures of different heights share a
    // bottom line; row 1 holds what goes under each one.
    auto *row = new QGridLayout;
    row->setHorizontalSpacing(40);
    row->addWidget(left, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    row->addWidget(right, 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    if (leftBelow)
        row->addWidget(leftBelow, 1, 0, Qt::AlignHCenter);
    if (rightBelow)
        row->addWidget(rightBelow, 1, 1, Qt::AlignHCenter);
    // Stretches on both sides centre the pair of pictures on the page.
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(row);
    centred->addStretch();
    pageLayout->addLayout(centred);
}

} // namespace

TTourDlg::TTourDlg(const TTourHooks &hooks, QWidget *parent) : QDialog(parent), m_hooks(hooks)
{
    setObjectName(QStringLiteral("TourDlg"));
    setWindowTitle(QStringLiteral("Tarvel\u00AE"));
    auto *layout = new QVBoxLayout(this);
    TourNtBk = new QStackedWidget(this);
    TourNtBk->setObjectName(QStringLiteral("TourNtBk"));
    layout->addWidget(TourNtBk);
    // Each page's index is also its pageText index. Pages 1, 2, 5, 6 and 7 get pictures; the
    // others hold only text.
    for (int i = 0; i < 8; ++i) {
        auto *page = new QWidget(TourNtBk);
        page->setObjectName(QLatin1String(PageNames[i]));
        auto *pageLayout = new QVBoxLayout(page);
        auto *text = new QLabel(QString::fromUtf8(pageText(i)), page);
        text->setWordWrap(true);
        text->setMinimumWidth(420);
        pageLayout->addWidget(text);
        pageLayout->addSpacing(8);
        switch (i) {
        case 1:
            FreeformImg = addPicture(page, "FreeformImg", ":/TourFreeform");
            SymmetricalImg = addPicture(page, "SymmetricalImg", ":/TourSymmetrical");
            addSideBySide(pageLayout, FreeformImg, nullptr, SymmetricalImg, nullptr);
            break;
        case 2:
            // Page 2 shows the same pictures as page 1 but needs its own labels, since a widget
            // lies on one page only.
            SetupLooseImg = addPicture(page, "SetupLooseImg", ":/TourFreeform");
            SetupTightImg = addPicture(page, "SetupTightImg", ":/TourSymmetrical");
            SetupLooseRB = new QRadioButton(QStringLiteral("Freeform crossword puzzles"), page);
            SetupLooseRB->setObjectName(QStringLiteral("SetupLooseRB"));
            SetupTightRB = new QRadioButton(QStringLiteral("Symmetrical crossword puzzles"), page);
            SetupTightRB->setObjectName(QStringLiteral("SetupTightRB"));
            addSideBySide(pageLayout, SetupLooseImg, SetupLooseRB, SetupTightImg, SetupTightRB);
            // The hand cursor marks these pictures as clickable. The event filter turns a press on
            // one of them into a click on its radio button.
            for (QLabel *picture : {SetupLooseImg, SetupTightImg})
                picture->setCursor(Qt::PointingHandCursor);
            connect(SetupLooseRB, &QRadioButton::clicked, this, &TTourDlg::SetupLooseRBClick);
            connect(SetupTightRB, &QRadioButton::clicked, this, &TTourDlg::SetupTightRBClick);
            break;
        case 5:
            PublishImg = addPicture(page, "PublishImg", ":/TourPublish");
            pageLayout->addWidget(PublishImg);
            JustAPictureLbl4 = addNote(page, PublishImg, "JustAPictureLbl4",
                                       "This is just a picture. The real One-Click Publish button is on "
                                       "the main form's speed bar.");
            break;
        case 6:
            StepTabsImg = addPicture(page, "StepTabsImg", ":/TourStepTabs");
            StepTabsImg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The tabs picture starts cropped to the puzzle type chosen before; chooseType changes
            // the crop later.
            StepTabsImg->setFixedWidth(WindowView().SetupTight ? kSymmetricalTabsWidth : kFreeformTabsWidth);
            pageLayout->addWidget(StepTabsImg);
            JustAPictureLbl = addNote(page, StepTabsImg, "JustAPictureLbl",
                                      "This is just a picture. The real tabs are on the main form, near "
                                      "its right side.");
            TrafficLightImg = addPicture(page, "TrafficLightImg", ":/TourMakePuzzle");
            pageLayout->addSpacing(8);
            pageLayout->addWidget(TrafficLightImg);
            JustAPictureLbl2 = addNote(page, TrafficLightImg, "JustAPictureLbl2",
                                       "This is just a picture. The real traffic light is on the main "
                                       "form's speed bar.");
            break;
        case 7:
            MenuImg = addPicture(page, "MenuImg", ":/TourMenu");
            pageLayout->addWidget(MenuImg);
            JustAPictureLbl3 = addNote(page, MenuImg, "JustAPictureLbl3",
                                       "This is just a picture. The real menu is at the top of the main "
                                       "form.");
            break;
        default: break;
        }
        // The stretch pushes each page's content to the top.
        pageLayout->addStretch();
        TourNtBk->addWidget(page);
    }
    auto *buttons = new QHBoxLayout;
    PageLbl = new QLabel(this);
    PageLbl->setObjectName(QStringLiteral("PageLbl"));
    BackBtn = new QPushButton(QStringLiteral("<<  &Back"), this);
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    NextBtn = new QPushButton(QStringLiteral("&Next  >>"), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    // As the default button, Next is pressed by Enter.
    NextBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Exit Setup"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    buttons->addWidget(PageLbl);
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(ExitBtn);
    layout->addLayout(buttons);
    connect(NextBtn, &QPushButton::clicked, this, &TTourDlg::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TTourDlg::BackBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TTourDlg::ExitBtnClick);

    // The type chosen before.
    SetupLooseRB->setChecked(WindowView().SetupLoose);
    // If neither type was chosen before, both buttons stay unchecked, and Next on page 2 asks for
    // a choice.
    SetupTightRB->setChecked(WindowView().SetupTight);
    showPage(0);
}

QLabel *TTourDlg::addPicture(QWidget *page, const char *name, const char *resource)
{
    auto *picture = new QLabel(page);
    picture->setObjectName(QLatin1String(name));
    // The label gets the pixmap's device-independent size, so a high-density picture is not shown
    // larger than intended.
    const QPixmap pixmap(QString::fromLatin1(resource));
    picture->setPixmap(pixmap);
    picture->setFixedSize(pixmap.deviceIndependentSize().toSize());
    // Every picture is filtered: a press on a page-2 picture picks a puzzle type, and a press on a
    // picture with a note reveals that note.
    picture->installEventFilter(this);
    return picture;
}

QLabel *TTourDlg::addNote(QWidget *page, QLabel *picture, const char *name, const char *text)
{
    auto *note = new QLabel(QLatin1String(text), page);
    note->setObjectName(QLatin1String(name));
    note->setWordWrap(true);
    note->hide();
    // The note goes into the page layout after the widgets added so far, which the callers arrange
    // to be its picture.
    page->layout()->addWidget(note);
    // The note is paired with its picture so that eventFilter can reveal it when the picture is
    // pressed.
    m_notes.emplace_back(picture, note);
    return note;
}

void TTourDlg::showEvent(QShowEvent *event)
{
    // Each time the tour is shown, it starts again on the first page.
    showPage(0);
    QDialog::showEvent(event);
    NextBtn->setFocus();
}

bool TTourDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses are handled here; every other event goes to the base class.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (watched == SetupLooseImg || watched == SetupTightImg) {
        (watched == SetupLooseImg ? SetupLooseRB : SetupTightRB)->click();
        return true;
    }
    // Pictures that have no note, such as those on page 1, fall through to the base class.
    for (const auto &[picture, note] : m_notes) {
        if (watched == picture) {
            note->show();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTourDlg::showPage(int index)
{
    TourNtBk->setCurrentIndex(index);
    // For example, the third page shows "Page 3 of 8".
    PageLbl->setText(QStringLiteral("Page %1 of %2").arg(index + 1).arg(TourNtBk->count()));
}

void TTourDlg::NextBtnClick()
{
    const int index = TourNtBk->currentIndex();
    // The third page is where the puzzle type is chosen, and Next stays there until one is picked.
    if (index == 2 && !SetupLooseRB->isChecked() && !SetupTightRB->isChecked()) {
        showInformation(QStringLiteral("Please make a selection of one of the puzzle types.") +
                        QStringLiteral("\r\n\r\n") +
                        QStringLiteral("You will still be able to make both types of puzzles."));
        return;
    }
    // Next on the last page closes the tour as accepted.
    if (index + 1 >= TourNtBk->count()) {
        accept();
        return;
    }
    showPage(index + 1);
}

void TTourDlg::BackBtnClick()
{
    const int index = TourNtBk->currentIndex();
    if (index == 0) {
        showInformation(QStringLiteral("You are on the first page."));
        return;
    }
    showPage(index - 1);
}

void TTourDlg::ExitBtnClick() { reject(); }

void TTourDlg::done(int result)
{
    // Both closing paths (Next on the last page and Exit Setup) end here. If no type was chosen,
    // freeform is chosen, but a refusing hook can still leave none.
    if (!SetupLooseRB->isChecked() && !SetupTightRB->isChecked())
        SetupLooseRBClick();
    QDialog::done(result);
}

void TTourDlg::SetupLooseRBClick() { chooseType(0); }
void TTourDlg::SetupTightRBClick() { chooseType(1); }

void TTourDlg::chooseType(int type)
{
    // The puzzle changes only when the user lets it (unsaved work is asked about first).
    const bool switched = !m_hooks.ChooseType || m_hooks.ChooseType(type);
    if (!switched) {
        // When the change is refused, the buttons go back to the stored type, so a click does not
        // leave the other one checked.
        SetupLooseRB->setChecked(WindowView().SetupLoose);
        SetupTightRB->setChecked(WindowView().SetupTight);
        return;
    }
    // Exactly one of the two flags is set.
    WindowView().SetupLoose = type == 0;
    WindowView().SetupTight = type == 1;
    SetupLooseRB->setChecked(WindowView().SetupLoose);
    SetupTightRB->setChecked(WindowView().SetupTight);
    // Keeps the tabs picture's crop in step with the new puzzle type.
    if (StepTabsImg)
        StepTabsImg->setFixedWidth(WindowView().SetupTight ? kSymmetricalTabsWidth : kFreeformTabsWidth);
    // Preferences are saved after each change that is allowed.
    if (m_hooks.SavePreferences)
        m_hooks.SavePreferences();
}
