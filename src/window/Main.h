// The main window: its controls and components, its state, and the handlers of the drive
// change, Start and Stop, the two scan modes, the export, the options and the menu.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "MainServices.h"
#include "NestedFolderCounts.h"
#include "NumberText.h"
#include "ScanFrames.h"
#include "platform/SearchRec.h"
#include "traversal/Traverse.h"
#include "traversal/TreeScan.h"

namespace Ui {
class TMain_Form;
}
class QLabel;
class QWindow;
class SaveDialog;
class TAboutBox;

// The handlers' bodies live by topic: Main.cpp the start-up, activation, drive change,
// ResetResults and Start/Stop; MainFullTree.cpp the full-tree report; MainSummary.cpp the
// top-level folder summary; MainExport.cpp the export; MainOptions.cpp the options and menu.
class TMain_Form : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMain_Form(const MainServices& services, QWidget* parent = nullptr);
    ~TMain_Form() override;

    // The controls, named as in Main.ui (ui->BtnGo, ui->StringGrid1, ...).
    std::unique_ptr<Ui::TMain_Form> ui;
    // Created hidden with the window and owned by it, shown without being modal.
    TAboutBox* AboutBox = nullptr;

    // Non-visual components.
    TTreeScanner TreeScanner1;
    TTreeScanner TreeScanner2;
    TFtw Ftw1;
    // The save dialog of the export, made at the first export, which sets its filter, title and
    // folder each time.
    SaveDialog* Export_Save = nullptr;

    // Window state. Counters of the full-tree report; Start zeroes the first four.
    std::int64_t FileCount = 0;
    std::int64_t FolderCount = 0;
    std::int64_t TotalBytes = 0;
    std::int64_t SubFolderCount = 0;
    std::int64_t FolderFileCount = 0;
    std::int64_t FolderBytes = 0;
    // Fields of the top-level folder summary.
    std::string SearchSpec;
    std::string CurrentPath;
    std::string SearchMask;
    int SeparatorPos = 0;
    int FindStatus = 0;
    int GridRow = 0;
    std::int32_t SearchAttr = 0;
    TSearchRec SearchRec;
    long double SummaryFiles = 0;
    long double SummaryFolders = 0;
    long double SummaryBytes = 0;
    long double TreeBytes = 0;
    // The summary's two hidden name lists, ListBox2 and ListBox3: only their counts are ever
    // read, so the names themselves are not kept.
    std::int64_t ListBox2Count = 0;
    std::int64_t ListBox3Count = 0;
    bool AboutShown = false;

    // Handlers (Main.cpp).
    void FormCreate();
    void FormActivate();
    void DriveComboBox1Change();
    void btnGo1Click();
    // Full-tree report (MainFullTree.cpp).
    void TreeScanner1DirectoryFound(TTreeScanner& Sender);
    void TreeScanner1FileFound(TTreeScanner& Sender);
    void TreeScanner1DirectoryDone(TTreeScanner& Sender);
    void TreeScanner2DirectoryFound(TTreeScanner& Sender);
    // Top-level folder summary (MainSummary.cpp).
    Action Ftw1ProcessFile(const std::string& Path, const TSearchRec& Info);
    // Export (MainExport.cpp).
    void Export_ButtonClick();
    // Options and menu (MainOptions.cpp).
    void Folder_checkClick();
    void Option_GroupClick();
    void Check_LogClick();
    void About1Click();
    void Exit1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    // MainFullTree.cpp: a close during the full-tree report stops it, without a log.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Main.cpp.
    void ResetResults();
    void WireHandlers();
    void FirstShow();
    void FocusWindowChanged(QWindow* focused);
    void ReadRegionalSettings();
    // Sets a label's caption; a label marked autoSize in Main.ui fits itself to the text.
    static void SetCaption(QLabel& label, const std::string& text);
    // MainFullTree.cpp: the full-tree branch of Start; it ends by restoring the cursor.
    void RunFullTreeReport();
    void CountSubFolders();
    void FinishFolderRow();
    void ShowFrame();
    void ShowProgress();
    void WriteFileCells();
    void RemoveOpenRow();
    void WriteLogFile();
    // The log file of the full-tree report, beside the program: the path the log option shows.
    std::string LogFileName() const;
    // MainSummary.cpp: the summary branch of Start; it ends by restoring the cursor.
    void RunTopFolderSummary();
    void ScanTopFolders();
    void CountWorkingFolder(const std::string& folderText);
    void WalkSubFolders(const std::string& workingFolder);
    void ShowFileTotals();
    void ShowSummaryTotals();
    void CollapseDoubleSeparator();
    void ReportCompletion();

    MainServices Services;
    // The separators of the number texts, read at start and on each change of the settings.
    Separators RegionalSeparators;
    bool shown_ = false;
    // The summary's painting, once a frame while it walks.
    ScanFrames SummaryFrames{*this};
    // The full-tree report's painting, once a frame while it pumps.
    ScanFrames FullTreeFrames{*this};
    // A close during the full-tree report: that scan writes no log.
    bool ClosedDuringScan = false;
    // The full-tree report's open row. The grid is told of the rows above it only once a
    // frame, since each new row costs the view a layout.
    int OpenRow = 1;
    // Texts made only when they are shown: the Files and size cells of the last row since
    // its last file, and the totals since the end of a folder.
    bool FileCellsDue = false;
    bool TotalsDue = false;
    // The nested counts of the full-tree report, for the folders still to come.
    NestedFolderCounts KnownSubFolders{Services.Collator};
    // The last window of the program that had the focus, to tell the About box's giving it
    // back from every other activation.
    QPointer<QWindow> lastFocusWindow_;
};
