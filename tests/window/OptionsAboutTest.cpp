// The option rules, the log path, the menu's About and Exit, and the About box: its contents,
// its showing without being modal, its placement and its closing.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include "WindowFixture.h"
#include "controls/NameDrawing.h"
#include "controls/RadioGroup.h"
#include "support/ToolTipAt.h"
#include "window/About.h"
#include "window/ProgramIcon.h"

namespace {

class OptionsAboutTest : public WindowFixture {
  protected:
    OptionsAboutTest() { Open(); }

    // Which of the option controls are enabled, in the order Option_Group, Check_Log,
    // File_Mask, lblFile_Type.
    std::vector<bool> Enabled() const {
        std::vector<bool> enabled;
        for (const char* name : {"Option_Group", "Check_Log", "File_Mask", "lblFile_Type"}) {
            enabled.push_back(Get(name).isEnabled());
        }
        return enabled;
    }
    void ChooseItem(int index) {
        QTest::mouseClick(Get<RadioGroup>("Option_Group").Button(index), Qt::LeftButton);
    }
    // Opens the menu `menu` of the menu bar and clicks its item `item`, as a user does.
    void ChooseMenu(const char* menu, const char* item) {
        QMenuBar& bar = *Form->menuBar();
        QMenu& popup = Get<QMenu>(menu);
        QTest::mouseClick(&bar, Qt::LeftButton, {},
                          bar.actionGeometry(popup.menuAction()).center());
        ASSERT_TRUE(popup.isVisible());
        QTest::mouseClick(&popup, Qt::LeftButton, {},
                          popup.actionGeometry(&Get<QAction>(item)).center());
    }
    TAboutBox& About() const { return *Form->AboutBox; }
    template <class T = QWidget>
    T& InAbout(const char* name) const {
        T* found = About().findChild<T*>(name);
        if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *found;
    }

    void FillResults() {
        Grid().SetRowCount(3);
        Grid().SetCell(0, 2, "kept");
        Get<QLabel>("lblFolders").setText("3");
        Get<QLabel>("lblFiles").setText("7");
        Get<QLabel>("lblBytes").setText("1.00 MB");
        Get<QLabel>("lblDisk_Size").setText("9.0000 GB");
    }
    std::vector<std::vector<std::string>> Shown() const {
        auto shown = Rows();
        shown.push_back({Caption("lblDisk_Size"), Caption("lblDisk_Free"), Caption("lblFolders"),
                         Caption("lblFiles"), Caption("lblBytes")});
        return shown;
    }
};

using States = std::vector<bool>;

TEST_F(OptionsAboutTest, FileTypeChoiceFollowsShowAllFolders) {
    EXPECT_EQ(Enabled(), (States{false, false, false, false}));
    Click("Folder_check");
    EXPECT_EQ(Enabled(), (States{true, true, false, false}));

    ChooseItem(1);
    EXPECT_EQ(Enabled(), (States{true, true, true, true}));
    auto& mask = Get<QLineEdit>("File_Mask");
    EXPECT_EQ(QApplication::focusWidget(), &mask);
    mask.selectAll();
    QTest::keyClicks(&mask, "*.TXT");

    // Unchecking greys the choice and the log option but leaves the mask field as it is.
    Click("Folder_check");
    EXPECT_EQ(Enabled(), (States{false, false, true, true}));
    EXPECT_EQ(mask.text(), "*.TXT");

    // The keyboard toggles it the same way.
    Get("Folder_check").setFocus();
    QTest::keyClick(&Get("Folder_check"), Qt::Key_Space);
    EXPECT_EQ(Enabled(), (States{true, true, true, true}));

    ChooseItem(0);
    EXPECT_EQ(Enabled(), (States{true, true, false, false}));
    EXPECT_EQ(mask.text(), "*.*");
}

// "Only specific files" puts the cursor into the mask field with its text selected, whether it
// was chosen by mouse or by the arrow keys.
TEST_F(OptionsAboutTest, ChoosingSpecificFilesFocusesTheMaskWithItsTextSelected) {
    Click("Folder_check");
    auto& group = Get<RadioGroup>("Option_Group");
    auto& mask = Get<QLineEdit>("File_Mask");
    const std::function<void()> ways[] = {
        [&] { ChooseItem(1); },
        [&] {
            group.Button(0)->setFocus();
            Press(Qt::Key_Down);
        },
        [&] {
            group.Button(0)->setFocus();
            Press(Qt::Key_Right);
        },
    };
    for (const auto& choose : ways) {
        ChooseItem(0);
        choose();
        EXPECT_EQ(group.ItemIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), &mask);
        EXPECT_EQ(mask.selectedText(), "*.*");
        Press(Qt::Key_A);
        EXPECT_EQ(mask.text(), "a");
    }
    // Back to "All Files" with the arrow keys: the focus stays on the item chosen.
    group.Button(1)->setFocus();
    Press(Qt::Key_Up);
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), group.Button(0));
    EXPECT_EQ(mask.text(), "*.*");
    EXPECT_FALSE(mask.isEnabled());
}

TEST_F(OptionsAboutTest, LogPathShowsWhereTheLogGoes) {
    auto& path = Get<QLabel>("Log_Path");
    Click("Folder_check");
    Click("Check_Log");
    EXPECT_EQ(path.text(), "C:\\Program\\results.txt");
    EXPECT_GE(path.width(), path.fontMetrics().horizontalAdvance(path.text()));

    // Unchecking "Show all Folders" greys the option but keeps its mark and the path.
    Click("Folder_check");
    EXPECT_FALSE(Get("Check_Log").isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("Check_Log").isChecked());
    EXPECT_EQ(path.text(), "C:\\Program\\results.txt");

    Click("Folder_check");
    Click("Check_Log");
    EXPECT_EQ(path.text(), "");
}

// The log path lies beneath "Show all Folders", which stays whole and takes the clicks on it.
TEST_F(OptionsAboutTest, ShowAllFoldersStaysWholeAndClickableOverTheLogPath) {
    auto& box = Get("Option_Box");
    auto& allFolders = Get<QCheckBox>("Folder_check");
    const QRect checkBox = allFolders.geometry();
    Click("Folder_check");
    Get("Check_Log").setFocus();  // where the click below leaves the focus, and its frame
    const QImage alone = box.grab(checkBox).toImage();
    Volume.SetResultsFolder("C:\\" + std::string(40, 'p') + "\\");
    Click("Check_Log");
    ASSERT_TRUE(Get("Log_Path").geometry().contains(checkBox.center()));
    EXPECT_EQ(box.grab(checkBox).toImage(), alone);

    // Clicks on the box and along its text, as a user places them.
    const int textEnd = checkBox.left() + allFolders.sizeHint().width();
    for (int x = checkBox.left() + 6; x < textEnd; x += 20) {
        const QPoint at = box.mapTo(Form.get(), QPoint(x, checkBox.center().y()));
        QWidget* hit = Form->childAt(at);
        ASSERT_EQ(hit, &allFolders) << x;
        const bool before = allFolders.isChecked();
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(Form.get(), at));
        EXPECT_NE(allFolders.isChecked(), before) << x;
    }
}

// A log path too long for the room left of "Show all Folders" is shortened within it, and is
// whole in its tooltip.
TEST_F(OptionsAboutTest, ALongLogPathStaysInItsRoomAndIsWholeInItsTooltip) {
    auto& box = Get("Option_Box");
    auto& path = Get<QLabel>("Log_Path");
    const QRect checkBox = Get("Folder_check").geometry();
    Click("Folder_check");
    Get("Check_Log").setFocus();  // where the click below leaves the focus
    const QRect room(path.x(), path.y(), checkBox.left() - path.x(), path.height());
    const QRect beyond(checkBox.left(), path.y(), box.width() - checkBox.left(), path.height());
    const QImage blankRoom = box.grab(room).toImage();
    const QImage blankBeyond = box.grab(beyond).toImage();
    const std::string folder = "C:\\" + std::string(60, 'p') + "\\";
    Volume.SetResultsFolder(folder);
    Click("Check_Log");
    EXPECT_EQ(path.text().toStdString(), folder + "results.txt");
    EXPECT_NE(box.grab(room).toImage(), blankRoom);
    EXPECT_EQ(box.grab(beyond).toImage(), blankBeyond);
    EXPECT_EQ(ToolTipAt(path, {2, path.height() / 2}), NameToolTip({path.text()}));

    Click("Check_Log");
    EXPECT_EQ(ToolTipAt(path, {2, path.height() / 2}), "");
}

TEST_F(OptionsAboutTest, AboutBoxContents) {
    TAboutBox& box = About();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.parent(), Form.get());
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.font().pixelSize(), 11);
    // Its controls are made when it is first shown, the same whichever way it is shown.
    EXPECT_EQ(box.findChild<QWidget*>(), nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "About Quillmoor");
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box.font().pixelSize(), 11);

    const struct {
        const char* Name;
        QRect Geometry;
        const char* Text;
    } controls[] = {
        {"Panel1", {8, 8, 281, 161}, ""},
        {"ProgramIcon", {8, 8, 33, 33}, ""},
        {"ProductName", {92, 10, 96, 24}, "Quillmoor"},
        {"Version", {111, 35, 59, 13}, "Version 1.01"},
        {"Copyright", {62, 80, 157, 13}, nullptr},
        {"Contact", {49, 96, 183, 13}, nullptr},
        {"Comments", {36, 120, 209, 25}, "Utility to determine used space on Drives"},
        {"OKButton", {111, 180, 75, 25}, "OK"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        const QWidget& control = InAbout(c.Name);
        const QString text = control.property("text").toString();
        if (auto* label = qobject_cast<const QLabel*>(&control); label && !label->wordWrap()) {
            // A label as wide as its text needs, about the designed centre.
            const QRect shown = label->geometry();
            EXPECT_EQ(shown.top(), c.Geometry.top());
            EXPECT_LE(std::abs(shown.center().x() - c.Geometry.center().x()), 1);
            EXPECT_GE(shown.width(), std::max(c.Geometry.width(), label->sizeHint().width()));
            EXPECT_GE(shown.height(), c.Geometry.height());
        } else {
            EXPECT_EQ(control.geometry(), c.Geometry);
        }
        if (c.Text != nullptr) {
            EXPECT_EQ(text, c.Text);
        } else {
            EXPECT_FALSE(text.isEmpty());
        }
    }
    for (const char* inside :
         {"ProgramIcon", "ProductName", "Version", "Copyright", "Contact", "Comments"}) {
        EXPECT_EQ(InAbout(inside).parentWidget(), &InAbout("Panel1")) << inside;
    }
    EXPECT_TRUE(InAbout("ProductName").font().bold());
    EXPECT_EQ(InAbout("ProductName").font().pixelSize(), 19);
    EXPECT_TRUE(InAbout<QLabel>("Comments").wordWrap());
    EXPECT_TRUE(InAbout<QPushButton>("OKButton").isDefault());
    auto& picture = InAbout<QLabel>("ProgramIcon");
    EXPECT_TRUE(picture.hasScaledContents());
    const QImage icon = picture.pixmap().toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon, ProgramIconPixmap().toImage());
    EXPECT_EQ(Form->windowIcon().pixmap(32, 32).toImage(), icon);
}

TEST_F(OptionsAboutTest, TheWindowIconIsTheProgramIconAtEverySide) {
    const QIcon icon = Form->windowIcon();
    QList<QSize> sides;
    for (const int side : kProgramIconSides) sides << QSize(side, side);
    EXPECT_EQ(icon.availableSizes(), sides);
    for (const int side : kProgramIconSides) {
        EXPECT_EQ(icon.pixmap(side).toImage(),
                  ProgramIconImage(side).convertToFormat(icon.pixmap(side).toImage().format()))
            << side;
    }
}

TEST_F(OptionsAboutTest, AboutShowsWithoutBlockingAndClosesWithOK) {
    FillResults();
    const auto before = Shown();
    ChooseMenu("Help1", "About1");
    EXPECT_TRUE(Form->AboutShown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About()));
    EXPECT_FALSE(About().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Centred on the screen the first time.
    const QPoint centre = Form->screen()->availableGeometry().center();
    EXPECT_LE((About().frameGeometry().center() - centre).manhattanLength(), 1);

    // The main window stays usable, and activating it changes nothing.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Click("Folder_check");
    EXPECT_TRUE(Get("Option_Group").isEnabled());
    EXPECT_EQ(Shown(), before);

    // Another About brings the open box to the front.
    ChooseMenu("Help1", "About1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About()));

    About().move(About().pos() + QPoint(40, 30));
    const QPoint left = About().pos();
    QTest::mouseClick(&InAbout("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(About().isVisible());
    EXPECT_EQ(Form->AboutBox, &About());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    EXPECT_EQ(Shown(), before);

    // Shown again where it was left.
    ChooseMenu("Help1", "About1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About()));
    EXPECT_EQ(About().pos(), left);
}

// Closing leaves no primary window shown, which ends the program's event loop.
TEST_F(OptionsAboutTest, ExitClosesTheWindow) {
    const auto primaryShown = [] {
        int shown = 0;
        for (const QWindow* w : QGuiApplication::topLevelWindows()) {
            shown += w->isVisible() && w->transientParent() == nullptr;
        }
        return shown;
    };
    for (const bool aboutOpen : {false, true}) {
        SCOPED_TRACE(aboutOpen ? "About box open" : "idle");
        Open();
        if (aboutOpen) ChooseMenu("Help1", "About1");
        EXPECT_EQ(About().isVisible(), aboutOpen);
        EXPECT_EQ(primaryShown(), 1);
        ChooseMenu("System1", "Exit1");
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(primaryShown(), 0);
    }
}

}  // namespace
