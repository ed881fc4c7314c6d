/*
 * Lays out two printed reports as lines of fixed byte columns and passes them to the report
 * writer. The lesson lists go through shared state: FillLessonList loads piece list 0 for one
 * teacher, class or room, and LessonRows then turns whatever that list holds into text, so a fill
 * for the same entity must come before each page. LessonListPrintJob keeps to that order, and its
 * page count must run before its first page is printed. The abnormal list works without that
 * filled list: it walks the timetable cell by cell, and AbnormalPrinter breaks the pages.
 */
#include "models/print/lesson_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "data/master/code_dict.h"
#include "data/host/display_layout.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "data/timetable/grids.h"
#include "engine/piece_counts.h"
#include "data/timetable/pieces.h"
#include "models/creation/violation_list.h"

namespace {
// The texts are Shift-JIS bytes, and columns are counted in bytes: a full-width character takes
// two. The class title is padded with four blanks to the twelve bytes of the other two.
constexpr char kTeacherLessons[] = "\x90\xE6\x90\xB6\x83\x52\x83\x7D\x88\xEA\x97\x97";  // 先生コマ一覧
constexpr char kClassLessons[] = "\x83\x52\x83\x7D\x88\xEA\x97\x97    ";  // コマ一覧    
constexpr char kRoomLessons[] = "\x8B\xB3\x8E\xBA\x83\x52\x83\x7D\x88\xEA\x97\x97";  // 教室コマ一覧
constexpr char kLessonHeading[] = "\x83\x52 \x83\x7D \x96\xBC            \x90\xE6  \x90\xB6      \x8B\xB3  \x8E\xBA    \x83\x4E\x83\x89\x83\x58    \x8E\xED\x95\xCA  \x98\x41\x91\xB1\x90\x94  \x92\x50\x88\xCA\x90\x94";  // コ マ 名            先  生      教  室    クラス    種別  連続数  単位数
constexpr char kAbnormalTitle[] = "\x88\xD9 \x8F\xED \x83\x52 \x83\x7D \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // 異 常 コ マ 情 報 一 覧 
constexpr char kAbnormalHeading[] = "\x97\x6A\x93\xFA \x8E\x9E\x8C\xC0 \x83\x4E\x83\x89\x83\x58     \x8E\xF6\x8B\xC6         \x94\xF5 \x8D\x6C";  // 曜日 時限 クラス     授業         備 考
constexpr char kFiveOrMore[] = "\x82\x54\x82\xC2\x88\xC8\x8F\xE3\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7";  // ５つ以上が異常です
constexpr char kCross[] = "\x81\x7E";  // ×

constexpr int kLessonLineBytes = 80;
constexpr int kAbnormalLineEnd = 78;
constexpr int kLinesBeforeNewPage = 50;
constexpr int kShownOffenders = 4;
// Marks that no page has been started. It must stay above what the line counter can reach: the
// counter stops growing at 52, when a line printed at 50 is followed by the empty line of its
// cell.
constexpr int kNoPage = 100;

// Byte offsets from 0 at which each field of a lesson row starts. With units at 72 or 73 and four
// digits wide, both layouts end within the 80 bytes of a line.
struct LessonColumns {
    int subject, teacher, room, classText, kind, block, units;
};
constexpr LessonColumns kColumns{6, 26, 36, 46, 58, 63, 72};
constexpr LessonColumns kDetailedColumns{6, 28, 38, 48, 58, 65, 73};

int PresetOf(int kind) {
    switch (kind) {
    case LESSON_LIST_TEACHER: return LAYOUT_ONE_TEACHER;
    case LESSON_LIST_CLASS: return LAYOUT_ONE_CLASS;
    default: return LAYOUT_ONE_ROOM;
    }
}

// Entities are numbered from 1. A number outside the table gives nullptr, and the header then
// prints eight blanks for the name.
const char* EntityCode(int entity, int kind) {
    const auto& d = g_store;
    switch (kind) {
    case LESSON_LIST_TEACHER: return entity >= 1 && entity <= d.g_teacherCount ? d.g_teachers[std::size_t(entity - 1)].code : nullptr;
    case LESSON_LIST_CLASS: return entity >= 1 && entity <= d.g_classCount ? d.g_classes[std::size_t(entity - 1)].code : nullptr;
    default: return entity >= 1 && entity <= d.g_roomCount ? d.g_rooms[std::size_t(entity - 1)].code : nullptr;
    }
}

void LessonHeader(IDrawContext& dc, int entity, int kind, int pageNo) {
    std::string title, heading1, heading2 = " ";
    BlankFill80(title);
    std::array<char, 24> name;
    std::memset(name.data(), ' ', sizeof name);
    if (const char* code = EntityCode(entity, kind)) LookupCodeName(code, name);
    PutColumn(title, 0, std::string(name.data(), 8), 8);
    PutColumn(title, 8, kind == LESSON_LIST_TEACHER ? kTeacherLessons : kind == LESSON_LIST_CLASS ? kClassLessons : kRoomLessons);
    BlankFill80(heading1);
    PutColumn(heading1, 6, kLessonHeading);
    PrintReportPageHeader(dc, pageNo, title, heading1, heading2);
}

// Every row of the list of piece list 0, in list order.
std::vector<std::string> LessonRows(int entity, int kind, const LessonColumns& at) {
    // The entity does not select the pieces here, it is only passed on to the cell formatting; the
    // rows come from the last fill of list 0.
    std::vector<std::string> rows;
    DisplayLayoutRec layout{};
    InitGridLayoutPreset(PresetOf(kind), layout);
    const PieceList& list = g_pieceListing.g_pieceLists[0];
    for (int i = 0; i < list.count; ++i) {
        const int piece = list.pieces[std::size_t(i)];
        int block = 0, units = 0, units2 = 0;
        GetPieceUnits(piece, block, units, units2);
        // A piece with a line count of 0 still gets one row. FillLessonList counts by the same
        // rule, and the two must stay alike or the page count no longer fits the rows.
        const int lines = std::max(1, list.lineCounts[std::size_t(i)]);
        for (int k = 1; k <= lines; ++k) {
            char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
            // A fresh copy for each row, so that the settings of the first row do not carry over
            // to the rows after it.
            DisplayLayoutRec rowLayout = layout;
            // The first row shows the lesson's own first teacher and room, and the first class.
            if (k == 1) {
                rowLayout.gout = 99;
                rowLayout.gour = 2;
                rowLayout.gouc = 2;
            }
            FormatPieceListFields(piece, k, entity, rowLayout, subject, teacher, classText, room);
            std::string line(kLessonLineBytes, ' ');
            PutColumn(line, at.subject, std::string_view(subject, CELL_TEXT_BYTES), 20);
            PutColumn(line, at.teacher, std::string_view(teacher, CELL_TEXT_BYTES), 8);
            PutColumn(line, at.room, std::string_view(room, CELL_TEXT_BYTES), 8);
            PutColumn(line, at.classText, std::string_view(classText, CELL_TEXT_BYTES), 8);
            // Kind, block length and units belong to the piece as a whole, so its further rows
            // leave these columns blank.
            if (k == 1) {
                // Piece numbers start at 1, the table at 0.
                const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
                PutColumn(line, at.kind, PieceKindLabel(p.kind), 4);
                char number[8];
                IntToField(block, 4, number);
                PutColumn(line, at.block, std::string_view(number, 4));
                IntToField(units, 4, number);
                PutColumn(line, at.units, std::string_view(number, 4));
            }
            line.resize(kLessonLineBytes);
            rows.push_back(line);
        }
    }
    return rows;
}

// Both bounds are inclusive. A range beyond the last row prints nothing and still returns 1; only
// a failed line gives 0.
int PrintRows(IDrawContext& dc, const std::vector<std::string>& rows, int first, int last) {
    for (int r = std::max(first, 0); r <= last && r < int(rows.size()); ++r)
        if (PrintReportLine(rows[std::size_t(r)], dc) == -1) return 0;
    return 1;
}

// The abnormal lines of a job: the page breaks and the count.
struct AbnormalPrinter {
    explicit AbnormalPrinter(IDrawContext& context) : dc(context) {}
    IDrawContext& dc;
    // Lines used on the current page, starting at 1 and including the empty line after each cell.
    // While it is kNoPage not even a header has been printed, so a run without findings leaves the
    // report untouched.
    int counter = kNoPage;
    int page = 0;
    // Counts only what goes through Print; the empty lines between cells are left out.
    int printed = 0;
    std::string title, heading1, heading2;

    // Must run before each line. The first call prints the header of page 1; later a new page
    // starts when 50 lines are counted (counter 51) or when the report's own line number reaches
    // its page length, whichever comes first.
    void StartLine() {
        if (counter == kNoPage) {
            page = 1;
            PrintReportPageHeader(dc, page, title, heading1, heading2);
            counter = 1;
        } else if (counter > kLinesBeforeNewPage || g_report.g_reportLineNo >= g_report.g_reportLinesPerPage) {
            ReportNewPage(dc);
            counter = 1;
        }
    }
    void Print(const std::string& line) {
        StartLine();
        PrintReportLine(line, dc);
        EndReportLine(dc);
        ++counter;
        ++printed;
    }
};
}  // namespace

// The result is the number of rows LessonRows will build: line counts of 0, 1 and 3 give 1 + 1 + 3
// = 5.
int FillLessonList(int entity, int kind) {
    int count = 0;
    if (kind == LESSON_LIST_CLASS) count = ListPiecesOfClass(entity, 0);
    else count = ListPiecesOfTeacherOrRoom(entity, kind == LESSON_LIST_TEACHER ? 1 : 0, 0);
    const PieceList& list = g_pieceListing.g_pieceLists[0];
    int rows = 0;
    for (int i = 0; i < count; ++i) rows += std::max(1, list.lineCounts[std::size_t(i)]);
    return rows;
}

// pageNo is only printed in the header; pageOfEntity selects the rows. With 40 rows to a page,
// pageOfEntity 1 prints rows 40 to 79.
int PrintEntityLessonList(IDrawContext& dc, int entity, int kind, int pageNo, int rowsPerPage, int pageOfEntity) {
    LessonHeader(dc, entity, kind, pageNo);
    const int r = std::max(rowsPerPage, 1);
    return PrintRows(dc, LessonRows(entity, kind, kColumns), r * pageOfEntity, r * (pageOfEntity + 1) - 1);
}

// Here pageNo is both printed and used to select the rows, so it must count from 1 within the
// entity: page 2 of 40 rows prints rows 40 to 79.
int PrintEntityLessonListDetailed(IDrawContext& dc, int entity, int kind, int pageNo, int rowsPerPage) {
    LessonHeader(dc, entity, kind, pageNo);
    const int r = std::max(rowsPerPage, 1);
    return PrintRows(dc, LessonRows(entity, kind, kDetailedColumns), (pageNo - 1) * r, pageNo * r - 1);
}

ListPrintJob LessonListPrintJob(int kind, const std::vector<int>& entities, bool detailed) {
    ListPrintJob job;
    // Shared because both functions of the job capture by copy and must still see the same table.
    // Until pageCount has run it is empty and printPage returns 0.
    auto pages = std::make_shared<std::vector<std::pair<int, int>>>();  // entity and its page from 0
    job.pageCount = [=](int rowsPerPage) {
        pages->clear();
        for (int entity : entities) {
            const int rows = FillLessonList(entity, kind);
            // Rounds up, with at least one page so that an entity without pieces still gets its
            // header. At 40 rows a page, 41 rows give 80 / 40 = 2 pages and 0 rows give 39 / 40 =
            // 0, raised to 1.
            const int count = std::max(1, (rows + std::max(rowsPerPage, 1) - 1) / std::max(rowsPerPage, 1));
            for (int p = 0; p < count; ++p) pages->push_back({entity, p});
        }
        return int(pages->size());
    };
    job.printPage = [=](IDrawContext& dc, int page) {
        if (page < 1 || page > int(pages->size())) return 0;
        const auto [entity, ofEntity] = (*pages)[std::size_t(page - 1)];
        // Counting the pages left list 0 filled for the last entity, so it is filled again for the
        // one being printed.
        FillLessonList(entity, kind);
        // The detailed list gets the page within the entity, so its printed page number restarts
        // at 1 for each entity; the plain list prints the page of the whole job. g_listRowsPerPage
        // has to match the value pageCount was given: a smaller one would leave the last rows off.
        if (detailed) return PrintEntityLessonListDetailed(dc, entity, kind, ofEntity + 1, g_report.g_listRowsPerPage);
        return PrintEntityLessonList(dc, entity, kind, page, g_report.g_listRowsPerPage, ofEntity);
    };
    return job;
}

void AbnormalListHeadings(std::string& title, std::string& heading1, std::string& heading2) {
    BlankFill80(title);
    PutColumn(title, 0, kAbnormalTitle);
    heading1.assign(kAbnormalLineEnd, ' ');
    PutColumn(heading1, 3, kAbnormalHeading);
    heading1.resize(kAbnormalLineEnd);
    heading2.assign(kAbnormalLineEnd, ' ');
}

int PrintAbnormalPieceList(IDrawContext& dc, int threshold) {
    AbnormalPrinter out(dc);
    AbnormalListHeadings(out.title, out.heading1, out.heading2);
    // In the variable timetable mode the overflow line starts five columns further right: the
    // cross moves from 34 to 39.
    const int shift = g_settings.g_timetableMode == TT_MODE_VARIABLE ? 5 : 0;
    for (int day = 1; day <= g_settings.g_cycleDays; ++day) {
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
            // The piece last reported in this period. A lesson shared by classes 1 and 2 is listed
            // under class 1 and passed over for class 2. It is set only after something was
            // printed, so a piece without lines is examined again at the next class.
            int lastReported = 0;
            for (int c = 1; c <= g_store.g_classCount; ++c) {
                const int piece = GetClassCellPiece(c, day, period);
                if (piece <= 0 || piece == lastReported) continue;
                const int mask = GetClassCellFlags(c, day, period);
                // Stays true until the cell has printed a line. It marks that line in the row and
                // later tells whether the cell needs its empty line.
                bool first = true;
                auto print = [&](int condition, int offender, int level) {
                    ViolationRow row;
                    row.day = day;
                    row.period = period;
                    row.classRow = c;
                    row.piece = piece;
                    row.firstOfCell = first;
                    row.condition = condition;
                    row.level = level;
                    row.remark = ViolationRemarkOf(condition);
                    row.offender = offender;
                    out.Print(FormatAbnormalPieceLine(row));
                    first = false;
                };
                // Bit i of the mask stands for condition i: a mask of 5 has conditions 0 and 2.
                for (int i = 0; i < 16; ++i) {
                    if (!(mask & (1 << i))) continue;
                    const int level = ViolationLevel(i, piece, c, day, period);
                    if (level < threshold) continue;
                    if (!IsOffenderCondition(i)) {
                        print(i, 0, level);
                        continue;
                    }
                    // One line for each offender, under the offender's own condition, which also
                    // selects the remark. When none is found the condition prints nothing.
                    const std::vector<ViolationOffender> offenders = FindViolationOffenders(i, piece, c, day, period);
                    for (std::size_t k = 0; k < offenders.size() && k < kShownOffenders; ++k)
                        print(offenders[k].condition, offenders[k].index, level);
                    // Five offenders give four lines and this one; exactly four give no extra
                    // line. It goes through Print, so it counts in the result and can start a new
                    // page.
                    if (offenders.size() > kShownOffenders) {
                        std::string line(std::size_t(kAbnormalLineEnd + shift), ' ');
                        PutColumn(line, 34 + shift, kCross, 2);
                        PutColumn(line, 36 + shift, kFiveOrMore);
                        out.Print(line);
                    }
                }
                if (!first) {
                    lastReported = piece;
                    EndReportLine(dc);
                    // The empty line does not pass through Print, so the page count is advanced by
                    // hand.
                    ++out.counter;
                }
            }
        }
    }
    return out.printed;
}
