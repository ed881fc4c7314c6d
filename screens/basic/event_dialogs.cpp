/*
 * Runs three modal dialogs: one picks an event from a list, one marks the grades or classes an
 * event is for, and one chooses among three kinds of print. The first two share a one-column table
 * laid out by LayOutOneColumn, which DoModal sets up through InitDialog before the dialog runs.
 * Results stay in the dialog object, and the caller reads them after DoModal returns IDOK.
 */
#include "screens/basic/event_dialogs.h"

#include <array>
#include <algorithm>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/basic/events.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr int kButtonLines = 4;

QPushButton* Button(QDialog* dialog, const char* text, int id) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    // Without this, Qt would let Enter press one of the buttons in a dialog.
    button->setAutoDefault(false);
    SetDlgCtrlID(button, id);
    return button;
}

// Lays a one-column table of the width in characters out in the dialog, with room for the buttons.
void LayOutOneColumn(QDialog* dialog, CListTable& table, TablePane& pane, int chars, const std::string& header, int rows) {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int width = (chars + 6) * c + VScrollBarWidth();
    // Up to 16 rows show at once, and the height never falls below 14 lines: 30 rows give 16 + 3 +
    // 4 = 23 lines, while 3 rows would give 10 and are raised to 14. Longer lists need the scroll
    // bar, whose width is added above.
    const int height = std::max(14, std::min(rows, 16) + 3 + kButtonLines) * l;
    dialog->setFixedSize(std::max(width, 26 * c), height);
    // The canvas ends one line below the table area, which leaves three lines for the buttons. It
    // gets its size before the drawing context is taken from it.
    pane.Canvas()->setGeometry(0, 0, dialog->width(), dialog->height() - kButtonLines * l + l);
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane.Canvas());
    table.SetProp(1, l);
    table.SetProp(2, 2 * c);
    table.SetProp(3, 1);
    table.SetProp(4, chars, 0);
    table.SetProp(5, rows);
    table.SetProp(11, LIST_SELECT_ROW);
    table.SetHeader(header);
    table.Layout(*dc, {2 * c, l, dialog->width() - 2 * c, dialog->height() - kButtonLines * l}, pane.Bar());
}

std::string NameOf(const char* code) {
    std::array<char, 24> name{};
    LookupCodeName(code, name);
    return std::string(" ").append(FieldText(name.data(), 10));
}
}  // namespace

// ---- 行事一覧 ----

CEventListDlg::CEventListDlg(QWidget* parent, int filterDay)
    : QDialog(parent), pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("行事一覧"));
    // The stored count is held within the table, so a wrong count cannot lead to reading past its
    // end.
    const int count = std::clamp(g_store.g_eventCount, 0, int(g_store.g_events.size()));
    for (int i = 0; i < count; ++i) {
        const EventRec& e = g_store.g_events[std::size_t(i)];
        // A negative day lists every event. Otherwise both end days count: an event from day 10 to
        // 13 is listed for 10 and for 13. The list keeps event indexes, so a row of a filtered
        // list is not itself an event number.
        if (filterDay < 0 || (e.firstDay <= filterDay && filterDay <= e.lastDay)) listed_.push_back(i);
    }
    pane_.drawRows = [this](IDrawContext& dc) {
        for (std::size_t r = 0; r < listed_.size(); ++r)
            table_.DrawCell(dc, 0, int(r), std::string(" ").append(EventNameText(g_store.g_events[std::size_t(listed_[r])])));
        table_.ClearEmptyRows(dc);
    };
    pane_.onDoubleClick = [this](int row) { DoubleClickRow(row); };
    call_ = Button(this, "呼 出(&L)", kCallId);
    cancel_ = Button(this, "取 消(&C)", kCancelId);
    connect(call_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

CEventListDlg::~CEventListDlg() = default;

// Turns the picked row back into an event index: if events 3 and 5 are listed, row 1 gives 5. An
// empty list gives -1 even after IDOK, because row 0 is picked from the start.
int CEventListDlg::PickedEvent() const {
    return picked_ >= 0 && picked_ < int(listed_.size()) ? listed_[std::size_t(picked_)] : -1;
}

int CEventListDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CEventListDlg::InitDialog() {
    picked_ = 0;
    LayOutOneColumn(this, table_, pane_, 22, Utf8ToSjis("行事名@"), int(listed_.size()));
    table_.SetProp(9, 0);
    PlaceBottomButton(this, cancel_, 0, 2, 0);
    PlaceBottomButton(this, call_, 1, 2, 0);
    CenterWindowHigh(this);
    pane_.Redraw();
}

void CEventListDlg::ClickRow(int row) {
    if (row < 0 || row >= int(listed_.size())) return;
    picked_ = row;
    table_.SetProp(9, row);
    pane_.Redraw();
}

void CEventListDlg::DoubleClickRow(int row) {
    ClickRow(row);
    // The row is tested again because ClickRow ignores a bad one silently; a double click outside
    // the rows must not close the dialog.
    if (row >= 0 && row < int(listed_.size())) done(IDOK);
}

// ---- 対象設定 ----

CEventTargetDlg::CEventTargetDlg(QWidget* parent, bool classes, int grades,
                                 const std::array<int, EVENT_CLASS_MASK_WORDS>& masks)
    : QDialog(parent), gradeBits(grades), classMasks(masks), classes_(classes),
      pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("対象設定"));
    pane_.drawRows = [this](IDrawContext& dc) {
        for (int r = 0; r < table_.rowCount; ++r)
            table_.DrawCell(dc, 0, r, NameOf(classes_ ? g_store.g_classes[std::size_t(r)].code : g_store.g_grades[std::size_t(r)].code));
        table_.ClearEmptyRows(dc);
    };
    end_ = Button(this, "終 了(&X)", kEndId);
    register_ = Button(this, "登 録(&E)", kRegisterId);
    connect(end_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
}

CEventTargetDlg::~CEventTargetDlg() = default;

int CEventTargetDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CEventTargetDlg::InitDialog() {
    // The rows stop at the smallest of the stored count, the table size and the number of targets
    // that an event can hold.
    const int rows = classes_ ? std::min({g_store.g_classCount, int(g_store.g_classes.size()), EVENT_CLASS_TARGETS})
                              : std::min({g_store.g_gradeCount, int(g_store.g_grades.size()), 12});
    // The marks are kept in the shared work area of the largest table.
    table_.SetProp(22, 1);
    table_.SelectMarkArray(0);
    LayOutOneColumn(this, table_, pane_, 10, Utf8ToSjis(classes_ ? "クラス名@" : "学年名@"), rows);
    // A blank event record serves only as a carrier, so that the masks can be read with
    // EventHasClass.
    EventRec marks{};
    std::copy(classMasks.begin(), classMasks.end(), std::begin(marks.classMasks));
    // Rows count from 0 but classes and grades from 1, so row 0 is bit 1 of gradeBits: 0x6 marks
    // the first two grades.
    for (int r = 0; r < rows; ++r)
        table_.SetRowMark(r, classes_ ? EventHasClass(marks, r + 1) : (gradeBits >> (r + 1)) & 1);
    PlaceBottomButton(this, end_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);
    CenterWindowHigh(this);
    // A press flips the mark of the row under it, so several rows can be chosen; a miss gives a
    // negative row and does nothing.
    pane_.Canvas()->onLeftPress = [this](int x, int y) {
        const int row = table_.HitTest(x, y);
        if (row >= 0) ToggleRow(row);
    };
    pane_.Redraw();
}

void CEventTargetDlg::ToggleRow(int row) {
    if (row < 0 || row >= table_.rowCount) return;
    table_.SetRowMark(row, RowMarked(row) ? 0 : 1);
    pane_.Redraw();
}

bool CEventTargetDlg::RowMarked(int row) const { return table_.GetRowMark(row) == 1; }

// The marks reach gradeBits or classMasks only here. Leaving by the other button keeps the values
// given to the constructor.
void CEventTargetDlg::OnRegister() {
    if (classes_) {
        EventRec marks{};
        // The record starts blank, so classes beyond the rows shown come out unmarked.
        for (int r = 0; r < table_.rowCount; ++r) SetEventClass(marks, r + 1, RowMarked(r));
        std::copy(std::begin(marks.classMasks), std::end(marks.classMasks), classMasks.begin());
    } else {
        gradeBits = 0;
        for (int r = 0; r < table_.rowCount; ++r)
            if (RowMarked(r)) gradeBits |= 1 << (r + 1);
    }
    done(IDOK);
}

// ---- 印刷選択 / ﾌﾟﾚﾋﾞｭｰ選択 ----

CEventPrintSelectDlg::CEventPrintSelectDlg(QWidget* parent, bool preview, int chosen) : QDialog(parent), kind(chosen) {
    SetDlgCtrlID(this, preview ? kPreviewDialogId : kPrintDialogId);
    setWindowTitle(QString::fromUtf8(preview ? "ﾌﾟﾚﾋﾞｭｰ選択" : "印刷選択"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    const char* texts[3][2] = {{"年間行事印刷", "年間行事印刷ﾌﾟﾚﾋﾞｭｰ"},
                               {"月別行事印刷", "月別行事印刷ﾌﾟﾚﾋﾞｭｰ"},
                               {"行事表印刷", "行事表印刷ﾌﾟﾚﾋﾞｭｰ"}};
    // Same order as the texts above: the position is the value of kind, 0 for the yearly, 1 for
    // the monthly and 2 for the list print.
    const int ids[3] = {kYearlyId, kMonthlyId, kListId};
    for (int k = 0; k < 3; ++k) {
        buttons_[std::size_t(k)] = new QRadioButton(QString::fromUtf8(texts[k][preview ? 1 : 0]), group);
        SetDlgCtrlID(buttons_[std::size_t(k)], ids[k]);
        inner->addWidget(buttons_[std::size_t(k)]);
        // The choice is taken over at the click, not at OK, so kind counts only when DoModal
        // returned IDOK.
        connect(buttons_[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { kind = k; });
    }
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(ok, IDOK);
    SetDlgCtrlID(cancel, IDCANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

int CEventPrintSelectDlg::DoModal() {
    // A kind outside 0 to 2 leaves all three buttons open. Checking a button from code does not
    // emit clicked, so kind keeps its value.
    if (kind >= 0 && kind < 3) buttons_[std::size_t(kind)]->setChecked(true);
    return RunModalDialog(*this);
}
