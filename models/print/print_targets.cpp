/*
 * Holds the list of classes, teachers, rooms or students to print, with the groups that select
 * several at once. Open fills the rows, the groups and each row's group code from the master
 * tables and keeps a pointer to the caller's selection array. The selecting methods then write 1
 * or 0 straight into that array, so it must outlive the model's use, and Open must come before
 * them.
 */
#include "models/print/print_targets.h"

#include <array>
#include <algorithm>
#include <cstring>

#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/display/display_env.h"

namespace {
constexpr int kNameBytes = 8;

// The length bounds the read, since a full field need not end in a zero byte.
std::string Cut(const char* text, std::size_t length) {
    char cut[kNameBytes + 2] = {};
    const std::string whole(text, strnlen(text, length));
    CopySjisText(cut, whole.c_str(), kNameBytes);
    std::string name(cut);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string NameOf(const char* code) {
    // A subject name fills 20 bytes; the lists show the first 10.
    std::array<char, kCodeNameBytes> name{};
    LookupCodeName(code, name);
    return Cut(name.data(), 10);
}

// Codes keep trailing blanks, unlike names, so a member belongs to a group only when both strings
// are equal byte for byte.
std::string Code(const char* code) { return std::string(code, strnlen(code, 10)); }

// The inverse of PrintTargetEntityKind; both fall back to classes for an unlisted value.
int SheetOf(int kind) {
    switch (kind) {
    case TARGET_TEACHERS: return SHEET_TEACHERS;
    case TARGET_ROOMS: return SHEET_ROOMS;
    case TARGET_STUDENTS: return SHEET_STUDENTS;
    default: return SHEET_CLASSES;
    }
}
}  // namespace

int PrintTargetEntityKind(int sheetKind) {
    switch (sheetKind) {
    case SHEET_TEACHERS: return TARGET_TEACHERS;
    case SHEET_ROOMS: return TARGET_ROOMS;
    case SHEET_STUDENTS: return TARGET_STUDENTS;
    default: return TARGET_CLASSES;
    }
}

void CPrintTargetModel::Open(int kind, std::vector<int>& selection, bool groupClickOff) {
    kind_ = kind;
    selection_ = &selection;
    groupClickOff_ = groupClickOff;
    rows_.clear();
    groups_.clear();
    groupCodes_.clear();
    memberGroups_.clear();
    group_ = 0;
    const int count = EntityCount(SheetOf(kind));
    for (int n = 1; n <= count; ++n) {
        const char* code = EntityCode(SheetOf(kind), n);
        // An entity without a code still gets an empty row, so that row i stays entity i + 1 and
        // matches entry i of the selection.
        rows_.push_back(code ? NameOf(code) : std::string());
    }
    const auto& s = g_store;
    switch (kind) {
    case TARGET_CLASSES:
        for (int g = 0; g < s.g_gradeCount; ++g) {
            groups_.push_back(NameOf(s.g_grades[std::size_t(g)].code));
            groupCodes_.push_back(Code(s.g_grades[std::size_t(g)].code));
        }
        for (int c = 0; c < s.g_classCount; ++c) memberGroups_.push_back(Code(s.g_classes[std::size_t(c)].gradeCode));
        break;
    case TARGET_TEACHERS:
        for (int i = 0; i < s.g_codeDictCount; ++i) {
            const CodeDictRec& entry = s.g_codeDict[std::size_t(i)];
            // Only dictionary entries whose code begins with S become teacher groups; they are
            // matched against each teacher's subjectArea.
            if (entry.code[0] != 'S') continue;
            groups_.push_back(Cut(entry.name, sizeof entry.name));
            groupCodes_.push_back(Code(entry.code));
        }
        for (int t = 0; t < s.g_teacherCount; ++t) memberGroups_.push_back(Code(s.g_teachers[std::size_t(t)].subjectArea));
        break;
    case TARGET_STUDENTS:
        for (int c = 0; c < s.g_classCount; ++c) {
            groups_.push_back(NameOf(s.g_classes[std::size_t(c)].code));
            groupCodes_.push_back(Code(s.g_classes[std::size_t(c)].code));
        }
        for (int n = 1; n <= count; ++n) {
            const int row = StudentHeadRow(n);
            // StudentHeadRow counts rows from 1, hence the minus one. A student without a head row
            // gets an empty code, which keeps the later students aligned with their rows.
            memberGroups_.push_back(row > 0 ? Code(s.g_students[std::size_t(row - 1)].classCode) : std::string());
        }
        break;
    default: break;
    }
    // The array only grows, with new entries unselected; marks already there are kept, and so are
    // entries past the count.
    if (int(selection.size()) < count) selection.resize(std::size_t(count), 0);
}

std::string CPrintTargetModel::Caption() const {
    switch (kind_) {
    case TARGET_TEACHERS: return "先生一覧";
    case TARGET_ROOMS: return "教室一覧";
    case TARGET_STUDENTS: return "生徒一覧";
    default: return "クラス一覧";
    }
}

std::string CPrintTargetModel::GroupHeader() const {
    switch (kind_) {
    case TARGET_TEACHERS: return "教科";
    case TARGET_ROOMS: return "";
    case TARGET_STUDENTS: return "クラス";
    default: return "学年";
    }
}

// Only the value 1 counts as selected; a row out of range, or a model not yet opened, gives false.
bool CPrintTargetModel::Selected(int row) const {
    return selection_ && row >= 0 && std::size_t(row) < selection_->size() && (*selection_)[std::size_t(row)] == 1;
}

void CPrintTargetModel::SetSelectedRows(const std::vector<bool>& selected) {
    // Rows beyond the end of a shorter input keep their marks.
    for (std::size_t i = 0; i < rows_.size() && i < selected.size(); ++i) (*selection_)[i] = selected[i] ? 1 : 0;
}

void CPrintTargetModel::SelectAll(bool on) {
    for (std::size_t i = 0; i < rows_.size(); ++i) (*selection_)[i] = on ? 1 : 0;
}

void CPrintTargetModel::ClickGroup(int group) {
    if (group >= 0 && group < int(groups_.size())) group_ = group;
}

// Adds the group's members to the selection and clears nothing, so double-clicking two groups
// selects both. Rooms have no groups and are left out.
void CPrintTargetModel::DoubleClickGroup(int group) {
    if (groupClickOff_ || kind_ == TARGET_ROOMS || group < 0 || group >= int(groupCodes_.size())) return;
    group_ = group;
    for (std::size_t i = 0; i < memberGroups_.size() && i < rows_.size(); ++i)
        if (memberGroups_[i] == groupCodes_[std::size_t(group)]) (*selection_)[i] = 1;
}
