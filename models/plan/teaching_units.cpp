#include "models/plan/teaching_units.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/master_table.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/plan/hour_counts.h"
#include "models/plan/plan_file_writer.h"
#include "models/plan/plan_tables.h"
#include "models/plan/scratch_tables.h"

using plan_tables::AppendField;
using plan_tables::AppendNumber;

namespace {

auto& Units() { return g_periods.g_teachingUnits; }

bool Same(const char* a, const char* b) { return std::memcmp(a, b, CODE_LEN) == 0; }

bool IsBlank(const char* code) {
    return std::all_of(code, code + CODE_LEN, [](char c) { return c == ' ' || c == '\0'; });
}

int UnitNumber(const TeachingUnitRec& u) { return ParseIntN(u.unitNo, 4); }

void SetUnitNumber(TeachingUnitRec& u, int n) { SetField(u.unitNo, std::to_string(n)); }

// The list index of a row of the pair; -1 when the pair has no such row.
int IndexOfRow(const char* teacher, const char* subject, int row) {
    const std::vector<int> rows = UnitRowsOfPair(teacher, subject);
    if (row < 0 || row >= int(rows.size())) return -1;
    return rows[std::size_t(row)];
}

void SetTexts(TeachingUnitRec& u, const std::string& name, const std::string& abbreviation, int hours) {
    SetField(u.unitName, name);
    SetField(u.unitAbbrev, abbreviation);
    u.plannedHours = hours;
}

bool ValidHours(int hours) { return hours >= 1 && hours <= kMaxUnitHours; }

// A text field of the file: its bytes with NULs as blanks.

}  // namespace

std::vector<int> UnitRowsOfPair(const char* teacherCode, const char* subjectCode) {
    std::vector<int> rows;
    if (!teacherCode || !subjectCode || IsBlank(teacherCode) || IsBlank(subjectCode)) return rows;
    const auto& units = Units();
    // The placeholder in front is never a unit of a pair.
    for (int i = 1; i < int(units.size()); ++i)
        if (Same(units[std::size_t(i)].teacherCode, teacherCode) && Same(units[std::size_t(i)].subjectCode, subjectCode))
            rows.push_back(i);
    return rows;
}

int ParseUnitHours(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxUnitHours) return 0;
    }
    if (digits == 0 || text.find_first_not_of(' ', i) != std::string::npos) return 0;
    return ValidHours(int(value)) ? int(value) : 0;
}

int AddTeachingUnit(const char* teacherCode, const char* subjectCode, const std::string& name,
                    const std::string& abbreviation, int hours) {
    if (!teacherCode || !subjectCode || IsBlank(teacherCode) || IsBlank(subjectCode)) return kUnitNoPair;
    if (!ValidHours(hours)) return kUnitBadHours;
    auto& units = Units();
    TeachingUnitRec unit{};
    std::memcpy(unit.teacherCode, teacherCode, CODE_LEN);
    std::memcpy(unit.subjectCode, subjectCode, CODE_LEN);
    SetTexts(unit, name, abbreviation, hours);
    unit.colorRed = unit.colorGreen = unit.colorBlue = 255;

    // Where it goes: after the pair's run, else after the teacher's last unit, else at the end.
    int at = int(units.size()), number = 1, lastOfTeacher = -1;
    for (int i = 1; i < int(units.size()); ++i) {
        const TeachingUnitRec& u = units[std::size_t(i)];
        if (!Same(u.teacherCode, teacherCode)) {
            if (lastOfTeacher >= 0) break;
            continue;
        }
        lastOfTeacher = i;
        if (Same(u.subjectCode, subjectCode)) {
            number = std::max(number, UnitNumber(u) + 1);
            at = i + 1;
        }
    }
    const std::vector<int> before = UnitRowsOfPair(teacherCode, subjectCode);
    if (before.empty() && lastOfTeacher >= 0) at = lastOfTeacher + 1;
    SetUnitNumber(unit, number);
    try {
        units.insert(units.begin() + at, unit);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return int(before.size());
}

int EditTeachingUnit(const char* teacherCode, const char* subjectCode, int row, const std::string& name,
                     const std::string& abbreviation, int hours) {
    if (!ValidHours(hours)) return kUnitBadHours;
    const int index = IndexOfRow(teacherCode, subjectCode, row);
    if (index < 0) return -1;
    SetTexts(Units()[std::size_t(index)], name, abbreviation, hours);
    return 0;
}

int SetTeachingUnitColor(const char* teacherCode, const char* subjectCode, int row, int red, int green, int blue) {
    const int index = IndexOfRow(teacherCode, subjectCode, row);
    if (index < 0) return -1;
    TeachingUnitRec& u = Units()[std::size_t(index)];
    u.colorRed = std::clamp(red, 0, 255);
    u.colorGreen = std::clamp(green, 0, 255);
    u.colorBlue = std::clamp(blue, 0, 255);
    return 0;
}

int DeleteTeachingUnit(const char* teacherCode, const char* subjectCode, int row) {
    const int index = IndexOfRow(teacherCode, subjectCode, row);
    if (index < 0) return -1;
    auto& units = Units();
    int number = UnitNumber(units[std::size_t(index)]);
    units.erase(units.begin() + index);
    for (int i = index; i < int(units.size()); ++i) {
        TeachingUnitRec& u = units[std::size_t(i)];
        if (!Same(u.teacherCode, teacherCode) || !Same(u.subjectCode, subjectCode)) break;
        SetUnitNumber(u, number++);
    }
    return 0;
}

int MoveTeachingUnit(const char* teacherCode, const char* subjectCode, int from, int to) {
    const std::vector<int> rows = UnitRowsOfPair(teacherCode, subjectCode);
    const int count = int(rows.size());
    if (from < 0 || from >= count || to < 0 || to >= count || to == from || to == from + 1) return 0;
    auto& units = Units();
    const TeachingUnitRec moved = units[std::size_t(rows[std::size_t(from)])];
    int target = rows[std::size_t(to)];
    units.erase(units.begin() + rows[std::size_t(from)]);
    if (rows[std::size_t(from)] < target) --target;
    units.insert(units.begin() + target, moved);
    return 1;
}

int CumulativeUnitHours(const char* teacherCode, const char* subjectCode, int row) {
    const std::vector<int> rows = UnitRowsOfPair(teacherCode, subjectCode);
    int sum = 0;
    for (int r = 0; r <= row && r < int(rows.size()); ++r) sum += Units()[std::size_t(rows[std::size_t(r)])].plannedHours;
    return sum;
}

std::string TeachingUnitLine(const TeachingUnitRec& u) {
    std::string line;
    AppendField(line, u.teacherCode, CODE_LEN);
    AppendField(line, u.subjectCode, CODE_LEN);
    AppendField(line, u.unitNo, sizeof u.unitNo);
    AppendField(line, u.unitName, sizeof u.unitName);
    AppendField(line, u.unitAbbrev, sizeof u.unitAbbrev);
    AppendNumber(line, u.plannedHours);
    AppendNumber(line, u.colorRed);
    AppendNumber(line, u.colorGreen);
    AppendNumber(line, u.colorBlue);
    return line;
}

int WriteTeachingUnitFile(const fs::path& folder) {
    auto& units = Units();
    units.erase(std::remove_if(units.begin(), units.end(), [](const TeachingUnitRec& u) { return u.plannedHours <= 0; }),
                units.end());
    if (units.empty()) return 1;
    // The placeholder alone is no unit: a school without units gets no file by looking.
    if (units.size() == 1 && !FileExists(ResolveExistingPath(folder, kTeachingUnitFileName))) return 1;
    PlanFileWrite written = PlanFileWrite::kFailed;
    try {
        std::string text;
        for (const TeachingUnitRec& u : units) text += TeachingUnitLine(u) + "\r\n";
        written = WritePlanFile(folder, kTeachingUnitFileName, text, kUnitFileCaption);
    } catch (const std::bad_alloc&) {
        written = PlanFileWrite::kFailed;
    }
    if (written == PlanFileWrite::kWritten) return 1;
    if (written == PlanFileWrite::kRefused) return 0;
    ShowMessage("単元情報ファイルは 作成できませんでした。", kUnitFileCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}

std::vector<UnitTeacherChoice> UnitTeacherChoices() {
    std::vector<UnitTeacherChoice> choices;
    WithWholeYearTables({2, 4}, [&] {
        const auto& d = g_store;
        for (int t = 1; t <= std::min<int>(d.g_teacherCount, int(d.g_teachers.size())); ++t) {
            const TeacherRec& teacher = d.g_teachers[std::size_t(t - 1)];
            std::array<char, 24> name{};
            if (LookupCodeName(teacher.code, name) < 0) continue;
            UnitTeacherChoice choice;
            choice.teacher = t;
            std::memcpy(choice.code, teacher.code, CODE_LEN);
            choice.name.assign(name.data(), 8);
            choices.push_back(choice);
        }
    });
    return choices;
}

std::vector<UnitSubjectChoice> UnitSubjectChoices(const UnitTeacherChoice& teacher, bool& truncated) {
    std::vector<UnitSubjectChoice> choices;
    truncated = false;
    const auto add = [&](const char* code, const char* name, int nameBytes) {
        if (std::any_of(choices.begin(), choices.end(), [&](const UnitSubjectChoice& c) { return Same(c.code, code); }))
            return;
        if (int(choices.size()) >= kMaxUnitSubjects) {
            truncated = true;
            return;
        }
        UnitSubjectChoice choice;
        std::memcpy(choice.code, code, CODE_LEN);
        choice.name.assign(name, std::size_t(nameBytes));
        choice.shown = SubjectNameWithGrade(code, name, std::size_t(nameBytes));
        choices.push_back(choice);
    };
    WithWholeYearTables({3, 4, 7, 8, 9}, [&] {
        int marked = 0;
        (void)MarkTeacherSubjects(teacher.teacher, marked);
        const auto& d = g_store;
        const int names = std::min<int>(d.g_subjectNameCount, int(d.g_subjectNames.size()));
        for (int s = 0; s < names; ++s) {
            const SubjectNameRec& r = d.g_subjectNames[std::size_t(s)];
            if (r.teacherMark == '1') add(r.code, r.name, 20);
        }
        const int specials = std::min<int>(d.g_specialSubjectCount, int(d.g_specialSubjects.size()));
        for (int j = 0; j < specials; ++j) {
            const SpecialSubjectRec& head = d.g_specialSubjects[std::size_t(j)];
            if (head.teacherMark != '1' || IsSpecialSubjectContRow(head.code)) continue;
            // The subject name of the teacher's first member lesson stands for the special subject.
            for (int m = j + 1; m < specials && IsSpecialSubjectContRow(d.g_specialSubjects[std::size_t(m)].code); ++m) {
                const char* lessonCode = d.g_specialSubjects[std::size_t(m)].lessonCode;
                const int lessons = std::min<int>(d.g_lessonCount, int(d.g_lessons.size()));
                const LessonRec* lesson = nullptr;
                for (int l = 0; l < lessons; ++l)
                    if (Same(d.g_lessons[std::size_t(l)].code, lessonCode)) {
                        lesson = &d.g_lessons[std::size_t(l)];
                        break;
                    }
                if (!lesson || !Same(lesson->teacherCode, teacher.code)) continue;
                const int s = FindSubjectName(lesson->subjectCode, names);
                if (s >= 1) add(lesson->subjectCode, d.g_subjectNames[std::size_t(s - 1)].name, 8);
                break;
            }
        }
    });
    return choices;
}
