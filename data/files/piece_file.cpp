#include "data/files/piece_file.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/loaded_rows.h"
#include "data/files/line_fields.h"
#include "data/master/lesson_lookup.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {

// The fields of a piece line, in their order on the line.
enum PieceField { kPosition, kPieceCode, kKind2, kKind3, kFiller1, kLesson, kShareCount, kClassCode, kFiller2,
                  kPieceFieldCount };

bool IsContCode(const char* field, int width) {
    return std::memcmp(field, CONT_MARK_PIECE, 4) == 0 && IsBlankField(field + 4, width - 4);
}
// The piece code of a head; in the 5-byte layouts only its first 5 bytes are read (the field is 10).
bool ReadsPieceCode(const char* field, int width, char kind) { return IsShortCodeField(field, width, kind); }
bool ReadsNarrowPieceCode(const char* field, int, char kind) { return IsShortCodeField(field, 5, kind); }
bool ReadsContMark(const char* field, int width, char) { return IsContCode(field, width); }
bool ReadsNarrowContMark(const char* field, int, char) { return IsContCode(field, 5); }
// A head names a lesson ("L") or a special subject ("J").
bool ReadsLessonCode(const char* field, int width, char) {
    return IsShortCodeField(field, width, CODE_KIND_SUBJECT) || IsShortCodeField(field, width, 'J');
}

// One layout: the fields of a head line and of a CONT row, the layout's length and its code width.
// A head's kinds are read ("**" and a blank 2-digit kind read as 0; the 3-digit kind, when not
// blank, replaces it, whatever the 2-digit field holds). A CONT row's kinds are not read, nor is its
// lesson code needed; the position of every line is written and never read.
struct PieceLayout {
    LineField head[kPieceFieldCount];
    LineField cont[kPieceFieldCount];
    int length;
    int codeWidth;
};
constexpr PieceLayout kWide = {
    {{0, 10, ReadsAnything, 0}, {11, 10, ReadsPieceCode, CODE_KIND_PIECE}, {22, 2, ReadsNumberOrStars, 0},
     {25, 3, ReadsNumber, 0}, {29, 3, ReadsAnything, 0}, {33, 10, ReadsLessonCode, 0}, {44, 3, ReadsNumber, 0},
     {48, 10, ReadsCode, CODE_KIND_CLASS}, {59, 3, ReadsAnything, 0}},
    {{0, 10, ReadsAnything, 0}, {11, 10, ReadsContMark, 0}, {22, 2, ReadsAnything, 0}, {25, 3, ReadsAnything, 0},
     {29, 3, ReadsAnything, 0}, {33, 10, ReadsText, 0}, {44, 3, ReadsNumber, 0},
     {48, 10, ReadsCode, CODE_KIND_CLASS}, {59, 3, ReadsAnything, 0}},
    kPieceLineMax, 10};
constexpr PieceLayout kNarrow = {
    {{0, 5, ReadsAnything, 0}, {6, 10, ReadsNarrowPieceCode, CODE_KIND_PIECE}, {17, 2, ReadsNumberOrStars, 0},
     {20, 3, ReadsNumber, 0}, {24, 3, ReadsAnything, 0}, {28, 5, ReadsLessonCode, 0}, {34, 3, ReadsNumber, 0},
     {38, 5, ReadsCode, CODE_KIND_CLASS}, {44, 3, ReadsAnything, 0}},
    {{0, 5, ReadsAnything, 0}, {6, 10, ReadsNarrowContMark, 0}, {17, 2, ReadsAnything, 0}, {20, 3, ReadsAnything, 0},
     {24, 3, ReadsAnything, 0}, {28, 5, ReadsText, 0}, {34, 3, ReadsNumber, 0},
     {38, 5, ReadsCode, CODE_KIND_CLASS}, {44, 3, ReadsAnything, 0}},
    47, 5};

const PieceLayout& LayoutOfType(int formatType) { return formatType == 1 ? kNarrow : kWide; }
const char* FieldOf(const char* line, const LineField* fields, PieceField f) { return line + fields[f].column; }

// A lesson, special-subject or piece code: a letter and four digits, blank-padded to CODE_LEN.
void ReadShortCode(char* code, const char* field, int width) {
    std::memset(code, ' ', CODE_LEN);
    std::memcpy(code, field, std::size_t(width));
}

// While a piece file is read, the classes' codes are looked up in an index of the table.
const CodeIndex* g_classCodeIndex = nullptr;

int ClassIndexOf(const char* code) {
    return FindRowByCode(g_classCodeIndex, g_store.g_classes, g_store.g_classCount, code);
}

bool IsContLine(const char* line, const PieceLayout& l) {
    return l.cont[kPieceCode].reads(line + l.cont[kPieceCode].column, l.cont[kPieceCode].width, '\0');
}

// Every field of a piece line or a CONT row reads and the line is whole.
bool IsWholePieceLine(const char* line, int length, const PieceLayout& l) {
    return IsLineOfFields(line, length, IsContLine(line, l) ? l.cont : l.head, kPieceFieldCount, l.length, l.length);
}

// The fields a head and a row share: the share count and the class.
void ParseShareAndClass(PieceRec& record, const char* line, const PieceLayout& l) {
    record.shareCount = ParseIntN(FieldOf(line, l.head, kShareCount), 3);
    ReadCodeField(FieldOf(line, l.head, kClassCode), l.codeWidth, record.classCode);
    record.classIndex = ClassIndexOf(record.classCode);
}

// The fields of a head line, its class looked up in the tables in memory (the piece of a class they
// do not hold is not kept).
void ParseHeadFields(PieceRec& record, const char* line, const PieceLayout& l) {
    record = PieceRec{};
    ReadShortCode(record.code, FieldOf(line, l.head, kPieceCode), l.codeWidth);
    // The 3-digit kind, when it is there, stands for the kind; "**" reads as 0.
    const char* kind3 = FieldOf(line, l.head, kKind3);
    record.kind = IsBlankField(kind3, 3) ? ParseIntN(FieldOf(line, l.head, kKind2), 2) : ParseIntN(kind3, 3);
    ReadShortCode(record.lessonCode, FieldOf(line, l.head, kLesson), l.codeWidth);
    ParseShareAndClass(record, line, l);
}

}  // namespace

int ParsePieceLine(PieceRec& record, const char* line, int formatType) {
    ParseHeadFields(record, line, LayoutOfType(formatType));
    record.lessonIndex = IsSpecialSubjectPiece(record) ? FindSpecialSubject(record.lessonCode)
                                                       : FindLesson(record.lessonCode);
    if (record.classIndex < 0) return -1;
    record.flags = 0;
    record.staffRowCount = CountPieceStaffRows(record);
    return 1;
}

void ParsePieceContLine(PieceRec& record, const char* line, int formatType) {
    const PieceLayout& l = LayoutOfType(formatType);
    record = PieceRec{};
    SetField(record.code, CONT_MARK_PIECE);
    ReadShortCode(record.lessonCode, FieldOf(line, l.cont, kLesson), l.codeWidth);
    ParseShareAndClass(record, line, l);
}

int FormatPieceLine(const PieceRec& record, char* line, int position) {
    const PieceLayout& l = WrittenFormatType(g_settings.g_fileFormatType) == 4 ? kNarrow : kWide;
    const LineField* f = l.head;
    std::memset(line, ' ', std::size_t(l.length));
    for (int i = 1; i < kPieceFieldCount; ++i) line[f[i].column - 1] = ',';
    IntToField(position, f[kPosition].width, line);
    std::memcpy(line + f[kPieceCode].column, record.code, CODE_LEN);
    // The 3-digit field always holds the kind; the 2-digit one, kept for the readers of the older
    // layouts, only below 100.
    if (record.kind < 100) IntToField(record.kind, 2, line + f[kKind2].column);
    IntToField(record.kind, 3, line + f[kKind3].column);
    std::memcpy(line + f[kLesson].column, record.lessonCode, std::size_t(l.codeWidth));
    IntToField(record.shareCount, 3, line + f[kShareCount].column);
    WriteCodeField(record.classCode, l.codeWidth, line + f[kClassCode].column);
    line[l.length] = '\0';
    return l.length;
}

namespace {

// Reads the piece file into the table's rows up to the piece table's capacity; count is the rows
// taken. Linked rows (the table in memory) get the lesson's row, the staff-row count and the computed
// kinds from the tables in memory; rows of a caller's own keep what the lines say (the kind as read,
// no lesson row). Either way a piece of a class that the tables in memory do not hold is dropped.
// The load's result.
template <class Table>
int ReadPieceTable(const fs::path& folder, const std::string& baseName, Table& table, bool link, int& count,
                   int& formatType) {
    const int capacity = std::min(g_settings.g_pieceCapacity, static_cast<int>(g_store.g_pieces.size()));
    count = 0;
    // Every line names a class, and a linked piece its lesson or special subject: the tables do not
    // change while the file is read, so each code is found in an index of its table.
    const auto& d = g_store;
    const ScopedCodeIndex classCodes(g_classCodeIndex, d.g_classes, d.g_classCount);
    const ScopedCodeIndex lessonCodes = IndexLessonCodes();
    const ScopedCodeIndex specialSubjectCodes = IndexSpecialSubjectCodes();
    // The head whose CONT rows are being read (-1 none), the rows it announced and the rows read.
    int head = -1, wanted = 0, read = 0, shortHeads = 0;
    // The CONT rows after a piece that was dropped are dropped with it.
    bool dropping = false;
    // The share count is final once the rows are read; only then is the kind computed.
    auto endPiece = [&] {
        if (head < 0) return;
        PieceRec& p = table[std::size_t(head)];
        if (read < wanted) {
            p.shareCount = read + 1;
            ++shortHeads;
        }
        // A blank (or zero) share count reads as 0: the piece is still its own class's.
        if (p.shareCount < 1) p.shareCount = 1;
        if (link && p.kind <= PIECE_KIND_LAST_COMPUTED) p.kind = ComputePieceKind(p);
        head = -1;
    };
    formatType = 0;
    int result = LoadDataFileWith(folder, baseName, kPieceCaption, [&](const char* line, int type, int length) {
        const PieceLayout& l = LayoutOfType(type);
        if (!IsWholePieceLine(line, length, l)) {
            endPiece();
            dropping = false;
            return LineOutcome::Damaged;
        }
        if (IsContLine(line, l)) {
            if (dropping) return LineOutcome::Dropped;
            // A row beyond its piece's count, or of no piece, belongs to nothing that can be read.
            if (head < 0) return LineOutcome::Damaged;
            if (count >= capacity) return LineOutcome::Stop;
            ParsePieceContLine(LoadedRow(table, count++), line, type);
            if (++read == wanted) endPiece();
            return LineOutcome::Taken;
        }
        endPiece();
        dropping = false;
        if (count >= capacity) return LineOutcome::Stop;
        PieceRec& p = LoadedRow(table, count);
        if (link) ParsePieceLine(p, line, type);
        else ParseHeadFields(p, line, l);
        // A piece of a class that the tables do not hold is dropped.
        if (p.classIndex < 0) {
            p = PieceRec{};
            dropping = true;
            return LineOutcome::Dropped;
        }
        head = count++;
        wanted = std::max(p.shareCount - 1, 0);
        read = 0;
        if (wanted == 0) endPiece();
        return LineOutcome::Taken;
    }, &formatType, [&](std::string_view) {
        endPiece();
        dropping = false;
    });
    endPiece();
    if (result == kLoadRead || result == kLoadReadPartly)
        for (int i = 0; i < shortHeads; ++i) NoteDamagedRecord(result);
    return result;
}

}  // namespace

int LoadPieces(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    d.g_pieceCount = 0;
    int count = 0, formatType = 0;
    const int result = ReadPieceTable(folder, baseName, d.g_pieces, true, count, formatType);
    d.g_pieceCount = count;
    // A load cut short by the capacity must not be written back as if it were the whole file.
    d.g_piecesDirty = (result == 0 && formatType == 1) ? 1 : 0;
    return result;
}

int ReadPieceRows(const fs::path& folder, const std::string& baseName, std::vector<PieceRec>& rows) {
    rows.clear();
    int count = 0, formatType = 0;
    const int result = ReadPieceTable(folder, baseName, rows, false, count, formatType);
    rows.resize(std::size_t(count));
    return result;
}

int SavePieces(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    return SaveDataFileWith(folder, baseName, d.g_piecesDirty, [&](TextFileWriter& out) {
        char line[kPieceLineMax + 1];
        for (int i = 0; i < d.g_pieceCount; ++i) {
            int n = FormatPieceLine(d.g_pieces[std::size_t(i)], line, i);
            if (!out.WriteLine(std::string_view(line, std::size_t(n)))) return false;
        }
        return true;
    });
}
