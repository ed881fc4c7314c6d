/*
 * Sets the member lessons of special subjects as 80-byte lines and packs them into a list print
 * job. The special-subject table is read in blocks: a head row followed by its continuation rows,
 * up to the next head. SpecialSubjectRows turns one block into lines, and SpecialSubjectPrintJob
 * wraps that in two callbacks sharing a page plan. pageCount builds the plan and printPage looks
 * its page up there, so counting has to come first, as it does in BeginListPrint.
 */
#include "models/print/special_subject_lists.h"

#include <array>
#include <algorithm>
#include <cstring>
#include <memory>

#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/tables.h"

namespace {
constexpr char kLessons[] = "\x83\x52\x83\x7D\x88\xEA\x97\x97";  // コマ一覧
// 科　　目　　　　　　略　号　　先　生　 　教　室　　ｸﾗｽ数 連続 単位
constexpr char kHeading[] =
    "\x89\xC8\x81\x40\x81\x40\x96\xDA\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
    "\x97\xAA\x81\x40\x8D\x86\x81\x40\x81\x40\x90\xE6\x81\x40\x90\xB6\x81\x40 \x81\x40"
    "\x8B\xB3\x81\x40\x8E\xBA\x81\x40\x81\x40\xB8\xD7\xBD\x90\x94 \x98\x41\x91\xB1 \x92\x50\x88\xCA";
constexpr int kLineBytes = 80;
struct Columns {
    int subject = 0, abbreviation = 20, teacher = 30, room = 41, numbers = 51;
};
constexpr Columns kAt{};

bool IsHead(const SpecialSubjectRec& rec) { return !IsSpecialSubjectContRow(rec.code); }

// The lesson table's row (0-based) of a code; -1 when none.
int LessonRow(const char* code) {
    const auto& d = g_store;
    // Gives the first matching row, which is where a lesson of several rows begins. Codes are
    // compared over their full 10 bytes, not as terminated strings.
    for (int i = 0; i < d.g_lessonCount; ++i)
        if (std::memcmp(d.g_lessons[std::size_t(i)].code, code, 10) == 0) return i;
    return -1;
}

std::string Name(const char* code, int bytes) {
    // Callers may ask for at most these 24 bytes; they ask for 20 and 8.
    std::array<char, 24> name;
    name.fill(' ');
    LookupCodeName(code, name);
    return std::string(name.data(), std::size_t(bytes));
}

std::string Numbers(int classes, int block, int units) {
    char text[32];
    std::snprintf(text, sizeof text, "%4d   %4d   %4d   ", classes, block, units);
    return text;
}

void Header(IDrawContext& dc, int head, int pageNo) {
    const SpecialSubjectRec& rec = g_store.g_specialSubjects[std::size_t(head - 1)];
    // The second heading is a single blank, which keeps the header at its eight lines.
    std::string title, heading1, heading2 = " ";
    BlankFill80(title);
    PutColumn(title, 0, std::string(rec.name, sizeof rec.name), 8);
    PutColumn(title, 8, kLessons);
    BlankFill80(heading1);
    PutColumn(heading1, 0, kHeading);
    PrintReportPageHeader(dc, pageNo, title, heading1, heading2);
}
}  // namespace

std::vector<int> SpecialSubjectHeads() {
    std::vector<int> heads;
    for (int i = 0; i < g_store.g_specialSubjectCount; ++i)
        if (IsHead(g_store.g_specialSubjects[std::size_t(i)])) heads.push_back(i + 1);
    return heads;
}

std::vector<std::string> SpecialSubjectRows(int head) {
    std::vector<std::string> rows;
    const auto& d = g_store;
    if (head < 1 || head > d.g_specialSubjectCount) return rows;
    // A 1-based head used as a 0-based index is already the row after the head: head 3 is index 2,
    // and its first member is index 3.
    for (int r = head; r < d.g_specialSubjectCount && !IsHead(d.g_specialSubjects[std::size_t(r)]); ++r) {
        const int first = LessonRow(d.g_specialSubjects[std::size_t(r)].lessonCode);
        // A member whose lesson is not in the table gives no line.
        if (first < 0) continue;
        // The rows of a lesson lie one after another from the first; a row count below 1 is taken
        // as 1.
        const int count = std::max(d.g_lessons[std::size_t(first)].rowCount, 1);
        const LessonRec& lesson = d.g_lessons[std::size_t(first)];
        for (int k = 0; k < count && first + k < d.g_lessonCount; ++k) {
            const LessonRec& row = d.g_lessons[std::size_t(first + k)];
            std::string line(kLineBytes, ' ');
            if (k == 0) PutColumn(line, kAt.subject, Name(lesson.subjectCode, 20), 20);
            std::array<char, kCodeAbbrevBytes> abbreviation{};
            LookupCodeAbbrev(lesson.subjectCode, abbreviation);
            PutColumn(line, kAt.abbreviation, std::string(abbreviation.data(), 5), 5);
            PutColumn(line, kAt.teacher, Name(row.teacherCode, 8), 8);
            PutColumn(line, kAt.room, Name(row.roomCode, 8), 8);
            PutColumn(line, kAt.numbers, Numbers(row.classCount, row.blockLength, row.hours));
            // PutColumn can lengthen a line, so it is brought back to 80 bytes.
            line.resize(kLineBytes);
            rows.push_back(line);
        }
    }
    return rows;
}

ListPrintJob SpecialSubjectPrintJob(const std::vector<int>& heads) {
    ListPrintJob job;
    // Shared because both callbacks capture by value and std::function copies them; each copy must
    // still see the same plan.
    auto pages = std::make_shared<std::vector<std::pair<int, int>>>();  // head and its page from 0
    job.pageCount = [=](int rowsPerPage) {
        // A repeated count starts the plan afresh and does not add to the old one.
        pages->clear();
        const int per = std::max(rowsPerPage, 1);
        for (int head : heads) {
            const int rows = int(SpecialSubjectRows(head).size());
            // Rounded up: 45 rows at 20 a page make (45 + 19) / 20 = 3 pages. A subject without
            // rows still gets one page with its header.
            const int count = std::max(1, (rows + per - 1) / per);
            for (int p = 0; p < count; ++p) pages->push_back({head, p});
        }
        return int(pages->size());
    };
    job.printPage = [=](IDrawContext& dc, int page) {
        if (page < 1 || page > int(pages->size())) return 0;
        const auto [head, ofHead] = (*pages)[std::size_t(page - 1)];
        Header(dc, head, ofHead + 1);
        const std::vector<std::string> rows = SpecialSubjectRows(head);
        // Must be the same figure pageCount was given, or rows would be skipped or repeated
        // between pages. At 20 rows, the subject's second page takes rows 20 to 39.
        const int per = std::max(g_report.g_listRowsPerPage, 1);
        for (int r = ofHead * per; r < (ofHead + 1) * per && r < int(rows.size()); ++r)
            if (PrintReportLine(rows[std::size_t(r)], dc) == -1) return 0;
        return 1;
    };
    return job;
}
