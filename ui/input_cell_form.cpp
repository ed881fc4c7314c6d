/*
 * Runs in-place editing for a set of drawn cells that share one edit field. A click or a host's
 * call begins an edit, and a new edit, a lost focus or a host's call ends it. The index in
 * editing_ ties these paths together, and cellCommitted goes out once the cell has taken its text.
 */
#include "ui/input_cell_form.h"

#include <QMouseEvent>

#include "data/host/styled_line.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

InputCellForm::InputCellForm(QWidget* parent) : DrawnView(parent), editor_(new CellEditField(this)) {
    SetBackground(g_drawing.g_btnFaceColor);
    connect(editor_, &SjisLineEdit::focusLost, this, [this] {
        const Qt::FocusReason reason = editor_->LastFocusOutReason();
        // The flag is set only around EndCellEdit, so a cellCommitted handler called directly can
        // read EndingByTab.
        endingByTab_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        EndCellEdit();
        endingByTab_ = false;
    });
}

InputCellForm::~InputCellForm() {
    // The window going away takes the focus from the edit field; the form can no longer draw.
    disconnect(editor_, nullptr, this, nullptr);
}

CInputCell& InputCellForm::AddCell(std::unique_ptr<CInputCell> cell) {
    // A null pointer becomes a plain input cell, so the list never holds a null.
    if (!cell) cell = std::make_unique<CInputCell>();
    cells_.push_back(std::move(cell));
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*this);
    cells_.back()->Draw(*dc);
    return *cells_.back();
}

void InputCellForm::BeginCellEdit(int index) {
    // Runs before the index check: an index out of range still ends the edit in progress and
    // leaves none open.
    EndCellEdit();
    if (index < 0 || index >= int(cells_.size())) return;
    editing_ = index;
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*this);
    cells_[std::size_t(index)]->BeginEdit(*editor_, *dc);
}

void InputCellForm::EndCellEdit() {
    if (editing_ < 0) return;
    // Cleared first: hiding the edit field moves the focus, which must not end the edit twice.
    const int index = editing_;
    editing_ = -1;
    {
        // The inner block releases the drawing context before the signal, whose handler may begin
        // another edit and get its own.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*this);
        cells_[std::size_t(index)]->EndEdit(*editor_, *dc);
    }
    emit cellCommitted(index);
}

void InputCellForm::OnDraw(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, width(), height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    for (const std::unique_ptr<CInputCell>& cell : cells_) cell->Draw(dc);
    dc.SelectFont(previous);
}

void InputCellForm::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        // Where cells overlap, the one added first takes the click.
        if (cells_[k]->HitTest(p.x(), p.y())) {
            BeginCellEdit(int(k));
            return;
        }
    }
    DrawnView::mousePressEvent(event);
}
