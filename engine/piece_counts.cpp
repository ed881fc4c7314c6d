/*
 * Collects the pieces that involve a teacher, room or class, adds up their units and formats them
 * as fixed-width Shift-JIS rows. The list functions empty a list with StartList, walk the piece
 * table and append through ListPiece, which also feeds the totals. The totals are shared by the
 * lists, so they have to be read before another list is built. For the rows, FormatPieceListFields
 * makes the four texts of a line and BuildRow puts them at byte positions; FormatPieceListColumns
 * reuses those texts for separately terminated columns.
 */
#include "engine/piece_counts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "data/master/code_dict.h"
#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"

PieceListState g_pieceListing;

PieceListState::PieceListState() {
    for (int list = 0; list < PIECE_LIST_COUNT; ++list) {
        const int capacity = list == 2 ? PIECE_LIST_LARGE_CAPACITY : PIECE_LIST_SMALL_CAPACITY;
        g_pieceLists[std::size_t(list)].pieces.assign(std::size_t(capacity), 0);
        g_pieceLists[std::size_t(list)].lineCounts.assign(std::size_t(capacity), 0);
    }
}

namespace {
StateResetter resetter([] { g_pieceListing = PieceListState{}; });

constexpr int kText = CELL_TEXT_BYTES;
constexpr int kNameBytes = 10;
constexpr int kSubjectBytes = 20;
constexpr int kLabelBytes = 4;
// Text columns lie 22 bytes apart, which leaves room for 20 bytes and the terminator.
constexpr int kColumnTextBytes = 20;
// Counts the terminator, so a number column shows at most four characters.
constexpr int kColumnNumberBytes = 5;

// Indexed by piece kind. Each label is two double-byte characters and a space; the rows copy only
// kLabelBytes and so drop the space.
constexpr const char* kKindLabels[] = {
    "\x81@\x81@ ",       // 　　
    "\x95\x81\x92\xCA ",  // 普通
    "\x98\x41\x91\xB1 ",  // 連続
    "\x8B\xA4\x93\xAF ",  // 共同
    "\x8B\xA4\x98\x41 ",  // 共連
    "\x8D\x87\x93\xAF ",  // 合同
    "\x8D\x87\x98\x41 ",  // 合連
    "\x8D\x87\x8B\xA4 ",  // 合共
    "\x91I\x91\xF0 ",     // 選択
    "\x93\xC1\x98\x41 ",  // 特連
};
// Index of the last label, which has to follow the table when labels are added or removed.
// PieceKindLabel clamps to it, so kind 12 gets label 9 and a negative kind label 0.
constexpr int kLastLabel = 9;

// Piece numbers count from 1. The stored count and the size of the table both limit them, so a
// count larger than the table cannot lead past its end.
bool ValidPiece(int piece) {
    return piece >= 1 && piece <= std::min(g_store.g_pieceCount, int(g_store.g_pieces.size()));
}
bool ValidLesson(int lesson) {
    return lesson >= 1 && lesson <= std::min(g_store.g_lessonCount, int(g_store.g_lessons.size()));
}
bool ValidSpecialSubject(int row) {
    return row >= 1 && row <= std::min(g_store.g_specialSubjectCount, int(g_store.g_specialSubjects.size()));
}
// Does no range check; callers test the number with ValidPiece or loop up to PieceRows.
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
int PieceRows() { return std::min(g_store.g_pieceCount, int(g_store.g_pieces.size())); }

int ListCapacity(int list) { return list == 2 ? PIECE_LIST_LARGE_CAPACITY : PIECE_LIST_SMALL_CAPACITY; }

// Empties a list (and the totals) before it is built.
PieceList& StartList(int list) {
    PieceList& l = g_pieceListing.g_pieceLists[std::size_t(list)];
    l.count = 0;
    // Refilled to full size because ListPiece takes the size of pieces as its limit; entries from
    // count onwards read 0.
    l.pieces.assign(std::size_t(ListCapacity(list)), 0);
    l.lineCounts.assign(std::size_t(ListCapacity(list)), 0);
    // One set of totals serves the three lists, so starting a list discards the sums of the one
    // built before.
    g_pieceListing.g_pieceListTotals = {};
    return l;
}

// Appends a piece with its line count and adds its units to the totals; a full list takes no more.
void ListPiece(PieceList& l, int piece) {
    // A piece turned away here is missing from the totals as well.
    if (l.count >= int(l.pieces.size())) return;
    l.pieces[std::size_t(l.count)] = piece;
    l.lineCounts[std::size_t(l.count)] = GetPieceRowCount(piece);
    ++l.count;
    int block, units1, units2;
    GetPieceUnits(piece, block, units1, units2);
    auto& totals = g_pieceListing.g_pieceListTotals;
    const bool normal = Piece(piece).kind == PIECE_KIND_SINGLE;
    totals[normal ? TOTAL_NORMAL : TOTAL_OTHER] += units1;
    // Outside the weekly mode the second week is summed separately, split by kind in the same way.
    if (g_settings.g_timetableMode != TT_MODE_WEEKLY) totals[normal ? TOTAL_NORMAL_WEEK2 : TOTAL_OTHER_WEEK2] += units2;
}

// True when a row of the lesson (head or LCONT) names the teacher or the room.
bool LessonNames(int lesson, int key, bool byTeacher) {
    if (!ValidLesson(lesson)) return false;
    LessonRec row{};
    GetLesson(lesson, row, 0);
    // At least the head row is tested, whatever rowCount says, and no row past the table: with 50
    // lessons, lesson 49 can have 2 rows at most. ValidLesson above keeps the upper limit at 1 or
    // more, as std::clamp needs.
    const int rows = std::clamp(row.rowCount, 1, std::min(g_store.g_lessonCount, int(g_store.g_lessons.size())) - lesson + 1);
    for (int n = 0; n < rows; ++n) {
        const LessonRec& r = g_store.g_lessons[std::size_t(lesson - 1 + n)];
        if ((byTeacher ? r.teacherIndex : r.roomIndex) == key) return true;
    }
    return false;
}

bool SpecialSubjectNames(int head, int key, bool byTeacher) {
    if (!ValidSpecialSubject(head)) return false;
    const auto& subjects = g_store.g_specialSubjects;
    const int rows = std::min(g_store.g_specialSubjectCount, int(subjects.size()));
    // rowCount counts the member rows without the head. Head 10 with rowCount 3 covers rows 11 to
    // 13; a head in the last row has no members, and the result is false.
    const int members = std::min(subjects[std::size_t(head - 1)].rowCount, rows - head);
    for (int k = 1; k <= members; ++k)
        if (LessonNames(subjects[std::size_t(head - 1 + k)].lessonIndex, key, byTeacher)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Rows

std::string Cut(std::string_view bytes, int n) {
    // Padded first, so that the copy has n bytes to read even from a shorter text. The copy goes
    // through CopySjisText because a plain cut at n could fall inside a two-byte character.
    std::string padded(bytes.substr(0, std::size_t(n)));
    padded.resize(std::size_t(n), ' ');
    std::string out(std::size_t(n), ' ');
    CopySjisText(out.data(), padded.data(), n);
    return out;
}

// Writes n bytes of text at a position of the row.
void Place(char* row, int at, std::string_view text, int n) { std::memcpy(row + at, Cut(text, n).data(), std::size_t(n)); }
// Writes a number in a printf format at a position, at most n bytes.
void PlaceNumber(char* row, int at, const char* format, int value, int n) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    // Copies no terminator, so the row stays one text, and cuts at n bytes so that a wide number
    // cannot run into the next column.
    std::memcpy(row + at, buffer, std::size_t(std::clamp(length, 0, n)));
}

// A layout for the texts of list rows: names, columns of 10 bytes, several teachers and rooms
// shown as "   ******   ", the first class of a joint piece.
DisplayLayoutRec ListFieldLayout() {
    DisplayLayoutRec layout{};
    layout.mm = kNameBytes;
    layout.gouc = 2;
    return layout;
}

// The classes of a joint piece side by side in a column of width bytes.
std::string SideBySideClasses(int piece, int entity, int type, int width) {
    DisplayLayoutRec layout{};
    layout.mm = width;
    layout.gouc = 1;
    char subject[kText], classText[kText], third[kText];
    // Only the class text is used. A class list is formatted with the teacher target, like a
    // teacher's list.
    FormatPieceClassTexts(piece, entity, type == LIST_TARGET_ROOM ? CELL_TARGET_ROOM : CELL_TARGET_TEACHER, layout,
                          subject, classText, third);
    return std::string(classText, std::size_t(width));
}

struct RowTexts {
    std::string subject, teacher, classText, room;
};

// Formats the row and gives the texts its name columns show.
int BuildRow(char* row, int piece, int line, int entity, int layout, int extra, int type, int week, RowTexts& out) {
    // Checked before anything is written, so the row buffer is untouched when the result is -1.
    if (!ValidPiece(piece) || IsPieceContRow(Piece(piece))) return -1;
    const PieceRec& p = Piece(piece);
    if (layout < 0 || layout > 3) layout = 0;
    if (type < LIST_TARGET_ROOM || type > LIST_TARGET_TEACHER) type = LIST_TARGET_ROOM;
    char fields[4][kText];
    const DisplayLayoutRec fieldLayout = ListFieldLayout();
    FormatPieceListFields(piece, line, entity, fieldLayout, fields[0], fields[1], fields[2], fields[3]);
    // The field buffers carry no terminator, hence the explicit length.
    out.subject = std::string(fields[0], kText);
    out.teacher = std::string(fields[1], kText);
    out.classText = std::string(fields[2], kText);
    out.room = std::string(fields[3], kText);

    int block, units1, units2;
    GetPieceUnits(piece, block, units1, units2);
    const bool first = line == 1;
    const int weekUnits = week != 0 ? units2 : units1;
    // Starts from blanks because the columns below leave gaps and later lines omit the numbers.
    // The terminator goes behind the 72 text bytes, so the buffer needs 73.
    std::memset(row, ' ', PIECE_LIST_ROW_BYTES);
    row[PIECE_LIST_ROW_BYTES] = '\0';

    if (layout == 0) {
        // On a teacher's or room's one-line list every class of a joint piece is named.
        if (first && extra == 0 && type != LIST_TARGET_CLASS) out.classText = SideBySideClasses(piece, entity, type, kNameBytes);
        Place(row, 0, out.subject, kSubjectBytes);
        if (extra == 1) {
            Place(row, 20, out.classText, kNameBytes);
            Place(row, 32, out.teacher, kNameBytes);
            Place(row, 44, out.room, kNameBytes);
        } else if (type == LIST_TARGET_CLASS) {
            // This text is 15 bytes long and covers bytes 20 to 34, reaching into the teacher
            // column at 32. The teacher therefore has to be placed after it, or its first three
            // bytes would be blanked.
            PlaceNumber(row, 20, "  %4d         ", p.shareCount, 15);
            Place(row, 32, out.teacher, kNameBytes);
            Place(row, 44, out.room, kNameBytes);
        } else if (type == LIST_TARGET_TEACHER) {
            Place(row, 20, out.classText, kNameBytes);
            PlaceNumber(row, 32, "  %4d  ", p.staffRowCount, 8);
            Place(row, 44, out.room, kNameBytes);
        } else {
            Place(row, 20, out.classText, kNameBytes);
            Place(row, 32, out.teacher, kNameBytes);
            PlaceNumber(row, 44, "  %4d  ", p.staffRowCount, 8);
        }
        // Block length and units belong to the whole piece, so follow-up lines leave them blank.
        if (first) {
            Place(row, 56, PieceKindLabel(p.kind), kLabelBytes);
            PlaceNumber(row, 60, "%3d ", block, 4);
            PlaceNumber(row, 64, "%3d", units1, 3);
            // The five bytes from 67 end at byte 71, the last one of the row.
            if (g_settings.g_timetableMode == TT_MODE_VARIABLE) PlaceNumber(row, 67, "(%3d)", units2, 5);
        }
        return 0;
    }
    if (layout == 1) {
        Place(row, 0, out.subject, kSubjectBytes);
        // A class list shows the teacher here, since its class is already known; the other lists
        // show the class.
        Place(row, 20, type == LIST_TARGET_CLASS ? out.teacher : out.classText, kNameBytes);
        Place(row, 30, out.room, kNameBytes);
        if (first) {
            const auto& remaining = g_grid.g_pieceRemaining;
            // A piece beyond the end of the remaining table counts as having 0 left to place.
            const int left = std::size_t(piece) <= remaining.size() ? remaining[std::size_t(piece - 1)][week == 1 ? 1 : 0] : 0;
            PlaceNumber(row, 40, "%3d ", block, 4);
            PlaceNumber(row, 46, "%3d ", weekUnits, 4);
            PlaceNumber(row, 52, "%3d ", left, 4);
        }
        return 0;
    }
    // Layouts 2 and 3 ignore extra. Their name columns are 8 bytes wide without gaps, so names
    // formatted for 10 bytes are cut again.
    if (first) out.classText = SideBySideClasses(piece, entity, type, 8);
    Place(row, 0, out.subject, kSubjectBytes);
    Place(row, 20, out.classText, 8);
    Place(row, 28, out.teacher, 8);
    Place(row, 36, out.room, 8);
    if (first) {
        Place(row, 44, PieceKindLabel(p.kind), kLabelBytes);
        PlaceNumber(row, 48, "%3d ", block, 4);
        PlaceNumber(row, 52, "%3d ", weekUnits, 4);
    }
    return 0;
}

void PutColumnText(char* columns, int at, const std::string& text) {
    std::string cut = Cut(text, kColumnTextBytes);
    // Trims the padding that Cut added; a text of blanks only becomes empty. The copy below
    // includes the terminator.
    cut.erase(cut.find_last_not_of(' ') == std::string::npos ? 0 : cut.find_last_not_of(' ') + 1);
    std::memcpy(columns + at, cut.c_str(), cut.size() + 1);
}
void PutColumnNumber(char* columns, int at, int value) {
    std::snprintf(columns + at, kColumnNumberBytes, "%d", value);
}
}  // namespace

int ListPiecesOfTeacherOrRoom(int index, int byTeacher, int list) {
    if (list < 0 || list >= PIECE_LIST_COUNT) return -1;
    // Emptied before the index is checked, so an index below 1 leaves an empty list and zero
    // totals instead of the previous ones.
    PieceList& l = StartList(list);
    if (index < 1) return 0;
    for (int i = 1; i <= PieceRows(); ++i) {
        const PieceRec& p = Piece(i);
        if (IsPieceContRow(p)) continue;
        bool names = false;
        // The first character of the code decides which table lessonIndex points into: lessons or
        // special subjects.
        if (p.lessonCode[0] == CODE_KIND_SUBJECT) names = LessonNames(p.lessonIndex, index, byTeacher == 1);
        else if (p.lessonCode[0] == CODE_KIND_SPECIAL_SUBJECT) names = SpecialSubjectNames(p.lessonIndex, index, byTeacher == 1);
        if (names) ListPiece(l, i);
    }
    return l.count;
}

int ListPiecesOfClass(int classRow, int list) {
    if (list < 0 || list >= PIECE_LIST_COUNT) return -1;
    PieceList& l = StartList(list);
    if (classRow < 1) return 0;
    int current = 0;
    for (int i = 1; i <= PieceRows(); ++i) {
        const PieceRec& p = Piece(i);
        // Continuation rows rely on following their head row. With row 5 a head of class 3, row 6
        // a continuation of class 4 and row 7 one of class 3, class 3 lists piece 5 twice, and its
        // units enter the totals twice.
        if (!IsPieceContRow(p)) current = i;
        if (current > 0 && p.classIndex == classRow) ListPiece(l, current);
    }
    return l.count;
}

const char* PieceKindLabel(int kind) { return kKindLabels[std::clamp(kind, 0, kLastLabel)]; }

int FormatPieceListFields(int piece, int row, [[maybe_unused]] int entity, const DisplayLayoutRec& layout,
                          char* subject, char* teacher, char* classText, char* room) {
    std::memset(subject, ' ', kText);
    std::memset(teacher, ' ', kText);
    std::memset(classText, ' ', kText);
    std::memset(room, ' ', kText);
    // Comes before the class lookup below, which then replaces the class text with that of the
    // first share.
    if (row == 1) FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, -1);
    const auto put = [](char* text, const std::string& bytes) { std::memcpy(text, Cut(bytes, kText).data(), kText); };
    const std::string missing(CELL_MISSING_TEXT);
    // A code of a master row, or the missing mark when the row or its name is not there.
    const auto name = [&](const char* code, int form, int count) {
        if (!code) return missing;
        std::array<char, kText + 1> buffer{};
        // Form 2 abbreviates only when several names are expected. Classes pass the share count;
        // teachers and rooms pass 2, so for them form 2 works like form 1.
        const bool abbreviation = form == 1 || (form == 2 && count >= 2);
        if ((abbreviation ? LookupCodeAbbrev(code, buffer) : LookupCodeName(code, buffer)) < 0) return missing;
        return std::string(buffer.data(), abbreviation ? 5 : kNameBytes);
    };
    const auto& d = g_store;

    int classRow = 0;
    // A line beyond the last share gets a negative result and keeps its class text blank.
    if (GetPieceClass(row, piece, classRow) >= 0) {
        const bool known = classRow >= 1 && classRow <= std::min(d.g_classCount, int(d.g_classes.size()));
        put(classText, name(known ? d.g_classes[std::size_t(classRow - 1)].code : nullptr, layout.flgc,
                            Piece(piece).shareCount));
    }
    // The first line keeps the teacher and room texts of the piece's cell.
    if (row <= 1) return 0;

    int teacherRow = 0;
    if (GetPieceTeacher(row, piece, teacherRow) >= 0) {
        const bool known = teacherRow >= 1 && teacherRow <= std::min(d.g_teacherCount, int(d.g_teachers.size()));
        put(teacher, name(known ? d.g_teachers[std::size_t(teacherRow - 1)].code : nullptr, layout.flgt, 2));
    }
    int roomRow = 0;
    if (GetPieceRoom(row, piece, roomRow) >= 0) {
        const bool known = roomRow >= 1 && roomRow <= std::min(d.g_roomCount, int(d.g_rooms.size()));
        // Tested before the lookup result is used, so that a row without a room stays blank
        // instead of showing the missing mark.
        if (roomRow == ROOM_INDEX_NO_ROOM) put(room, "");
        else put(room, name(known ? d.g_rooms[std::size_t(roomRow - 1)].code : nullptr, layout.flgr, 2));
    }
    return 0;
}

int FormatPieceListRow(char* row, int piece, int line, int entity, int layout, int extra, int type, int week) {
    RowTexts texts;
    return BuildRow(row, piece, line, entity, layout, extra, type, week, texts);
}

int FormatPieceListColumns(char* row, int piece, int line, int entity, int layout, int extra, int type, int week,
                           char* columns) {
    RowTexts texts;
    // On failure the column buffer is left untouched as well.
    if (BuildRow(row, piece, line, entity, layout, extra, type, week, texts) != 0) return -1;
    std::memset(columns, 0, PIECE_LIST_COLUMN_BYTES);
    // These are the texts BuildRow settled on, including classes set side by side. Where the row
    // shows a count of shares or staff rows, the column still holds the name text.
    PutColumnText(columns, 0, texts.subject);
    PutColumnText(columns, 22, texts.teacher);
    PutColumnText(columns, 44, texts.classText);
    PutColumnText(columns, 66, texts.room);
    int block, units1, units2;
    GetPieceUnits(piece, block, units1, units2);
    PutColumnNumber(columns, 88, block);
    PutColumnNumber(columns, 93, layout == 0 || week == 0 ? units1 : units2);
    if (layout == 1) {
        const auto& remaining = g_grid.g_pieceRemaining;
        PutColumnNumber(columns, 98,
                        std::size_t(piece) <= remaining.size() ? remaining[std::size_t(piece - 1)][week == 1 ? 1 : 0] : 0);
    }
    return 0;
}
