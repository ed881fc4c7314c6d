/*
 * Lets the user edit the special subjects in a list, change one in a dialog and manage the member
 * lessons of one on a detail screen. The list passes its choice to the detail through
 * g_pieceScreens.g_selSpecialSubject, and the detail brings the list back when it closes. Subject
 * heads count from 1 in the model, while the list's records count from 0, so the code converts at
 * each crossing. Both screens reread the model after a change: the list through Refill, the detail
 * through LayOut.
 */
#include "screens/pieces/special_subject_views.h"

#include <cstdlib>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/master_list.h"
#include "models/basic/subject_picker.h"
#include "models/pieces/entity_loads.h"
#include "models/pieces/special_subject_setup.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_commands.h"
#include "screens/common/subject_dialogs.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_switch.h"
#include "models/print/special_subject_lists.h"
#include "screens/pieces/piece_printing.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr int kScrollBarId = 418;
// The picker opens this many characters from the left.
constexpr int kPickerChars = 38;
// This array and the next two run parallel to the dialog's fields_ and kFieldIds: the same index
// means the same field. Indexes 0 and 1 are texts, 2 to 5 numbers, and 5 is shown only in the
// variable timetable mode.
constexpr std::array<const char*, 6> kFieldCaptions = {"名  称", "略  号", "ｸﾗｽ 数", "連続数", "単位数", "増減数"};
// Limits in bytes, not characters: the 5 bytes of the abbreviation hold two full-width Shift-JIS
// characters and one half-width.
constexpr std::array<int, 6> kFieldLimits = {8, 5, 3, 3, 3, 3};
// Widths in characters; InitDialog adds two to each.
constexpr std::array<int, 6> kFieldChars = {10, 6, 4, 4, 4, 4};

bool Variable() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }

}  // namespace

// ---- The list (301) ----

CScr260v::CScr260v(IScreenFrame& frame) : CScreenView(frame) {
    list_ = new CEditableListCtrl(SCREEN_SPECIAL_SUBJECTS, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->SetAlternateRowColors(true);
    // A click only selects a row (for 削除); a double click opens the cell.
    connect(list_, &CReportListCtrl::cellDoubleClick, this, &CScr260v::OnCellDoubleClick);
    connect(list_, &CReportListCtrl::listKey, this, &CScr260v::OnListKey);
    connect(list_, &CReportListCtrl::columnClick, this, &CScr260v::OnColumnClick);
    list_->openDetail = [this](int detailScreen, int record) {
        // Stored before the switch, because the detail reads it when it opens. Record 3 is head 4.
        g_pieceScreens.g_selSpecialSubject = record + 1;
        CloseAndOpen(*this, detailScreen);
    };
    AddCommands();
}

// The list is a child widget and is destroyed by the base class, after this class's own part has
// gone. Disconnecting first keeps a late signal from reaching a half-destroyed screen.
CScr260v::~CScr260v() { disconnect(list_, nullptr, this, nullptr); }

void CScr260v::OnInitialUpdate() {
    std::vector<CReportListCtrl::Column> columns;
    for (const SpecialSubjectColumn& c : SpecialSubjectColumns()) columns.push_back({QString::fromUtf8(c.heading), c.width});
    list_->SetColumns(columns);
    // The first click on a heading sorts with 1; OnColumnClick then alternates.
    sortOrder_ = 1;
    Refill();
}

// Rebuilds the rows from the model and keeps the scroll position, which must be read before the
// rows are deleted. Rows and records are emptied and filled together, so that row i belongs to
// records[i].
void CScr260v::Refill() {
    const int top = list_->GetTopIndex();
    list_->DeleteAllItems();
    list_->records.clear();
    for (const SpecialSubjectListRow& row : SpecialSubjectListRows()) {
        list_->AppendItem(row.cells);
        list_->records.push_back(row.head - 1);
    }
    // Comes after the rows, since the widths follow their texts; scrolling back also needs the
    // rows in place.
    list_->FitColumnsToTexts();
    list_->ScrollToTopIndex(top);
}

// Opens the cell and runs its action, and refills only when the action reports a changed table. A
// cell that cannot be edited ends it at once.
void CScr260v::OnCellDoubleClick(int row, int column) {
    if (!list_->BeginEdit(row, column)) return;
    int result = 0;
    list_->RunCellAction(row, column, &result);
    if (result == CEditableListCtrl::kTableChanged) Refill();
}

// Enter stores the open cell and Escape gives it up; both then show the rows as the model has
// them.
void CScr260v::OnListKey(int key) {
    switch (key) {
    case Qt::Key_Return:
        list_->CommitEdit();
        Refill();
        break;
    case Qt::Key_Escape:
        list_->EndEdit();
        Refill();
        break;
    case Qt::Key_Delete:
        // During editing or choosing, Delete must not remove the whole subject.
        if (!list_->IsEditing() && !list_->IsChoosing()) OnDelete();
        break;
    default: break;
    }
}

void CScr260v::OnColumnClick(int column) {
    // The open cell is stored before sorting, as its row may belong to another subject afterwards.
    list_->CommitEdit();
    SortSpecialSubjectList(column, sortOrder_);
    Refill();
    // The direction flips on each click whichever column is clicked, so a second column starts
    // with the opposite of the first.
    sortOrder_ = sortOrder_ == 1 ? 0 : 1;
}

// Does nothing without a valid row. The stored record is turned back into a head number by adding
// 1, and the selection is dropped only when the deletion reports 1.
void CScr260v::OnDelete() {
    const int row = list_->GetSelectedItem();
    if (row < 0 || row >= int(list_->records.size())) return;
    if (DeleteSpecialSubjectWithPieces(list_->records[std::size_t(row)] + 1) == 1) list_->clearSelection();
    Refill();
}

void CScr260v::AddCommands() {
    AddSpecialSubjectPrintCommands(commands_, this, "特別科目設定", [] { return SpecialSubjectHeads(); });
    // A new record takes the same path as a double click, with -1 for row and column instead of a
    // cell.
    commands_.Add(CMD_NEW_RECORD, [this] { OnCellDoubleClick(-1, -1); });
    commands_.Add(CMD_DELETE_RECORD, [this] { OnDelete(); }, [] { return CommandUiState{g_store.g_specialSubjectCount > 0}; });
}

// Keeps what was typed in a cell still open when the screen closes.
void CScr260v::OnScreenDestroy() { list_->CommitEdit(); }

// ---- The change dialog (146) ----

CSpecialSubjectDlg::CSpecialSubjectDlg(QWidget* parent, int head, bool group) : QDialog(parent), head_(head), group_(group) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("特別科目修正"));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new SjisLineEdit(this);
        SetDlgCtrlID(fields_[i], kFieldIds[i]);
        fields_[i]->SetByteLimit(kFieldLimits[i]);
        fields_[i]->SetInputKind(i < 2 ? EditInputKind::Text : EditInputKind::Number);
        fields_[i]->setStyleSheet("color: blue");
        // A special subject of an elective group changes its names only.
        if (group && i >= 2) fields_[i]->setReadOnly(true);
    }
    attributeButton_ = new QPushButton(this);
    // Buttons in a QDialog are auto-default unless told otherwise, and would then be candidates
    // for the Enter key.
    attributeButton_->setAutoDefault(false);
    SetDlgCtrlID(attributeButton_, kAttributeId);
    attributeButton_->setEnabled(!group);
    register_ = MakeDialogButton(this, "登 録(&E)", kRegisterId);
    cancel_ = MakeDialogButton(this, "取 消(&C)", kCancelId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(attributeButton_, &QPushButton::clicked, this, [this] { OnAttribute(); });
}

CSpecialSubjectDlg::~CSpecialSubjectDlg() = default;

int CSpecialSubjectDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

// Loads the stored values and places the controls. It may run more than once for a dialog, so the
// captions are looked up by object name and created only the first time.
void CSpecialSubjectDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const SpecialSubjectValues v = SpecialSubjectValuesOf(head_);
    // A working copy: the attribute dialog changes this alone, and cancelling leaves the stored
    // preference as it was.
    attribute_ = v.preference;
    const std::array<std::string, 6> texts = {v.name, v.abbreviation, std::to_string(v.classCount),
                                              std::to_string(v.blockLength), std::to_string(v.units),
                                              std::to_string(v.week2Change)};
    setFixedSize(34 * c, 15 * l);
    int y = l;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* label = findChild<QLabel*>(QString("caption%1").arg(i));
        if (!label) {
            label = new QLabel(QString::fromUtf8(kFieldCaptions[i]), this);
            label->setObjectName(QString("caption%1").arg(i));
        }
        const bool shown = i < 5 || Variable();
        label->setVisible(shown);
        fields_[i]->setVisible(shown);
        fields_[i]->SetSjisText(texts[i]);
        label->setGeometry(2 * c, y, 9 * c, l + 6);
        fields_[i]->setGeometry(12 * c, y, (kFieldChars[i] + 2) * c, l + 6);
        // A hidden field takes no space. With a line of 16 the rows are 24 apart, so the attribute
        // button stands at 136 with five fields and at 160 with six.
        if (shown) y += 3 * l / 2;
    }
    auto* attributeCaption = findChild<QLabel*>("captionAttribute");
    if (!attributeCaption) {
        attributeCaption = new QLabel(QString::fromUtf8("条  件"), this);
        attributeCaption->setObjectName("captionAttribute");
    }
    attributeCaption->setGeometry(2 * c, y, 9 * c, l + 6);
    attributeButton_->setGeometry(12 * c, y, 20 * c, l + 6);
    attributeButton_->setText(QString::fromStdString(SjisToUtf8(PreferenceText(attribute_))));
    PlaceBottomButton(this, register_, 0, 2, 0);
    PlaceBottomButton(this, cancel_, 1, 2, 0);
    CenterWindowHigh(this);
    fields_[0]->setFocus();
}

void CSpecialSubjectDlg::OnAttribute() {
    if (group_) return;
    CSubjectAttributeDlg dialog(this);
    dialog.entryValue = attribute_;
    dialog.DoModal();
    // Taken over whatever way the dialog was closed; its result code is not looked at.
    attribute_ = dialog.returnValue;
    attributeButton_->setText(QString::fromStdString(SjisToUtf8(PreferenceText(attribute_))));
}

// Starts from the stored values and overwrites only what may be edited. A group head thus keeps
// its numbers and attribute, and outside the variable mode the second week's change stays as
// stored.
int CSpecialSubjectDlg::OnRegister() {
    SpecialSubjectValues v = SpecialSubjectValuesOf(head_);
    v.name = fields_[0]->SjisText();
    v.abbreviation = fields_[1]->SjisText();
    if (!group_) {
        // atoi gives 0 for an empty field; judging the values is left to the store call.
        v.classCount = std::atoi(fields_[2]->SjisText().c_str());
        v.blockLength = std::atoi(fields_[3]->SjisText().c_str());
        v.units = std::atoi(fields_[4]->SjisText().c_str());
        if (Variable()) v.week2Change = std::atoi(fields_[5]->SjisText().c_str());
        v.preference = attribute_;
    }
    const int stored = StoreSpecialSubjectValues(head_, v);
    if (stored < 0) {
        // A negative answer names the field at fault: -1 is field 0, the name, and -3 is field 2,
        // the class count. The focus goes there and the dialog stays open.
        const int field = -1 - stored;
        if (field >= 0 && field < int(fields_.size())) fields_[std::size_t(field)]->setFocus();
        return 0;
    }
    // Only 1 closes the dialog; another answer is returned with the dialog still open.
    if (stored == 1) done(IDOK);
    return stored;
}

void CSpecialSubjectDlg::keyPressEvent(QKeyEvent* event) {
    // Keeps Enter from pressing a default button through QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// ---- The detail (306) ----

CScr270v::CScr270v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    // Makes a double click act like a single press. The handler is copied as it is now, so it must
    // already be set at this point.
    canvas_->onDoubleClick = canvas_->onPress;
    AddCommands();
}

CScr270v::~CScr270v() = default;

void CScr270v::OnInitialUpdate() {
    head_ = g_pieceScreens.g_selSpecialSubject;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->setGeometry(rect());
    LayOut();
}

// Sets caption and value pairs from left to right and wraps to a new row when a pair would pass
// the right margin. It needs the canvas size, so the canvas must be placed first.
void CScr270v::BuildSummary() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    summary_.clear();
    int x = 2 * c, y = l;
    for (const auto& [caption, value] : SpecialSubjectSummary(head_)) {
        const bool wide = caption == "特別科目名" || caption == "属性";
        const int valueChars = caption == "属性" ? 20 : wide ? 10 : 5;
        const int captionChars = wide ? 11 : 7;
        // With 8-pixel characters and a canvas 800 wide, a narrow pair takes 12 characters or 96
        // pixels, and wraps if it would end beyond 792.
        if (x + (captionChars + valueChars) * c > canvas_->width() - c) {
            x = 2 * c;
            y += 2 * l;
        }
        CLabelBox name, text;
        name.SetRect(x, y, x + captionChars * c - 1, y + 3 * l / 2 - 1);
        name.SetText(Utf8ToSjis(caption));
        x += captionChars * c;
        text.SetRect(x, y, x + valueChars * c - 1, y + 3 * l / 2 - 1);
        text.SetText(value);
        text.SetAttr(CLabelBox::kStyle3d, 1);
        text.SetColor(CLabelBox::kTextColor, RGB(0, 0, 255));
        // The extra character separates this value from the next caption.
        x += valueChars * c + c;
        // Caption and value go in together, so SummaryTexts returns them alternately.
        summary_.push_back(name);
        summary_.push_back(text);
    }
}

// Runs after each change of the members or values: it rebuilds the summary and gives the table its
// new row count.
void CScr270v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    BuildSummary();
    LayOutListTable(list_, *canvas_, bar_, SpecialSubjectMemberWidths(), Utf8ToSjis(SpecialSubjectMemberHeader()),
                    int(SpecialSubjectMembers(head_).size()),
                    {c, 6 * l, canvas_->width() - c, canvas_->height() - l});
    canvas_->Redraw();
}

void CScr270v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    for (CLabelBox& box : summary_) box.Draw(dc);
    list_.DrawFrame(dc);
    DrawListCells(list_, dc, ShownRows());
    dc.SelectFont(previous);
}

std::vector<std::vector<std::string>> CScr270v::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    for (const SpecialSubjectMember& m : SpecialSubjectMembers(head_)) rows.push_back(m.cells);
    return rows;
}

std::vector<std::string> CScr270v::SummaryTexts() const {
    std::vector<std::string> texts;
    for (const CLabelBox& box : summary_) texts.push_back(box.GetText());
    return texts;
}

// Uses the hit test on a point in the row, and redraws only if a row is there.
void CScr270v::SelectRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    if (list_.HitTest(p.x, p.y) >= 0) canvas_->Redraw();
}

void CScr270v::OnMemberAdded() { LayOut(); }

void CScr270v::AddCommands() {
    // Reads head_ when the command is sent; it is not yet set when the constructor calls this.
    AddSpecialSubjectPrintCommands(commands_, this, "特別科目設定（詳細）", [this] { return std::vector<int>{head_}; });
    // A group head takes no members of its own.
    commands_.Add(CMD_NEW_RECORD, [this] {
        // Without room for another member the picker does not open at all.
        if (!SpecialSubjectHasRoom()) return;
        CSubjectPickerDlg picker(this, kPickerSpecialSubject, head_);
        bool added = false;
        // Runs while the picker is open. Capturing added by reference works because the picker is
        // modal and ends before the variable does.
        picker.onMemberAdded = [this, &added](int) {
            added = true;
            OnMemberAdded();
        };
        picker.x = kPickerChars * g_frameFonts.g_charWidth;
        picker.DoModal();
        // Closed without a lesson added, the special subject is as it was.
        if (added) MarkSpecialSubjectMembersChanged();
        LayOut();
    }, [this] { return CommandUiState{!IsGroupHead(head_)}; });
    commands_.Add(CMD_DELETE_RECORD, [this] {
        (void)RemoveSpecialSubjectMember(head_, list_.selectedRow);  // nothing to say when nothing was removed
        // Laid out again even if nothing was removed, so the table and the model's members agree.
        LayOut();
    }, [this] { return CommandUiState{!IsGroupHead(head_) && list_.rowCount > 0}; });
    commands_.Add(CMD_CHANGE_SPECIAL_SUBJECT, [this] {
        // For a group head the dialog leaves only the names open to change.
        CSpecialSubjectDlg dialog(this, head_, IsGroupHead(head_));
        if (dialog.DoModal() == IDOK) LayOut();
    });
}

void CScr270v::OnScreenDestroy() { ReopenAfterClose(Frame(), SCREEN_SPECIAL_SUBJECTS); }

namespace {
const ScreenViewRegistration kSpecialSubjects{SCREEN_SPECIAL_SUBJECTS,
                                              [](IScreenFrame& frame) -> QWidget* { return new CScr260v(frame); }};
const ScreenViewRegistration kSpecialSubjectDetail{
    SCREEN_SPECIAL_SUBJECT_DETAIL, [](IScreenFrame& frame) -> QWidget* { return new CScr270v(frame); }};
}  // namespace
