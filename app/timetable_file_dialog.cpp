#include "app/timetable_file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

#include "app/app_state.h"
#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/timetable_app.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "engine/timetable_load.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

std::function<void(int)> CTimetableFileDlg::clearPrintToolEdits;
std::function<int(const fs::path&, const std::string&)> CTimetableFileDlg::saveExamTimetable;
std::function<int(const fs::path&, const std::string&)> CTimetableFileDlg::loadExamTimetable;

namespace {
constexpr char kMark[] = "  ●  ";
constexpr char kNoMark[] = "       ";
constexpr int kNameMaxBytes = 256;
// Path room that a name leaves for its folder.
constexpr int kPathRoom = 252;
constexpr int kFirstPrintToolScreen = 510;
constexpr int kLastPrintToolScreen = 518;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

bool IsLayoutMode(int mode) { return mode >= TFM_PLD_DELETE && mode <= TFM_PLD_OPEN; }
bool IsExamMode(int mode) { return mode >= TFM_EXAM_DELETE && mode <= TFM_EXAM_OPEN; }
bool IsAssignMode(int mode) { return mode >= TFM_ASSIGN_WHOLE_YEAR; }

bool ExtensionIs(const std::string& name, std::size_t dot, const char* ext) {
    if (name.size() != dot + 4) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) != ext[i]) return false;
    return true;
}

// A '.' within the last four characters must start the extension; the name without it.
bool CheckTailExtension(const std::string& name, const char* ext, int message, std::string& base) {
    const std::size_t from = name.size() > 4 ? name.size() - 4 : 0;
    const std::size_t dot = name.find('.', from);
    if (dot == std::string::npos) {
        base = name;
        return true;
    }
    if (!ExtensionIs(name, dot, ext)) {
        ShowAppMessage(message);
        return false;
    }
    base = name.substr(0, dot);
    return true;
}

// Layout-set names take their first '.'.
bool CheckFirstExtension(const std::string& name, std::string& base) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        base = name;
        return true;
    }
    if (!ExtensionIs(name, dot, "pld")) {
        ShowAppMessage(116);
        return false;
    }
    base = name.substr(0, dot);
    return true;
}

bool FitsFolder(const std::string& name) {
    if (int(name.size()) > kPathRoom - int(g_settings.g_timetableFolder.string().size())) {
        ShowAppMessage(70);
        return false;
    }
    return true;
}

// A name that could leave its folder (a separator, a drive, "..") is refused with what is wrong.
bool PlainName(const std::string& base) { return AcceptUserFileName(base); }

bool IsWorkName(const std::string& name) {
    return name.size() >= 8 && SameNameIgnoringCase(std::string_view(name).substr(0, 8), kWorkTimetableName);
}

// The name checks of the file modes (0 to 8), in their order, each refusal with its message; base
// is the name without its extension. OK runs them before it asks, and every operation again.
bool CheckedBaseName(int mode, const std::string& name, std::string& base) {
    if (IsLayoutMode(mode)) {
        if (!CheckFirstExtension(name, base)) return false;
    } else if (IsExamMode(mode)) {
        if (!CheckTailExtension(name, "skn", 117, base)) return false;
    } else if (!CheckTailExtension(name, "klm", 69, base)) {
        return false;
    }
    if (mode == TFM_DELETE) {
        // A timetable to delete only has to fit the edit.
        if (int(name.size()) > kNameMaxBytes) {
            ShowAppMessage(70);
            return false;
        }
    } else if (!FitsFolder(mode == TFM_OPEN ? base : name)) {
        return false;
    }
    if ((mode == TFM_DELETE || mode == TFM_PLD_DELETE) && IsWorkName(name)) {
        ShowAppMessage(7);
        return false;
    }
    return PlainName(base);
}

void ClearPrintToolEditsOfAllScreens() {
    if (!CTimetableFileDlg::clearPrintToolEdits) return;
    for (int screen = kFirstPrintToolScreen; screen <= kLastPrintToolScreen; ++screen)
        CTimetableFileDlg::clearPrintToolEdits(screen);
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
}  // namespace

const char* TimetableFileModeCaption(int mode) {
    switch (mode) {
    case TFM_DELETE: return "時間割削除";
    case TFM_SAVE: return "時間割保存";
    case TFM_OPEN: return "時間割読込";
    case TFM_PLD_DELETE: return "ＰＬＤファイル削除";
    case TFM_PLD_SAVE: return "ＰＬＤファイル保存";
    case TFM_PLD_OPEN: return "ＰＬＤファイル読込";
    case TFM_EXAM_DELETE: return "試験時間割ファイル削除";
    case TFM_EXAM_SAVE: return "試験時間割ファイル保存";
    case TFM_EXAM_OPEN: return "試験時間割ファイル読込";
    default: return "期間時間割対象変更";
    }
}

const char* TimetableFileModeExtension(int mode) {
    if (IsLayoutMode(mode)) return "pld";
    if (IsExamMode(mode)) return "skn";
    return "klm";
}

fs::path TimetableFileModeFolder(int mode) {
    if (IsExamMode(mode)) return g_settings.g_timetableFolder;
    return CurrentPeriodFolder();
}

std::string PeriodTimetableName(int n) {
    const auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return {};
    return PeriodTimetableFileName(list[std::size_t(n)]);
}

void SetPeriodTimetableName(int n, const std::string& name) {
    auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return;
    PeriodRec& node = list[std::size_t(n)];
    std::memset(node.timetableFile, 0, sizeof node.timetableFile);
    std::memcpy(node.timetableFile, name.data(), std::min(name.size(), sizeof node.timetableFile - 1));
}

// ---- The dialog ----

CTimetableFileDlg::CTimetableFileDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int width = std::max(48 * c, 360), height = 20 * l + 40;
    setFixedSize(width, height);
    list_ = new QTableWidget(this);
    SetDlgCtrlID(list_, kList);
    list_->setGeometry(c, l, width - 2 * c, height - 5 * l - 40);
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setTextElideMode(Qt::ElideNone);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setHighlightSections(false);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 224));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    list_->setPalette(palette);

    auto* label = new QLabel(Q("ファイル名"), this);
    label->setGeometry(c, height - 4 * l - 32, 10 * c, l + 8);
    edit_ = new SjisLineEdit(this);
    SetDlgCtrlID(edit_, kNameEdit);
    edit_->setGeometry(11 * c, height - 4 * l - 32, width - 12 * c, l + 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    auto* cancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(cancel, 2);
    PlaceBottomButton(this, cancel, 0, 2, 0);
    PlaceBottomButton(this, ok, 1, 2, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { ClickRow(row); });
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (filling_) return;
        const QList<QTableWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty()) SelectRow(selected.first()->row());
    });
}

CTimetableFileDlg::~CTimetableFileDlg() = default;

int CTimetableFileDlg::exec() {
    InitDialog();
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void CTimetableFileDlg::InitDialog() {
    if (initialised_) return;
    initialised_ = true;
    setWindowTitle(Q(TimetableFileModeCaption(mode)));
    edit_->setReadOnly(mode != TFM_SAVE && mode != TFM_PLD_SAVE && mode != TFM_EXAM_SAVE);
    if (IsAssignMode(mode)) {
        rememberedName_ = PeriodTimetableName(g_periods.g_curPeriod);
        // The comparison marks the timetable compared with, not the period's own.
        if (compareFlag) {
            const std::string compare(g_periods.g_compareFileName.data(), g_periods.g_compareFileName.size());
            SetPeriodTimetableName(g_periods.g_curPeriod, compare.substr(0, compare.find(' ')));
        }
    }
    list_->setColumnCount(5);
    const bool layouts = IsLayoutMode(mode);
    list_->setHorizontalHeaderLabels({Q("ﾌｧｲﾙ名"), Q("ｻｲｽﾞ"), Q("日付"), Q("時間"), Q(layouts ? "基準時間割" : "対象")});
    const int widths[] = {100, 50, 70, 60, layouts ? 90 : 40};
    for (int i = 0; i < 5; ++i) list_->setColumnWidth(i, widths[i]);
    FillList();
}

std::string CTimetableFileDlg::RowName(int row) const {
    const QTableWidgetItem* item = list_->item(row, 0);
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void CTimetableFileDlg::FillList() {
    filling_ = true;
    list_->clearContents();
    const fs::path folder = TimetableFileModeFolder(mode);
    const std::vector<SavedFileEntry> files = ListSavedFiles(folder, TimetableFileModeExtension(mode));
    const std::string current = PeriodTimetableName(g_periods.g_curPeriod);
    list_->setRowCount(int(files.size()));
    markedRow_ = -1;
    for (int row = 0; row < int(files.size()); ++row) {
        const SavedFileEntry& file = files[std::size_t(row)];
        const std::string base = NameWithoutExtension(file.name);
        QTableWidgetItem* name = Cell(FromSjis(base));
        name->setData(Qt::UserRole, QByteArray::fromStdString(base));
        list_->setItem(row, 0, name);
        QTableWidgetItem* size = Cell(QString::number(qulonglong(file.size)));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(row, 1, size);
        list_->setItem(row, 2, Cell(QString::fromStdString(SavedFileDateText(file.modified))));
        list_->setItem(row, 3, Cell(QString::fromStdString(SavedFileTimeText(file.modified))));
        QString fifth = Q(kNoMark);
        if (IsLayoutMode(mode)) {
            fifth = FromSjis(LayoutSetTimetableText(folder / file.diskName));
        } else if (!current.empty() && SameNameIgnoringCase(current, base) && markedRow_ < 0) {
            fifth = Q(kMark);
            markedRow_ = row;
        }
        QTableWidgetItem* mark = Cell(fifth);
        if (!IsLayoutMode(mode)) mark->setTextAlignment(Qt::AlignCenter);
        list_->setItem(row, kMarkColumn, mark);
    }
    if (markedRow_ >= 0) {
        list_->selectRow(markedRow_);
        list_->scrollToItem(list_->item(markedRow_, 0));
    }
    filling_ = false;
    // Selecting the marked row is a change of the selected row like any other.
    if (markedRow_ >= 0) SelectRow(markedRow_);
}

bool CTimetableFileDlg::RowMarked(int row) const {
    const QTableWidgetItem* item = list_->item(row, kMarkColumn);
    return item && item->text() == Q(kMark);
}

void CTimetableFileDlg::SetMark(int row, bool on) {
    if (QTableWidgetItem* item = list_->item(row, kMarkColumn)) item->setText(Q(on ? kMark : kNoMark));
}

void CTimetableFileDlg::ClickRow(int row) {
    if (row < 0 || row >= list_->rowCount()) return;
    if (!compareFlag) edit_->SetSjisText(RowName(row));
    if (mode != TFM_ASSIGN_PERIOD) return;
    const bool wasMarked = RowMarked(row);
    if (markedRow_ >= 0 && markedRow_ != row) SetMark(markedRow_, false);
    SetMark(row, !wasMarked);
    markedRow_ = wasMarked ? -1 : row;
}

void CTimetableFileDlg::SelectRow(int row) {
    if (IsLayoutMode(mode) || mode == TFM_ASSIGN_PERIOD) return;
    if (row < 0 || row >= list_->rowCount()) return;
    if (markedRow_ >= 0) SetMark(markedRow_, false);
    SetMark(row, true);
    markedRow_ = row;
    edit_->SetSjisText(RowName(row));
}

void CTimetableFileDlg::OnOK() {
    if (mode <= TFM_OPEN) {
        static const struct {
            int screen;
            const char* text;
        } kPlanScreens[] = {{802, "予実のカリキュラム表示画面を閉じてください。"},
                            {803, "予実の実績入力画面を閉じてください。"},
                            {804, "予実のカリキュラム実績表示画面を閉じてください。"}};
        for (const auto& plan : kPlanScreens) {
            if (ScreenOpenFlag(plan.screen) == 1) {
                ShowMessage(plan.text, "時間割ファイル", MB_OK | MB_ICONINFORMATION);
                return;
            }
        }
    }
    std::string name = edit_->SjisText();
    if (int(name.size()) > kNameMaxBytes) {
        ShowAppMessage(70);
        return;
    }
    if (IsAssignMode(mode)) chosenName = name;
    if (name.empty() || name[0] == ' ') {
        ShowAppMessage(107);
        return;
    }
    const std::size_t dot = name.find('.');
    std::size_t keep = name.size();
    while (keep > 0 && name[keep - 1] == ' ' && (dot == std::string::npos || keep - 1 > dot)) --keep;
    name.resize(keep);
    if ((mode == TFM_DELETE || mode == TFM_PLD_DELETE) && IsWorkName(name)) {
        ShowAppMessage(7);
        return;
    }
    if (!IsAssignMode(mode)) {
        // A name that cannot be taken is refused before the user is asked to go on with it.
        std::string base;
        if (!CheckedBaseName(mode, name, base)) return;
        static const char* const kConfirm[] = {"削除してもよろしいですか。", "データの書込をしてもよろしいですか。",
                                               "データの読込をしてもよろしいですか。"};
        static const char* const kExamCaptions[] = {"試験ファイル削除", "試験ファイル保存", "試験ファイル読込"};
        const char* caption = IsExamMode(mode) ? kExamCaptions[mode - TFM_EXAM_DELETE] : TimetableFileModeCaption(mode);
        if (ShowMessage(kConfirm[mode % 3], caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES) return;
    }
    int done = 0;
    switch (mode) {
    case TFM_DELETE: done = DeleteTimetable(name); break;
    case TFM_SAVE: done = SaveTimetable(name); break;
    case TFM_OPEN: done = OpenTimetableFile(name); break;
    case TFM_PLD_DELETE: done = DeleteLayoutSetFile(name); break;
    case TFM_PLD_SAVE: done = SaveLayoutSet(name); break;
    case TFM_PLD_OPEN: done = ChooseLayoutSet(name); break;
    case TFM_EXAM_DELETE: done = DeleteExamTimetable(name); break;
    case TFM_EXAM_SAVE: done = SaveExamTimetable(name); break;
    case TFM_EXAM_OPEN: done = OpenExamTimetable(name); break;
    default: done = AssignToPeriod(); break;
    }
    if (done != 1) return;
    if (!IsAssignMode(mode)) chosenName = name;
    accept();
}

int CTimetableFileDlg::DeleteTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_DELETE, name, base)) return 0;
    const fs::path folder = TimetableFileModeFolder(mode);
    DeleteTimetablePair(folder, base);
    const int n = g_periods.g_curPeriod;
    if (SameNameIgnoringCase(PeriodTimetableName(n), base)) {
        // The period keeps a timetable when one is left in its folder.
        const std::vector<SavedFileEntry> left = ListSavedFiles(folder, "klm");
        SetPeriodTimetableName(n, left.empty() ? std::string() : NameWithoutExtension(left.front().name));
    }
    return 1;
}

int CTimetableFileDlg::SaveTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_SAVE, name, base)) return 0;
    if (SaveTimetableFiles(TimetableFileModeFolder(mode), base) != 0) {
        ShowAppMessage(2);
        return 0;
    }
    // The period names the timetable only once it is on disk.
    SetPeriodTimetableName(g_periods.g_curPeriod, base);
    g_flags.g_timetableUnsaved = 0;
    return 1;
}

int CTimetableFileDlg::OpenTimetableFile(const std::string& name) {
    if (g_flags.g_curScreen != -1) ClearPrintToolEditsOfAllScreens();
    return OpenTimetable(name, nullptr);
}

int CTimetableFileDlg::DeleteLayoutSetFile(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_DELETE, name, base)) return 0;
    DeleteLayoutSet(TimetableFileModeFolder(mode), base);
    return 1;
}

int CTimetableFileDlg::SaveLayoutSet(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_SAVE, name, base)) return 0;
    // The working set is kept in the timetable folder, where the print-layout tool writes it.
    if (CopyLayoutSet(g_settings.g_timetableFolder, TimetableFileModeFolder(mode), base, g_app.g_printToolUnsaved) != 0) {
        ShowMessage("ＰＬＤファイルが保存できませんでした。", "ＰＬＤファイル保存", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (g_flags.g_curScreen == -1) {
        g_app.g_printToolCellCount = 0;
        g_app.g_printToolTextUsed = 0;
        ClearPrintToolEditsOfAllScreens();
    }
    return 1;
}

int CTimetableFileDlg::ChooseLayoutSet(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_OPEN, name, base)) return 0;
    for (int kind = 1; kind <= 9; ++kind) g_app.g_printToolUnsaved[std::size_t(kind)] = 0;
    g_layoutSets.g_pldSetName = base;
    return 1;
}

int CTimetableFileDlg::DeleteExamTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_EXAM_DELETE, name, base)) return 0;
    DeleteExamPair(g_settings.g_timetableFolder, base);
    return 1;
}

int CTimetableFileDlg::SaveExamTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_EXAM_SAVE, name, base)) return 0;
    if (!saveExamTimetable || saveExamTimetable(g_settings.g_timetableFolder, base) != 0) {
        ShowAppMessage(2);
        return 0;
    }
    g_flags.g_timetableUnsaved = 0;
    return 1;
}

int CTimetableFileDlg::OpenExamTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_EXAM_OPEN, name, base)) return 0;
    if (!loadExamTimetable) {
        ShowMessage(kFunctionNotAvailableText, TimetableFileModeCaption(mode));
        return 0;
    }
    loadExamTimetable(g_settings.g_timetableFolder, base);
    return 1;
}

int CTimetableFileDlg::AssignToPeriod() {
    const int n = g_periods.g_curPeriod;
    if (compareFlag) {
        SetPeriodTimetableName(n, rememberedName_);
        const std::string base = chosenName.substr(0, chosenName.find('.'));
        auto& field = g_periods.g_compareFileName;
        field = BlankCompareFileName();
        std::memcpy(field.data(), base.data(), std::min(base.size(), field.size()));
        return 1;
    }
    if (mode == TFM_ASSIGN_PERIOD) {
        const QList<QTableWidgetItem*> selected = list_->selectedItems();
        if (selected.isEmpty() || !RowMarked(selected.first()->row())) chosenName.clear();
    }
    const std::string base = chosenName.substr(0, chosenName.find('.'));
    if (!base.empty() && !AcceptUserFileName(base)) return 0;
    SetPeriodTimetableName(n, base);
    return 1;
}

void CTimetableFileDlg::done(int result) {
    if (compareFlag && IsAssignMode(mode)) {
        SetPeriodTimetableName(g_periods.g_curPeriod, rememberedName_);
    } else {
        WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName);
    }
    QDialog::done(result);
}
