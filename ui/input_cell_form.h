#pragma once
// A drawn form with input cells and the one edit field they share. A click on a cell ends the edit
// in progress (the cell edited takes its text) and begins the edit of the cell clicked; when the
// edit field loses the focus (another control clicked, the window left) the edit ends the same way.
#include <memory>
#include <vector>

#include "platform/drawn_view.h"
#include "ui/cell_edit_field.h"
#include "ui/input_cells.h"

class InputCellForm : public DrawnView {
    Q_OBJECT
public:
    explicit InputCellForm(QWidget* parent = nullptr);
    ~InputCellForm() override;

    // Adds a cell for the form to draw and edit (an input cell or a wide one) and returns it. The
    // form keeps its cells for as long as it lives: an edit may end while the window goes.
    CInputCell& AddCell(std::unique_ptr<CInputCell> cell);
    CInputCell& Cell(int index) { return *cells_[std::size_t(index)]; }
    int CellCount() const { return int(cells_.size()); }
    CellEditField& Editor() { return *editor_; }
    // The index of the cell being edited, -1 when none is.
    int EditingIndex() const { return editing_; }
    // Ends the edit in progress, then begins the edit of cell index.
    void BeginCellEdit(int index);
    // Ends the edit in progress, if any: the cell takes the edited text and is drawn again. Hosts
    // call it before they read their cells (register, OK).
    void EndCellEdit();
    // True while the edit ends because Tab (or Shift+Tab) took the focus from the edit field: the
    // host may then move the edit on to another cell.
    bool EndingByTab() const { return endingByTab_; }

signals:
    // A cell took the text of an edit.
    void cellCommitted(int index);

protected:
    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<std::unique_ptr<CInputCell>> cells_;
    CellEditField* editor_;
    int editing_ = -1;
    bool endingByTab_ = false;
};
