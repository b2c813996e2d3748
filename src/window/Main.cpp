#include "Main.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <iterator>

#include "About.h"
#include "DriveFigures.h"
#include "FormFont.h"
#include "ProgramIcon.h"
#include "controls/ApplicationServices.h"
#include "controls/ButtonPictures.h"
#include "controls/DialogKeys.h"
#include "platform/FileSystem.h"
#include "platform/RegionalSettings.h"
#include "ui_Main.h"

namespace {

constexpr int kClientWidth = 663;
constexpr int kClientHeight = 490;

}  // namespace

TMain_Form::TMain_Form(const MainServices& services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TMain_Form>()),
      FullTreePump(services.App),
      TreeScanner1(services.Files, services.Collator, FullTreePump),
      TreeScanner2(services.Files, services.Collator, FullTreePump),
      Ftw1(services.Files),
      Services(services),
      FullTree(*this, services.Files, TreeScanner2, *this, RegionalSeparators),
      Summary(*this, services.Files, *this, RegionalSeparators) {
    setFont(FormFont(13));
    ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    centralWidget()->setFixedSize(kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->property("autoSize").toBool()) label->adjustSize();
    }

    // The log path grows under "Show all Folders": it lies beneath the controls beside it.
    ui->Log_Path->lower();
    // A text of spaces only does not survive the window's description.
    ShowLogPath(std::string(12, ' '));
    ui->BitBtn1->SetKind(ButtonKind::Close);
    ui->BtnGo->SetKind(ButtonKind::Yes);
    ui->Export_Button->setIcon(ExportPicture());
    QWidget* const tabOrder[] = {ui->BitBtn1,
                                 ui->DriveComboBox1,
                                 ui->DirectoryListBox1,
                                 ui->StringGrid1,
                                 ui->File_Mask,
                                 ui->Option_Group->Button(0),
                                 ui->Option_Group->Button(1),
                                 ui->Check_Log,
                                 ui->Folder_check,
                                 ui->BtnGo,
                                 ui->Export_Button};
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    new DialogKeys(*this);

    TreeScanner1.SetInitialDirectory("C:\\");
    TreeScanner1.SetFileMask("*.*");
    Ftw1.StartPath = "c:\\";
    Ftw1.Filter = "*.*";
    ui->DirectoryListBox1->Bind(Services.Files, Services.Collator, Services.App);
    ui->DriveComboBox1->Bind(Services.Files, *ui->DirectoryListBox1, Services.App);
    WireHandlers();
    ReadRegionalSettings();

    FormCreate();
    AboutBox = new TAboutBox(this);
}

TMain_Form::~TMain_Form() = default;

void TMain_Form::WireHandlers() {
    ApplicationServices& app = Services.App;
    const auto on = [&](auto* sender, auto signal, void (TMain_Form::*handler)()) {
        connect(sender, signal, this, app.Guard([this, handler] { (this->*handler)(); }));
    };
    on(ui->DriveComboBox1, &DriveComboBox::Change, &TMain_Form::DriveComboBox1Change);
    on(ui->BtnGo, &QPushButton::clicked, &TMain_Form::btnGo1Click);
    on(ui->Export_Button, &QPushButton::clicked, &TMain_Form::Export_ButtonClick);
    on(ui->Folder_check, &QCheckBox::clicked, &TMain_Form::Folder_checkClick);
    on(ui->Option_Group, &RadioGroup::Click, &TMain_Form::Option_GroupClick);
    on(ui->Check_Log, &QCheckBox::clicked, &TMain_Form::Check_LogClick);
    on(ui->About1, &QAction::triggered, &TMain_Form::About1Click);
    on(ui->Exit1, &QAction::triggered, &TMain_Form::Exit1Click);
    on(&app, &ApplicationServices::RegionalSettingsChanged, &TMain_Form::ReadRegionalSettings);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            app.Guard<QWindow*>([this](QWindow* focused) { FocusWindowChanged(focused); }));

    // The scanners and the walker call their handlers from inside Start, which is guarded.
    TreeScanner1.OnDirectoryFound = [this](TTreeScanner& s) { TreeScanner1DirectoryFound(s); };
    TreeScanner1.OnFileFound = [this](TTreeScanner& s) { TreeScanner1FileFound(s); };
    TreeScanner1.OnDirectoryDone = [this](TTreeScanner& s) { TreeScanner1DirectoryDone(s); };
    TreeScanner2.OnDirectoryFound = [this](TTreeScanner& s) { TreeScanner2DirectoryFound(s); };
    // A count on the file system's threads keeps the window live as TreeScanner2's walk does.
    FullTree.WhileCounting = [this] {
        FullTreePump.ProcessMessages();
        ShowFrame();
    };
    FullTree.StopAsked = [this] { return !TreeScanner1.FContinueSearch; };
    Ftw1.OnProcessFile = [this](const std::string& path, const TSearchRec& info) {
        return Ftw1ProcessFile(path, info);
    };
}

void TMain_Form::FormCreate() {
    AboutShown = false;
}

void TMain_Form::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    Services.App.Run([this] { FirstShow(); });
}

// Runs before the first paint, so the value labels' design texts are never seen. It always
// completes: a drive that cannot be entered is reported and the window shows all the same.
void TMain_Form::FirstShow() {
    Services.App.Run([this] { ui->DriveComboBox1->SelectWorkingDrive(); });
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    if (focusWidget() == nullptr) focusNextChild();
    // The first activation; every later one that counts comes from the About box.
    FormActivate();
}

void TMain_Form::FocusWindowChanged(QWindow* focused) {
    if (focused == nullptr) return;
    const QWindow* before = lastFocusWindow_;
    lastFocusWindow_ = focused;
    if (focused == windowHandle() && before != nullptr && before == AboutBox->windowHandle()) {
        FormActivate();
    }
}

void TMain_Form::FormActivate() {
    if (AboutShown) return;
    ResetResults();
    SetCaption(*ui->lblFiles, "");
    SetCaption(*ui->lblFolders, "");
    SetCaption(*ui->lblBytes, "");
}

void TMain_Form::DriveComboBox1Change() {
    ResetResults();
    ui->DirectoryListBox1->SetDirectory("\\");
}

void TMain_Form::ResetResults() {
    StringGrid& grid = *ui->StringGrid1;
    const int widths[] = {150, 90, 50, 90};
    for (int col = 0; col < 4; ++col) grid.SetColWidth(col, widths[col]);

    const char drive = ui->DriveComboBox1->Drive();
    const RowTexts header = HeaderRow(drive);
    for (int col = 0; col < 4; ++col) grid.SetCell(col, 0, header[col]);
    grid.SetRowCount(2);
    for (int col = 0; col < 4; ++col) grid.SetCell(col, 1, "");

    // A failed query leaves all four counts 0, which reads 0.0000 GB.
    DiskSpace space;
    Services.Files.GetDiskFreeSpace(std::string{drive, ':', '\\'}, space);
    const DriveGigabytes gb = DriveSpaceInGB(space);
    SetCaption(*ui->lblDisk_Size, GigabyteText(gb.Total, RegionalSeparators));
    SetCaption(*ui->lblDisk_Free, GigabyteText(gb.Free, RegionalSeparators));
}

void TMain_Form::btnGo1Click() {
    if (TreeScanner1.SearchInProgress()) {
        TreeScanner1.FContinueSearch = false;
        return;
    }
    ResetResults();
    ui->ListBox1->Clear();
    SubFolderCount = 0;
    FolderCount = 0;
    FileCount = 0;
    TotalBytes = 0;
    // The mode restores the cursor when it ends; the scope does it on any other way out.
    const BusyCursorScope busy(Services.App.Cursor());
    if (ui->Folder_check->isChecked()) {
        RunFullTreeReport();
    } else {
        RunTopFolderSummary();
    }
}

void TMain_Form::ReadRegionalSettings() {
    RegionalSeparators = SeparatorsFrom(Services.Regional.Read());
}

void TMain_Form::SetCaption(QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
    if (label.property("autoSize").toBool()) label.adjustSize();
}
