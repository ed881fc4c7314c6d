/*
 * Validates and stores one code dictionary entry's name and abbreviation, and maps list kinds to
 * captions, labels and sort-key tables. RegisterCodeName refuses a blank name first, then fits
 * both texts to their fields, puts back stored bytes that the cells could not show, and writes
 * only when something differs.
 */
#include "models/basic/code_name_entry.h"

#include <algorithm>
#include <string>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/user_edit.h"

namespace {

// A kind not listed counts as having room, so for it the dictionary's own capacity alone decides.
bool KindTableFull(int kind) {
    const auto& d = g_store;
    const auto& s = g_settings;
    switch (kind) {
    case SCREEN_SUBJECT_AREAS: return d.g_subjectAreaCount >= s.g_subjectAreaCapacity;
    case kSchoolDutiesScreen: return d.g_dutyCount >= s.g_dutyCapacity;
    case SCREEN_MEETINGS: return d.g_meetingCount >= s.g_meetingCapacity;
    case SCREEN_GRADES: return d.g_gradeCount >= s.g_gradeCapacity;
    case SCREEN_CLASSES: return d.g_classCount >= s.g_classCapacity;
    case SCREEN_ROOMS: return d.g_roomCount >= s.g_roomCapacity;
    case SCREEN_TEACHERS: return d.g_teacherCount >= s.g_teacherCapacity;
    case kStudentListScreen: return d.g_studentCount >= s.g_studentCapacity;
    default: return false;
    }
}
}  // namespace

const char* CodeNameCaption(int kind) { return MasterListTitle(kind); }

const char* CodeNameLabel(int kind) {
    switch (kind) {
    case SCREEN_SUBJECT_AREAS: return "教科名";
    case kSchoolDutiesScreen: return "校務名";
    case SCREEN_MEETINGS: return "会議名";
    case SCREEN_GRADES: return "学年名";
    case SCREEN_CLASSES: return "クラス名";
    case SCREEN_ROOMS: return "教室名";
    case SCREEN_TEACHERS: return "先生名";
    case kStudentListScreen: return "生徒名";
    default: return "";
    }
}

int RegisterCodeName(int kind, int entry, const std::string& name, const std::string& abbreviation) {
    if (IsBlankOnlyText(name)) {
        ShowMessage("名称の作成に失敗しました。", "翠環", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        // Both the dictionary and the kind's table need room for a retry; either one being full
        // leads to the second message and closing.
        if (g_store.g_codeDictCount < g_settings.g_codeDictCapacity && !KindTableFull(kind)) return CODE_NAME_RETRY;
        ShowAppMessage(kMsgNoMore);
        return CODE_NAME_CLOSE;
    }
    std::string nameField = FitField(name, 10, 10);
    std::string abbreviationField = FitField(abbreviation, 3, 5);
    // The cells show the first 8 bytes of the name and 3 of the abbreviation: a cell left as it was
    // shown keeps the whole of what the dictionary holds, and with both left so nothing changes.
    const auto& dict = g_store.g_codeDict;
    // An entry outside the filled part of the dictionary has nothing to compare with and goes
    // straight to SetCodeDictEntry.
    if (entry >= 0 && entry < std::min<int>(g_store.g_codeDictCount, int(dict.size()))) {
        const CodeDictRec& held = dict[std::size_t(entry)];
        const std::string heldName(held.name, sizeof held.name), heldAbbreviation(held.abbreviation, sizeof held.abbreviation);
        // For a stored ABCDEFGHIJ the cell shows ABCDEFGH. Getting ABCDEFGH back means it was left
        // alone, so all ten bytes are restored; ABCDEFG differs and replaces the name, padded with
        // three blanks.
        if (FieldHead(held.name, sizeof held.name, kCodeNameShownBytes) == FieldHead(nameField.data(), 10, 10))
            nameField = heldName;
        if (FieldHead(held.abbreviation, sizeof held.abbreviation, kCodeAbbreviationShownBytes) ==
            FieldHead(abbreviationField.data(), 5, 5))
            abbreviationField = heldAbbreviation;
        // Must stay ahead of the UserEdit object and the store call, so that confirming an
        // unchanged entry does not count as an edit.
        if (nameField == heldName && abbreviationField == heldAbbreviation) return CODE_NAME_STORED;
    }
    UserEdit edit;
    // The setter takes a 1-based entry, so entry 0 here is passed as 1. A nonzero result keeps the
    // dialog open.
    return SetCodeDictEntry(entry + 1, nameField.data(), abbreviationField.data()) == 0 ? CODE_NAME_STORED
                                                                                       : CODE_NAME_RETRY;
}

int SortKeyTableKind(int listKind) {
    switch (listKind) {
    case SCREEN_CLASSES: return 3;
    case SCREEN_TEACHERS: return 5;
    case SCREEN_SUBJECTS: return 6;
    case 701: return 7;
    case kStudentListScreen: return 8;
    default: return 0;
    }
}
