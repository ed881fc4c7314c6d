/*
 * Shows the teachers free in one lesson slot and lets the user pick one. Rebuild is the centre: it
 * fills list_ from the day, the period and the current sort key, and the table draws from that
 * same vector through a pointer, so row numbers in the table are indexes into list_. OnSort
 * changes the key and rebuilds, while the confirm button and a double click both go through
 * OnConfirm, which closes the dialog only when the model accepts the choice. A resize only places
 * the controls and the list again and does not rebuild the list.
 */
#include "screens/exam/free_teacher_dialog.h"

#include <memory>

#include <QLabel>
#include <QPushButton>

#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/exam/free_teachers.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/common/sort_key_dialog.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/master_list_painters.h"

namespace {

// 48 characters by 24 lines of the display font: the seven columns with their padding, the scroll
// bar and the margins.
constexpr int kWidthChars = 48;
constexpr int kHeightLines = 24;

}  // namespace

void CFreeTeacherTable::DrawRows(IDrawContext& dc) {
    if (!teachers) return;
    // The last page may be short: with 30 teachers, topRow 20 and 15 visible rows, last is 30
    // rather than 35, and the rows drawn carry the numbers 21 to 30.
    const int last = std::min(int(teachers->size()), topRow + visibleRows);
    for (int row = std::max(0, topRow); row < last; ++row) {
        const int t = (*teachers)[std::size_t(row)];
        // An index outside the teacher table leaves its row blank; later rows keep their numbers,
        // because the number comes from the row and not from a running count.
        if (t < 0 || t >= g_store.g_teacherCount) continue;
        const TeacherRec& rec = g_store.g_teachers[std::size_t(t)];
        std::string name, abbreviation;
        CodedNameAndAbbreviation(rec.code, name, abbreviation);
        DrawCell(dc, 0, row, FormatNumber("%9d", row + 1));
        DrawCell(dc, 1, row, name);
        DrawCell(dc, 2, row, abbreviation);
        DrawCell(dc, 3, row, CodeNameText(rec.subjectArea));
        DrawCell(dc, 4, row, CodeNameText(rec.homeroomClass));
        DrawCell(dc, 5, row, (rec.flags & TEACHER_FLAG_PART_TIME) ? "\x81\x9B" : "  ");  // ○
        DrawCell(dc, 6, row, FormatNumber("%2d", rec.selfStudyCount));
    }
}

CFreeTeacherDlg::CFreeTeacherDlg(QWidget* parent, int absentTeacher, int day, int period)
    : QDialog(parent), absent_(absentTeacher), day_(day), period_(period),
      pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("空き先生情報"));
    title_ = new QLabel(QString::fromStdString(SjisToUtf8(FreeTeacherTitle(day, period, absentTeacher))), this);
    confirm_ = MakeDialogButton(this, "確 定(&K)", kConfirmButton);
    sort_ = MakeDialogButton(this, "ｿｰﾄ(&S)", kSortButton);
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseButton);
    connect(confirm_, &QPushButton::clicked, this, [this] { OnConfirm(table_.selectedRow); });
    connect(sort_, &QPushButton::clicked, this, [this] { OnSort(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // The table keeps a pointer to the member, so each assignment to list_ in Rebuild reaches it
    // without setting this again.
    table_.teachers = &list_;
    table_.SetHeader("No.@\x90\xE6\x90\xB6\x96\xBC@\x97\xAA&\x8D\x86@\x8B\xB3\x89\xC8\x96\xBC@"
                     "\x83\x4E\x83\x89\x83\x58\x96\xBC@\x94\xF1&\x8F\xED@\x8E\xC0&\x90\xD1@");
    table_.SetProp(3, 7);
    // One width for each of the seven header titles and the seven cells of DrawRows, in the same
    // order; together 40 of the 48 characters.
    const int widths[] = {9, 8, 3, 8, 8, 2, 2};
    for (int i = 0; i < 7; ++i) table_.SetProp(4, widths[i], i);
    pane_.drawRows = [this](IDrawContext& dc) { table_.DrawRows(dc); };
    pane_.onDoubleClick = [this](int row) { OnConfirm(row); };
    // Comes last because it places the buttons and draws the list; afterwards the list can be read
    // even if the dialog is never run.
    InitDialog();
}

int CFreeTeacherDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CFreeTeacherDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    // The dialog opens at its size and may be made larger, to see more teachers at once.
    setMinimumSize(kWidthChars * c, kHeightLines * l);
    resize(minimumSize());
    sortKey = 0;
    // Called directly, since Qt holds back the resize event of a widget that is not yet shown.
    PlaceControls();
    CenterWindowHigh(this);
    Rebuild();
}

void CFreeTeacherDlg::PlaceControls() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    title_->setGeometry(2 * c, l / 2, width() - 4 * c, l + 4);
    // Bottom-row buttons from the right: 終了, ｿｰﾄ, 確定.
    PlaceBottomButton(this, close_, 0, 3, 0);
    PlaceBottomButton(this, sort_, 1, 3, 0);
    PlaceBottomButton(this, confirm_, 2, 3, 0);
}

void CFreeTeacherDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
    LayOut();
}

void CFreeTeacherDlg::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int bottom = height() - 5 * l;
    // One pixel more than the list's room: the line under the last row is drawn there.
    pane_.Canvas()->setGeometry(0, 0, width(), bottom + 1);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        table_.SetProp(1, 2 * l);
        table_.SetProp(2, 2 * c);
        table_.SetProp(10, c / 3);
        // The row count has to be current before Layout, which is why Rebuild calls LayOut after
        // replacing the list.
        table_.SetProp(5, int(list_.size()));
        // The rows that fit between the list's top and the bottom of its surface: the last one is
        // drawn whole when the list is scrolled to its end.
        table_.Layout(*dc, {2 * c, 2 * l, width(), bottom}, pane_.Bar());
    }
    pane_.Redraw();
}

void CFreeTeacherDlg::Rebuild() {
    list_ = BuildFreeTeacherList(day_, period_, sortKey);
    table_.SetSelectedRow(0);
    LayOut();
}

void CFreeTeacherDlg::OnConfirm(int row) {
    // Rebuild selects row 0 even in an empty list, so confirming there must be stopped here.
    if (row < 0 || row >= int(list_.size())) return;
    if (ConfirmFreeTeacher(list_, row)) accept();
}

void CFreeTeacherDlg::OnSort() {
    CSortKeyDlg dlg(this);
    dlg.listKind = 701;
    dlg.DoModal();
    // A negative result keeps the present key, list and selection.
    if (dlg.result < 0) return;
    sortKey = dlg.result;
    Rebuild();
}
