/*
 * Judges exchange moves by trying them in the live store: the dragged piece and, in the class
 * table, the occupant of the target cell are taken out, the placement is evaluated, and a
 * StoreKeeper puts the saved state back when the function ends. DropAdviceText, ClassHintColours
 * and TeacherHintColours share this pattern, while CellAdviceText and ExchangeQuestionText only
 * read. The colours come from the score of an evaluation by way of ScoreColour; the drop texts
 * come from g_violationFlags, which must be read before the keeper restores it.
 */
#include "models/creation/exchange_advice.h"

#include <algorithm>
#include <vector>

#include "data/files/condition_file.h"
#include "data/host/display_layout.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/conditions.h"
#include "engine/placement.h"
#include "models/creation/manual_exchange.h"
#include "models/creation/piece_facts.h"
#include "models/display/all_sheet.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"

namespace {

// Breaks go only between non-empty parts, so a piece without reasons leaves no blank line to use
// up one of the kAdviceLines.
void Join(std::string& text, const std::string& more) {
    if (more.empty()) return;
    if (!text.empty()) text += "\r\n";
    text += more;
}

// Keeps every grid, counter and the changed mark while a test placement is looked at.
class StoreKeeper {
public:
    // The copy covers the whole grid, the counters, the modified mark and the violation flags, and
    // nothing else. If a test placement comes to change other state, that state has to be saved
    // here as well.
    StoreKeeper()
        : grid_(g_grid), counters_(g_pieceState.g_creationCounters), modified_(g_placement.g_timetableModified),
          flags_(g_conditions.g_violationFlags) {}
    // Runs on every way out, also on an early return after a piece was already removed. A
    // function's return value is built before this runs, so it still reflects the test state.
    ~StoreKeeper() {
        g_grid = std::move(grid_);
        g_pieceState.g_creationCounters = counters_;
        g_placement.g_timetableModified = modified_;
        g_conditions.g_violationFlags = flags_;
    }
    // A copy would write the same saved state back a second time at its own end, over whatever had
    // changed in between.
    StoreKeeper(const StoreKeeper&) = delete;
    StoreKeeper& operator=(const StoreKeeper&) = delete;

private:
    GridState grid_;
    CreationCounters counters_;
    int modified_;
    int flags_;
};

}  // namespace

std::string FirstAdviceLines(const std::string& text) {
    std::size_t at = 0;
    for (int line = 0; line < kAdviceLines; ++line) {
        at = text.find("\r\n", at);
        if (at == std::string::npos) return text;
        // The last break is not stepped over, so at stays on the end of the fifth line and the cut
        // leaves no trailing break. A text with fewer than five breaks has already been returned
        // whole.
        if (line + 1 < kAdviceLines) at += 2;
    }
    return text.substr(0, at);
}

std::string CellAdviceText(int table, int row, int absoluteDay, int period) {
    std::vector<int> pieces;
    if (table == EXCHANGE_TEACHER_TABLE) {
        // A slot with two or more lessons needs the collected list; with one or none the single
        // cell value is enough.
        if (GetTeacherCellCount(row, absoluteDay, period) >= 2) pieces = CollectTeacherSlotLessons(row, absoluteDay, period);
        else if (const int piece = GetTeacherCellPiece(row, absoluteDay, period); piece > 0) pieces = {piece};
    } else if (const int piece = GetClassCellPiece(row, absoluteDay, period); piece > 0) {
        pieces = {piece};
    }
    std::string text;
    for (int piece : pieces) {
        std::string reasons;
        // In the teacher table row counts teachers, not classes, so it must not be passed on as
        // the class row.
        BuildViolationReasons(REASONS_PLAIN, piece, table == EXCHANGE_CLASS_TABLE ? row : 1, absoluteDay, period, reasons);
        Join(text, reasons);
    }
    return FirstAdviceLines(text);
}

std::string DropAdviceText(int table, int piece, int sourceDay, int sourcePeriod, int row, int absoluteDay,
                           int period) {
    // Checked before the keeper is made, so a call without a valid cell costs no copy of the grid.
    if (piece <= 0 || row <= 0 || absoluteDay <= 0 || period <= 0) return {};
    StoreKeeper keep;
    if (sourceDay > 0) RemovePiece(nullptr, piece, sourceDay, sourcePeriod, 0);
    const std::vector<int> classes = PieceClasses(piece);
    if (classes.empty()) return {};
    const int firstClass = classes.front();
    std::string text;
    if (table == EXCHANGE_TEACHER_TABLE) {
        int teacher = 0;
        if (GetPieceTeacher(1, piece, teacher) < 0 || teacher <= 0) return {};
        // Unlike the class table below, nothing is taken out of the target slot here; the call is
        // made for the flags it leaves, and the reasons are worded for the piece's first class.
        ComputeViolations(piece, absoluteDay, period, PLACED_MODE_NEW, 0);
        AppendConditionReasons(REASONS_PLAIN, g_conditions.g_violationFlags, piece, firstClass, absoluteDay, period,
                               text);
        return FirstAdviceLines(text);
    }
    const int occupant = GetClassCellPiece(firstClass, absoluteDay, period);
    if (occupant > 0) {
        // Only the first period of an occupying block can be a target. With a block of two
        // starting in period 3, period 4 gives start 3 and no text, while period 3 takes the block
        // out and goes on to the test.
        const int start = FindPieceBlockStart(firstClass, absoluteDay, period, occupant, PieceBlockLength(occupant));
        if (start < period) return {};
        RemovePiece(nullptr, occupant, absoluteDay, start, 0);
    }
    // The score is not needed; the evaluation is made for g_violationFlags, which the next line
    // turns into text.
    EvaluatePlacement(piece, absoluteDay, period);
    AppendConditionReasons(REASONS_PLAIN, g_conditions.g_violationFlags, piece, row, absoluteDay, period, text);
    return FirstAdviceLines(text);
}

namespace {

struct HintColumn {
    int day = 0;  // absolute
    int period = 0;
};

HintColumn ColumnOf(int week, int column) {
    // The lower limit of 1 keeps the division and remainder below from dividing by zero.
    const int periods = std::max(g_settings.g_periodsPerDay, 1);
    // Columns run through the periods of one day before the next day begins. With 6 periods,
    // column 8 is day 8 / 6 + 1 = 2, plus the week's offset, and period 8 % 6 + 1 = 3.
    return {column / periods + 1 + WeekDayOffset(week), column % periods + 1};
}

// The colour of a score: 5 clean, 6 considered, 2 absolute or no place.
int ScoreColour(int score) {
    const auto& r = g_rules;
    // A negative score has to be caught first, or it would count as below the considered
    // threshold. With thresholds 3 and 7, a score of 2 gives 5, scores 3 to 6 give 6, and 7 or
    // more gives 2.
    if (score < 0 || score >= r.g_absoluteThreshold) return 2;
    return score < r.g_consideredThreshold ? 5 : 6;
}

// How well the occupant could stand elsewhere in the week shown: 5 when some other cell would be
// clean, else 6 when one would be a considered violation, else 2.
int OccupantColour(int occupant, int week, int day, int period) {
    // The caller must have taken the occupant out of the grid before this scan, as its old cell is
    // only skipped and not cleared here. The scan ends at the first clean cell, since no later one
    // could improve on it.
    const int first = WeekDayOffset(week) + 1, last = WeekDayOffset(week) + DaysShown(week);
    int best = 2;
    for (int d = first; d <= last; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            if (d == day && p == period) continue;
            const int colour = ScoreColour(EvaluatePlacement(occupant, d, p));
            if (colour == 5) return 5;
            if (colour == 6) best = 6;
        }
    return best;
}

// Call this only while a StoreKeeper is alive, because nothing here puts the piece back.
void TakeOutSource(int piece, int sourceDay, int sourcePeriod) {
    if (sourceDay > 0) RemovePiece(nullptr, piece, sourceDay, sourcePeriod, 0);
}

}  // namespace

// Each column is a separate trial: the occupant is lifted, the piece is judged without being
// placed, and the occupant returns before the next column. A piece without classes gets
// LABEL_BLACK in every column, before the store is copied or touched.
std::vector<int> ClassHintColours(int piece, int sourceDay, int sourcePeriod, int week, int firstColumn, int columns) {
    std::vector<int> colours(std::size_t(std::max(columns, 0)), LABEL_BLACK);
    const std::vector<int> classes = PieceClasses(piece);
    if (classes.empty()) return colours;
    const int row = classes.front();
    StoreKeeper keep;
    TakeOutSource(piece, sourceDay, sourcePeriod);
    for (int c = 0; c < columns; ++c) {
        const HintColumn at = ColumnOf(week, firstColumn + c);
        const int occupant = GetClassCellPiece(row, at.day, at.period);
        if (occupant > 0 &&
            FindPieceBlockStart(row, at.day, at.period, occupant, PieceBlockLength(occupant)) < at.period) {
            colours[std::size_t(c)] = 2;
            continue;
        }
        // The occupant is taken out for the test and put back with its state; the keeper above
        // restores the rest when the row is done.
        const int state = occupant > 0 ? GetClassCellState(row, at.day, at.period) : 0;
        // at.period is the first period of the occupant's block here, as columns with an earlier
        // start were settled above.
        if (occupant > 0) RemovePiece(nullptr, occupant, at.day, at.period, 0);
        const int colour = ScoreColour(EvaluatePlacement(piece, at.day, at.period));
        // The occupant matters only when the piece itself could land. If the occupant has a clean
        // cell elsewhere, the piece's own colour stands; otherwise the occupant's colour replaces
        // it, so a piece at 5 with an occupant at 6 gives 6, and a piece at 6 with an occupant at
        // 2 gives 2.
        if (colour == 2 || occupant <= 0) colours[std::size_t(c)] = colour;
        else if (const int elsewhere = OccupantColour(occupant, week, at.day, at.period); elsewhere == 5)
            colours[std::size_t(c)] = colour;
        else colours[std::size_t(c)] = elsewhere;
        // Without this the later columns, and the search for another cell in OccupantColour, would
        // work on a grid that lacks this occupant.
        if (occupant > 0) PlacePiece(nullptr, occupant, at.day, at.period, state, 0);
    }
    return colours;
}

std::vector<int> TeacherHintColours(int piece, int sourceDay, int sourcePeriod, int week, int firstColumn,
                                    int columns) {
    std::vector<int> colours(std::size_t(std::max(columns, 0)), LABEL_BLACK);
    int teacher = 0;
    if (GetPieceTeacher(1, piece, teacher) < 0 || teacher <= 0) return colours;
    const std::vector<int> classes = PieceClasses(piece);
    StoreKeeper keep;
    TakeOutSource(piece, sourceDay, sourcePeriod);
    for (int c = 0; c < columns; ++c) {
        const HintColumn at = ColumnOf(week, firstColumn + c);
        // A busy teacher keeps this 2 without any evaluation.
        int colour = 2;
        if (GetTeacherCellPiece(teacher, at.day, at.period) <= 0)
            colour = ScoreColour(ComputeViolations(piece, at.day, at.period, PLACED_MODE_NEW, 0));
        for (int classRow : classes)
            if (GetClassCellPiece(classRow, at.day, at.period) == 0 &&
                GetClassCellState(classRow, at.day, at.period) >= -8) {
                // The sign carries the second answer, so -5 means clean with a class cell free.
                // The break is needed: a second free class would turn the code positive again.
                colour = -colour;
                break;
            }
        colours[std::size_t(c)] = colour;
    }
    return colours;
}

std::string ExchangeQuestionText(int piece, int absoluteDay, int period, bool pushOut) {
    DisplayLayoutRec layout{};
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, layout);
    layout.gout = 2;  // the first teacher's name
    char subject[CELL_TEXT_BYTES + 1] = {}, teacher[CELL_TEXT_BYTES + 1] = {}, classText[CELL_TEXT_BYTES + 1] = {},
         room[CELL_TEXT_BYTES + 1] = {};
    FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, 0);
    // The day's fixed name; without the alternating Saturday the names from the sixth day on are
    // one entry further (the table holds a Saturday there).
    const auto& days = g_texts.g_weekdayNames;
    // Without the alternating Saturday, day 5 reads entry 5 and day 6 reads entry 7. An entry
    // outside the table gives an empty name.
    const int entry = absoluteDay >= 6 && g_settings.g_alternateSaturday == 0 ? absoluteDay + 1 : absoluteDay;
    const std::string dayName = entry >= 0 && entry < int(days.size()) ? days[std::size_t(entry)] : "";
    const auto& periods = g_texts.g_periodNumerals;
    const std::string periodName = period >= 0 && period < int(periods.size()) ? periods[std::size_t(period)] : "";
    std::string text = FitText(TrimmedText(subject), 8) + " " + FitText(TrimmedText(teacher), 8) + " " +
                       FitText(dayName, 2) + "\x97\x6A\x93\xFA" + "  " + FitText(periodName, 2) + "\x8E\x9E\x8C\xC0" +
                       " \r\n";
    if (pushOut)
        // 強制的にコマを抜いてもよろしいですか。
        text += "\x8B\xAD\x90\xA7\x93\x49\x82\xC9\x83\x52\x83\x7D\x82\xF0\x94\xB2\x82\xA2\x82\xC4\x82\xE0\x82\xE6"
                "\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x42";
    else
        // のコマが強制的に抜かれます。\n移動を実行してよろしいですか。
        text += "\x82\xCC\x83\x52\x83\x7D\x82\xAA\x8B\xAD\x90\xA7\x93\x49\x82\xC9\x94\xB2\x82\xA9\x82\xEA\x82\xDC"
                "\x82\xB7\x81\x42\n\x88\xDA\x93\xAE\x82\xF0\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xE6\x82\xEB\x82\xB5"
                "\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x42";
    return text;
}
