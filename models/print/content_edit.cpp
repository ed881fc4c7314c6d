/*
 * Edits the text and inner lines of one timetable slot in the print tool's shared buffers. Open
 * must succeed first: it has the slot's text block prepared and keeps its offset, shape and cell
 * number, on which the other methods rely. The editor methods then read and write the block in
 * place, through a window given by row and column offsets. Register stores a cell record pointing
 * at that block and applies it to the chosen scope, while Reset marks the record and applies the
 * scope without a cell.
 */
#include "models/print/content_edit.h"

#include <algorithm>
#include <cstring>

#include "data/host/message_service.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/display/display_env.h"
#include "models/print/print_tool.h"

namespace {
constexpr char kToolCaption[] = "刷匠";
constexpr int kMaxEditorBytes = 99;
constexpr int kMaxCopyBytes = 40;
constexpr int kMaxVisibleRows = 36;
constexpr int kMaxVisibleCols = 10;
constexpr int kByteWidth = 6, kLineHeight = 13;

// Shift-JIS texts of the header.
constexpr char kClassLabel[] = "\x91\xce\x8f\xdb\x83\x4e\x83\x89\x83\x58";  // 対象クラス
constexpr char kTeacherLabel[] = "\x91\xce\x8f\xdb\x90\xe6\x90\xb6  ";      // 対象先生
constexpr char kRoomLabel[] = "\x91\xce\x8f\xdb\x8b\xb3\x8e\xba  ";         // 対象教室
constexpr char kDayWord[] = "\x97\x6a\x93\xfa";                              // 曜日
constexpr char kPeriodWord[] = "\x8c\xc0\x96\xda";                           // 限目
constexpr char kChangeWord[] = "\x95\xcf\x8d\x58\x81\x46";                   // 変更：
constexpr char kScopeWords[4][10] = {
    "\x90\x56\x8b\x4b",                  // 新規
    "\x92\x50\x93\xc6",                  // 単独
    "\x83\x52\x83\x7d\x92\x50\x88\xca",  // コマ単位
    "\x89\xc8\x96\xda\x92\x50\x88\xca",  // 科目単位
};

// Writes text over dest (n bytes) from its start, cut Shift-JIS-safely; the rest of dest stays.
void Overwrite(char* dest, int n, std::string_view text) {
    // Keeps a negative n from becoming a huge length in substr.
    if (n <= 0) return;
    std::string source(text.substr(0, std::size_t(n)));
    CopySjisText(dest, source.data(), int(source.size()));
}
}  // namespace

int PrintContentEdit::Open(const DisplayLayoutRec& layout, int gridKind, int entity, int day, int period) {
    layout_ = layout;
    gridKind_ = gridKind;
    entity_ = entity;
    day_ = day;
    int piece = 0, offset = 0, cell = 0;
    if (BuildPrintToolCells(layout, gridKind, entity, day, period, piece, offset, cell) != 0) {
        ShowMessage("制限を越えました。これ以上は変更できません。", kToolCaption, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    // The period is taken from what the build left in the shared edit state, not from the
    // argument.
    period_ = g_printEdit.g_printEditPeriod;
    piece_ = piece;
    cell_ = cell;
    textOffset_ = offset;
    PrintToolCellRec rec;
    // Cell numbers start at 1 and 0 means the slot has no record yet. An existing record brings
    // the shape its text was laid out with; otherwise the shape comes from the timetable slot.
    if (cell_ > 0 && ReadPrintToolCell(cell_, rec)) {
        rows_ = std::max<int>(rec.rows, 1);
        cols_ = std::max<int>(rec.cols, 1);
    } else {
        PrintToolSlotShape(gridKind_, entity_, day_, period_, rows_, cols_);
    }
    // The rows_ - 1 boundaries between rows come first, then the cols_ - 1 between columns: 3 rows
    // and 4 columns give entries 0-1 and 2-4. Entries added here start as style 0.
    g_printEdit.g_printEditLines.resize(std::size_t(rows_ + cols_ - 2), 0);
    openingScope_ = g_printEdit.g_printEditScope;
    // 0 means nothing chosen yet; Register then uses the cell scope, but Reset the scope the slot
    // was opened with.
    chosenScope_ = 0;
    return 0;
}

// The lesson scope needs a piece in a grid of family 1, the piece scope a piece and an opening
// scope no wider than EDIT_SCOPE_PIECE in value, and the cell scope a slot that was opened with
// it.
bool PrintContentEdit::ScopeOffered(int scope) const {
    const bool holdsPiece = piece_ > 0;
    switch (scope) {
    case EDIT_SCOPE_LESSON: return holdsPiece && GridKindFamily(gridKind_) == 1;
    case EDIT_SCOPE_PIECE: return holdsPiece && openingScope_ <= EDIT_SCOPE_PIECE;
    case EDIT_SCOPE_CELL: return openingScope_ == EDIT_SCOPE_CELL;
    default: return false;
    }
}

bool PrintContentEdit::ChooseScope(int scope) {
    if (!ScopeOffered(scope)) return false;
    chosenScope_ = scope;
    return true;
}

std::vector<std::string> PrintContentEdit::HeaderLines() const {
    const int family = GridKindFamily(gridKind_);
    std::string first = family == 1 ? kClassLabel : family == 2 ? kTeacherLabel : kRoomLabel;
    std::string name = FitText(EntityName(family, entity_, false), 8);
    // Padded to exactly 8 bytes so that the day and period stand at the same place whatever the
    // name.
    name.resize(8, ' ');
    first += name + DayName(day_) + kDayWord + std::to_string(period_) + kPeriodWord;
    std::string second = kChangeWord;
    second += kScopeWords[IsNew() ? 0 : std::clamp(openingScope_, 1, 3)];
    return {first, second};
}

char* PrintContentEdit::Block() { return g_store.g_printToolText.data() + textOffset_; }
const char* PrintContentEdit::BlockConst() const { return g_store.g_printToolText.data() + textOffset_; }
int PrintContentEdit::BlockWidth() const { return PrintToolBlockWidth(cols_); }
int PrintContentEdit::BlockLineCount() const { return PrintToolBlockLines(rows_); }
int PrintContentEdit::ColumnUnit() const { return std::max(layout_.mm + layout_.ml, 1); }

// Lines lie back to back at a fixed width without terminators, so line n starts at n times the
// width. A line outside the block gives an empty text.
std::string PrintContentEdit::BlockLine(int n) const {
    if (n < 0 || n >= BlockLineCount()) return {};
    return std::string(BlockConst() + std::size_t(n) * std::size_t(BlockWidth()), std::size_t(BlockWidth()));
}

int PrintContentEdit::VisibleRows(int clientHeight) const {
    // A height of 582 with ksu 2 leaves 390 pixels for rows of 26: 15 fit. A window lower than 192
    // still shows one row through the clamp below.
    const int fit = (clientHeight - 192) / (std::clamp(layout_.ksu, 1, 3) * kLineHeight);
    return std::clamp(std::min(rows_, fit), 1, kMaxVisibleRows);
}

int PrintContentEdit::VisibleCols(int clientWidth) const {
    // A one-entity grid's block is one grid column wide.
    if (gridKind_ <= 3) return 1;
    const int fit = (clientWidth - 30) / (ColumnUnit() * kByteWidth);
    return std::clamp(std::min(cols_, fit), 1, kMaxVisibleCols);
}

int PrintContentEdit::MaxColOffset(int visibleCols) const {
    // The last offset that still fills the window: 12 columns with 10 visible can scroll by 2.
    return gridKind_ <= 3 ? 0 : std::max(cols_ - visibleCols, 0);
}

int PrintContentEdit::EditorBytes(int visibleCols) const {
    // The ml bytes are taken off once, at the end of the window: with mm 8 and ml 1 the unit is 9,
    // and three visible columns give 27 - 1 = 26 bytes.
    const int bytes = gridKind_ <= 3 ? layout_.mm : ColumnUnit() * visibleCols - layout_.ml;
    return std::clamp(bytes, 1, kMaxEditorBytes);
}

std::string PrintContentEdit::EditorText(int i, int rowOffset, int colOffset, int visibleCols) const {
    const std::string line = BlockLine(rowOffset * std::clamp(layout_.ksu, 1, 3) + i);
    if (line.empty()) return {};
    int from = colOffset * ColumnUnit();
    if (from >= int(line.size())) return {};
    // When the window would start on the second half of a double-byte character, it starts one
    // byte later. WriteEditorText shifts in the same way, so that a text goes back to the bytes it
    // was read from.
    if (from > 0 && IsSjisSecondByte(line.data(), from)) ++from;
    const int bytes = std::min(EditorBytes(visibleCols), int(line.size()) - from);
    std::string out(std::size_t(bytes), ' ');
    CopySjisText(out.data(), line.data() + from, bytes);
    return out;
}

void PrintContentEdit::WriteEditorText(int i, int rowOffset, int colOffset, int visibleCols, std::string_view text) {
    const int n = rowOffset * std::clamp(layout_.ksu, 1, 3) + i;
    if (n < 0 || n >= BlockLineCount()) return;
    const std::string line = BlockLine(n);
    int from = colOffset * ColumnUnit();
    if (from >= BlockWidth()) return;
    if (from > 0 && IsSjisSecondByte(line.data(), from)) ++from;
    // Stops at the end of the line, since the next line of the block follows directly.
    const int room = std::min(EditorBytes(visibleCols), BlockWidth() - from);
    char* dest = Block() + std::size_t(n) * std::size_t(BlockWidth()) + from;
    // Blanking the window first removes the tail of a longer former text.
    std::memset(dest, ' ', std::size_t(room));
    Overwrite(dest, room, text);
}

void PrintContentEdit::PasteAt(int i, int column, int rowOffset, int colOffset, int visibleCols, std::string_view text) {
    const int n = rowOffset * std::clamp(layout_.ksu, 1, 3) + i;
    if (n < 0 || n >= BlockLineCount() || column < 0) return;
    const int start = (colOffset + column) * ColumnUnit();
    // The paste ends with the window or the line, whichever comes first. With unit 9, colOffset 1,
    // column 1 and 26 editor bytes, it may fill bytes 18 to 34.
    const int end = std::min(BlockWidth(), colOffset * ColumnUnit() + EditorBytes(visibleCols));
    if (start >= end) return;
    char* line = Block() + std::size_t(n) * std::size_t(BlockWidth());
    // A double-byte character cut by the paste at its start is blanked.
    if (start > 0 && IsSjisSecondByte(line, start)) line[start - 1] = ' ';
    const std::string copy(text.substr(0, std::size_t(kMaxCopyBytes)));
    const int room = std::min(end - start, int(copy.size()));
    // The character after the pasted text keeps its bytes whole.
    if (start + room < BlockWidth() && IsSjisSecondByte(line, start + room)) line[start + room] = ' ';
    // Has to follow both boundary checks, which judge the line by its former bytes. Unlike
    // WriteEditorText, nothing is blanked beyond the pasted text.
    Overwrite(line + start, room, copy);
}

const std::vector<int>& PrintContentEdit::Styles() const { return g_printEdit.g_printEditLines; }

void PrintContentEdit::SetBoundaryStyle(int boundary, int rowOffset, int colOffset, int choice, bool bulk) {
    if (choice < 1 || choice > 6) return;
    auto& styles = g_printEdit.g_printEditLines;
    styles.resize(std::size_t(rows_ + cols_ - 2), 0);
    // Choices 1 to 6 are stored as styles 0 to 5.
    const int style = choice - 1;
    // Numbers from 1000 mean column boundaries, 1001 being the first visible one; smaller numbers
    // mean row boundaries counted from 1.
    if (boundary >= 1000) {
        if (bulk) {
            for (int e = rows_ - 1; e <= rows_ + cols_ - 3; ++e) styles[std::size_t(e)] = style;
            return;
        }
        // With 3 rows, colOffset 1 and boundary 1002 this is 2 + 1 + 2 - 1 = 4. The check below
        // keeps a column boundary from reaching the row entries in front.
        const int e = (rows_ - 1) + colOffset + (boundary - 1000) - 1;
        if (e >= rows_ - 1 && e < int(styles.size())) styles[std::size_t(e)] = style;
        return;
    }
    if (bulk) {
        for (int e = 0; e <= rows_ - 2; ++e) styles[std::size_t(e)] = style;
        return;
    }
    const int e = rowOffset + boundary - 1;
    // The upper limit keeps a row boundary out of the column entries that follow.
    if (e >= 0 && e < rows_ - 1) styles[std::size_t(e)] = style;
}

int PrintContentEdit::Register() {
    const int scope = chosenScope_ == 0 ? EDIT_SCOPE_CELL : chosenScope_;
    const bool isNew = cell_ == 0;
    // A new cell takes the number after the last one.
    const int n = isNew ? g_printTool.g_printToolCellCount + 1 : cell_;
    PrintToolCellRec rec;
    rec.textOffset = textOffset_;
    rec.entity = entity_;
    rec.scopeKind = scope == EDIT_SCOPE_LESSON ? 'A' : scope == EDIT_SCOPE_PIECE ? 'B' : 'C';
    rec.day = std::int8_t(day_);
    rec.period = std::int8_t(period_);
    // The record keeps the shape in signed bytes, hence the limit of 127.
    rec.rows = std::int8_t(std::min(rows_, 127));
    rec.cols = std::int8_t(std::min(cols_, 127));
    if (!WritePrintToolCell(n, rec)) return 1;
    if (isNew) {
        // The block is claimed only once its record is written. Setting cell_ makes a second
        // Register rewrite this record instead of adding another.
        g_printTool.g_printToolTextUsed += PrintToolBlockBytes(rows_, cols_);
        g_printTool.g_printToolCellCount = n;
        cell_ = n;
    }
    MarkPrintToolKindUnsaved(gridKind_);
    // The grid is given the 0-based cell index, so n - 1; Reset passes -1 for no cell.
    ApplyPrintToolCell(gridKind_, entity_, day_, period_, scope, n - 1, g_printEdit.g_printEditLines);
    return 1;
}

int PrintContentEdit::Reset() {
    PrintToolCellRec rec;
    if (cell_ > 0 && ReadPrintToolCell(cell_, rec)) {
        // The record is marked, not removed, and the cell count and text in use stay, so the
        // numbers and text offsets of other cells remain valid.
        rec.scopeKind = 'X';
        WritePrintToolCell(cell_, rec);
    }
    std::fill(g_printEdit.g_printEditLines.begin(), g_printEdit.g_printEditLines.end(), 0);
    const int scope = chosenScope_ == 0 ? openingScope_ : chosenScope_;
    ApplyPrintToolCell(gridKind_, entity_, day_, period_, scope, -1, g_printEdit.g_printEditLines);
    MarkPrintToolKindUnsaved(gridKind_);
    return 1;
}
