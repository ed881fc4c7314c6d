#include "app/timetable_file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolBar>

#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "engine/timetable_load.h"
#include "models/exam/exam_files.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "shell/app_state.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

std::function<void(int)> CTimetableFileDlg::clearPrintToolEdits = [](int screen) { ClearPrintToolEdits(screen); };
std::function<int(const fs::path&, const std::string&)> CTimetableFileDlg::saveExamTimetable =
    [](const fs::path& folder, const std::string& name) { return ::SaveExamTimetable(folder, name); };
std::function<int(const fs::path&, const std::string&)> CTimetableFileDlg::loadExamTimetable =
    [](const fs::path& folder, const std::string& name) { return ::LoadExamTimetable(folder, name); };

namespace {
constexpr char kMark[] = "  ●  ";
constexpr char kNoMark[] = "       ";
constexpr int kFirstPrintToolScreen = 510;
constexpr int kLastPrintToolScreen = 518;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// The name checks of a mode, a refusal said with its message.
bool CheckedBaseName(int mode, const std::string& name, std::string& base) {
    TimetableNameFault fault = TimetableNameFault::kNone;
    const TimetableNameCheck check = CheckTimetableFileName(mode, name, base, fault);
    if (check == TimetableNameCheck::kAccepted) return true;
    if (check == TimetableNameCheck::kBadFileName)
        static_cast<void>(AcceptNewFileName(base));  // says what is wrong with the name
    else if (check == TimetableNameCheck::kBlankInName || check == TimetableNameCheck::kReservedName)
        ShowTimetableNameFault(fault, base);  // says why
    else
        ShowAppMessage(TimetableNameMessage(check, mode));
    return false;
}

void ClearPrintToolEditsOfAllScreens() {
    if (!CTimetableFileDlg::clearPrintToolEdits) return;
    for (int screen = kFirstPrintToolScreen; screen <= kLastPrintToolScreen; ++screen)
        CTimetableFileDlg::clearPrintToolEdits(screen);
}

// The cell lines (the lessons placed) of a pair's text: each file's lines after its header.
int PairCellLines(const TimetablePairText& pair) {
    int lines = 0;
    for (int file = 0; file < pair.files && file < kTimetablePairFiles; ++file) {
        const std::string& bytes = pair.bytes[std::size_t(file)];
        lines += std::max(0, int(std::count(bytes.begin(), bytes.end(), '\n')) - 1);
    }
    return lines;
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
}  // namespace

// ---- The dialog ----

CTimetableFileDlg::CTimetableFileDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int width = std::max(48 * c, 360), height = 20 * l + 40;
    setFixedSize(width, height);
    list_ = new QTableWidget(this);
    SetDlgCtrlID(list_, kList);
    listHeight_ = height - 5 * l - 40;
    list_->setGeometry(c, l, width - 2 * c, listHeight_);
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the name and the buttons; the arrows choose a row.
    list_->setTabKeyNavigation(false);
    list_->setWordWrap(false);
    list_->setTextElideMode(Qt::ElideNone);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setHighlightSections(false);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 224));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    list_->setPalette(palette);

    baseWidth_ = width;
    baseHeight_ = height;
    noteArea_ = new QScrollArea(this);
    noteArea_->setFrameShape(QFrame::NoFrame);
    noteArea_->setWidgetResizable(true);
    noteArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note_ = new QLabel;
    SetDlgCtrlID(note_, kTwinNote);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette notePalette = note_->palette();
    notePalette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    note_->setPalette(notePalette);
    noteArea_->setWidget(note_);
    noteArea_->hide();

    nameLabel_ = new QLabel(Q("ファイル名"), this);
    nameLabel_->setGeometry(c, height - 4 * l - 32, 10 * c, l + 8);
    edit_ = new SjisLineEdit(this);
    SetDlgCtrlID(edit_, kNameEdit);
    edit_->setGeometry(11 * c, height - 4 * l - 32, width - 12 * c, l + 8);

    auto* ok = okButton_ = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    auto* cancel = cancelButton_ = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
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
    if (IsAssignFileMode(mode)) {
        rememberedName_ = PeriodTimetableName(g_periods.g_curPeriod);
        // The comparison marks the timetable compared with, not the period's own.
        if (compareFlag) {
            const std::string compare(g_periods.g_compareFileName.data(), g_periods.g_compareFileName.size());
            SetPeriodTimetableName(g_periods.g_curPeriod, compare.substr(0, compare.find(' ')));
        }
    }
    list_->setColumnCount(5);
    const bool layouts = IsLayoutFileMode(mode);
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
    const std::vector<SavedFileEntry> files = ListTimetableModeFiles(mode);
    const std::string current = PeriodTimetableName(g_periods.g_curPeriod);
    list_->setRowCount(int(files.size()));
    markedRow_ = -1;
    for (int row = 0; row < int(files.size()); ++row) {
        const SavedFileEntry& file = files[std::size_t(row)];
        const std::string base = NameWithoutExtension(file.name);
        // The period's timetable is marked on the row of the files its name takes, not on a twin's
        // (the same name in another spelling); the row then stands for the period list's spelling.
        const bool periods = !IsLayoutFileMode(mode) && !current.empty() && markedRow_ < 0 &&
                             (IsExamFileMode(mode) ? current == base : SameTimetablePair(folder, current, base));
        QTableWidgetItem* name = Cell(FromSjis(base));
        name->setData(Qt::UserRole, QByteArray::fromStdString(periods && !IsExamFileMode(mode) ? current : base));
        list_->setItem(row, 0, name);
        QTableWidgetItem* size = Cell(QString::number(qulonglong(file.size)));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(row, 1, size);
        list_->setItem(row, 2, Cell(QString::fromStdString(SavedFileDateText(file.modified))));
        list_->setItem(row, 3, Cell(QString::fromStdString(SavedFileTimeText(file.modified))));
        QString fifth = Q(kNoMark);
        if (IsLayoutFileMode(mode)) {
            fifth = FromSjis(LayoutSetTimetableText(folder / file.diskName));
        } else if (periods) {
            fifth = Q(kMark);
            markedRow_ = row;
        }
        QTableWidgetItem* mark = Cell(fifth);
        if (!IsLayoutFileMode(mode)) mark->setTextAlignment(Qt::AlignCenter);
        list_->setItem(row, kMarkColumn, mark);
    }
    ShowTwins(files);
    // The store the print tool emptied is never offered under the name of the timetable it held.
    const bool emptied = mode == TFM_SAVE && g_timetableFiles.g_storeEmptiedForPrintTool;
    const bool pick = markedRow_ >= 0 && !newNameOnly && !emptied;
    if (pick) {
        list_->selectRow(markedRow_);
        list_->scrollToItem(list_->item(markedRow_, 0));
    }
    filling_ = false;
    // Selecting the marked row is a change of the selected row like any other.
    if (pick) SelectRow(markedRow_);
}

void CTimetableFileDlg::ShowTwins(const std::vector<SavedFileEntry>& files) {
    QStringList lines;
    for (const SavedFileEntry& file : files)
        for (const std::string& twin : file.twins)
            lines << QString::fromStdString(TwinFileText(twin, NameWithoutExtension(file.name)));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    note_->setText(lines.join(QLatin1Char('\n')));
    // Every line of the words shows: the dialog widens until each fits on one line, the list gives
    // up the room they take up to half of its own, and the dialog grows by the rest, as far as the
    // screen lets it (only beyond that do the words scroll).
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const int frame = frameGeometry().height() - geometry().height();
    int width = baseWidth_, noteHeight = 0, given = 0, grown = 0;
    if (!lines.isEmpty()) {
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, note_->fontMetrics().horizontalAdvance(line));
        width = std::clamp(widest + 2 * c + 8, baseWidth_, std::max(baseWidth_, room.width() - 16));
        noteHeight = note_->heightForWidth(width - 2 * c) + 4;
        given = std::min(noteHeight, listHeight_ / 2);
        grown = std::clamp(noteHeight - given, 0, std::max(0, room.height() - std::max(frame, 0) - baseHeight_));
    }
    const int height = baseHeight_ + grown;
    setFixedSize(width, height);
    list_->setGeometry(c, l, width - 2 * c, listHeight_ - given);
    noteArea_->setGeometry(c, l + listHeight_ - given + 4, width - 2 * c, std::max(given + grown - 4, 0));
    noteArea_->setVisible(!lines.isEmpty());
    nameLabel_->move(c, height - 4 * l - 32);
    edit_->setGeometry(11 * c, height - 4 * l - 32, width - 12 * c, l + 8);
    PlaceBottomButton(this, cancelButton_, 0, 2, 0);
    PlaceBottomButton(this, okButton_, 1, 2, 1);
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
    if (IsLayoutFileMode(mode) || mode == TFM_ASSIGN_PERIOD) return;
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
    const std::string typed = edit_->SjisText();
    std::string name = typed;
    const TimetableNameCheck check = CheckTypedTimetableName(mode, name);
    if (IsAssignFileMode(mode) && check != TimetableNameCheck::kTooLong) chosenName = typed;
    if (check != TimetableNameCheck::kAccepted) {
        // A name given that starts with a blank is told so, as kelmor-cli tells it, not as no name.
        std::string given = typed;
        if (CheckTypedName(given) == TimetableNameFault::kStartsWithBlank)
            ShowTimetableNameFault(TimetableNameFault::kStartsWithBlank, given);
        else
            ShowAppMessage(TimetableNameMessage(check, mode));
        return;
    }
    // The question, the step and the dialog's close find the many names they look for (most of them
    // missing) in one listing of each folder, however many files the folder holds.
    const FolderListingScope listing;
    if (!IsAssignFileMode(mode)) {
        // A name that cannot be taken is refused before the user is asked to go on with it.
        std::string base;
        if (!CheckedBaseName(mode, name, base)) return;
        // A name the list showed no timetable of is a new one: a pair another program makes under it
        // while the question waits is that program's, which the save finds and does not write over.
        if (mode == TFM_SAVE && !ListsName(base)) NoteTimetableNameUnlisted(TimetableFileModeFolder(mode), base);
        if (ShowMessage(Question(base), TimetableFileQuestionCaption(mode), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) !=
            IDYES)
            return;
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
    if (!IsAssignFileMode(mode)) chosenName = name;
    accept();
}

bool CTimetableFileDlg::WrittenElsewhereSinceRead(const std::string& base) const {
    // Only the files this program read or wrote can have been written since by another.
    const fs::path folder = TimetableFileModeFolder(mode);
    if (mode == TFM_EXAM_SAVE || mode == TFM_PLD_SAVE) {
        const FileSetKind kind = mode == TFM_EXAM_SAVE ? FileSetKind::kExam : FileSetKind::kLayout;
        return !FilesChangedSinceRead(FileSetFiles(folder, kind, base)).empty();
    }
    if (mode != TFM_SAVE) return false;
    for (int file = 0; file < kTimetablePairFiles; ++file)
        if (FileChangedSinceRead(TimetablePairFile(folder, base, file))) return true;
    return false;
}

bool CTimetableFileDlg::ListsName(const std::string& base) const {
    for (int row = 0; row < list_->rowCount(); ++row)
        if (SameNameIgnoringCase(RowName(row), base)) return true;
    return false;
}

std::string CTimetableFileDlg::Question(const std::string& base) const {
    // A weekly save over a two-week name also says where its second week goes.
    const std::string question = mode == TFM_SAVE ? TimetableSaveQuestion(TimetableFileModeFolder(mode), base)
                                                  : std::string(TimetableFileQuestion(mode));
    if (mode != TFM_SAVE && mode != TFM_PLD_SAVE && mode != TFM_EXAM_SAVE) return question;
    const std::string empty = mode == TFM_SAVE ? EmptySaveWords(base) : std::string();
    // A save over a file the folder holds (one of the rows) says which file it writes over.
    for (int row = 0; row < list_->rowCount(); ++row)
        if (SameNameIgnoringCase(RowName(row), base))
            return "「" + SjisToUtf8(RowName(row)) + "」はすでに存在します。上書きします。\n" +
                   (WrittenElsewhereSinceRead(base) ? "読み込んだ後に、別のプログラムが書き込んでいます。\n" : "") + empty +
                   question;
    return empty + question;
}

std::string CTimetableFileDlg::EmptySaveWords(const std::string& base) const {
    // A timetable with a lesson says nothing more; nor does an empty one saved where no lesson is lost,
    // unless the print tool emptied it.
    if (PairCellLines(StoreTimetablePairText(kWorkTimetableName)) > 0) return {};
    const bool emptied = g_timetableFiles.g_storeEmptiedForPrintTool;
    const int onDisk = PairCellLines(ReadTimetablePairText(TimetableFileModeFolder(mode), base));
    if (!emptied && onDisk == 0) return {};
    return EmptyTimetableSaveWords(emptied, SjisToUtf8(base), onDisk);
}

int CTimetableFileDlg::DeleteTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_DELETE, name, base)) return 0;
    // The working timetable opened from this file is kept as TEMP9999 before the file goes.
    if (!KeepWorkTimetableBeforeDelete(TimetableFileModeFolder(TFM_DELETE), base)) return 0;
    return DeleteTimetableFile(name) == TimetableFileResult::kDone ? 1 : 0;
}

int CTimetableFileDlg::SaveTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_SAVE, name, base)) return 0;
    // Held until the period list names the pair (done): no other program writes its list between.
    saveLock_ = std::make_unique<FolderLock>(TimetableFileModeFolder(TFM_SAVE));
    if (!TellFolderBusy(*saveLock_, "時間割作成システム")) {
        saveLock_.reset();
        return 0;
    }
    // The user's word to save a copy beside another program's change is for this save alone.
    std::optional<TimetableCopyBesideChanges> copy;
    if (std::exchange(copyWord_, false)) copy.emplace();
    // A save refused with its own words (the period's shape changed elsewhere) is not said again.
    ClearNameRefusedByFileSystem();
    if (const TimetableFileResult saved = SaveTimetableFile(name); saved != TimetableFileResult::kDone) {
        saveLock_.reset();
        if (saved != TimetableFileResult::kRefused) {
            // A name the folder's file system cannot hold (a FAT stick's) is said as such.
            if (!NameRefusedByFileSystem().empty())
                ShowMessage(NameRefusedByFileSystemText(SjisToUtf8(base)), "時間割保存", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
            else
                ShowAppMessage(kMsgCannotWriteFile);
            return 0;
        }
        // Files another program changed are named now that the lock is let go; the box offers to
        // read the folder again, or to save the work as a copy under a new name.
        const std::string typed = edit_->SjisText();
        copyWord_ = TellTimetableChangedElsewhere(KeepWorkWay::kSaveAsCopy);
        // The list shows the folder as it stands now, the name typed kept (the copy wants a new one).
        ForgetFolderListings();
        FillList();
        edit_->SetSjisText(copyWord_ ? std::string() : typed);
        if (copyWord_) edit_->setFocus();
        return 0;
    }
    return 1;
}

int CTimetableFileDlg::OpenTimetableFile(const std::string& name) {
    if (g_flags.g_curScreen != -1) ClearPrintToolEditsOfAllScreens();
    return OpenTimetable(name, nullptr);
}

int CTimetableFileDlg::DeleteLayoutSetFile(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_DELETE, name, base)) return 0;
    // A file that could not be deleted stays in the folder's list, where the user sees it again.
    (void)DeleteLayoutSet(TimetableFileModeFolder(mode), base);
    return 1;
}

int CTimetableFileDlg::SaveLayoutSet(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_SAVE, name, base)) return 0;
    // The edits of the open print-layout screen go into the work set that the save copies: only
    // now that the save is confirmed, so that a dialog cancelled writes nothing.
    if (g_flags.g_curScreen != -1 &&
        SavePrintToolWorkBeforeSetSave(PrintToolKindOfScreenCode(g_flags.g_curScreen)) == kPldWriteFailed) {
        ShowMessage("ファイルが書き込めません。", "刷匠", MB_OK | MB_ICONWARNING);
        return 0;
    }
    // The working set is kept in the timetable folder, where the print-layout tool writes it.
    const int copied = CopyLayoutSet(WorkLayoutSetFolder(), TimetableFileModeFolder(mode), base, g_printTool.g_printToolUnsaved);
    if (copied == 3) {
        ShowMessage(kNoLayoutToSaveText, "ＰＬＤファイル保存", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Another program's work in the set or the tables: named once the folder is free.
    if (copied == kLayoutSetChangedElsewhere) {
        const std::vector<fs::path> changed = LayoutSetChangedElsewhere();
        WhenFolderLockGoes([changed] { static_cast<void>(TellFilesChangedSinceRead(changed, "ＰＬＤファイル保存")); });
        return 0;
    }
    if (copied != 0) {
        ShowMessage("ＰＬＤファイルが保存できませんでした。", "ＰＬＤファイル保存", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (g_flags.g_curScreen == -1) {
        g_printTool.g_printToolCellCount = 0;
        g_printTool.g_printToolTextUsed = 0;
        ClearPrintToolEditsOfAllScreens();
    }
    return 1;
}

int CTimetableFileDlg::ChooseLayoutSet(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_PLD_OPEN, name, base)) return 0;
    for (int kind = 1; kind <= 9; ++kind) g_printTool.g_printToolUnsaved[std::size_t(kind)] = 0;
    g_layoutSets.g_pldSetName = base;
    return 1;
}

int CTimetableFileDlg::DeleteExamTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_EXAM_DELETE, name, base)) return 0;
    // A file that could not be deleted stays in the folder's list, where the user sees it again.
    (void)DeleteExamPair(g_settings.g_timetableFolder, base);
    return 1;
}

int CTimetableFileDlg::SaveExamTimetable(std::string name) {
    std::string base;
    if (!CheckedBaseName(TFM_EXAM_SAVE, name, base)) return 0;
    const int saved = saveExamTimetable ? saveExamTimetable(g_settings.g_timetableFolder, base) : 1;
    // Another program's work in the pair or the tables: named once the folder is free.
    if (saved == kExamChangedElsewhere) {
        const std::vector<fs::path> changed = ExamFilesChangedElsewhere();
        const std::string caption = TimetableFileModeCaption(mode);
        WhenFolderLockGoes([changed, caption] { static_cast<void>(TellFilesChangedSinceRead(changed, caption)); });
        return 0;
    }
    if (saved != 0) {
        ShowAppMessage(kMsgCannotWriteFile);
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
        const std::string base = TimetablePairName(chosenName);
        // The compared timetable's name ends at its first blank, as the period list's does.
        if (!AcceptNamedTimetable(base)) return 0;
        SetPeriodTimetableName(n, rememberedName_);
        auto& field = g_periods.g_compareFileName;
        field = BlankCompareFileName();
        std::memcpy(field.data(), base.data(), std::min(base.size(), field.size()));
        return 1;
    }
    if (mode == TFM_ASSIGN_PERIOD) {
        const QList<QTableWidgetItem*> selected = list_->selectedItems();
        if (selected.isEmpty() || !RowMarked(selected.first()->row())) chosenName.clear();
    }
    const TimetableNameCheck check = AssignPeriodTimetable(n, chosenName);
    // Says what is wrong with the name.
    const std::string base = TimetablePairName(chosenName);
    if (check == TimetableNameCheck::kBadFileName) static_cast<void>(AcceptUserFileName(base));
    else if (check == TimetableNameCheck::kBlankInName || check == TimetableNameCheck::kReservedName)
        static_cast<void>(AcceptNamedTimetable(base));
    return check == TimetableNameCheck::kAccepted ? 1 : 0;
}

void CTimetableFileDlg::done(int result) {
    if (compareFlag && IsAssignFileMode(mode)) {
        SetPeriodTimetableName(g_periods.g_curPeriod, rememberedName_);
    } else {
        // A period list that cannot be written says so in its own message box.
        (void)WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName);
    }
    saveLock_.reset();
    QDialog::done(result);
}
