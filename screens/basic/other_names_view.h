#pragma once
// The other names screen (その他名称, 102): the day, period and special-slot names that the code
// dictionary keeps under kind-Z codes, in a drawn list; a double click renames one through the
// other-name dialog, after which the program's fixed names follow the dictionary.
#include "screens/screen_view.h"
#include "ui/list_painters.h"

#include "screens/common/table_pane.h"

class COtherNamesView : public CScreenView {
    Q_OBJECT
public:
    static constexpr int kScrollBarId = 456;

    explicit COtherNamesView(IScreenFrame& frame);

    void OnInitialUpdate() override;
    // A click selects the row under the point; a double click renames its entry.
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    CNameListTable& Table() { return table_; }
    const QImage& Picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void Rename(int row);

    CNameListTable table_;
    TablePane pane_;
};
