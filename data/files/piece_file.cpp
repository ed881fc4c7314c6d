#include "data/files/piece_file.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {

// Byte columns of one layout.
struct Layout {
    int positionWidth, pieceCode, kind2, kind3, blanks1, lesson, shareCount, classCode, blanks2, codeWidth, length;
};
constexpr Layout kWide = {10, 11, 22, 25, 29, 33, 44, 48, 59, 10, kPieceLineMax};
constexpr Layout kNarrow = {5, 6, 17, 20, 24, 28, 34, 38, 44, 5, 47};

const Layout& LayoutOfType(int formatType) { return formatType == 1 ? kNarrow : kWide; }

// Files of these types carry pieces.
bool HoldsPieces(int formatType) { return formatType == 1 || formatType >= 5; }

// A lesson, special-subject or piece code: a letter and four digits, blank-padded to CODE_LEN.
void ReadShortCode(char* code, const char* line, int width) {
    std::memset(code, ' ', CODE_LEN);
    std::memcpy(code, line, std::size_t(width));
}

// A class code; the 5-byte form is widened.
void ReadClassCode(char* code, const char* line, int width) {
    if (width == 5) WidenCode(line, code);
    else std::memcpy(code, line, CODE_LEN);
}

int ClassIndexOf(const char* code) { return FindRowByCode(g_store.g_classes, g_store.g_classCount, code); }

bool AllBlank(const char* text, int n) { return IsBlankField(text, n); }

bool IsContCode(const char* field, int width) {
    return std::memcmp(field, CONT_MARK_PIECE, 4) == 0 && IsBlankField(field + 4, width - 4);
}

// Every field of a piece line or a CONT row is intact and the line is whole.
bool IsWholePieceLine(const char* line, int length, const Layout& l) {
    const int w = l.codeWidth;
    int value = 0;
    if (!ReadNumberField(line, l.positionWidth, value)) return false;
    for (int comma : {l.pieceCode - 1, l.kind2 - 1, l.kind3 - 1, l.blanks1 - 1, l.lesson - 1, l.shareCount - 1,
                      l.classCode - 1, l.blanks2 - 1})
        if (line[comma] != ',') return false;
    const char* code = line + l.pieceCode;
    const bool cont = IsContCode(code, w);
    if (!cont && !IsShortCodeField(code, w, CODE_KIND_PIECE)) return false;
    // The kind stands in one of its two fields; the other is blank.
    const bool kind2 = !IsBlankField(line + l.kind2, 2), kind3 = !IsBlankField(line + l.kind3, 3);
    if (kind2 == kind3 || (kind2 && !ReadNumberField(line + l.kind2, 2, value)) ||
        (kind3 && !ReadNumberField(line + l.kind3, 3, value)))
        return false;
    const char* lesson = line + l.lesson;
    if (!IsShortCodeField(lesson, w, CODE_KIND_SUBJECT) && !IsShortCodeField(lesson, w, 'J') &&
        !(cont && IsBlankField(lesson, w)))
        return false;
    return IsBlankField(line + l.blanks1, 3) && ReadNumberField(line + l.shareCount, 3, value) &&
           IsCodeField(line + l.classCode, w, CODE_KIND_CLASS) && IsWholeRecordLine(line, length, l.length);
}

}  // namespace

int ParsePieceLine(PieceRec& record, const char* line, int formatType) {
    const Layout& l = LayoutOfType(formatType);
    record = PieceRec{};
    ReadShortCode(record.code, line + l.pieceCode, l.codeWidth);
    record.kind = ParseIntN(line + l.kind2, 2);
    if (!AllBlank(line + l.kind3, 3)) record.kind = ParseIntN(line + l.kind3, 3);
    ReadShortCode(record.lessonCode, line + l.lesson, l.codeWidth);
    record.shareCount = ParseIntN(line + l.shareCount, 3);
    ReadClassCode(record.classCode, line + l.classCode, l.codeWidth);
    const auto& d = g_store;
    record.lessonIndex = IsSpecialSubjectPiece(record)
                             ? FindRowByCode(d.g_specialSubjects, d.g_specialSubjectCount, record.lessonCode)
                             : FindRowByCode(d.g_lessons, d.g_lessonCount, record.lessonCode);
    record.classIndex = ClassIndexOf(record.classCode);
    if (record.classIndex < 0) return -1;
    record.flags = 0;
    record.staffRowCount = CountPieceStaffRows(record);
    return 1;
}

void ParsePieceContLine(PieceRec& record, const char* line, int formatType) {
    const Layout& l = LayoutOfType(formatType);
    record = PieceRec{};
    SetField(record.code, CONT_MARK_PIECE);
    ReadShortCode(record.lessonCode, line + l.lesson, l.codeWidth);
    record.shareCount = ParseIntN(line + l.shareCount, 3);
    ReadClassCode(record.classCode, line + l.classCode, l.codeWidth);
    record.classIndex = ClassIndexOf(record.classCode);
}

int FormatPieceLine(const PieceRec& record, char* line, int position) {
    const bool narrow = WrittenFormatType(g_settings.g_fileFormatType) == 4;
    const Layout& l = narrow ? kNarrow : kWide;
    std::memset(line, ' ', std::size_t(l.length));
    for (int comma : {l.pieceCode - 1, l.kind2 - 1, l.kind3 - 1, l.blanks1 - 1, l.lesson - 1, l.shareCount - 1,
                      l.classCode - 1, l.blanks2 - 1})
        line[comma] = ',';
    IntToField(position, l.positionWidth, line);
    std::memcpy(line + l.pieceCode, record.code, CODE_LEN);
    if (record.kind < 100) IntToField(record.kind, 2, line + l.kind2);
    else IntToField(record.kind, 3, line + l.kind3);
    std::memcpy(line + l.lesson, record.lessonCode, std::size_t(l.codeWidth));
    IntToField(record.shareCount, 3, line + l.shareCount);
    if (narrow) NarrowCode(record.classCode, line + l.classCode);
    else std::memcpy(line + l.classCode, record.classCode, CODE_LEN);
    line[l.length] = '\0';
    return l.length;
}

int LoadPieces(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    d.g_pieceCount = 0;
    const int capacity = std::min(g_settings.g_pieceCapacity, static_cast<int>(d.g_pieces.size()));
    int count = 0;
    // The head whose CONT rows are being read (-1 none), the rows it announced and the rows read.
    int head = -1, wanted = 0, read = 0, shortHeads = 0;
    // The CONT rows after a piece that was dropped are dropped with it.
    bool dropping = false;
    // The share count is final once the rows are read; only then is the kind computed.
    auto endPiece = [&] {
        if (head < 0) return;
        PieceRec& p = d.g_pieces[std::size_t(head)];
        if (read < wanted) {
            p.shareCount = read + 1;
            ++shortHeads;
        }
        if (p.kind <= PIECE_KIND_LAST_COMPUTED) p.kind = ComputePieceKind(p);
        head = -1;
    };
    int formatType = 0;
    int result = LoadDataFileWith(folder, baseName, kPieceCaption, [&](const char* line, int type, int length) {
        if (!HoldsPieces(type)) return LineOutcome::Damaged;
        const Layout& l = LayoutOfType(type);
        if (!IsWholePieceLine(line, length, l)) {
            endPiece();
            dropping = false;
            return LineOutcome::Damaged;
        }
        if (IsContCode(line + l.pieceCode, l.codeWidth)) {
            if (dropping) return LineOutcome::Dropped;
            // A row beyond its piece's count, or of no piece, belongs to nothing that can be read.
            if (head < 0) return LineOutcome::Damaged;
            if (count >= capacity) return LineOutcome::Stop;
            ParsePieceContLine(d.g_pieces[std::size_t(count++)], line, type);
            if (++read == wanted) endPiece();
            return LineOutcome::Taken;
        }
        endPiece();
        dropping = false;
        if (count >= capacity) return LineOutcome::Stop;
        PieceRec& p = d.g_pieces[std::size_t(count)];
        // A piece of a class that the tables do not hold is dropped.
        if (ParsePieceLine(p, line, type) < 0) {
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
    d.g_pieceCount = count;
    // A load cut short by the capacity must not be written back as if it were the whole file.
    d.g_piecesDirty = (result == 0 && formatType == 1) ? 1 : 0;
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
