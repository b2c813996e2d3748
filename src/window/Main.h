// The main window: its controls and components, its state, and the handlers of the drive
// change, Start and Stop, the two scan modes, the export, the options and the menu.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "MainServices.h"
#include "ScanFrames.h"
#include "ScanPump.h"
#include "platform/SearchRec.h"
#include "report/FullTreeCount.h"
#include "report/NumberText.h"
#include "report/TopFolderSummary.h"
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
// The counting of both scan modes is shared with the command line: the window's state is
// theirs (FullTreeCounters, SummaryFields), and the window shows what they find (the sinks).
class TMain_Form : public QMainWindow,
                   public FullTreeCounters,
                   public SummaryFields,
                   private FullTreeSink,
                   private SummarySink {
    Q_OBJECT

  public:
    explicit TMain_Form(const MainServices& services, QWidget* parent = nullptr);
    ~TMain_Form() override;

    // The controls, named as in Main.ui (ui->BtnGo, ui->StringGrid1, ...).
    std::unique_ptr<Ui::TMain_Form> ui;
    // Created hidden with the window and owned by it, shown without being modal.
    TAboutBox* AboutBox = nullptr;

    // Non-visual components. The full-tree report's two scanners share one paced pump.
    ScanPump FullTreePump;
    TTreeScanner TreeScanner1;
    TTreeScanner TreeScanner2;
    TFtw Ftw1;
    // The save dialog of the export, made at the first export, which sets its filter, title and
    // folder each time.
    SaveDialog* Export_Save = nullptr;

    // Window state besides the counters and fields of the two modes (Start zeroes the first
    // four counters of the full-tree report).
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
    // MainOptions.cpp: the log path's caption, drawn where the options beside it leave room.
    void ShowLogPath(const std::string& path);
    // Sets a label's caption; a label marked autoSize in Main.ui fits itself to the text.
    static void SetCaption(QLabel& label, const std::string& text);
    // MainFullTree.cpp: the full-tree branch of Start; it ends by restoring the cursor.
    void RunFullTreeReport();
    void ShowFrame();
    void ShowProgress();
    // Whatever reads the grid or the totals calls this first: during a full-tree scan it
    // writes what the scan holds back until its next frame.
    void CatchUpResults();
    void RemoveOpenRow();
    // What the full-tree report's counting finds, into the log list and the grid.
    void AddLogLine(std::string_view line) override;
    void FinishRow(const RowTexts& row) override;
    void SetFileCells(const std::string& files, const std::string& size) override;
    void SetSubFolderCell(int row, const std::string& text) override;
    void WriteLogFile();
    // The log file of the full-tree report, beside the program: the path the log option shows.
    std::string LogFileName() const;
    // MainExport.cpp: a file the window writes as the user knows it, for its error box: its
    // drive path where it lies on a drive, its host path otherwise.
    std::string FileShownAs(const std::string& hostPath) const;
    // MainSummary.cpp: the summary branch of Start; it ends by restoring the cursor.
    void RunTopFolderSummary();
    void ScanTopFolders();
    void ShowFileTotals();
    void ShowSummaryTotals();
    void ReportCompletion();
    // What the summary's counting finds, into the grid and the totals labels.
    void SetCell(int col, int row, const std::string& text) override;
    void AddEmptyRow() override;
    void SubFolderStarted() override;
    void FileTotalsChanged() override;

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
    // The totals are made only when they are shown, once a folder has ended since.
    bool TotalsDue = false;
    // The counting of the two modes.
    FullTreeCount FullTree;
    TopFolderSummary Summary;
    // The last window of the program that had the focus, to tell the About box's giving it
    // back from every other activation.
    QPointer<QWindow> lastFocusWindow_;
};
