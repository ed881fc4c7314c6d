#pragma once
// The load lists of the teachers (先生別コマ設定 302), classes (クラス別コマ設定 303) and rooms
// (教室別コマ設定 304): each entity's limit and the periods its pieces take per week, the row red
// above the limit and black below it. A double click opens the piece detail of the entity (308,
// 309, 310) and closes the list.
#include <string>
#include <vector>

#include "models/pieces/entity_loads.h"
#include "screens/common/screen_canvas.h"
#include "ui/list_table.h"

class TableScrollBar;

class CScr210v : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr210v(IScreenFrame& frame);
    ~CScr210v() override;

    void OnInitialUpdate() override;
    // Another screen changed the tables (a lesson given in 普通科目情報設定, a limit changed): the
    // loads are counted again, the selected entity kept.
    void OnTablesChanged() override;
    // Fills the screen's command table.
    void AddCommands();
    // A double click at a point of the view: the entity under it is chosen and its detail opened.
    void OnLButtonDblClk(int x, int y);
    // The same on the row of an entity (0-based), as the user makes it.
    void DoubleClickRow(int row);
    const std::vector<EntityLoadRow>& Rows() const { return rows_; }
    // The text colour a row is drawn in.
    COLORREF RowColour(int row) const;
    int SelectedRow() const { return list_.selectedRow; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    // The rows from the loads counted afresh, the selected row kept within them.
    void CountRows(int selected);

    TableScrollBar* bar_ = nullptr;
    CListTable list_;
    std::vector<EntityLoadRow> rows_;
};
