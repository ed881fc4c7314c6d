// The self-study supervisor search (自習監督検索 701): every teacher with its part-time, attribute,
// lesson and self-study marks; a click on 属性 shows the teacher's slots, on 授業 picks one of its
// lesson slots and lists the teachers free then (空き先生情報), on 実績 sets the count.
#include <algorithm>
#include <memory>

#include <QResizeEvent>

#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/exam/free_teachers.h"
#include "screens/common/table_pane.h"
#include "screens/exam/free_teacher_dialog.h"
#include "screens/screen_view.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/master_list_painters.h"
#include "ui/numeric_keypad.h"
#include "ui/slot_attribute_dialog.h"

namespace {

// The three columns a click acts on.
enum Column { kAttributeColumn = 6, kLessonColumn = 7, kCountColumn = 8 };
constexpr int kScrollBarId = 456;

class CSupervisorSearchView : public CScreenView {
public:
    explicit CSupervisorSearchView(IScreenFrame& frame)
        : CScreenView(frame), pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
        table_.SetKind(MASTER_LIST_TEACHER_CONDITIONS);
        pane_.drawRows = [this](IDrawContext& dc) { table_.DrawRows(dc); };
        // A double click acts once: its first press does, the rest of it does nothing more.
        pane_.Canvas()->onLeftPress = [this](int x, int y) { OnLButtonDown(x, y); };
        pane_.Canvas()->secondPressIgnored = true;
    }

    void OnInitialUpdate() override { LayOut(); }

    CMasterListTable& Table() { return table_; }
    const QImage& Picture() const { return pane_.Picture(); }

    // A click on the list: the row under it is selected; in 属性, 授業 and 実績 it acts on the teacher.
    void OnLButtonDown(int x, int y) {
        const int row = table_.HitTest(x, y);
        if (row < 0 || row >= g_store.g_teacherCount) return;
        pane_.Redraw();
        // The dialogs open at the list's left edge, two lines below its top.
        const QPoint at = pane_.Canvas()->mapToGlobal(QPoint(table_.left, table_.top + 2 * table_.lineHeight));
        switch (table_.selectedColumn) {
            case kAttributeColumn: {
                CSlotAttributeDlg dlg(this);
                dlg.mode = SLOT_MODE_TEACHER_VIEW;
                dlg.entityIndex = row + 1;
                dlg.openAtX = at.x();
                dlg.openAtY = at.y();
                dlg.DoModal();
                break;
            }
            case kLessonColumn: {
                CSlotAttributeDlg dlg(this);
                dlg.mode = SLOT_MODE_TEACHER_PICK;
                dlg.entityIndex = row + 1;
                dlg.openAtX = at.x();
                dlg.openAtY = at.y();
                if (dlg.DoModal() == QDialog::Accepted && dlg.pickedDay > 0) {
                    CFreeTeacherDlg free(this, row + 1, dlg.pickedDay, dlg.pickedPeriod);
                    free.DoModal();
                }
                break;
            }
            case kCountColumn: {
                CNumberInputDlg keypad(this);
                keypad.lowerLimit = 0;
                keypad.upperLimit = 99;
                // The keypad opens 8 characters right of its point.
                keypad.pointX = std::max(1, at.x() - 8 * g_frameFonts.g_charWidth);
                keypad.pointY = at.y();
                if (keypad.DoModal() == IDOK && keypad.value >= 0) SetSelfStudyCount(row, keypad.value);
                break;
            }
            default:
                return;
        }
        pane_.Redraw();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        CScreenView::resizeEvent(event);
        LayOut();
    }

private:
    // The list from one line below the top and two characters from the left to the right and
    // bottom edges, its scroll bar inside.
    void LayOut() {
        pane_.Canvas()->setGeometry(0, 0, width(), height());
        {
            std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
            const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
            table_.SetProp(1, l);
            table_.SetProp(2, 2 * c);
            // The rows that fit below the list's top, with the line under the last one above the
            // bottom edge: the last one shows whole at the end.
            table_.Setup(*dc, {2 * c, l, width(), height() - 1}, pane_.Bar());
        }
        pane_.Redraw();
    }

    CMasterListTable table_;
    TablePane pane_;
};

const ScreenViewRegistration kSupervisorSearch{SCREEN_SUPERVISOR_SEARCH, [](IScreenFrame& frame) -> QWidget* {
                                                   return new CSupervisorSearchView(frame);
                                               }};

}  // namespace
