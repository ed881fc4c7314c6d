#include "engine/rebuild.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/creation_counters.h"
#include "engine/placement.h"

namespace {

// Pieces are marked with this in the class grid while they wait to be scored again.
constexpr int kReevaluationMarker = -1;
// A piece whose block was refused where it stands, until it is written back.
constexpr int kRefusedMarker = -2;
// The days whose cells are placed from: the whole cycle, or in the fixed two-week mode the first
// week (Monday to Saturday), whose placements write the second week through the links.
constexpr int kFixedModeFirstWeekDays = 6;

// The lessons the last rebuild did not put back.
std::vector<LessonLeftOut> g_lessonsLeftOut;
StateResetter lessonsLeftOutResetter([] { g_lessonsLeftOut.clear(); });

// The element of a class cell in the class grids, or 0 for a cell outside them: nothing is read
// or written past a row.
std::size_t ClassCell(int classRow, int day, int period) {
    const auto& s = g_settings;
    const auto& g = g_grid;
    if (classRow < 1 || classRow > g_store.g_classCount || day < 1 || day > s.g_cycleDays || period < 1 ||
        period > s.g_periodsPerDay)
        return 0;
    const long long i = (static_cast<long long>(classRow - 1) * s.g_cycleDays + day - 1) * s.g_periodsPerDay + period;
    const long long size = static_cast<long long>(std::min({g.g_classGrid.size(), g.g_classCellState.size(),
                                                            g.g_classCellFlags.size()}));
    return i < size ? std::size_t(i) : 0;
}

// The class cells as the rebuild sees them: the piece, the state and the condition mask, which
// holds the cell's former piece (the scratch) while the rebuild works.
struct CellRef {
    std::size_t i;
    int& Piece() const { return g_grid.g_classGrid[i]; }
    int& State() const { return g_grid.g_classCellState[i]; }
    int& Scratch() const { return g_grid.g_classCellFlags[i]; }
};

bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }

bool IsHeadRow(int piece) { return ValidPiece(piece) && !IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)]); }

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return std::max(block, 1);
}

int LastPlacementDay() {
    const auto& s = g_settings;
    return s.g_timetableMode == TT_MODE_FIXED ? std::min(kFixedModeFirstWeekDays, s.g_cycleDays) : s.g_cycleDays;
}

// Calls f(classRow, day, period, cell) for every class cell of days 1 to lastDay.
template <class F>
void ForEachClassCell(int lastDay, F f) {
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= lastDay; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (std::size_t i = ClassCell(c, day, p)) f(c, day, p, CellRef{i});
}

// True when the cells of the class from period over the piece's block all held the piece before
// the rebuild and now hold gridValue: the piece stood there as one block. A block is only ever put
// back where it stood, so that a block that can no longer start at its first period never slides
// onto the cells of the pieces after it.
bool BlockStoodThere(int classRow, int day, int period, int piece, int gridValue) {
    const int block = BlockLength(piece);
    for (int j = 0; j < block; ++j) {
        const std::size_t i = ClassCell(classRow, day, period + j);
        if (!i) return false;
        const CellRef cell{i};
        if (cell.Scratch() != piece || cell.Piece() != gridValue) return false;
    }
    return true;
}

// True when every share of a fixed piece still has its whole block fixed and free where it stood.
bool FixedBlockStandsFree(int piece, int day, int period) {
    const int block = BlockLength(piece);
    int classRow = 0, shares = 0;
    for (int n = 1;; ++n) {
        const int r = GetPieceClass(n, piece, classRow);
        if (r < 0) break;
        if (classRow >= 1 && classRow <= g_store.g_classCount) {
            for (int j = 0; j < block; ++j) {
                const std::size_t i = ClassCell(classRow, day, period + j);
                if (!i) return false;
                const CellRef cell{i};
                if (cell.Scratch() != piece || cell.Piece() != 0 || cell.State() != CELL_FIXED) return false;
            }
            ++shares;
        }
        if (r == 0) break;
    }
    return shares > 0;
}

// The score of placing the piece and, for a half of a split pair, its partner where the pair
// belongs: -1 when either cannot go there, else the larger score.
int ScoreWithPartner(int piece, int day, int period) {
    const int score = EvaluatePlacement(piece, day, period);
    int partnerPeriod = 0;
    const int partner = FindSplitPartner(piece, period, partnerPeriod);
    if (score < 0 || partner == 0) return score;
    const int partnerScore = EvaluatePlacement(partner, day, partnerPeriod);
    return partnerScore < 0 ? -1 : std::max(score, partnerScore);
}

void ApplySaturdayRuleToAllPieces() {
    for (int piece = 1; piece <= g_store.g_pieceCount; ++piece)
        if (IsHeadRow(piece)) ApplySaturdayRule(piece, 1);
}

// In the fixed two-week mode: true when the cell is the week-2 cell linked to a Saturday period
// whose day-6 cell of the class holds a piece that is scored again (and so writes this cell anew).
bool IsLinkedToRescoredSaturday(int classRow, int day, int period) {
    if (g_settings.g_timetableMode != TT_MODE_FIXED) return false;
    for (int q = 1; q <= g_settings.g_periodsPerDay; ++q) {
        int day2 = 0, period2 = 0;
        if (GetLinkedCell(kFixedModeFirstWeekDays, q, day2, period2) != 0) continue;
        if (day2 != day || period2 != period) continue;
        const std::size_t i = ClassCell(classRow, kFixedModeFirstWeekDays, q);
        if (i && CellRef{i}.State() >= 0) return true;
    }
    return false;
}

// The lessons of the class cells, in class, day and period order.
std::vector<LessonLeftOut> LessonsStanding() {
    std::vector<LessonLeftOut> lessons;
    ForEachClassCell(g_settings.g_cycleDays, [&lessons](int c, int day, int p, const CellRef& cell) {
        if (ValidPiece(cell.Piece())) lessons.push_back({c, day, p, cell.Piece()});
    });
    return lessons;
}

// Keeps, of the lessons that stood before the rebuild, those whose cell no longer holds their piece,
// with the lessons the load before it could not put down, in class, day and period order.
void NoteLessonsLeftOut(std::vector<LessonLeftOut> stood) {
    std::erase_if(stood, [](const LessonLeftOut& l) {
        const std::size_t i = ClassCell(l.classRow, l.day, l.period);
        return i && CellRef{i}.Piece() == l.piece;
    });
    if (const std::vector<CellWithoutItsLesson> unread = TakeLessonsWithoutACell(); !unread.empty()) {
        for (const CellWithoutItsLesson& c : unread) stood.push_back({c.classRow, c.day, c.period, c.piece});
        std::stable_sort(stood.begin(), stood.end(), [](const LessonLeftOut& a, const LessonLeftOut& b) {
            return std::tie(a.classRow, a.day, a.period) < std::tie(b.classRow, b.day, b.period);
        });
    }
    g_lessonsLeftOut = std::move(stood);
}

}  // namespace

const std::vector<LessonLeftOut>& LessonsLeftOutByLastRebuild() { return g_lessonsLeftOut; }

void RecountCreationCounters() {
    auto& counters = g_pieceState.g_creationCounters;
    for (auto& group : counters)
        for (int column = 1; column <= 4; ++column) group[std::size_t(column)] = {0, 0};
    ForEachClassCell(g_settings.g_cycleDays, [&](int, int day, int, const CellRef& cell) {
        const int piece = cell.Piece();
        if (piece <= 0) return;
        const int group = CounterGroupOfPiece(piece);
        const int column = CounterColumnOfState(cell.State());
        const int week = CounterWeekOfDay(day);
        ++counters[std::size_t(group)][std::size_t(column)][std::size_t(week)];
    });
}

int ReevaluateTimetable(IDrawContext*) {
    const int modified = g_placement.g_timetableModified;
    auto& counters = g_pieceState.g_creationCounters;
    for (auto& group : counters)
        for (int column = 1; column <= 4; ++column) group[std::size_t(column)] = {0, 0};

    // Scored cells give their piece to the scratch and wait under the marker; fixed cells and slot
    // codes keep piece and state.
    ForEachClassCell(g_settings.g_cycleDays, [](int c, int day, int p, const CellRef& cell) {
        const int piece = cell.Piece();
        if (cell.State() >= 0 && piece > 0) {
            cell.Scratch() = piece;
            cell.Piece() = kReevaluationMarker;
            cell.State() = 0;
        } else if (cell.State() == CELL_UNUSABLE && piece > 0) {
            if (IsLinkedToRescoredSaturday(c, day, p)) {
                cell.Piece() = 0;
                cell.Scratch() = 0;
            }
        } else {
            cell.Scratch() = 0;
        }
    });

    ForEachClassCell(LastPlacementDay(), [](int c, int day, int p, const CellRef& cell) {
        const int piece = cell.Scratch();
        if (cell.Piece() != kReevaluationMarker || !ValidPiece(piece)) return;
        if (!BlockStoodThere(c, day, p, piece, kReevaluationMarker)) return;
        const int score = EvaluatePlacedPiece(piece, day, p, 1);
        if (score >= 0) {
            RestorePieceCells(piece, day, p, score);
            return;
        }
        // Refused where it stands: the block keeps its own marker, so that no later period takes
        // part of it for the start of another block.
        for (int j = 0; j < BlockLength(piece); ++j)
            if (std::size_t i = ClassCell(c, day, p + j)) CellRef{i}.Piece() = kRefusedMarker;
    });

    // A piece that could not be scored where it stands (its linked week-2 block no longer fits, a
    // cell of another share became blocked, it no longer stands as one block) stays there as an
    // absolute violation: its teachers, rooms and remaining count still hold it there. Only the
    // cells it had are written, so slot codes of other shares stay.
    ForEachClassCell(g_settings.g_cycleDays, [](int c, int day, int p, const CellRef& cell) {
        if (cell.Piece() != kReevaluationMarker && cell.Piece() != kRefusedMarker) return;
        const int piece = ValidPiece(cell.Scratch()) ? cell.Scratch() : 0;
        cell.Piece() = piece;
        cell.State() = piece ? g_rules.g_absoluteThreshold : 0;
        cell.Scratch() = 0;
        if (!piece) return;
        // The week-2 cell of a Saturday period was emptied for the rewrite that did not come.
        int day2 = 0, period2 = 0;
        if (day == kFixedModeFirstWeekDays && GetLinkedCell(day, p, day2, period2) == 0) {
            if (std::size_t i = ClassCell(c, day2, period2)) {
                const CellRef linked{i};
                if (linked.Piece() == 0 && linked.State() == CELL_UNUSABLE) linked.Piece() = piece;
            }
        }
    });

    ApplySaturdayRuleToAllPieces();
    g_placement.g_timetableModified = modified;
    RecountCreationCounters();
    return 0;
}

int RebuildTimetable(IDrawContext* dc) {
    const auto& s = g_settings;
    const int modified = g_placement.g_timetableModified;
    const bool twoWeeks = s.g_timetableMode == TT_MODE_VARIABLE;
    std::vector<LessonLeftOut> stood = LessonsStanding();

    ForEachClassCell(s.g_cycleDays, [](int, int, int, const CellRef& cell) {
        cell.Scratch() = cell.Piece();
        cell.Piece() = 0;
        if (cell.State() >= 0) cell.State() = 0;
    });
    for (int t = 1; t <= g_store.g_teacherCount; ++t) {
        ClearTeacherRow(t, 0);
        if (twoWeeks) ClearTeacherRow(t, 1);
    }
    for (int r = 1; r <= g_store.g_roomCount; ++r) {
        ClearRoomRow(r, 0);
        if (twoWeeks) ClearRoomRow(r, 1);
    }
    int result = ComputePieceWeeklyCounts(0);
    if (twoWeeks) result = ComputePieceWeeklyCounts(1);
    RebuildDerivedSlotTables();

    // Fixed pieces first, each only where its whole block is still fixed and free.
    ForEachClassCell(s.g_cycleDays, [dc](int, int day, int p, const CellRef& cell) {
        const int piece = cell.Scratch();
        if (cell.Piece() != 0 || cell.State() != CELL_FIXED || !IsHeadRow(piece)) return;
        if (!FixedBlockStandsFree(piece, day, p)) return;
        int partnerPeriod = 0;
        const int partner = FindSplitPartner(piece, p, partnerPeriod);
        if (partner != 0 && !FixedBlockStandsFree(partner, day, partnerPeriod)) return;
        g_conditions.g_violationFlags = 0;
        PlacePiece(dc, piece, day, p, CELL_FIXED, 0);
    });

    // Then the others where they stood, with the score the place has now.
    ForEachClassCell(LastPlacementDay(), [dc](int c, int day, int p, const CellRef& cell) {
        const int piece = cell.Scratch();
        if (cell.Piece() != 0 || cell.State() < 0 || !IsHeadRow(piece)) return;
        if (!BlockStoodThere(c, day, p, piece, 0)) return;
        const int score = ScoreWithPartner(piece, day, p);
        if (score >= 0) PlacePiece(dc, piece, day, p, score, 0);
    });

    // What a cell held and does not hold again did not come back: counted, so that a load or a change
    // of the week shape can say it.
    NoteLessonsLeftOut(std::move(stood));

    // Cells left empty lose the scratch, and a fixed mark whose piece did not come back.
    ForEachClassCell(s.g_cycleDays, [](int, int, int, const CellRef& cell) {
        if (cell.Piece() != 0) return;
        cell.Scratch() = 0;
        if (cell.State() == CELL_FIXED) cell.State() = 0;
    });

    ApplySaturdayRuleToAllPieces();
    g_placement.g_timetableModified = modified;
    RecountCreationCounters();
    return result;
}

namespace {
bool StateIn(int state, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), state) != codes.end();
}

// A class's own slot code as its cells carry it: ×, or a special-slot family, from the class's
// stored attributes; 0 for any other attribute (△ and free).
int ClassOwnSlotCode(int c, int day, int period) {
    const int own = GetFamilySlotState(GRID_CLASS, c, day, period);
    return StateIn(own, {CELL_FORBIDDEN, SLOT_HR, SLOT_MORAL, SLOT_CLUB, SLOT_ASSEMBLY, SLOT_INTEGRATED, SLOT_ELECTIVE,
                         SLOT_DISCRETIONARY})
               ? own
               : 0;
}

// The code that the school or the class's grade lays over a class cell; 0 none.
int WiderClassSlotCode(int grade, int day, int period) {
    const int school = GetSchoolSlotState(day, period);
    if (StateIn(school, {-11, -22, -32, -42, -52, -62, -72, -77, CELL_UNUSABLE})) return school;
    if (grade > 0) {
        const int gradeState = GetGradeSlotState(grade, day, period);
        if (gradeState < CELL_BLOCKING_LIMIT) return gradeState;
    }
    return 0;
}
}  // namespace

void RebuildDerivedSlotTables() {
    const auto& s = g_settings;
    const auto& d = g_store;

    for (int c = 1; c <= d.g_classCount; ++c) {
        int grade = FindGridRow(GRID_GRADE, d.g_classes[std::size_t(c - 1)].gradeCode);
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                int piece = GetClassCellPiece(c, day, p);
                g_conditions.g_violationFlags = GetClassCellFlags(c, day, p);
                const int state = GetClassCellState(c, day, p);
                // The class's own codes come from its stored attributes; a fixed piece stays where
                // the class has none.
                if (const int own = ClassOwnSlotCode(c, day, p)) {
                    if (state != own) SetClassCell(c, day, p, piece, own, -1);
                } else if (state != CELL_FIXED) {
                    SetClassCell(c, day, p, piece, 0, -1);
                }
                if (const int wider = WiderClassSlotCode(grade, day, p)) SetClassCell(c, day, p, piece, wider, -1);
            }
        }
    }

    const std::initializer_list<int> schoolCodesForStaff = {-11, -42, -52, -62, -72, -77};
    for (int t = 1; t <= d.g_teacherCount; ++t) {
        const TeacherRec& rec = d.g_teachers[std::size_t(t - 1)];
        int duty1 = FindGridRow(GRID_DUTY, rec.duties[0]);
        int duty2 = FindGridRow(GRID_DUTY, rec.duties[1]);
        int homeroom = FindGridRow(GRID_CLASS, rec.homeroomClass);
        std::array<int, 5> meetings{};
        for (int k = 0; k < 5; ++k) meetings[std::size_t(k)] = FindGridRow(GRID_MEETING, rec.meetings[k]);
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                // The teacher's own × and △, then what the school, the duties, the homeroom class
                // and the meetings fix in the slot.
                int state = GetFamilySlotState(GRID_TEACHER, t, day, p);
                if (state != CELL_FORBIDDEN && state != CELL_UNDESIRABLE) state = 0;
                int school = GetSchoolSlotState(day, p);
                int duty1State = duty1 > 0 ? GetDutySlotState(duty1, day, p) : 0;
                int duty2State = duty2 > 0 ? GetDutySlotState(duty2, day, p) : 0;
                if (StateIn(school, schoolCodesForStaff)) {
                    state = school;
                } else if (duty1 > 0 && StateIn(duty1State, {-9, -10, -11})) {
                    state = duty1State;
                } else if (duty2 > 0 && StateIn(duty2State, {-9, -10, -11})) {
                    state = duty2State;
                } else {
                    int homeroomState = homeroom > 0 ? GetClassCellState(homeroom, day, p) : 0;
                    if ((homeroomState >= -22 && homeroomState <= -20) || (homeroomState >= -32 && homeroomState <= -30))
                        state = homeroomState;
                    if (state >= CELL_BLOCKING_LIMIT) {
                        // The teacher attends the last of its meetings held in the slot.
                        for (int m : meetings)
                            if (m > 0 && GetMeetingSlotState(m, day, p) == MEETING_HELD) state = m;
                    }
                }
                SetTeacherCellState(t, day, p, state);
            }
        }
    }

    for (int r = 1; r <= d.g_roomCount; ++r) {
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                int state = GetFamilySlotState(GRID_ROOM, r, day, p);
                if (state != CELL_FORBIDDEN) state = 0;
                int school = GetSchoolSlotState(day, p);
                if (StateIn(school, schoolCodesForStaff)) state = school;
                SetRoomCellState(r, day, p, state);
            }
        }
    }
}

int RelinkAndRebuild() {
    const int errors = LinkTableReferences();
    RebuildDerivedSlotTables();
    const bool twoWeeks = g_settings.g_timetableMode == TT_MODE_VARIABLE;
    ClearTimetableWeek(0);
    if (twoWeeks) ClearTimetableWeek(1);
    BuildPieceOrder();
    int counts = ComputePieceWeeklyCounts(0);
    if (twoWeeks) counts = ComputePieceWeeklyCounts(1);
    g_flags.g_linkState = 1;
    return errors + counts;
}

void RebuildAndRedraw(IDrawContext* dc) {
    RebuildDerivedSlotTables();
    RebuildTimetable(dc);
    g_flags.g_dataChangeLevel = 0;
}

int RelinkAndRedraw(IDrawContext* dc) {
    const int errors = LinkTableReferences();
    const int result = RebuildTimetable(dc);
    g_flags.g_dataChangeLevel = 0;
    return errors + result;
}

int RelinkKeepingTimetable(IDrawContext* dc) {
    const int errors = LinkTableReferences();
    RebuildDerivedSlotTables();
    BuildPieceOrder();
    const int result = RebuildTimetable(dc);
    g_flags.g_linkState = 1;
    g_flags.g_dataChangeLevel = 0;
    return errors + result;
}
