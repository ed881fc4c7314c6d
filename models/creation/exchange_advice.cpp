#include "models/creation/exchange_advice.h"

#include <vector>

#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/placement.h"
#include "models/creation/manual_exchange.h"
#include "models/creation/piece_facts.h"
#include "models/display/entity_grid.h"

namespace {

void Join(std::string& text, const std::string& more) {
    if (more.empty()) return;
    if (!text.empty()) text += "\r\n";
    text += more;
}

// Keeps every grid, counter and the changed mark while a test placement is looked at.
class StoreKeeper {
public:
    StoreKeeper()
        : grid_(g_grid), counters_(g_pieceState.g_creationCounters), modified_(g_placement.g_timetableModified),
          flags_(g_conditions.g_violationFlags) {}
    ~StoreKeeper() {
        g_grid = std::move(grid_);
        g_pieceState.g_creationCounters = counters_;
        g_placement.g_timetableModified = modified_;
        g_conditions.g_violationFlags = flags_;
    }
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
        if (line + 1 < kAdviceLines) at += 2;
    }
    return text.substr(0, at);
}

std::string CellAdviceText(int table, int row, int absoluteDay, int period) {
    std::vector<int> pieces;
    if (table == EXCHANGE_TEACHER_TABLE) {
        if (GetTeacherCellCount(row, absoluteDay, period) >= 2) pieces = CollectTeacherSlotLessons(row, absoluteDay, period);
        else if (const int piece = GetTeacherCellPiece(row, absoluteDay, period); piece > 0) pieces = {piece};
    } else if (const int piece = GetClassCellPiece(row, absoluteDay, period); piece > 0) {
        pieces = {piece};
    }
    std::string text;
    for (int piece : pieces) {
        std::string reasons;
        BuildViolationReasons(REASONS_PLAIN, piece, table == EXCHANGE_CLASS_TABLE ? row : 1, absoluteDay, period, reasons);
        Join(text, reasons);
    }
    return FirstAdviceLines(text);
}

std::string DropAdviceText(int table, int piece, int sourceDay, int sourcePeriod, int row, int absoluteDay,
                           int period) {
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
        ComputeViolations(piece, absoluteDay, period, PLACED_MODE_NEW, 0);
        AppendConditionReasons(REASONS_PLAIN, g_conditions.g_violationFlags, piece, firstClass, absoluteDay, period,
                               text);
        return FirstAdviceLines(text);
    }
    const int occupant = GetClassCellPiece(firstClass, absoluteDay, period);
    if (occupant > 0) {
        const int start = FindPieceBlockStart(firstClass, absoluteDay, period, occupant, PieceBlockLength(occupant));
        if (start < period) return {};
        RemovePiece(nullptr, occupant, absoluteDay, start, 0);
    }
    EvaluatePlacement(piece, absoluteDay, period);
    AppendConditionReasons(REASONS_PLAIN, g_conditions.g_violationFlags, piece, row, absoluteDay, period, text);
    return FirstAdviceLines(text);
}
