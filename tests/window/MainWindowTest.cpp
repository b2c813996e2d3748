// The main window on the in-memory volume: its controls as laid out, the state after start,
// the drive change, Start and Stop, the keyboard rules, activation and the default error box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionButton>

#include "WindowFixture.h"
#include "controls/DirectoryListBox.h"
#include "controls/DriveComboBox.h"
#include "controls/KindButton.h"
#include "controls/RadioGroup.h"
#include "window/About.h"

namespace {

constexpr DiskSpace kDriveD{64, 512, 0, 65'535};  // 2.0480 GB, nothing free

class MainWindowTest : public WindowFixture {
  protected:
    MainWindowTest() {
        Volume.AddFolder("C:\\Data\\Old");
        Volume.AddFile("C:\\Data\\a.txt", 100);
        Volume.SetCurrentDirectory("C:\\Data");
        Volume.AddDrive('d', kDriveD);
        Volume.AddFolder("D:\\Photos");
    }

    // Picks drive `index` of the selector with the keyboard, as a user does.
    void PickDrive(int index) {
        auto& drives = Get<DriveComboBox>("DriveComboBox1");
        drives.setFocus();
        const int steps = index - drives.currentIndex();
        for (int step = 0; step < std::abs(steps); ++step) {
            QTest::keyClick(&drives, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // Leaves texts that a reset or a blanking would remove.
    void FillResults() {
        Grid().SetRowCount(4);
        for (int row = 1; row < 4; ++row) Grid().SetCell(0, row, "row" + std::to_string(row));
        Get<QLabel>("lblFiles").setText("7");
        Get<QLabel>("lblFolders").setText("3");
        Get<QLabel>("lblBytes").setText("1.00 MB");
    }
    void ExpectResultsKept() {
        EXPECT_EQ(Grid().RowCount(), 4);
        EXPECT_EQ(Cell(0, 3), "row3");
        EXPECT_EQ(Caption("lblFiles"), "7");
        EXPECT_EQ(Caption("lblFolders"), "3");
        EXPECT_EQ(Caption("lblBytes"), "1.00 MB");
    }
};

const std::vector<std::string> kHeaderC = {"Drive C:\\", "Sub-Folders", "Files", "File-Size (MB)"};
const std::vector<std::string> kEmptyRow = {"", "", "", ""};

std::string TextOf(const QWidget& w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text().toStdString();
    if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text().toStdString();
    if (auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title().toStdString();
    if (auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text().toStdString();
    return "";
}

TEST_F(MainWindowTest, ControlsAreLaidOutAsDesigned) {
    Open();
    struct Control {
        const char* Name;
        const char* Kind;
        const char* Parent;
        QRect Geometry;  // width -1: a label that sizes itself to its text
        const char* Caption;
        bool Enabled;
        bool Visible;
    };
    const Control controls[] = {
        {"ListBox2", "StringListBox", "centralwidget", {512, 272, 121, 105}, "", true, false},
        {"ListBox3", "StringListBox", "centralwidget", {376, 280, 121, 97}, "", true, false},
        {"ListBox1", "StringListBox", "centralwidget", {224, 176, 385, 129}, "", true, false},
        {"BitBtn1", "KindButton", "centralwidget", {551, 456, 73, 25}, "E&xit", true, true},
        {"DriveComboBox1", "DriveComboBox", "centralwidget", {10, 40, 180, 22}, "", true, true},
        {"DirectoryListBox1",
         "DirectoryListBox",
         "centralwidget",
         {10, 72, 180, 148},
         "",
         true,
         true},
        {"StringGrid1", "StringGrid", "centralwidget", {230, 40, 400, 297}, "", true, true},
        {"Option_Box", "GroupBox", "centralwidget", {224, 344, 400, 105}, " Options ", true, true},
        {"BtnGo", "KindButton", "centralwidget", {232, 456, 75, 25}, "&Start", true, true},
        {"Info_Box", "GroupBox", "centralwidget", {8, 344, 180, 137}, " Information ", true, true},
        {"Disk_Box", "GroupBox", "centralwidget", {8, 232, 180, 105}, " Disk ", true, true},
        {"Export_Button",
         "KindButton",
         "centralwidget",
         {465, 456, 75, 25},
         "E&xport",
         false,
         true},
        {"File_Mask", "QLineEdit", "Option_Box", {200, 49, 121, 24}, "*.*", false, true},
        {"Option_Group", "RadioGroup", "Option_Box", {8, 16, 185, 57}, "", false, true},
        {"Check_Log",
         "QCheckBox",
         "Option_Box",
         {10, 80, 127, 17},
         "Activate Log-File",
         false,
         true},
        {"Folder_check",
         "QCheckBox",
         "Option_Box",
         {200, 80, 129, 17},
         "Show all Folders",
         true,
         true},
        {"lblFile_Type",
         "QLabel",
         "Option_Box",
         {208, 32, -1, -1},
         "File Type to search",
         false,
         true},
        {"Log_Path", "PathLabel", "Option_Box", {144, 80, -1, -1}, "            ", true, true},
        {"Label4", "QLabel", "Info_Box", {10, 20, -1, -1}, "Total Folders", true, true},
        {"lblFolders", "QLabel", "Info_Box", {10, 35, 120, 16}, "", true, true},
        {"Label1", "QLabel", "Info_Box", {10, 60, -1, -1}, "Total Files", true, true},
        {"lblFiles", "QLabel", "Info_Box", {10, 75, 120, 16}, "", true, true},
        {"Label2", "QLabel", "Info_Box", {10, 95, -1, -1}, "Total Size  ", true, true},
        {"lblBytes", "QLabel", "Info_Box", {10, 110, 120, 16}, "", true, true},
        {"DiskSize_lbl", "QLabel", "Disk_Box", {10, 20, -1, -1}, "Total Disk Size", true, true},
        {"lblDisk_Size", "QLabel", "Disk_Box", {10, 35, -1, -1}, "3.9063 GB", true, true},
        {"DiskFree_lbl", "QLabel", "Disk_Box", {10, 60, -1, -1}, "Free Space", true, true},
        {"lblDisk_Free", "QLabel", "Disk_Box", {10, 75, -1, -1}, "0.9766 GB", true, true},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.Name);
        const QWidget& w = Get(c.Name);
        EXPECT_STREQ(w.metaObject()->className(), c.Kind);
        EXPECT_EQ(w.parentWidget()->objectName().toStdString(), c.Parent);
        const QRect shown = w.geometry();
        EXPECT_EQ(shown.topLeft(), c.Geometry.topLeft());
        if (c.Geometry.width() >= 0) {
            EXPECT_EQ(shown.size(), c.Geometry.size());
        }
        EXPECT_EQ(TextOf(w), c.Caption);
        EXPECT_EQ(w.isEnabledTo(w.window()), c.Enabled);
        EXPECT_EQ(w.isVisible(), c.Visible);
    }
    for (const char* bold : {"Label4", "Label1", "Label2", "DiskSize_lbl", "DiskFree_lbl"}) {
        EXPECT_TRUE(Get<QLabel>(bold).font().bold()) << bold;
    }
    EXPECT_TRUE(Get<QLabel>("Label1").alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(Get<KindButton>("BitBtn1").Kind(), ButtonKind::Close);
    EXPECT_EQ(Get<KindButton>("BtnGo").Kind(), ButtonKind::Yes);
    EXPECT_EQ(Get("Export_Button").toolTip(), "Save the List above as Textfile");
    const auto& options = Get<RadioGroup>("Option_Group");
    EXPECT_EQ(options.Items(), (QStringList{"All Files", "Only specific files"}));
    EXPECT_EQ(options.ItemIndex(), 0);
    EXPECT_EQ(Grid().ColCount(), 4);
}

// The radio group sits inside the options' frame, as every box placed in a group box does:
// its own frame runs below the options' top line, not above it.
TEST_F(MainWindowTest, TheRadioGroupsFrameLiesInsideTheOptionsFrame) {
    Open();
    QWidget& options = Get("Option_Box");
    const QImage image = options.grab().toImage();
    const QColor background = options.palette().color(QPalette::Window);
    // The first line down column x from `top` that is not the background.
    const auto firstLine = [&](int x, int top) {
        for (int y = top; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != background) return y;
        }
        return -1;
    };
    const QRect group = Get("Option_Group").geometry();
    // Between the radio group and the mask field, only the options' frame crosses.
    const int optionsTop = firstLine(group.right() + 3, 0);
    const int groupTop = firstLine(group.center().x(), group.top());
    ASSERT_GE(optionsTop, 0);
    EXPECT_GT(groupTop, optionsTop);
}

// The form's font holds whatever font the desktop sets: a six-digit count fits the Files
// column 2 pixels in, and every caption fits its control.
TEST_F(MainWindowTest, TheFormsFontHoldsAgainstALargeDesktopFont) {
    // Later tests in the same process get the usual fonts back (this also drops the fonts
    // set per class).
    struct RestoreFont {
        QFont Font = QApplication::font();
        ~RestoreFont() { QApplication::setFont(Font); }
    } restore;
    QFont large("DejaVu Sans");
    large.setPointSize(14);
    QApplication::setFont(large);
    for (const char* kind :
         {"QLabel", "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView",
          "QAbstractItemView", "QComboBox", "QGroupBox", "QLineEdit", "QMenuBar"}) {
        QApplication::setFont(large, kind);
    }
    Open();
    const QFont form = Form->font();
    EXPECT_EQ(form.pixelSize(), 13);
    EXPECT_LE(QFontMetrics(Grid().font()).horizontalAdvance("999999"), 50 - 2 - 2);
    for (QWidget* control : Form->findChildren<QWidget*>()) {
        if (control->window() != Form.get()) continue;
        SCOPED_TRACE(control->objectName().toStdString() + " " +
                     control->metaObject()->className());
        EXPECT_EQ(QFontInfo(control->font()).family(), QFontInfo(form).family());
        EXPECT_EQ(control->font().pixelSize(), 13);
        const bool caption = qobject_cast<QLabel*>(control) != nullptr ||
                             qobject_cast<QCheckBox*>(control) != nullptr ||
                             qobject_cast<QRadioButton*>(control) != nullptr;
        if (caption && control->isVisible()) {
            EXPECT_LE(control->sizeHint().width(), control->width());
        }
    }
}

TEST_F(MainWindowTest, WindowMenuTabOrderAndComponentsAreAsDesigned) {
    Open();
    EXPECT_EQ(Form->windowTitle(), "Vellumtor");
    EXPECT_EQ(Form->centralWidget()->size(), QSize(663, 490));
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    EXPECT_FALSE(Form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(Form->font().pixelSize(), 13);

    std::vector<std::string> menu;
    for (const QAction* top : Form->menuBar()->actions()) {
        menu.push_back(top->text().toStdString());
        for (const QAction* item : top->menu()->actions()) {
            menu.push_back(item->text().toStdString());
            EXPECT_TRUE(item->shortcut().isEmpty());
        }
    }
    EXPECT_EQ(menu, (std::vector<std::string>{"&System", "Exit", "&Help", "About"}));

    std::vector<std::string> order;
    QWidget* w = &Get("BitBtn1");
    do {
        if (w->focusPolicy() & Qt::TabFocus) order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != &Get("BitBtn1"));
    const std::vector<std::string> expected = {
        "BitBtn1", "DriveComboBox1", "DirectoryListBox1", "StringGrid1", "File_Mask",    "",
        "",        "Check_Log",      "Folder_check",      "BtnGo",       "Export_Button"};
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + expected.size()), expected);

    EXPECT_EQ(Form->TreeScanner1.InitialDirectory(), "C:\\");
    EXPECT_EQ(Form->TreeScanner1.FileMask(), "*.*");
    EXPECT_EQ(Form->TreeScanner2.InitialDirectory(), "");
    EXPECT_EQ(Form->TreeScanner2.FileMask(), "");
    EXPECT_EQ(Form->Ftw1.StartPath, "c:\\");
    EXPECT_EQ(Form->Ftw1.Filter, "*.*");
    EXPECT_TRUE(Form->Ftw1.Recursive);
    EXPECT_FALSE(Form->AboutShown);
    // The About box exists, hidden; its controls come with its first showing.
    ASSERT_NE(Form->AboutBox, nullptr);
    EXPECT_FALSE(Form->AboutBox->isVisible());
    EXPECT_EQ(Form->AboutBox->findChild<QWidget*>(), nullptr);
}

TEST_F(MainWindowTest, AfterStartTheRootIsOpenAndEnterEndsTheProgram) {
    Open();
    EXPECT_EQ(Get<DirectoryListBox>("DirectoryListBox1").Directory(), "C:\\");
    EXPECT_EQ(Volume.CurrentDirectory(), "C:\\");
    EXPECT_EQ(Get<QComboBox>("DriveComboBox1").currentText(), "c: [/]");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{kHeaderC, kEmptyRow}));
    EXPECT_EQ(Grid().ColWidth(0), 150);
    EXPECT_EQ(Grid().ColWidth(3), 90);
    for (const char* total : {"lblFolders", "lblFiles", "lblBytes"}) EXPECT_EQ(Caption(total), "");
    EXPECT_FALSE(Get("Export_Button").isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), &Get("BitBtn1"));
    EXPECT_TRUE(App.Boxes.empty());

    Press(Qt::Key_Return);
    EXPECT_FALSE(Form->isVisible());
}

// First show completes whatever the working folder: a folder that is gone leaves the list at
// its drive's root without a box; a drive that cannot be entered is reported.
TEST_F(MainWindowTest, FirstShowCompletesWhenTheWorkingFolderCannotBeEntered) {
    const struct {
        const char* Case;
        std::function<void(WindowVolume&)> Prepare;
        std::string Header;
        std::string Folder;  // what the folder list opened
        std::vector<std::string> Boxes;
    } cases[] = {
        {"removed", [](WindowVolume& v) { v.Remove("C:\\Data"); }, "Drive C:\\", "C:\\", {}},
        {"drive not ready",
         [](WindowVolume& v) {
             v.SetCurrentDirectory("D:\\Photos");
             v.SetDriveNotReady('d');
         },
         "Drive D:\\",
         "",
         {"Cannot open D:\\: The device is not ready."}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Case);
        Volume.AddFolder("C:\\Data\\Old");
        Volume.SetCurrentDirectory("C:\\Data");
        App.Boxes.clear();
        test.Prepare(Volume);
        Open();
        std::vector<std::string> boxes;
        for (const auto& box : App.Boxes) boxes.push_back(box.Text.toStdString());
        EXPECT_EQ(boxes, test.Boxes);
        EXPECT_EQ(Cell(0, 0), test.Header);
        auto& folders = Get<DirectoryListBox>("DirectoryListBox1");
        EXPECT_EQ(folders.Count() > 0 ? folders.EntryPath(folders.CurrentRow()) : "", test.Folder);
        EXPECT_TRUE(Caption("lblDisk_Size").ends_with(" GB")) << Caption("lblDisk_Size");
        for (const char* total : {"lblFolders", "lblFiles", "lblBytes"}) {
            EXPECT_EQ(Caption(total), "") << total;
        }
        EXPECT_EQ(Form->frameGeometry().center(), Form->screen()->availableGeometry().center());
        EXPECT_EQ(QApplication::focusWidget(), &Get("BitBtn1"));
        Form.reset();
    }
}

TEST_F(MainWindowTest, ChoosingAnotherDriveResetsTheResultsAndOpensItsRoot) {
    Volume.SetCurrentDirectory("D:\\Photos");
    Volume.SetCurrentDirectory("C:\\Data");
    Open();
    FillResults();
    PickDrive(1);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{
                          {"Drive D:\\", "Sub-Folders", "Files", "File-Size (MB)"}, kEmptyRow}));
    EXPECT_EQ(Caption("lblDisk_Size"), "2.0480 GB");
    EXPECT_EQ(Caption("lblDisk_Free"), "0.0000 GB");
    EXPECT_EQ(Get<DirectoryListBox>("DirectoryListBox1").Directory(), "D:\\");
    EXPECT_EQ(Volume.CurrentDirectory(), "D:\\");
    EXPECT_EQ(Caption("lblFiles"), "7");  // the totals keep the last scan's numbers
    EXPECT_EQ(Caption("lblBytes"), "1.00 MB");

    FillResults();
    PickDrive(1);
    Get<DriveComboBox>("DriveComboBox1").activated(1);  // Qt raises it for the same drive too
    ExpectResultsKept();
}

TEST_F(MainWindowTest, ADriveWhoseQueryFailsReadsZero) {
    Volume.SetSpaceQueryFails('d');
    std::vector<std::string> queried;
    Volume.OnSpaceQuery = [&](const std::string& root) { queried.push_back(root); };
    Open();
    PickDrive(1);
    EXPECT_EQ(queried.back(), "d:\\");
    EXPECT_EQ(Caption("lblDisk_Size"), "0.0000 GB");
    EXPECT_EQ(Caption("lblDisk_Free"), "0.0000 GB");
    EXPECT_TRUE(App.Boxes.empty());
}

TEST_F(MainWindowTest, ANewDecimalSeparatorIsReadWhenTheSettingsChange) {
    Open();
    Regional.Info.DecimalSeparator = ",";
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    PickDrive(1);
    EXPECT_EQ(Caption("lblDisk_Size"), "2,0480 GB");
}

TEST_F(MainWindowTest, ADriveThatCannotBeEnteredIsReportedAndNotSelected) {
    Volume.SetDriveNotReady('d');
    Open();
    FillResults();
    PickDrive(1);
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Text, "Cannot open D:\\: The device is not ready.");
    EXPECT_EQ(Get<DriveComboBox>("DriveComboBox1").Drive(), 'c');
    EXPECT_EQ(Get<QComboBox>("DriveComboBox1").currentIndex(), 0);
    EXPECT_EQ(Get<DirectoryListBox>("DirectoryListBox1").Directory(), "C:\\");
    ExpectResultsKept();
}

TEST_F(MainWindowTest, StartResetsTheGridZeroesTheCountersAndEmptiesTheLog) {
    Volume.Remove("C:\\Data");  // an empty root keeps the scan short
    Open();
    FillResults();
    Get<StringListBox>("ListBox1").Add("----C:\\old\\----");
    Form->FileCount = Form->FolderCount = Form->SubFolderCount = 5'000'000'000;
    Form->TotalBytes = 5'000'000'000;
    Form->FolderFileCount = 9;
    Form->FolderBytes = 9;
    Click("BtnGo");
    EXPECT_EQ(Cell(0, 0), "Drive C:\\");
    EXPECT_EQ(Cell(0, 3), "row3");  // hidden, not emptied
    EXPECT_LE(Grid().RowCount(), 3);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(Form->FileCount, 0);
    EXPECT_EQ(Form->FolderCount, 0);
    EXPECT_EQ(Form->TotalBytes, 0);
    EXPECT_EQ(Form->SubFolderCount, 0);
    EXPECT_EQ(Form->FolderFileCount, 9);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, StopDuringARunningTreeScanOnlyClearsTheFlag) {
    Open();
    FillResults();
    int folders = 0;
    Form->TreeScanner1.OnDirectoryFound = [&](TTreeScanner& scanner) {
        ++folders;
        EXPECT_TRUE(scanner.FContinueSearch);
        Click("BtnGo");
        EXPECT_FALSE(scanner.FContinueSearch);
        ExpectResultsKept();
    };
    // The window's end-of-folder handler belongs to its own folder handler, replaced above.
    Form->TreeScanner1.OnDirectoryDone = nullptr;
    Form->TreeScanner1.SetInitialDirectory("C:\\");
    Form->TreeScanner1.StartSearch();
    EXPECT_EQ(folders, 1);  // C:\Data was never entered
    EXPECT_TRUE(App.Boxes.empty());
}

TEST_F(MainWindowTest, AltSPressesStartAndAltXPressesExit) {
    Open();
    Get("Export_Button").setEnabled(true);
    QSignalSpy start(&Get<QAbstractButton>("BtnGo"), &QAbstractButton::clicked);
    QSignalSpy exported(&Get<QAbstractButton>("Export_Button"), &QAbstractButton::clicked);
    Get("DirectoryListBox1").setFocus();
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(start.count(), 1);
    EXPECT_FALSE(Get<QMenu>("System1").isVisible());

    Press(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(exported.count(), 0);
    EXPECT_FALSE(Form->isVisible());
}

// Alt+letter presses its button whichever control has the focus, and is never typed there.
TEST_F(MainWindowTest, AltLettersPressTheirButtonsFromEveryControl) {
    Open();
    Get("Export_Button").setEnabled(true);
    Click("Folder_check");
    QTest::mouseClick(Get<RadioGroup>("Option_Group").Button(1), Qt::LeftButton);
    QSignalSpy start(&Get<QAbstractButton>("BtnGo"), &QAbstractButton::clicked);
    QSignalSpy exited(&Get<QAbstractButton>("BitBtn1"), &QAbstractButton::clicked);
    QSignalSpy exported(&Get<QAbstractButton>("Export_Button"), &QAbstractButton::clicked);
    auto& mask = Get<QLineEdit>("File_Mask");
    auto& drives = Get<QComboBox>("DriveComboBox1");
    int presses = 0;
    for (const char* control : {"File_Mask", "DriveComboBox1", "DirectoryListBox1", "StringGrid1",
                                "Option_Group", "Check_Log", "Folder_check", "BtnGo"}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(Activate(*Form));
        QWidget& focused = std::string(control) == "Option_Group"
                               ? *Get<RadioGroup>(control).Button(1)
                               : Get(control);
        focused.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &focused);
        ++presses;
        Press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(start.count(), presses);
        Press(Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(exited.count(), presses);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(exported.count(), 0);
        EXPECT_EQ(mask.text(), "*.*");
        EXPECT_EQ(drives.currentIndex(), 0);
        EXPECT_FALSE(Get<QMenu>("System1").isVisible());
    }
}

// Tab and Shift+Tab go on to the next and previous control; the arrows move within the grid.
TEST_F(MainWindowTest, TabLeavesTheGridAndArrowsMoveWithinIt) {
    Open();
    Grid().SetRowCount(4);
    Get("DirectoryListBox1").setFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Grid());
    Grid().setCurrentIndex(Grid().model()->index(0, 0));
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid().currentIndex(), Grid().model()->index(1, 1));
    // The mask field, the file-type choice and the log option are greyed at start.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Get("Folder_check"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Grid());
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &Get("DirectoryListBox1"));
}

TEST_F(MainWindowTest, AnAcceleratorAloneWorksWhereNoCharactersAreTyped) {
    Open();
    QSignalSpy start(&Get<QAbstractButton>("BtnGo"), &QAbstractButton::clicked);
    Get("Folder_check").setFocus();
    Press(Qt::Key_S);
    EXPECT_EQ(start.count(), 1);
    Get("DirectoryListBox1").setFocus();  // takes typed characters to find an entry
    Press(Qt::Key_S);
    EXPECT_EQ(start.count(), 1);
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    Open();
    Get("Export_Button").setEnabled(true);
    QSignalSpy start(&Get<QAbstractButton>("BtnGo"), &QAbstractButton::clicked);
    QSignalSpy exported(&Get<QAbstractButton>("Export_Button"), &QAbstractButton::clicked);
    for (const char* control : {"DirectoryListBox1", "StringGrid1", "Folder_check", "BtnGo"}) {
        Get(control).setFocus();
        Press(Qt::Key_Return);
    }
    EXPECT_EQ(start.count(), 4);
    Get("Export_Button").setFocus();
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(exported.count(), 1);
    EXPECT_EQ(start.count(), 4);
}

// The button Enter presses is the one drawn as the default: the focused push button, else
// Start while it is the default button; the focus frame shows from the first paint.
TEST_F(MainWindowTest, TheDefaultLookGoesWithTheFocus) {
    Open();
    Get("Export_Button").setEnabled(true);
    auto& start = Get<KindButton>("BtnGo");
    const auto lookOf = [&] {
        std::vector<std::string> looks;
        for (const char* button : {"BitBtn1", "BtnGo", "Export_Button"}) {
            if (Get<QPushButton>(button).isDefault()) looks.emplace_back(button);
        }
        return looks;
    };
    using Looks = std::vector<std::string>;
    EXPECT_EQ(lookOf(), Looks{"BitBtn1"});
    QStyleOptionButton exit;
    exit.initFrom(&Get("BitBtn1"));
    EXPECT_TRUE(exit.state.testFlag(QStyle::State_HasFocus));
    EXPECT_TRUE(exit.state.testFlag(QStyle::State_KeyboardFocusChange));

    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Get("DriveComboBox1"));
    EXPECT_EQ(lookOf(), Looks{"BtnGo"});
    Get("Export_Button").setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lookOf(), Looks{"Export_Button"});
    Get("Folder_check").setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lookOf(), Looks{"BtnGo"});
    // While Start is the cancel button no button is the default; a focused one still looks it.
    start.SetKind(ButtonKind::Cancel);
    EXPECT_EQ(lookOf(), Looks{});
    start.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lookOf(), Looks{"BtnGo"});
    Get("BitBtn1").setFocus(Qt::TabFocusReason);
    start.SetKind(ButtonKind::Yes);
    EXPECT_EQ(lookOf(), Looks{"BitBtn1"});
    // Another window's focus leaves the look as the window's own focus has it.
    ASSERT_TRUE(Activate(*Form->AboutBox));
    EXPECT_EQ(lookOf(), Looks{"BitBtn1"});
}

TEST_F(MainWindowTest, EscPressesStartOnlyWhileItIsTheCancelButton) {
    Open();
    QSignalSpy start(&Get<QAbstractButton>("BtnGo"), &QAbstractButton::clicked);
    Get("DirectoryListBox1").setFocus();
    Press(Qt::Key_Escape);
    EXPECT_EQ(start.count(), 0);
    Get<KindButton>("BtnGo").SetKind(ButtonKind::Cancel);  // as while a full-tree scan runs
    Press(Qt::Key_Escape);
    EXPECT_EQ(start.count(), 1);
    Press(Qt::Key_Return);  // no default button now
    EXPECT_EQ(start.count(), 1);
}

TEST_F(MainWindowTest, MessageBoxesAndOtherWindowsLeaveTheResultsAlone) {
    Open();
    FillResults();
    QMessageBox box(QMessageBox::Information, "Brackenfell", "Operation complete!", QMessageBox::Ok,
                    Form.get());
    ASSERT_TRUE(Activate(box));
    box.accept();
    ASSERT_TRUE(Activate(*Form));
    QWidget other;  // stands for another program's window
    ASSERT_TRUE(Activate(other));
    ASSERT_TRUE(Activate(*Form));
    ExpectResultsKept();
}

TEST_F(MainWindowTest, TheFocusComingBackFromTheAboutBoxIsAnActivation) {
    Open();
    FillResults();
    ASSERT_TRUE(Activate(*Form->AboutBox));
    ASSERT_TRUE(Activate(*Form));
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Caption("lblFiles"), "");
}

TEST_F(MainWindowTest, AnExceptionInAHandlerShowsTheErrorBoxAndTheWindowGoesOn) {
    Open();
    Volume.OnSpaceQuery = [](const std::string&) {
        throw std::runtime_error("Drive query failed");
    };
    Click("BtnGo");
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(App.Boxes[0].Title, "Brackenfell");
    EXPECT_EQ(App.Boxes[0].Text, "Drive query failed.");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Volume.OnSpaceQuery = nullptr;
    PickDrive(1);
    EXPECT_EQ(Cell(0, 0), "Drive D:\\");
    EXPECT_EQ(App.Boxes.size(), 1u);
}

}  // namespace
