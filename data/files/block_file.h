#pragma once
// The files of the senior-high level whose records are head lines, each followed by the
// continuation rows its row count announces (courses "QCONT", students "ECONT", elective groups
// "XCONT"): the reading rules they share, and the writer's side that keeps every block readable.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/data_file.h"
#include "data/state.h"
#include "data/zeroed_table.h"

// A row's code holds the kind letter and "C" (the leading bytes of its marker word).
inline bool IsBlockRowCode(const char* code, char kind) { return code[0] == kind && code[1] == 'C'; }
// Any other code of the kind starts a block.
inline bool IsBlockHeadCode(const char* code, char kind) { return code[0] == kind && code[1] != 'C'; }

// The courses, students and both elective tables exist at the senior-high level only; at the
// junior-high level they are never allocated and their loaders and savers leave them (and the
// disk) alone.
template <class Rec>
bool IsSeniorTableAllocated(const ZeroedVector<Rec>& table) {
    return g_settings.g_edition == EDITION_SENIOR_HIGH && !table.empty();
}

// Records that fit: the capacity, never beyond the table's allocation.
template <class Rec>
int UsableTableCapacity(int capacity, const ZeroedVector<Rec>& table) {
    return std::max(0, std::min(capacity, int(table.size())));
}

// Reads a file of heads and continuation rows into rows, from the first record on.
// isHead(line, formatType) tells a head line; isRow(line) a continuation row; parse(record, line)
// fills a record of either kind and returns 0, or -1 when the line is damaged. isPassedOver(line,
// formatType) tells a head that holds no record (the none student): it is dropped with its rows,
// and the load is partial, so that the table is not written back over the file without them.
//
// After a head, the continuation rows that follow are its rows, up to its row count; the head's row
// count is always set to the rows it kept. A line that is neither, a row beyond its head's count or
// of no head, and a damaged line are left out as damaged; a damaged row keeps its place among its
// head's rows (a damaged head leaves its rows outside every record). A head whose rows stop before
// its count is damaged too.
//
// Result: the results of LoadDataFileWith (data/files/data_file.h); -1 the capacity stopped the load at a
// head or at a row (the records read before stay, the last head with the rows that fitted) or no
// memory.
template <class Rec, class IsHead, class IsRow, class Parse, class IsPassedOver>
[[nodiscard]] int LoadBlockFile(const fs::path& folder, const std::string& baseName, const std::string& caption,
                  ZeroedVector<Rec>& rows, int capacity, int& count, IsHead isHead, IsRow isRow, Parse parse,
                  IsPassedOver isPassedOver) {
    count = 0;
    bool passingOver = false;  // the rows after a head that holds no record
    int head = -1;      // 0-based row of the open head, -1 when no rows are expected
    int announced = 0;  // rows its count announced
    int taken = 0;      // rows taken so far
    int shortHeads = 0;
    auto closeBlock = [&] {
        if (head >= 0) {
            rows[std::size_t(head)].rowCount = count - head - 1;
            if (taken < announced) ++shortHeads;
        }
        head = -1;
    };
    // A damaged row is left out but keeps its place among its head's rows.
    auto damagedRow = [&](bool row) {
        if (row && head >= 0 && taken < announced) ++taken;
        return LineOutcome::Damaged;
    };
    int result = LoadDataFileWith(folder, baseName, caption, [&](const char* line, int formatType, int length) {
        if (passingOver && isRow(line)) return LineOutcome::Dropped;
        passingOver = false;
        if (isPassedOver(line, formatType)) {
            closeBlock();
            passingOver = true;
            return LineOutcome::Dropped;
        }
        if (isHead(line, formatType)) {
            closeBlock();
            if (count >= capacity) return LineOutcome::Stop;
            if (parse(rows[std::size_t(count)], line, length) != 0) return LineOutcome::Damaged;
            head = count++;
            announced = rows[std::size_t(head)].rowCount;
            taken = 0;
            return LineOutcome::Taken;
        }
        if (!isRow(line)) return damagedRow(false);
        if (head < 0 || taken >= announced) return LineOutcome::Damaged;
        if (count >= capacity) return LineOutcome::Stop;
        if (parse(rows[std::size_t(count)], line, length) != 0) return damagedRow(true);
        ++taken;
        ++count;
        return LineOutcome::Taken;
    }, nullptr, [&](std::string_view raw) {
        passingOver = false;
        damagedRow(isRow(PaddedWindow(raw).data()));
    });
    closeBlock();
    if (result == kLoadRead || result == kLoadReadPartly)
        for (int i = 0; i < shortHeads; ++i) NoteDamagedRecord(result);
    return result;
}

// For the files whose every head holds a record.
inline bool NoHeadPassedOver(const char*, int) { return false; }

// The continuation rows that follow the head at index i, up to the next head of the kind; records
// of no kind in between are not written and so are not counted.
template <class Rec>
int RowsOfBlock(const ZeroedVector<Rec>& rows, int count, int i, char kind) {
    int n = 0;
    for (int j = i + 1; j < count && !IsBlockHeadCode(rows[std::size_t(j)].code, kind); ++j)
        if (IsBlockRowCode(rows[std::size_t(j)].code, kind)) ++n;
    return n;
}

// Writes every record whose code begins with the kind letter (heads and rows) in table order.
// A head is written with the count of the rows that follow it, so that the reader gives every row
// back to its head. format(record, line) composes a line and returns its length, or -1 when a
// field cannot be written (the save then fails with 2 and the file stays as it was).
template <class Rec, class Format>
[[nodiscard]] int SaveBlockFile(const fs::path& folder, const std::string& baseName, const ZeroedVector<Rec>& rows,
                  int count, int& modifiedFlag, char kind, Format format) {
    const int n = std::min(count, int(rows.size()));
    return SaveDataFileWith(folder, baseName, modifiedFlag, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < n; ++i) {
            const Rec& record = rows[std::size_t(i)];
            if (record.code[0] != kind) continue;
            Rec written = record;
            if (IsBlockHeadCode(record.code, kind)) written.rowCount = RowsOfBlock(rows, n, i, kind);
            const int length = format(written, line);
            if (length < 0 || !out.WriteLine(std::string_view(line, std::size_t(length)))) return false;
        }
        return true;
    });
}
