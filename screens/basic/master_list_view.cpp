/*
 * Runs eleven basic data lists with one view class, which chooses columns, rows and commands by
 * the screen number taken at construction. Each row has the index of its table record at the same
 * place in list_->records, and deletions and moves work on that index, not on the row. After a
 * change Refill rebuilds every row, then restores the scroll position and the selected record. The
 * school duties take no edits or commands, and the subject names have their own functions for
 * columns, rows, sorting and deletion.
 */
#include "screens/basic/master_list_view.h"

#include <array>

#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/meetings.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/name_file.h"
#include "models/basic/senior_high_views.h"
#include "models/basic/subject_name_list.h"
#include "models/print/master_lists.h"
#include "screens/basic/name_file_commands.h"
#include "screens/common/list_commands.h"
#include "screens/common/screen_printing.h"
#include "shell/screen_views.h"

namespace {
// The school duties are shown as they are: they are recoded as meetings at start-up, and the list
// offers no command.
std::vector<MasterListRow> DutyRows() {
    std::vector<MasterListRow> rows;
    const auto& d = g_store;
    for (int i = 0; i < d.g_dutyCount && int(rows.size()) < kMasterListMaxRows; ++i) {
        const char* code = d.g_duties[std::size_t(i)].code;
        std::array<char, 6> abbreviation;
        std::array<char, 20> name;
        // A duty whose code has no name gets no row, so row and record numbers can differ: with
        // duties 0, 1 and 2 and no name for 1, the second row holds record 2.
        if (LookupCodeName(code, name) < 0) continue;
        LookupCodeAbbrev(code, abbreviation);
        rows.push_back({i, {FieldHead(name.data(), 10, 8), FieldHead(abbreviation.data(), 5, 3)}});
    }
    return rows;
}

}  // namespace

CMasterListView::CMasterListView(IScreenFrame& frame) : CScreenView(frame), screen_(Screen()) {
    list_ = new CEditableListCtrl(screen_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &CReportListCtrl::cellClick, this, &CMasterListView::OnCellClick);
    connect(list_, &CReportListCtrl::listKey, this, &CMasterListView::OnListKey);
    connect(list_, &CReportListCtrl::columnClick, this, &CMasterListView::OnColumnClick);
    // The detail screen finds its record in g_seniorHigh, counted from 1, so record 0 is stored as
    // 1. The selection is stored before the command is posted, and this screen closes last.
    list_->openDetail = [this](int detailScreen, int record) {
        if (screen_ == SCREEN_COURSES) g_seniorHigh.g_selCourse = record + 1;
        if (screen_ == kStudentListScreen) g_seniorHigh.g_selStudent = record + 1;
        PostCommand(detailScreen);
        CloseScreen();
    };
    AddCommands();
}

CMasterListView::~CMasterListView() {
    // What the list reports while it goes is no longer the screen's.
    disconnect(list_, nullptr, this, nullptr);
}

void CMasterListView::SetUpColumns() {
    std::vector<CReportListCtrl::Column> columns;
    if (screen_ == kSchoolDutiesScreen) {
        columns = {{QString::fromUtf8("校務名"), 80}, {QString::fromUtf8("略号"), 45}};
    } else {
        const bool names = screen_ == SCREEN_SUBJECT_NAMES;
        for (const MasterListColumn& c : names ? SubjectNameColumns() : MasterListColumns(screen_))
            columns.push_back({QString::fromUtf8(c.heading), c.width});
    }
    list_->SetColumns(columns);
    // The first click on a heading after this sorts with order 1.
    sortOrder_ = 1;
}

void CMasterListView::OnInitialUpdate() {
    // The columns come first: Refill adds cells to them and fits their widths to the texts.
    SetUpColumns();
    Refill();
}

void CMasterListView::OnTablesChanged() {
    // Refill deletes all rows, which would take away the one under an open cell editor or choice.
    if (!list_->IsEditing() && !list_->IsChoosing()) Refill();
}

// Remembers the selection as a record, since the same record may stand in another row afterwards:
// if record 7 moves from row 4 to row 2, row 2 is selected. A record no longer listed leaves
// nothing selected. Items and records are filled in step, because everything else reads one by the
// index of the other.
void CMasterListView::Refill() {
    const int top = list_->GetTopIndex();
    const int selected = list_->GetSelectedItem();
    const bool listed = selected >= 0 && selected < int(list_->records.size());
    const int selectedRecord = listed ? list_->records[std::size_t(selected)] : -1;
    list_->DeleteAllItems();
    list_->records.clear();
    const std::vector<MasterListRow> rows = screen_ == kSchoolDutiesScreen     ? DutyRows()
                                            : screen_ == SCREEN_SUBJECT_NAMES ? FillSubjectNameList()
                                                                              : FillMasterList(screen_);
    for (const MasterListRow& row : rows) {
        list_->AppendItem(row.cells);
        list_->records.push_back(row.record);
    }
    list_->FitColumnsToTexts();
    list_->ScrollToTopIndex(top);
    const int row = RowOfRecord(selectedRecord);
    if (row >= 0) list_->SelectItem(row);
}

int CMasterListView::RowOfRecord(int record) const {
    // -1 stands for no record and must not be looked up, so callers can pass it on unchecked.
    if (record < 0) return -1;
    for (std::size_t i = 0; i < list_->records.size(); ++i)
        if (list_->records[i] == record) return int(i);
    return -1;
}

// Also called by OnNew with row and column -1, which stand for a new record.
void CMasterListView::OnCellClick(int row, int column) {
    if (screen_ == kSchoolDutiesScreen) return;
    if (!list_->BeginEdit(row, column)) return;
    // Tested after BeginEdit, so that only a click that really opens a cell brings the message.
    // The edit is ended and the list refilled before the message box appears.
    if (screen_ == SCREEN_SUBJECT_NAMES && !ScreenEditableNow(screen_)) {
        list_->EndEdit();
        Refill();
        ShowMessage("期間内では名称は変更できません。", kSubjectNamesTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    int result = 0;
    list_->RunCellAction(row, column, &result);
    // Refilled only when the action reports a changed table.
    if (result == CEditableListCtrl::kTableChanged) Refill();
}

void CMasterListView::OnListKey(int key) {
    // The list handles the keys itself and is handed the two things it cannot do alone: refill,
    // and delete the selected record.
    list_->HandleKey(key, [this] { Refill(); }, [this] { OnDelete(); });
}

void CMasterListView::OnColumnClick(int column) {
    if (screen_ == kSchoolDutiesScreen) return;
    // The typed text must reach its record before the sort changes the order.
    list_->CommitEdit();
    if (screen_ == SCREEN_SUBJECT_NAMES)
        SortSubjectNameList(column, sortOrder_);
    else
        SortMasterList(screen_, column, sortOrder_);
    Refill();
    // One order serves all columns: a click on one heading sorts with 1, and the next click, on
    // the same heading or another, with 0.
    sortOrder_ = sortOrder_ == 1 ? 0 : 1;
}

void CMasterListView::OnNew() { OnCellClick(-1, -1); }

const char* CMasterListView::Title() const {
    return screen_ == SCREEN_SUBJECT_NAMES ? kSubjectNamesTitle : MasterListTitle(screen_);
}

void CMasterListView::OnDelete() {
    const int row = list_->GetSelectedItem();
    if (row < 0 || row >= int(list_->records.size())) return;
    const int top = list_->GetTopIndex();
    const int record = list_->records[std::size_t(row)];
    const int deleted =
        screen_ == SCREEN_SUBJECT_NAMES ? DeleteSubjectNameRecord(record) : DeleteMasterRecord(screen_, record);
    // Without this Refill would select again whatever record now has the deleted one's index.
    if (deleted == 1) list_->clearSelection();
    Refill();
    list_->ScrollToTopIndex(top);
}

void CMasterListView::OnMove(bool up) {
    const int row = list_->GetSelectedItem();
    if (row < 0 || row >= int(list_->records.size())) return;
    // The result is the index of the record after the move, negative for none. Refill selects by
    // the old index, which may now be the neighbour's, so the moved record is selected afterwards:
    // record 3 moved up to 2 ends with the row of record 2 selected and in view.
    const int moved = MoveMasterRecord(screen_, list_->records[std::size_t(row)], up);
    Refill();
    const int newRow = RowOfRecord(moved);
    if (newRow >= 0) {
        list_->SelectItem(newRow);
        list_->EnsureVisible(newRow);
    }
}

void CMasterListView::AddCommands() {
    // The school duties are a fixed list: its toolbar's commands do nothing there.
    if (screen_ == kSchoolDutiesScreen) return;
    commands_.Add(CMD_NEW_RECORD, [this] { OnNew(); });
    // A list keeps its none row (the courses their first one too).
    commands_.Add(CMD_DELETE_RECORD, [this] { OnDelete(); }, [this] {
        // The subject names go by the rows shown, the other lists by the rows of their table.
        return CommandUiState{screen_ == SCREEN_SUBJECT_NAMES ? list_->GetItemCount() > 0
                                                              : MasterTableRows(screen_) > (screen_ == SCREEN_COURSES ? 1 : 0)};
    });
    if (screen_ != SCREEN_SUBJECT_NAMES) commands_.Add({CMD_MOVE_UP, CMD_MOVE_DOWN}, [this](int id) { OnMove(id == CMD_MOVE_UP); });
    if (HasNameFile(screen_)) {
        commands_.Add(CMD_READ_NAMES, [this] {
            // Refilled only when the import reports success; a cancelled one leaves rows and
            // selection alone.
            if (ImportNameFile(this, screen_)) Refill();
        });
        commands_.Add(CMD_WRITE_NAMES, [this] { ExportNameFile(this, screen_); });
    }
    if (IsPrintedMasterList(screen_)) {
        // The subject names ask under their own caption, the other lists under the program's.
        commands_.Add(CMD_PRINT, [this] {
            if (ConfirmPrint(screen_ == SCREEN_SUBJECT_NAMES ? "科目名称" : "翠環")) PrintMasterList(this, screen_);
        });
        // The preview opens without the question that printing asks.
        commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewMasterList(this, screen_); });
    }
}

void CMasterListView::OnScreenDestroy() {
    // What is typed in a cell when the screen closes is taken, as leaving the cell takes it.
    list_->CommitEdit();
}

namespace {
// One factory serves all eleven screens; the view learns from Screen() in its constructor which
// list it is.
const ScreenViewRegistration kMasterLists{
    {SCREEN_SUBJECT_NAMES, SCREEN_SUBJECT_AREAS, kSchoolDutiesScreen, SCREEN_MEETINGS, SCREEN_GRADES, SCREEN_CLASSES,
     SCREEN_ROOMS, SCREEN_TEACHERS, SCREEN_SUBJECTS, SCREEN_COURSES, kStudentListScreen},
    [](IScreenFrame& frame) -> QWidget* { return new CMasterListView(frame); }};
}  // namespace
