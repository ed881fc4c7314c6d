/*
 * Builds the rows of the subject-name list from g_subjectNames and carries out its sort and
 * deletion on that same table. Each list row carries its table index as the record, and deletion
 * expects that index, so a list filled before a sort or deletion must be filled again before its
 * records are used.
 */
#include "models/basic/subject_name_list.h"

#include <cstring>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/subject_names.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

namespace {
}

// The order must match the cells built in FillSubjectNameList and the column numbers 0 to 2 of the
// sort.
std::vector<MasterListColumn> SubjectNameColumns() { return {{"科目名", 120}, {"略号", 45}, {"先生数", 60}}; }

std::vector<MasterListRow> FillSubjectNameList() {
    const auto& d = g_store;
    std::vector<MasterListRow> rows;
    // The limit counts accepted rows, not table rows; if only table row 0 is skipped, the first
    // list row carries record 1.
    for (int i = 0; i < d.g_subjectNameCount && int(rows.size()) < kMasterListMaxRows; ++i) {
        const SubjectNameRec& s = d.g_subjectNames[std::size_t(i)];
        if (s.code[0] != CODE_KIND_SUBJECT || IsNoneCode(s.code)) continue;
        rows.push_back(
            {i, {FieldHead(s.name, 20, 20), FieldHead(s.abbreviation, 5, 5), FormatCellNumber("%4d", s.teacherCount)}});
    }
    return rows;
}

int SortSubjectNameList(int column, int order) {
    if (column < 0 || column > 2) return -1;
    UserEdit edit;
    SortSubjectNames(column, order);
    g_store.g_subjectNamesDirty = 1;
    return 0;
}

int DeleteSubjectNameRecord(int record) {
    const auto& d = g_store;
    if (!ScreenEditableNow(SCREEN_SUBJECT_NAMES)) {
        ShowMessage(kPeriodNoDeleteText, kSubjectNamesTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return 0;
    }
    if (record < 0 || record >= d.g_subjectNameCount) return 0;
    char code[CODE_LEN];
    // The code is copied out because the deletions below can move or remove the row it came from.
    std::memcpy(code, d.g_subjectNames[std::size_t(record)].code, CODE_LEN);
    if (IsNoneCode(code)) {
        ShowAppMessage(kMsgPlaceholderNotDeletable);
        return 0;
    }
    if (ShowMessage("他の期間で使用されている可能性がありますが\n削除してよろしいですか。", kSubjectNamesTitle,
                    MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return 0;
    UserEdit edit;
    DeleteLessonsOfSubjectName(code);
    TrackRemovedCode(code);
    // The lessons' cascade may have moved nothing in this table, but find the row again anyway.
    const int row = FindSubjectName(code, d.g_subjectNameCount);
    // The lookup yields a row counted from 1, so 0 or less means there is nothing left to delete.
    if (row > 0) DeleteSubjectName(row);
    return 1;
}
