#pragma once
// The one-entity timetable screens: the grid of one class, teacher, room or student (days across,
// periods down), the entity chosen in a combo box, and the comparison of one entity's timetable
// with another saved timetable.
#include "screens/display/display_view.h"

class QComboBox;

class CEntityTimetableView : public CDisplayView {
    Q_OBJECT
public:
    static constexpr int kEntityCombo = 150;

    explicit CEntityTimetableView(IScreenFrame& frame);
    void OnInitialUpdate() override;

    // The entity shown (for students the n-th student), 0 before one is chosen.
    int Entity() const { return entity_; }
    int ShownEntity() const override { return entity_; }
    QComboBox* EntityCombo() const { return combo_; }
    // Shows the entity of a combo item (the item's own entity; none for an item of no entity).
    void ChooseItem(int item);

protected:
    void DrawView(IDrawContext& dc) override;
    void LayoutScrollBars() override;
    void OnScrolled(bool vertical, int position) override;
    int LineStyleMode() const override { return 1; }
    void OnCanvasClick(int x, int y) override;

private:
    void FillEntityCombo();
    void PlaceCombo();
    int Top() const;
    int Left() const;

    QComboBox* combo_ = nullptr;
    int entity_ = 0;
};
