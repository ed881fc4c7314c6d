#include "app/startup_dialog.h"

#include <cstdio>
#include <system_error>

#include <QCoreApplication>
#include <QFileDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>

#include "data/files/basic_settings.h"
#include "data/files/file_util.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "models/files/timetable_files.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/link_labels.h"

std::function<bool(QWidget*, int&, int&)> CDataSettingDlg::newDataDialog;
std::function<void(QWidget*)>& CDataSettingDlg::SchoolInfoDialog() { return RegisteredSchoolInfoDialog(); }

namespace {
constexpr char kDialogCaption[] = "データ設定";
constexpr char kNoDataText[] = "翠環のデータが指定のﾃﾞｨﾚｸﾄﾘに存在しません。";
constexpr char kBasicSettingsFile[] = "KLMBAS00.DAT";
constexpr char kMark[] = "  ●  ";
constexpr char kNoMark[] = "       ";
constexpr int kMarkColumn = 4;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }
QString FromPath(const fs::path& path) { return QString::fromStdString(path.string()); }

void Information(const char* text) {
    ShowMessage(text, kDialogCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

bool HasBasicSettings(const fs::path& folder) {
    return !folder.empty() && FileExists(ResolveExistingPath(folder, kBasicSettingsFile));
}

// The folder browser may move the current directory; the settings files and the shipped templates
// are found there, so it is put back whatever its length.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() { kept_ = fs::current_path(error_); }
    ~CurrentDirectoryKeeper() {
        std::error_code ec;
        if (!error_ && fs::current_path(ec) != kept_) fs::current_path(kept_, ec);
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::error_code error_;
    fs::path kept_;
};

// The timetable that the period list of folder names for the whole year, without its extension:
// the one the school has in hand, which the next start and kelmor-cli take. "" when the folder has
// no list, the list cannot be read or it names none (a 時間割保存 cut short past its commit names
// the timetable it saved: the start makes the list follow it). Only reads.
std::string TimetableTheListNames(const fs::path& folder) {
    if (folder.empty()) return {};
    // A save cut short past its commit that the start will make the list follow names it already.
    if (std::string followed = TimetableAPeriodListFollowNames(folder, 0); !followed.empty()) return followed;
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(PeriodListFileToRead(folder), list, problems) != 0 || list.empty()) return {};
    return PeriodTimetableFileName(list.front());
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void SetUpList(QTableWidget* list, const std::vector<std::pair<const char*, int>>& columns) {
    list->setColumnCount(int(columns.size()));
    QStringList headers;
    for (int i = 0; i < int(columns.size()); ++i) {
        headers << Q(columns[std::size_t(i)].first);
        list->setColumnWidth(i, columns[std::size_t(i)].second);
    }
    list->setHorizontalHeaderLabels(headers);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setHighlightSections(false);
    list->verticalHeader()->hide();
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideNone);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 224));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    list->setPalette(palette);
}
}  // namespace

// ---- Title dialog ----

CTitleChangeDlg::CTitleChangeDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("タイトル変更"));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(50 * c, 5 * l + 40);
    edit_ = new SjisLineEdit(this);
    SetDlgCtrlID(edit_, kTitleEdit);
    edit_->SetByteLimit(kTitleMaxBytes);
    edit_->setGeometry(2 * c, l, 46 * c, l + 8);
    auto* execute = new QPushButton(Q("実 行(&E)"), this);
    SetDlgCtrlID(execute, kExecuteButton);
    auto* cancel = new QPushButton(Q("取 消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelButton);
    PlaceBottomButton(this, execute, 0, 2, 0);
    PlaceBottomButton(this, cancel, 1, 2, 1);
    execute->setDefault(true);
    connect(execute, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTitleChangeDlg::showEvent(QShowEvent* event) {
    edit_->SetSjisText(title);
    QDialog::showEvent(event);
    CenterWindowHigh(this);
}

void CTitleChangeDlg::OnExecute() {
    char field[kTitleMaxBytes];
    SetField(field, edit_->SjisText());
    title = FieldText(field);
    accept();
}

// ---- Data-setting dialog ----

CDataSettingDlg::CDataSettingDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q(kDialogCaption));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int width = 64 * c, height = 24 * l;
    setFixedSize(width, height);

    auto label = [this, c](int id, const char* text, int top) {
        auto* item = new QLabel(Q(text), this);
        SetDlgCtrlID(item, id);
        item->setGeometry(c, top, 8 * c, 0);
        return item;
    };
    const int row = l + 8;
    const int buttonWidth = 14 * c;
    const int fieldLeft = 10 * c, fieldWidth = width - fieldLeft - buttonWidth - 3 * c;

    label(111, "ﾀｲﾄﾙ", l)->resize(8 * c, row);
    title_ = new QLabel(this);
    SetDlgCtrlID(title_, kTitleStatic);
    title_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    title_->setGeometry(fieldLeft, l, fieldWidth, row);

    label(110, "ﾃﾞｨﾚｸﾄﾘ", l + 2 * row)->resize(8 * c, row);
    folderLabel_ = new CPathLabel(this);
    SetDlgCtrlID(folderLabel_, kFolderLabel);
    folderLabel_->setGeometry(fieldLeft, l + 2 * row, fieldWidth, row);

    auto button = [this](int id, const char* text) {
        auto* item = new QPushButton(Q(text), this);
        SetDlgCtrlID(item, id);
        return item;
    };
    QPushButton* titleButton = button(kTitleButton, "ﾀｲﾄﾙ変更(&U)");
    titleButton->setGeometry(width - c - buttonWidth, l, buttonWidth, row);
    QPushButton* folderButton = button(kFolderButton, "ﾃﾞｨﾚｸﾄﾘ(&D)");
    folderButton->setGeometry(width - c - buttonWidth, l + 2 * row, buttonWidth, row);
    QPushButton* schoolButton = button(kSchoolInfoButton, "学校情報設定(&S)");
    schoolButton->setGeometry(width - c - buttonWidth, l + 4 * row, buttonWidth, row);
    QPushButton* executeButton = button(kExecuteButton, "実 行(&G)");
    QPushButton* newButton = button(kNewButton, "新 規(&N)");
    QPushButton* exitButton = button(kExitButton, "終 了(&E)");

    label(1126, "ﾌｧｲﾙ", l + 4 * row)->resize(8 * c, row);
    list_ = new QTableWidget(this);
    SetDlgCtrlID(list_, kTimetableList);
    SetUpList(list_, {{"ﾌｧｲﾙ名", 80}, {"ｻｲｽﾞ", 50}, {"日付", 70}, {"時間", 60}, {"対象", 40}});
    const int listTop = l + 5 * row + 4;
    list_->setGeometry(c, listTop, width - 2 * c, height - 40 - listTop - 4);

    // The drive choice of the template has no use here: hidden, as its label.
    label(109, "ドライブ", 0)->hide();

    // The bottom row; in the print-layout mode a new data set and a new title are not offered.
    if (g_gridWork.g_printToolMode == 1) {
        PlaceBottomButton(this, exitButton, 0, 2, 0);
        PlaceBottomButton(this, executeButton, 1, 2, 1);
        newButton->hide();
        titleButton->hide();
    } else {
        PlaceBottomButton(this, exitButton, 0, 3, 0);
        PlaceBottomButton(this, newButton, 1, 3, 0);
        PlaceBottomButton(this, executeButton, 2, 3, 1);
    }
    PlaceBottomButton(this, titleButton, 0, 0, -1);
    PlaceBottomButton(this, folderButton, 0, 0, -1);
    executeButton->setDefault(true);

    connect(titleButton, &QPushButton::clicked, this, [this] { OnTitleChange(); });
    connect(folderButton, &QPushButton::clicked, this, [this] { OnFolder(); });
    connect(schoolButton, &QPushButton::clicked, this, [this] { OnSchoolInfo(); });
    connect(executeButton, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { OnExit(); });
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { OnRowSelected(); });
    list_->viewport()->installEventFilter(this);

    // A first start without a data folder shows the program's own folder.
    auto& s = g_settings;
    if (s.g_dataFolder.empty()) s.g_dataFolder = QCoreApplication::applicationDirPath().toStdString();
    FillTimetableList();
    SetFolderLabel(s.g_dataFolder);
    ReadDataTitle();
}

CDataSettingDlg::~CDataSettingDlg() = default;

void CDataSettingDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CenterWindowHigh(this);
}

QPushButton* CDataSettingDlg::Button(int id) const { return qobject_cast<QPushButton*>(GetDlgItem(const_cast<CDataSettingDlg*>(this), id)); }

QString CDataSettingDlg::TitleShown() const { return title_->text(); }

void CDataSettingDlg::FillTimetableList() {
    filling_ = true;
    list_->clearContents();
    // The timetable the folder's period list names is listed in the list's spelling, which every
    // reader reads, kelmor-cli too.
    const std::string named = TimetableTheListNames(g_settings.g_dataFolder);
    const std::vector<SavedFileEntry> files = ListSavedTimetables(g_settings.g_dataFolder, named);
    list_->setRowCount(int(files.size()));
    // Until the user picks a row, the timetable the folder's period list names is the one picked,
    // so that 実行 opens what the school has in hand: that very spelling, not a twin of it.
    namedRow_ = -1;
    for (int row = 0; !named.empty() && namedRow_ < 0 && row < int(files.size()); ++row)
        if (SameTimetablePair(g_settings.g_dataFolder, NameWithoutExtension(files[std::size_t(row)].name), named))
            namedRow_ = row;
    if (!userPicked_) selectedRow_ = namedRow_;
    // The cells are set without a signal each (a folder of thousands of timetables has tens of
    // thousands of cells, each of which the view would measure and mark for painting): the view
    // is told once, of them all, when the table is full.
    QAbstractItemModel* model = list_->model();
    QSignalBlocker quiet(model);
    for (int row = 0; row < int(files.size()); ++row) {
        const SavedFileEntry& file = files[std::size_t(row)];
        char size[24];
        std::snprintf(size, sizeof size, "%6ju", file.size);
        // Names are kept as their bytes on disk (Shift-JIS), shown converted.
        QTableWidgetItem* name = Cell(FromSjis(file.name));
        // The row of the files the list's name takes opens that name, in the list's spelling.
        name->setData(Qt::UserRole, QByteArray::fromStdString(row == namedRow_ ? named + ".KLM" : file.name));
        list_->setItem(row, 0, name);
        QTableWidgetItem* sizeCell = Cell(QString::fromLatin1(size));
        sizeCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(row, 1, sizeCell);
        list_->setItem(row, 2, Cell(QString::fromStdString(std::string(" ").append(SavedFileDateText(file.modified)))));
        list_->setItem(row, 3, Cell(QString::fromStdString(SavedFileTimeText(file.modified))));
        QTableWidgetItem* mark = Cell(Q(row == selectedRow_ ? kMark : kNoMark));
        mark->setTextAlignment(Qt::AlignCenter);
        list_->setItem(row, kMarkColumn, mark);
    }
    quiet.unblock();
    if (model->rowCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
    if (selectedRow_ >= 0 && selectedRow_ < list_->rowCount()) {
        list_->selectRow(selectedRow_);
        list_->scrollToItem(list_->item(selectedRow_, 0));
    }
    filling_ = false;
}

void CDataSettingDlg::OnRowSelected() {
    if (filling_) return;
    userPicked_ = true;
    const QList<QTableWidgetItem*> selected = list_->selectedItems();
    // No row selected (a click beside the rows) is a choice too: 実行 then opens no timetable.
    const int row = selected.isEmpty() ? -1 : selected.first()->row();
    if (selectedRow_ >= 0 && selectedRow_ < list_->rowCount() && list_->item(selectedRow_, kMarkColumn))
        list_->item(selectedRow_, kMarkColumn)->setText(Q(kNoMark));
    selectedRow_ = row;
    if (row >= 0) list_->item(row, kMarkColumn)->setText(Q(kMark));
}

bool CDataSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    // A press beside the rows picks no row: the selection goes, and with it the timetable that
    // 実行 would open (the list alone would keep its selection).
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && !list_->indexAt(press->position().toPoint()).isValid())
            list_->clearSelection();
    }
    return QDialog::eventFilter(watched, event);
}

void CDataSettingDlg::SetFolderLabel(const fs::path& folder) {
    fs::path shown = folder;
    // A trailing separator goes, unless the folder is a root.
    if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();
    folderShown_ = shown;
    // The whole path, also for a data folder kept relative to the installation folder (".").
    std::error_code ec;
    const fs::path whole = fs::absolute(shown, ec).lexically_normal();
    fs::path label = ec ? shown : whole;
    if (!label.has_filename() && label.has_relative_path()) label = label.parent_path();
    folderLabel_->SetLabelPath(label);
}

void CDataSettingDlg::ReadDataTitle() {
    const fs::path folder = folderShown_;
    std::string title;
    if (!HasBasicSettings(folder) || ReadPeriodTitle(folder, kBasicSettingsBaseName, title) != 0) {
        hasTitle_ = 0;
        title_->clear();
        return;
    }
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    title_->setText(FromSjis(title));
    hasTitle_ = 1;
}

fs::path CDataSettingDlg::ChosenFolder() const { return folderShown_; }

void CDataSettingDlg::TakeChosenFolder() {
    auto& s = g_settings;
    s.g_dataFolder = ChosenFolder();
    s.g_fileFolder = s.g_dataFolder;
    s.g_timetableFolder = s.g_dataFolder;
}

bool CDataSettingDlg::BrowseForDataFolder(QWidget* owner, const fs::path& start, fs::path& chosen) {
    const QString folder = QFileDialog::getExistingDirectory(owner, Q("データがあるフォルダを選択してください"),
                                                             FromPath(start), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return false;
    chosen = folder.toStdString();
    return true;
}

void CDataSettingDlg::OnFolder() {
    fs::path chosen;
    bool picked = false;
    {
        CurrentDirectoryKeeper keeper;
        picked = BrowseForDataFolder(this, g_settings.g_dataFolder, chosen);
    }
    if (!picked) return;
    g_settings.g_dataFolder = chosen;
    FillTimetableList();
    SetFolderLabel(chosen);
    ReadDataTitle();
}

void CDataSettingDlg::OnTitleChange() {
    if (hasTitle_ == 0) {
        Information("翠環のデータがありません。");
        return;
    }
    CTitleChangeDlg dialog(this);
    std::string title = Utf8ToSjis(title_->text().toStdString());
    char field[CTitleChangeDlg::kTitleMaxBytes];
    SetField(field, title);
    dialog.title = FieldText(field);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    if (ReplacePeriodTitle(folderShown_, kBasicSettingsBaseName, dialog.title) != 0) {
        // The title on disk stays as it was, and so does the one shown.
        Information("ファイルが書き込めません。");
        return;
    }
    title_->setText(FromSjis(dialog.title));
}

void CDataSettingDlg::OnSchoolInfo() {
    const fs::path folder = g_settings.g_dataFolder;
    if (!HasBasicSettings(folder)) {
        Information(kNoDataText);
        return;
    }
    if (ReadBasicSettingsFile(folder, kBasicSettingsBaseName) == 2) {
        Information("基礎設定ファイル（KLMBAS00.DAT）を読み込めませんでした。");
        return;
    }
    if (!SchoolInfoDialog()) {
        Information(kFunctionNotAvailableText);
        return;
    }
    SchoolInfoDialog()(this);
}

void CDataSettingDlg::OnNew() {
    TakeChosenFolder();
    const auto& dialog = newDataDialog ? newDataDialog : RegisteredNewDataDialog();
    if (!dialog) {
        Information(kFunctionNotAvailableText);
        return;
    }
    int kind = 0, autoPieces = 0;
    if (!dialog(this, kind, autoPieces)) return;
    choice_ = kind;
    autoPieces_ = autoPieces;
    accept();
}

void CDataSettingDlg::OnExecute() {
    TakeChosenFolder();
    if (!HasBasicSettings(g_settings.g_dataFolder)) {
        Information(kNoDataText);
        return;
    }
    selectedTimetable_.clear();
    if (selectedRow_ >= 0 && selectedRow_ < list_->rowCount() && list_->item(selectedRow_, 0))
        selectedTimetable_ = list_->item(selectedRow_, 0)->data(Qt::UserRole).toByteArray().toStdString();
    // The timetable picked is the one the period list names from the start on: a name the list
    // would cut at its blank is refused, and the dialog stays for another pick.
    if (!selectedTimetable_.empty() && !AcceptNamedTimetable(NameWithoutExtension(selectedTimetable_))) {
        selectedTimetable_.clear();
        return;
    }
    char field[CTitleChangeDlg::kTitleMaxBytes];
    SetField(field, Utf8ToSjis(title_->text().toStdString()));
    g_settings.g_dataTitle = FieldText(field);
    choice_ = 6;
    accept();
}

void CDataSettingDlg::OnExit() {
    if (ShowMessage("終了してよろしいですか。", "時間割作成システム", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    QDialog::reject();
}

void CDataSettingDlg::reject() { OnExit(); }
