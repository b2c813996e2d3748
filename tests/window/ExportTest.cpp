// The export on the in-memory volume with the save dialog on a real temporary folder: the file
// byte for byte, the regional date and time, the dialog's settings and answers, failures.
#include <sys/stat.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "FolderClicks.h"
#include "WindowFixture.h"
#include "controls/DirectoryListBox.h"
#include "platform/NameCodec.h"
#include "platform/host/base/StrftimeLocale.h"
#include "platform/host/writer/HostFileWriter.h"
#include "support/EnglishLocale.h"
#include "support/TempFolder.h"
#include "window/SaveDialog.h"
#include "window/ScanPump.h"

namespace {

const std::string kSeparator = " \n\r \r\n";
const std::string kHeaderLine = "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

QLineEdit& NameField(QFileDialog& dialog) {
    return *dialog.findChild<QLineEdit*>("fileNameEdit");
}

// Puts `text` into the name field as a paste does. Typed key by key offscreen, the completion
// list that opens takes the focus from the field, and Qt's dialog then puts the name of the
// file it selects into the field; with a user's focus in the field it does not.
void TypeName(QFileDialog& dialog, const QString& text) {
    NameField(dialog).setText(NameField(dialog).text() + text);
}

void PressButton(QFileDialog& dialog, QDialogButtonBox::StandardButton which) {
    QPushButton* button = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(which);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the next message box that a dialog of Qt's own opens modally, once it is up.
void AnswerNextBox(QMessageBox::StandardButton answer, int tries = 100) {
    QTimer::singleShot(0, [answer, tries] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        } else if (tries > 0) {
            AnswerNextBox(answer, tries - 1);
        }
    });
}

class ExportTest : public WindowFixture {
  protected:
    ExportTest() {
        Regional.Info = EnglishLocale();
        Clock.Time = {1998, 12, 16, 14, 5, 9, 0};
        Volume.SetResultsFolder(Temp.Path() + "/");
    }

    void OpenReady() {
        Open();
        Get("Export_Button").setEnabled(true);  // as the end of a scan leaves it
    }
    // Presses Export; `answer` gets the dialog once it is shown and works it as a user does.
    // A dialog it leaves open is cancelled.
    void Export(const std::function<void(QFileDialog&)>& answer) {
        App.OnDialog = [&](QDialog& shown) {
            auto& dialog = dynamic_cast<QFileDialog&>(shown);
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            answer(dialog);
            if (dialog.isVisible()) PressButton(dialog, QDialogButtonBox::Cancel);
            return dialog.result();
        };
        Click("Export_Button");
        App.OnDialog = nullptr;
    }
    // Exports under `name`, typed into the dialog's name field.
    void ExportAs(const QString& name) {
        Export([&](QFileDialog& dialog) {
            NameField(dialog).clear();
            TypeName(dialog, name);
            PressButton(dialog, QDialogButtonBox::Save);
        });
    }
    std::string Written(const std::string& name) {
        const auto file = Writer.Files.find(Temp.Make(name));
        return file == Writer.Files.end() ? "(not written)" : file->second;
    }
    void SetRows(const std::vector<std::array<std::string, 4>>& rows) {
        Grid().SetRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 4; ++c) Grid().SetCell(c, static_cast<int>(r) + 1, rows[r][c]);
        }
    }
    void SetTotals(const char* folders, const char* files, const char* bytes) {
        Get<QLabel>("lblFolders").setText(folders);
        Get<QLabel>("lblFiles").setText(files);
        Get<QLabel>("lblBytes").setText(bytes);
    }
    // What the window shows: the grid, the drive panel and the totals.
    std::vector<std::vector<std::string>> Shown() const {
        auto shown = Rows();
        shown.push_back({Caption("lblDisk_Size"), Caption("lblDisk_Free"), Caption("lblFolders"),
                         Caption("lblFiles"), Caption("lblBytes")});
        return shown;
    }

    TempFolder Temp;
};

// The worked example of the full-tree report: C:\Data with a.txt, X (b.txt, Z with c.txt) and
// Y (d.txt), scanned with "Show all Folders" and then exported.
class ScannedExportTest : public ExportTest {
  protected:
    void AddExample() {
        Volume.AddFile("C:\\Data\\a.txt", 2048000);
        Volume.AddFile("C:\\Data\\X\\b.txt", 512000);
        Volume.AddFile("C:\\Data\\X\\Z\\c.txt", 0);
        Volume.AddFile("C:\\Data\\Y\\d.txt", 1024000);
    }
    void ScanExample() {
        AddExample();
        Open();
        Get<DirectoryListBox>("DirectoryListBox1").SetDirectory("C:\\Data");
        Click("Folder_check");
        Click("BtnGo");
    }
};

TEST_F(ScannedExportTest, WorkedExampleByteForByte) {
    ScanExample();
    const auto before = Shown();
    ExportAs("example");  // the default extension is added
    EXPECT_EQ(Written("example.txt"), "12/16/98,2:05:09 PM\r\n" + kSeparator + kHeaderLine +
                                          "Data,3,1,2.00\r\n"
                                          "X,1,1,0.50\r\n"
                                          "Z,NO SUBS,1,0.00\r\n"
                                          "Y,NO SUBS,1,1.00\r\n" +
                                          kSeparator + "TOTAL:,4,4,3.50 MB\r\n");
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(App.Boxes.empty());
}

TEST_F(ScannedExportTest, DecimalCommaIsWrittenUnquoted) {
    Regional.Info.DecimalSeparator = ",";
    Regional.Info.ThousandSeparator = ".";
    ScanExample();
    ExportAs("comma.txt");
    EXPECT_EQ(Written("comma.txt"), "12/16/98,2:05:09 PM\r\n" + kSeparator + kHeaderLine +
                                        "Data,3,1,2,00\r\n"
                                        "X,1,1,0,50\r\n"
                                        "Z,NO SUBS,1,0,00\r\n"
                                        "Y,NO SUBS,1,1,00\r\n" +
                                        kSeparator + "TOTAL:,4,4,3,50 MB\r\n");
}

// Sums past what 64 bits hold, in the grid and the totals that the export writes, in both
// modes: a file of 2^63 - 1 bytes and three of 4 EiB, a total past 2^64.
TEST_F(ExportTest, SizesPastEightExbibytes) {
    constexpr std::int64_t kFourEiB = std::int64_t{1} << 62;
    Volume.AddFile("C:\\Big\\a", std::numeric_limits<std::int64_t>::max());
    for (const char* name : {"b", "c", "d"}) {
        Volume.AddFile("C:\\Big\\X\\" + std::string(name), kFourEiB);
    }
    const struct {
        const char* Mode;
        bool Full;
        std::string Body;  // the lines after the header
    } cases[] = {
        {"full", true,
         "Big,1,1,9.007199255E12\r\nX,NO SUBS,3,1.351079888E13\r\n" + kSeparator +
             "TOTAL:,2,4,2.251799814E13 MB\r\n"},
        {"summary", false,
         "\\Big,1,1,9.007199255E12\r\nX,NO SUBS,3,1.351079888E13\r\n,,,\r\n" + kSeparator +
             "TOTAL:,0,4,2.199023256E13 MB\r\n"},
    };
    Open();
    OpenFolder(Get<DirectoryListBox>("DirectoryListBox1"), "C:\\Big");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        if (Get<QCheckBox>("Folder_check").isChecked() != c.Full) Click("Folder_check");
        Click("BtnGo");
        ExportAs("big.txt");
        const std::string file = Written("big.txt");
        EXPECT_EQ(file.substr(file.find("\r\n") + 2), kSeparator + kHeaderLine + c.Body);
    }
}

// Export from the pump of a running full-tree scan writes the grid and the totals as they
// stand then, not as the last frame painted them.
TEST_F(ScannedExportTest, ExportDuringTheScanWritesTheGridAsItStands) {
    const struct {
        const char* AfterFile;  // the export runs in the first pump after this file
        std::string Body;       // the lines after the header
    } cases[] = {
        {"C:\\Data\\a.txt",  // the pump at the start of X
         "Data,3,1,2.00\r\n,,,\r\n" + kSeparator + "TOTAL:,,,\r\n"},
        {"C:\\Data\\X\\Z\\c.txt",  // the pump before Y
         "Data,3,1,2.00\r\nX,1,1,0.50\r\nZ,NO SUBS,1,0.00\r\n,,,\r\n" + kSeparator +
             "TOTAL:,3,3,2.50 MB\r\n"},
    };
    AddExample();
    OpenReady();
    Get<DirectoryListBox>("DirectoryListBox1").SetDirectory("C:\\Data");
    Click("Folder_check");
    TTreeScanner& scanner = Form->TreeScanner1;
    const TNotifyEvent fileFound = scanner.OnFileFound;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.AfterFile);
        scanner.OnFileFound = [&, fileFound](TTreeScanner& sender) {
            fileFound(sender);
            if (sender.FileFound() == test.AfterFile) {
                QTimer::singleShot(0, [this] { ExportAs("during.txt"); });
                // The pump is paced: the next folder's pump comes a pace after the last.
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * ScanPump::kPaceMs));
            }
        };
        Click("BtnGo");
        const std::string file = Written("during.txt");
        EXPECT_EQ(file.substr(file.find("\r\n") + 2), kSeparator + kHeaderLine + test.Body);
    }
    EXPECT_TRUE(App.Boxes.empty());
}

// The date line under regional settings given directly and as the C library's items.
TEST_F(ExportTest, DateLineFollowsTheRegionalSettings) {
    LocaleInfo german;
    german.ShortDatePattern = "dd.MM.yyyy";
    german.TimeFormat = "1";
    german.TimeLeadingZero = "1";
    german.DateSeparator = ".";
    german.TimeSeparator = ":";
    CLocaleItems c;  // the C locale
    c.DateFormat = "%m/%d/%y";
    c.TimeFormat = "%H:%M:%S";
    c.TimeFormatAmPm = "%I:%M:%S %p";
    c.Am = "AM";
    c.Pm = "PM";
    c.Codeset = "ANSI_X3.4-1968";
    CLocaleItems us = c;  // en_US.UTF-8
    us.DateFormat = "%m/%d/%Y";
    us.TimeFormat = "%r";
    us.Codeset = "UTF-8";
    CLocaleItems de;  // de_DE.UTF-8
    de.DateFormat = "%d.%m.%Y";
    de.TimeFormat = "%T";
    de.Codeset = "UTF-8";
    const struct {
        const char* Name;
        LocaleInfo Locale;
        SystemTime Now;
        const char* Line;
    } cases[] = {
        {"24-hour clock, leading zeros", german, {1998, 12, 6, 9, 5, 9, 0}, "06.12.1998,09:05:09"},
        {"nothing given", LocaleInfo{}, {1998, 12, 6, 0, 5, 9, 0}, "12/6/98,12:05:09 am"},
        {"C locale", LocaleInfoFrom(c), {1998, 12, 6, 9, 5, 9, 0}, "12/06/98,09:05:09"},
        {"en_US", LocaleInfoFrom(us), {1998, 12, 6, 21, 5, 9, 0}, "12/06/1998,09:05:09 PM"},
        {"de_DE", LocaleInfoFrom(de), {1998, 12, 6, 21, 5, 9, 0}, "06.12.1998,21:05:09"},
    };
    OpenReady();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        Regional.Info = test.Locale;
        Clock.Time = test.Now;
        ExportAs("date.txt");
        const std::string file = Written("date.txt");
        EXPECT_EQ(file.substr(0, file.find("\r\n")), test.Line);
    }
}

TEST_F(ExportTest, WritesTheGridAndLabelsAsTheyStand) {
    const std::string oddName = DecodeName("a\nb\\c\xFF");
    const struct {
        const char* Name;
        std::vector<std::array<std::string, 4>> Rows;  // none: cut back to the header row
        const char* Mask;
        const char* Folders;
        std::string Body;  // the lines after the date line
    } cases[] = {
        {"right after a reset",
         {{"", "", "", ""}},
         "*.*",
         "",
         kSeparator + kHeaderLine + ",,,\r\n"},
        {"mask *.TXT",
         {{"Docs", "NO SUBS", "2", "0.10"}},
         "*.TXT",
         "1",
         kSeparator + "Only *.TXT Files!\r\n" + kSeparator + kHeaderLine +
             "Docs,NO SUBS,2,0.10\r\n"},
        {"mask *.* and a space",
         {},
         "*.* ",
         "1",
         kSeparator + "Only *.*  Files!\r\n" + kSeparator + kHeaderLine},
        {"empty mask", {}, "", "1", kSeparator + "Only  Files!\r\n" + kSeparator + kHeaderLine},
        {"grouped total", {}, "*.*", "1,234", kSeparator + kHeaderLine},
        {"odd name",
         {{oddName, "1", "2", "3.00"}},
         "*.*",
         "1",
         kSeparator + kHeaderLine + oddName + ",1,2,3.00\r\n"},
    };
    OpenReady();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        SetRows(test.Rows);
        if (test.Rows.empty()) Grid().SetRowCount(1);
        Get<QLineEdit>("File_Mask").setText(test.Mask);
        SetTotals(test.Folders, "7", "0.00 MB");
        ExportAs("grid.txt");
        const std::string file = Written("grid.txt");
        EXPECT_EQ(file.substr(file.find("\r\n") + 2),
                  test.Body + kSeparator + "TOTAL:," + test.Folders + ",7,0.00 MB\r\n");
    }
    // The odd name stays one line and reads back as the host name it stands for.
    const std::string file = Written("grid.txt");
    const std::size_t line = file.find(oddName);
    EXPECT_EQ(file.substr(line - 2, 2), "\r\n");
    EXPECT_EQ(file.substr(line + oddName.size(), 12), ",1,2,3.00\r\n ");
    EXPECT_EQ(EncodeName(oddName), "a\nb\\c\xFF");
}

TEST_F(ExportTest, DialogAsSetUp) {
    OpenReady();
    Export([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Quillmoor: Save Results");
        EXPECT_EQ(dialog.nameFilters(), QStringList{"TextFiles (*.Txt)"});
        EXPECT_EQ(dialog.selectedNameFilter(), "TextFiles (*.Txt)");
        EXPECT_FALSE(dialog.filter().testFlag(QDir::CaseSensitive));
        EXPECT_EQ(dialog.directory().path(), QString::fromStdString(Temp.Path()));
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(NameField(dialog).text(), "");
        // Centred across, a third of the free height above it.
        const QRect free = Form->screen()->availableGeometry();
        const QRect frame = dialog.frameGeometry();
        EXPECT_EQ(frame.left() - free.left(), (free.width() - frame.width()) / 2);
        EXPECT_EQ(frame.top() - free.top(), (free.height() - frame.height()) / 3);
    });
}

TEST_F(ExportTest, CancelLeavesFilesAndWindowAlone) {
    WriteFile(Temp.Make("old.txt"), "old");
    OpenReady();
    SetRows({{"Data", "1", "2", "3.00"}});
    SetTotals("1", "2", "3.00 MB");
    const auto before = Shown();
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, "old.txt");
        PressButton(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(Writer.Files.empty());
    EXPECT_EQ(ReadFile(Temp.Make("old.txt")), "old");
    EXPECT_EQ(Shown(), before);
    // What was typed is not offered again; no name was confirmed.
    Export([&](QFileDialog& dialog) { EXPECT_EQ(NameField(dialog).text(), ""); });
    EXPECT_TRUE(Form->Export_Save->FileName().isEmpty());
}

TEST_F(ExportTest, NextExportOffersTheLastConfirmedName) {
    OpenReady();
    ExportAs("first.txt");
    Export([&](QFileDialog& dialog) {  // cancelled after typing another name
        EXPECT_EQ(dialog.selectedFiles(),
                  QStringList{QString::fromStdString(Temp.Make("first.txt"))});
        TypeName(dialog, "other");
    });
    Export([&](QFileDialog& dialog) {
        EXPECT_EQ(NameField(dialog).text(), "first.txt");
        PressButton(dialog, QDialogButtonBox::Save);
    });
    EXPECT_EQ(Writer.Files.size(), 1u);
    EXPECT_EQ(Form->Export_Save->FileName(), QString::fromStdString(Temp.Make("first.txt")));
}

TEST_F(ExportTest, NameInAMissingFolderIsRefused) {
    OpenReady();
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, "none/out.txt");
        PressButton(dialog, QDialogButtonBox::Save);
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(App.Boxes[0].Title, "Quillmoor: Save Results");
    EXPECT_TRUE(App.Boxes[0].Text.contains(QString::fromStdString(Temp.Make("none"))));
    EXPECT_TRUE(Writer.Files.empty());
    EXPECT_FALSE(QDir(QString::fromStdString(Temp.Make("none"))).exists());
}

// Qt's dialog would read quotes in a typed name as a list of names; here every typed name
// names one file, whatever characters it holds, in the folder the dialog shows, where "\"
// parts folders as "/" does.
TEST_F(ExportTest, TypedNameIsTakenAsItStands) {
    const std::string odd = "we*ird?<>|:\"x y \xC3\xA9.txt";
    const struct {
        QString Typed;
        std::string Written;  // below the temporary folder
    } cases[] = {
        {"ab\"cd.txt", "ab\"cd.txt"},     {QString::fromStdString(odd), odd},
        {"\"quoted\"", "\"quoted\".txt"}, {"sub\\b|c", "sub/b|c.txt"},
        {"sub/in.txt", "sub/in.txt"},     {"sub\\deep/..\\up", "sub/up.txt"},
    };
    QDir(QString::fromStdString(Temp.Path())).mkpath("sub/deep");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        Writer.Files.clear();
        OpenReady();  // a dialog that offers no name of an earlier case, nor its folder
        ExportAs(c.Typed);
        EXPECT_EQ(Writer.Files.size(), 1u);
        EXPECT_TRUE(Writer.Files.contains(Temp.Make(c.Written)));
        EXPECT_EQ(Form->Export_Save->FileName(), QString::fromStdString(Temp.Make(c.Written)));
    }
    EXPECT_TRUE(App.Boxes.empty());
}

// A name that begins with a drive letter, ":" and "\" is a drive path: it names a file in its
// drive's folder, which must exist, and an unknown drive is refused as a missing folder is. A
// "\" first begins at the root of the drive the dialog shows. A file on a drive that cannot
// be written is named by its drive path.
TEST_F(ExportTest, DrivePathsAreReadThroughTheDriveTable) {
    const TempFolder drive;  // the host folder of drive E:
    drive.AddFolder("Data");
    Volume.AddDrive('e', DiskSpace{1, 512, 100, 200});
    Volume.MapToHost('e', drive.Path());
    OpenReady();
    const auto type = [](QFileDialog& dialog, const QString& name) {
        NameField(dialog).clear();
        TypeName(dialog, name);
        PressButton(dialog, QDialogButtonBox::Save);
    };
    Export([&](QFileDialog& dialog) {
        for (const char* refused : {"Q:\\Data\\drv.txt", "E:\\None\\drv.txt", "E:drv.txt"}) {
            type(dialog, refused);
            EXPECT_TRUE(dialog.isVisible()) << refused;
        }
        type(dialog, "E:\\Data");  // opens the folder
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(drive.Make("Data")));
        type(dialog, "\\top");
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(App.Boxes.size(), 3u);
    EXPECT_EQ(App.Boxes[0].Text,
              "The folder Q:\\Data does not exist.\nCheck the name and try again.");
    EXPECT_EQ(App.Boxes[1].Text,
              "The folder E:\\None does not exist.\nCheck the name and try again.");
    EXPECT_EQ(App.Boxes[2].Text,
              "The name E:drv.txt cannot be read: a drive path begins with its drive's letter, "
              "\":\" and \"\\\", as E:\\drv.txt does.");
    for (const auto& box : App.Boxes) EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(Writer.Files.size(), 1u);
    EXPECT_TRUE(Writer.Files.contains(drive.Make("top.txt")));

    ExportAs("e:\\Data\\drv");
    EXPECT_TRUE(Writer.Files.contains(drive.Make("Data/drv.txt")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Temp.Make("E:\\Data\\drv.txt"))));

    Writer.Failing.insert(drive.Make("Data/kept.txt"));
    ExportAs("E:\\Data\\kept.txt");
    ASSERT_EQ(App.Boxes.size(), 4u);
    EXPECT_EQ(App.Boxes[3].Icon, QMessageBox::Critical);
    EXPECT_EQ(App.Boxes[3].Text, "Cannot write the file E:\\Data\\kept.txt: Access is denied.");
}

// A name too long for the folder, and a path whose bytes Qt's text has lost, get a message
// and leave the dialog open; a typed folder's name opens that folder.
TEST_F(ExportTest, RefusedNamesSayWhy) {
    const std::string notText = Temp.Make("bin\xFF");
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(QByteArray::fromStdString(notText))) ||
                ::mkdir(notText.c_str(), 0755) == 0);
    const QString lookAlike = QString::fromStdString(Temp.Path()) + "/bin\uFFFD";
    QDir().mkdir(lookAlike);  // the folder a lossy reading of the name would reach
    const QString longName = QString(296, 'x') + ".txt";
    OpenReady();
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, longName);
        QPushButton* save =
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
        EXPECT_TRUE(save->isEnabled());
        PressButton(dialog, QDialogButtonBox::Save);
        EXPECT_TRUE(dialog.isVisible());
        NameField(dialog).setFocus();
        QTest::keyClick(&NameField(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());

        NameField(dialog).clear();
        TypeName(dialog, "bin\uFFFD/out.txt");
        PressButton(dialog, QDialogButtonBox::Save);
        EXPECT_TRUE(dialog.isVisible());

        NameField(dialog).clear();
        TypeName(dialog, "bin\uFFFD");
        PressButton(dialog, QDialogButtonBox::Save);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.directory().absolutePath(), lookAlike);
    });
    ASSERT_EQ(App.Boxes.size(), 3u);
    for (const auto& box : App.Boxes) {
        EXPECT_EQ(box.Icon, QMessageBox::Warning);
        EXPECT_EQ(box.Title, "Quillmoor: Save Results");
    }
    const QString tooLong = "The name " + QString(40, 'x') + "\u2026" + QString(12, 'x') + ".txt" +
                            " is too long: it takes 300 bytes, and a name in this folder may "
                            "take 255.\nChoose a shorter name.";
    EXPECT_EQ(App.Boxes[0].Text, tooLong);
    EXPECT_EQ(App.Boxes[1].Text, tooLong);
    EXPECT_EQ(App.Boxes[2].Text, "The name " + lookAlike +
                                     "/out.txt holds bytes that are not text, and cannot be "
                                     "written to safely.\nChoose another folder or name.");
    EXPECT_TRUE(Writer.Files.empty());
}

TEST_F(ExportTest, FileThatCannotBeWrittenIsReportedAndKept) {
    const std::string kept = Temp.Make("kept.txt");
    WriteFile(kept, "old");
    Writer.Failing.insert(kept);
    OpenReady();
    SetRows({{"Data", "1", "2", "3.00"}});
    const auto before = Shown();
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, "kept.txt");
        AnswerNextBox(QMessageBox::Yes);  // replace it
        PressButton(dialog, QDialogButtonBox::Save);
    });
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(App.Boxes[0].Title, "Brackenfell");
    EXPECT_EQ(App.Boxes[0].Text,
              QString::fromStdString("Cannot write the file " + kept + ": Access is denied."));
    EXPECT_EQ(ReadFile(kept), "old");
    EXPECT_EQ(Shown(), before);
}

TEST_F(ExportTest, ReplacingIsConfirmedFirst) {
    WriteFile(Temp.Make("twice.txt"), "old");
    OpenReady();
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, "twice.txt");
        AnswerNextBox(QMessageBox::No);
        PressButton(dialog, QDialogButtonBox::Save);
    });
    EXPECT_TRUE(Writer.Files.empty());
    Export([&](QFileDialog& dialog) {
        TypeName(dialog, "twice.txt");
        AnswerNextBox(QMessageBox::Yes);
        PressButton(dialog, QDialogButtonBox::Save);
    });
    EXPECT_EQ(Writer.Files.size(), 1u);
}

// With the program's own writer the file lands on the disk, whole, with no byte-order mark.
TEST_F(ExportTest, WritesTheFileOnTheDisk) {
    HostFileWriter disk;
    Form = std::make_unique<TMain_Form>(MainServices{Volume, Regional, Clock, Collator, App, disk});
    Form->show();
    Get("Export_Button").setEnabled(true);
    SetRows({{"\xC3\x84rger", "NO SUBS", "1", "0.00"}});
    SetTotals("1", "1", "0.00 MB");
    const auto exportOver = [&](const char* name) {
        Export([&](QFileDialog& dialog) {
            NameField(dialog).clear();
            TypeName(dialog, name);
            AnswerNextBox(QMessageBox::Yes);
            PressButton(dialog, QDialogButtonBox::Save);
        });
    };
    WriteFile(Temp.Make("disk.txt"), std::string(1000, 'x'));
    ::chmod(Temp.Make("disk.txt").c_str(), 0640);
    exportOver("disk.txt");
    EXPECT_EQ(ReadFile(Temp.Make("disk.txt")), "12/16/98,2:05:09 PM\r\n" + kSeparator +
                                                   kHeaderLine + "\xC3\x84rger,NO SUBS,1,0.00\r\n" +
                                                   kSeparator + "TOTAL:,1,1,0.00 MB\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Temp.Make("disk.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(App.Boxes.empty());

    // A read-only file is refused, also for root, and stays as it was.
    WriteFile(Temp.Make("readonly.txt"), "old");
    ::chmod(Temp.Make("readonly.txt").c_str(), 0444);
    exportOver("readonly.txt");
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Text,
              QString::fromStdString("Cannot write the file " + Temp.Make("readonly.txt") +
                                     ": Access is denied."));
    EXPECT_EQ(ReadFile(Temp.Make("readonly.txt")), "old");
    Form.reset();
}

// Qt's dialog would keep its history and view in QtProject.conf under the user's configuration
// folder; the program keeps no settings.
TEST_F(ExportTest, DialogLeavesNoSettingsFile) {
    TempFolder config;
    qputenv("XDG_CONFIG_HOME", config.Path().c_str());
    OpenReady();
    ExportAs("settings.txt");
    Form.reset();
    EXPECT_TRUE(QDir(QString::fromStdString(config.Path()))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
