/*
 * Carries a click on a list cell through to a change in the tables. BeginEdit decides whether the
 * click is finished, opens a drop-down choice or needs RunCellAction, which starts the text
 * editor, flips a value or runs a dialog. CommitEdit later gathers the open editor or choice into
 * a CellCommit and hands it to the cell edit rules. The flag newRow_ links these steps for a
 * record that has no table row yet, and EndEdit clears it.
 */
#include "screens/common/editable_list.h"

#include "data/host/message_service.h"
#include "data/master/lessons.h"
#include "data/master/subject_names.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_actions.h"
#include "models/basic/master_list.h"
#include "platform/dialog_items.h"
#include "screens/common/subject_dialogs.h"
#include "ui/slot_attribute_dialog.h"

CEditableListCtrl::CEditableListCtrl(int screen, QWidget* parent) : CReportListCtrl(parent), screen_(screen) {
    SetDlgCtrlID(this, kControlId);
}

// Gives -1 for a row that records does not cover, such as row 3 when it holds three entries. That
// includes a row just appended for a new record.
int CEditableListCtrl::RecordOf(int row) const {
    return row >= 0 && row < int(records.size()) ? records[std::size_t(row)] : -1;
}

// Only the subjects screen can answer false: when the row has no lesson, is a continuation row, or
// has a subject code not found among the names. BeginEdit passes the answer on to the click rules.
bool CEditableListCtrl::SubjectKnown(int row) const {
    if (screen_ != SCREEN_SUBJECTS) return true;
    const int record = RecordOf(row);
    const auto& d = g_store;
    if (record < 0 || record >= d.g_lessonCount) return false;
    const LessonRec& l = d.g_lessons[std::size_t(record)];
    return !IsLessonContRow(l.code) && FindSubjectName(l.subjectCode, d.g_subjectNameCount) > 0;
}

void CEditableListCtrl::StartEditor(int row, int column) {
    // The editor starts from the stored value: the cell may show it cut to the list's width.
    const CellEditStart start = StartCellEdit(screen_, newRow_ ? -1 : RecordOf(row), column, newRow_);
    // Kept so that CommitEdit can tell an untouched editor from a changed one.
    startText_ = start.text;
    OpenEditor(row, column, {start.text, start.number, start.limitBytes, start.low, start.number ? start.high : -1});
}

int CEditableListCtrl::BeginEdit(int row, int column) {
    // One edit at a time: further clicks do nothing until the open editor or choice is ended.
    if (IsEditing() || IsChoosing()) return 0;
    if (row < 0) {
        // A click below the rows, or the new-record command.
        if (!ScreenEditableNow(screen_)) {
            ShowMessage(kPeriodNoAddText, MasterListTitle(screen_), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            return 0;
        }
        if (screen_ == SCREEN_SUBJECTS) {
            CellChoice choice;
            // The choice is built before the row is appended, so a refusal leaves no empty row
            // behind.
            if (BuildCellChoice(screen_, -1, 0, true, choice) != CELL_CHOICE_SHOWN) return 0;
            const int newRow = AppendEmptyItem();
            newRow_ = true;
            choice_ = choice;
            // The choice is already open here, so the 0 returned next keeps the caller from going
            // on to RunCellAction.
            OpenChoice(newRow, 0, choice_.entries, choice_.selected);
            return 0;
        }
        switch (screen_) {
        case SCREEN_SUBJECT_NAMES: case SCREEN_SUBJECT_AREAS: case SCREEN_MEETINGS: case SCREEN_GRADES:
        case SCREEN_CLASSES: case SCREEN_ROOMS: case SCREEN_TEACHERS: case SCREEN_SPECIAL_SUBJECTS:
        case SCREEN_COURSES: case kStudentListScreen: case SCREEN_ELECTIVE_GROUPS:
            AppendEmptyItem();
            // The flag makes RunCellAction ignore the clicked cell and open the editor on the row
            // just appended.
            newRow_ = true;
            return 1;
        default: return 1;
        }
    }
    switch (ClassifyCellClick(screen_, column, SubjectKnown(row))) {
    case CellClick::GoOn: return 1;
    case CellClick::Choice: ShowCellCombo(row, column); return 0;
    case CellClick::OpenDetail:
        if (openDetail) openDetail(DetailScreenOf(screen_, column), RecordOf(row));
        return 0;
    default: return 0;
    }
}

void CEditableListCtrl::RunCellAction(int row, int column, int* result) {
    if (IsEditing() || IsChoosing()) return;
    if (newRow_) {
        // The new row's name: column 1 for teachers, 0 for the others.
        const int nameColumn = screen_ == SCREEN_TEACHERS ? 1 : 0;
        // The appended row is the last one; the row passed in is still the -1 of the click that
        // asked for it.
        StartEditor(GetItemCount() - 1, nameColumn);
        if (result) *result = kEditorStarted;
        return;
    }
    const int record = RecordOf(row);
    // Every action but the editor may have changed a table: the host fills the list again.
    switch (CellActionOf(screen_, column)) {
    case CellAction::SlotAttributes: {
        CSlotAttributeDlg dialog(window());
        dialog.mode = SlotAttributeKindOf(screen_);
        // The dialog counts entities from 1, so record 4 is passed as 5.
        dialog.entityIndex = record + 1;
        dialog.DoModal();
        MarkSlotAttributesEdited(screen_);
        break;
    }
    case CellAction::TogglePartTime: TogglePartTime(record); break;
    case CellAction::ToggleElective: ToggleLessonElective(record); break;
    case CellAction::ToggleSex: ToggleStudentSex(record); break;
    case CellAction::LessonAttribute:
    case CellAction::SpecialSubjectAttribute: {
        const auto& d = g_store;
        const bool lesson = screen_ == SCREEN_SUBJECTS;
        // Leaving the switch here, or after a cancelled dialog, still reports kTableChanged, so
        // the host refills although nothing was stored.
        if (record < 0) break;
        CSubjectAttributeDlg dialog(window());
        dialog.entryValue = lesson ? d.g_lessons[std::size_t(record)].preference
                                   : d.g_specialSubjects[std::size_t(record)].preference;
        if (dialog.DoModal() != QDialog::Accepted) break;
        if (lesson)
            StoreLessonPreference(record, dialog.returnValue);
        else
            StoreSpecialSubjectPreference(record, dialog.returnValue);
        break;
    }
    case CellAction::Nothing: break;
    case CellAction::Editor:
        StartEditor(row, column);
        if (result) *result = kEditorStarted;
        return;
    }
    if (result) *result = kTableChanged;
}

int CEditableListCtrl::ShowCellCombo(int row, int column) {
    // choice_ must not be rebuilt while its drop-down is open, because CommitEdit compares against
    // it.
    if (IsChoosing()) return 0;
    if (BuildCellChoice(screen_, RecordOf(row), column, false, choice_) != CELL_CHOICE_SHOWN) return 0;
    OpenChoice(row, column, choice_.entries, choice_.selected);
    return 1;
}

// Reads all it needs from the open editor or choice first, since EndEdit closes them and clears
// newRow_. The row, column and text are therefore kept in locals for the rules and for the cell.
int CEditableListCtrl::CommitEdit() {
    if (!IsEditing() && !IsChoosing()) return 0;
    CellCommit commit;
    commit.screen = screen_;
    commit.column = EditColumn();
    commit.newRow = newRow_;
    commit.record = newRow_ ? -1 : RecordOf(EditRow());
    const int row = EditRow();
    bool unchanged = false;
    if (IsChoosing()) {
        commit.choice = &choice_;
        commit.chosen = ChoiceIndex();
        commit.text = ChoiceText();
        unchanged = commit.chosen == choice_.selected;
        // A changed choice is shown at once, before the rules have accepted it; HandleKey refills
        // the list afterwards whatever the result.
        if (!unchanged) SetItemText(row, commit.column, commit.text);
    } else {
        commit.text = EditorText();
        unchanged = commit.text == startText_;
    }
    // The editor goes first: a message of the rules must not find it open.
    EndEdit();
    // A cell left as it was writes nothing (a new row goes on to the rules, which refuse an empty
    // name).
    if (unchanged && !commit.newRow) return 0;
    const int changed = CommitCellEdit(commit);
    if (changed == 1) SetItemText(row, commit.column, commit.text);
    return changed;
}

void CEditableListCtrl::EndEdit() {
    CloseEditors();
    // Left set, it would make RunCellAction take the next click on any cell as the naming of a new
    // record.
    newRow_ = false;
}

bool CEditableListCtrl::OpenCell(int row, int column) {
    if (!BeginEdit(row, column)) return false;
    int result = 0;
    RunCellAction(row, column, &result);
    // An editor that has just started gives false, so the host does not refill the list underneath
    // it.
    return result == kTableChanged;
}

void CEditableListCtrl::HandleKey(int key, const std::function<void()>& refill, const std::function<void()>& onDelete) {
    switch (key) {
    case Qt::Key_Return: {
        // The position is read before the refill rebuilds the rows. The refill runs even when the
        // commit stored nothing, so the list again shows what the tables hold.
        const int top = GetTopIndex();
        CommitEdit();
        refill();
        ScrollToTopIndex(top);
        break;
    }
    case Qt::Key_Escape:
        EndEdit();
        refill();
        break;
    case Qt::Key_Delete:
        // During an edit the key must not reach onDelete, or the record would go while its text is
        // being changed.
        if (!IsEditing() && !IsChoosing()) onDelete();
        break;
    default: break;
    }
}
