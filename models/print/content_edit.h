#pragma once
// What the print content edit dialog (印字内容修正) does to the print-layout tool's tables, without
// a window: it opens on a slot (the cell there, or a new one whose block holds the slot's standard
// text), shows the block through editor lines of a scrolled window, takes typed and copied text
// back into the block, sets the style of the ruled lines inside the cell, and registers the cell
// in a scope or puts it back to the standard display.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/host/display_layout.h"

class PrintContentEdit {
public:
    // Opens the edit of the slot: 0, or -1 when the tables are full (after the two messages; nothing
    // is prepared).
    int Open(const DisplayLayoutRec& layout, int gridKind, int entity, int day, int period);

    int GridKind() const { return gridKind_; }
    int Entity() const { return entity_; }
    int Day() const { return day_; }
    // The cell's first period.
    int Period() const { return period_; }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // The piece (or special slot code) of the slot, 0 when neither.
    int Piece() const { return piece_; }
    bool IsNew() const { return cell_ == 0; }
    // The cell's scope on opening (1 new or single, 2 piece, 3 lesson) and the option chosen.
    int OpeningScope() const { return openingScope_; }
    int ChosenScope() const { return chosenScope_; }
    // 科目単位 only for a piece on a class grid; コマ単位 for a piece while the cell is new, single or a
    // piece cell; 単独変更 while it is new or single.
    bool ScopeOffered(int scope) const;
    // Chooses an offered option; false (nothing changes) for another.
    bool ChooseScope(int scope);

    // The two header lines (UTF-8 is the caller's business: Shift-JIS bytes here).
    std::vector<std::string> HeaderLines() const;

    // ---- The block through the window ----
    // Grid rows and columns that fit a client area of the size (at most 36 rows and 10 columns).
    int VisibleRows(int clientHeight) const;
    int VisibleCols(int clientWidth) const;
    // Scroll ranges: the rows and columns that do not fit.
    int MaxRowOffset(int visibleRows) const { return std::max(rows_ - visibleRows, 0); }
    int MaxColOffset(int visibleCols) const;
    // Bytes an editor line shows for the visible columns (at most 99).
    int EditorBytes(int visibleCols) const;
    // Editor line i of the window (rowOffset x ksu + i of the block), from the first visible column.
    std::string EditorText(int i, int rowOffset, int colOffset, int visibleCols) const;
    // Writes an editor line back into the block at its place (blank-padded to the shown width).
    void WriteEditorText(int i, int rowOffset, int colOffset, int visibleCols, std::string_view text);
    // Writes copied text (at most 40 bytes) into editor line i from grid column `column` of the
    // window on, overwriting.
    void PasteAt(int i, int column, int rowOffset, int colOffset, int visibleCols, std::string_view text);
    // A whole block line (its W bytes).
    std::string BlockLine(int n) const;
    int BlockLineCount() const;
    int BlockWidth() const;

    // ---- Ruled lines ----
    // The style list of the cell (Part of g_printEditLines).
    const std::vector<int>& Styles() const;
    // Style choice s (1-6) on boundary b of the window (row boundary i from 1, or 1000 + column
    // boundary j): s - 1 into its entry, or with bulk into every boundary of its orientation.
    void SetBoundaryStyle(int boundary, int rowOffset, int colOffset, int choice, bool bulk);

    // ---- Ending ----
    // 登録: the cell entry written (a new one counted), the kind marked unsaved, the slots tied. 1.
    int Register();
    // 解除 after Yes: the cell marked removed, its ties in the chosen scope taken off, the kind marked
    // unsaved. 1.
    int Reset();

private:
    char* Block();
    const char* BlockConst() const;
    int ColumnUnit() const;

    DisplayLayoutRec layout_{};
    int gridKind_ = 0, entity_ = 0, day_ = 0, period_ = 0;
    int rows_ = 1, cols_ = 1;
    int piece_ = 0, cell_ = 0, textOffset_ = 0;
    int openingScope_ = 1, chosenScope_ = 0;
};
