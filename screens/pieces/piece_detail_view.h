#pragma once
// The piece detail of one teacher, class or room (308, 309, 310): the summary band, the pieces one
// line each (簡易表示) or with every line (詳細表示), and the commands that add pieces through the
// add-lesson dialog and delete one or all of them. Closing it brings the list screen back.
#include <string>
#include <vector>

#include "screens/common/screen_canvas.h"
#include "shell/command_ids.h"
#include "ui/drawn_controls.h"
#include "ui/list_table.h"

class QRadioButton;
class TableScrollBar;

class CScr240v : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kBriefId = 1005;  // 簡易表示
    static constexpr int kFullId = 1006;   // 詳細表示

    explicit CScr240v(IScreenFrame& frame);
    ~CScr240v() override;

    void OnInitialUpdate() override;
    // Another screen changed the tables (a lesson given in 普通科目情報設定): the loads are
    // counted again and the entity's pieces listed again.
    void OnTablesChanged() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    // The entity shown, the listing and the line selected.
    int Entity() const { return entity_; }
    bool FullListing() const { return full_; }
    void SetFullListing(bool full);
    void SelectLine(int line);
    int SelectedLine() const { return list_.selectedRow; }
    // The cells of every line of the list (Shift-JIS).
    std::vector<std::vector<std::string>> ShownLines() const;
    // The summary's captions and values as drawn (Shift-JIS).
    std::vector<std::string> SummaryTexts() const;
    // What the add-lesson dialog's registrations tell (WM_PIECES_ADDED): fill again and redraw.
    void OnPiecesAdded();

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void Refill();
    void BuildSummary();
    void AddPieces(bool special);
    void DeleteSelected();
    void DeleteAll();
    const char* Title() const;

    int entity_ = 0;
    bool full_ = false;
    TableScrollBar* bar_ = nullptr;
    QRadioButton* brief_ = nullptr;
    QRadioButton* fullButton_ = nullptr;
    CListTable list_;
    CLabelBox modeFrame_;
    CLabelBox summaryFrame_;
    std::vector<CLabelBox> summary_;
};
