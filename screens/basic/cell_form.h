#pragma once
// The drawn form of the basic-data dialogs: input cells edited through one edit field
// (ui/input_cell_form.h) with the labels, hints and group frames drawn around them; a cell that
// the dialog does not let a click edit is left alone.
#include <functional>
#include <vector>

#include "ui/drawn_controls.h"
#include "ui/input_cell_form.h"

class CellDialogForm : public InputCellForm {
    Q_OBJECT
public:
    explicit CellDialogForm(QWidget* parent = nullptr);

    std::vector<CFrameBox> frames;
    std::vector<CLabelBox> labels;
    // Whether a click on a cell begins its edit (every cell when not set).
    std::function<bool(int index)> acceptsClick;
    // Told of clicks that hit no cell.
    std::function<void(int x, int y)> onOtherClick;
    // Draws the frames, the labels and the cells again.
    void RedrawAll() { Redraw(); }

protected:
    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
};
