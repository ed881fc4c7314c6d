#pragma once
// The files of the senior-high level whose records are head lines, each followed by the
// continuation rows its row count announces (courses "QCONT", students "ECONT", elective groups
// "XCONT"): the reading rules they share, and the writer's side that keeps every block readable.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_file.h"
#include "data/state.h"

// A row's code holds the kind letter and "C" (the leading bytes of its marker word).
inline bool IsBlockRowCode(const char* code, char kind) { return code[0] == kind && code[1] == 'C'; }
// Any other code of the kind starts a block.
inline bool IsBlockHeadCode(const char* code, char kind) { return code[0] == kind && code[1] != 'C'; }

// The courses, students and both elective tables exist at the senior-high level only; at the
// junior-high level they are never allocated and their loaders and savers leave them (and the
// disk) alone.
template <class Rec>
bool IsSeniorTableAllocated(const std::vector<Rec>& table) {
    return g_settings.g_edition == EDITION_SENIOR_HIGH && !table.empty();
}

// Records that fit: the capacity, never beyond the table's allocation.
template <class Rec>
int UsableTableCapacity(int capacity, const std::vector<Rec>& table) {
    return std::max(0, std::min(capacity, int(table.size())));
}

// Reads a file of heads and continuation rows into rows, from the first record on.
// isHead(line, formatType) tells a head line; isRow(line) a continuation row; parse(record, line)
// fills a record of either kind and returns 0, or -1 when the line is damaged.
//
// After a head, the continuation rows that follow are its rows, up to its row count; a head line
// ends them early, and the head's row count is always set to the rows it kept. Lines that are
// neither (blank lines, lines without the kind letter, rows beyond the count or of no head) stand
// outside every record and are passed over. A damaged line is left out and the load goes on (a
// damaged head leaves its rows outside every record).
//
// Result: 0 loaded; 1 file missing or empty; 2 not a data file, or lines were left out as damaged
// (every readable record stays); -1 the capacity stopped the load at a head or at a row (the
// records read before stay, the last head with the rows that fitted) or no memory.
template <class Rec, class IsHead, class IsRow, class Parse>
int LoadBlockFile(const fs::path& folder, const std::string& baseName, const std::string& caption,
                  std::vector<Rec>& rows, int capacity, int& count, IsHead isHead, IsRow isRow, Parse parse) {
    count = 0;
    int head = -1;      // 0-based row of the open head, -1 when no rows are expected
    int announced = 0;  // rows its count announced
    int taken = 0;      // lines taken as its rows so far, damaged ones included
    bool damaged = false;
    auto closeBlock = [&] {
        if (head >= 0) rows[std::size_t(head)].rowCount = count - head - 1;
        head = -1;
    };
    int result = LoadDataFileWith(folder, baseName, caption, [&](const char* line, int formatType) {
        if (isHead(line, formatType)) {
            closeBlock();
            if (count >= capacity) return -1;
            if (parse(rows[std::size_t(count)], line) != 0) {
                damaged = true;
                return 0;
            }
            head = count++;
            announced = rows[std::size_t(head)].rowCount;
            taken = 0;
            return 0;
        }
        if (head < 0 || taken >= announced || !isRow(line)) return 0;
        ++taken;
        if (count >= capacity) return -1;
        if (parse(rows[std::size_t(count)], line) != 0) {
            damaged = true;
            return 0;
        }
        ++count;
        return 0;
    });
    closeBlock();
    if (result == 0 && damaged) result = 2;
    return result;
}

// The continuation rows that follow the head at index i, up to the next head of the kind; records
// of no kind in between are not written and so are not counted.
template <class Rec>
int RowsOfBlock(const std::vector<Rec>& rows, int count, int i, char kind) {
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
int SaveBlockFile(const fs::path& folder, const std::string& baseName, const std::vector<Rec>& rows,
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
