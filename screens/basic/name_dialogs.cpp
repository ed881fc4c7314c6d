/*
 * Lets the user retype the name, and in two of the dialogs the abbreviation, of one stored entry.
 * The base class builds labels, cells and two buttons on one cell form. DoModal first runs
 * InitDialog, which fixes the size, picks the starting cell and calls Build; showing the window
 * then opens that cell for editing. 登録 ends any running edit, reads the cells and hands the texts
 * to a model function, while 終了 rejects without storing.
 */
#include "screens/basic/name_dialogs.h"

#include <QPushButton>
#include <algorithm>

#include "data/sjis_text.h"
#include "models/basic/code_name_entry.h"
#include "models/basic/course_detail.h"
#include "models/basic/other_names.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/basic/cell_form.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// Blue marks the text of the cells as something that can be edited.
constexpr COLORREF kCellTextColor = RGB(0, 0, 255);
}

// ---- The shared form ----

CNameEntryDlg::CNameEntryDlg(QWidget* parent, int dialogId) : QDialog(parent) {
    // Runs while the derived object does not exist yet, so it only creates the controls and
    // connects them. Their places and texts come later from Build, once InitDialog knows the size.
    // The lambdas reach OnRegister and OnCellEnded through virtual calls when the signals arrive.
    SetDlgCtrlID(this, dialogId);
    form_ = new CellDialogForm(this);
    SetDlgCtrlID(&form_->Editor(), kEditId);
    register_ = new QPushButton(QString::fromUtf8("登 録(&E)"), this);
    close_ = new QPushButton(QString::fromUtf8("終 了(&X)"), this);
    // QDialog presses an auto-default button when Enter is typed in a field; with this off, Enter
    // in a cell does not press 登録 or 終了.
    for (QPushButton* b : {register_, close_}) b->setAutoDefault(false);
    SetDlgCtrlID(register_, kRegisterId);
    SetDlgCtrlID(close_, kCloseId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    connect(form_, &InputCellForm::cellCommitted, this, [this](int index) { OnCellEnded(index, form_->EndingByTab()); });
}

CNameEntryDlg::~CNameEntryDlg() {
    // The edit field loses the focus as the window goes: its end is no longer this dialog's.
    disconnect(form_, nullptr, this, nullptr);
}

// Needs the dialog's final size, because the form is stretched over width() and height() and the
// buttons are placed from the bottom. It appends cells to the form, so it is meant to run once per
// dialog.
void CNameEntryDlg::Build(const char* nameLabel, int nameChars, int nameLimit, int abbreviationChars,
                          int abbreviationLimit, const std::string& name, const std::string& abbreviation) {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    form_->setGeometry(0, 0, width(), height());
    const char* labels[] = {nameLabel, "略号"};
    const int widths[] = {nameChars, abbreviationChars};
    const int limits[] = {nameLimit, abbreviationLimit};
    const std::string texts[] = {name, abbreviation};
    // A dialog without an abbreviation (the course name) has the name cell alone.
    const int cells = abbreviationChars > 0 ? 2 : 1;
    // The labels are as wide as the longest of them with a character's room either side, and the
    // cells begin two characters after them.
    int labelChars = 6;
    // The width is counted in Shift-JIS bytes, where a full-width character takes two columns.
    // "略号" gives 4 + 2 = 6, the minimum; "コース名" gives 8 + 2 = 10, which moves the cell from column
    // 10 to column 14.
    for (int i = 0; i < cells; ++i) labelChars = std::max(labelChars, int(Utf8ToSjis(labels[i]).size()) + 2);
    const int cellLeft = std::max(10, labelChars + 4) * c;
    form_->labels.assign(std::size_t(cells), CLabelBox{});
    for (int i = 0; i < cells; ++i) {
        CLabelBox& label = form_->labels[std::size_t(i)];
        const int top = (1 + 3 * i) * l;
        const int labelHeight = l * 3 / 2;
        label.SetAttr(CLabelBox::kTop, top);
        label.SetAttr(CLabelBox::kLeft, 2 * c);
        label.SetAttr(CLabelBox::kHeight, labelHeight);
        label.SetAttr(CLabelBox::kWidth, labelChars * c);
        label.SetText(Utf8ToSjis(labels[i]));
        auto cell = std::make_unique<CInputCell>();
        const int cellHeight = l + 4;
        // Centres the cell on its label: with a line of 16 the label is 24 high and the cell 20,
        // so the cell starts 2 pixels lower.
        cell->SetAttr(CInputCell::kTop, top + (labelHeight - cellHeight) / 2);
        cell->SetAttr(CInputCell::kLeft, cellLeft);
        cell->SetAttr(CInputCell::kHeight, cellHeight);
        cell->SetAttr(CInputCell::kWidth, widths[i] * c + 2);
        // The field width is the limit on the text and is separate from the drawn width above: the
        // other-name dialog draws 10 characters but takes 9 in the name.
        cell->SetAttr(CInputCell::kFieldWidth, limits[i]);
        cell->SetColor(CInputCell::kTextColor, kCellTextColor);
        cell->SetText(texts[i]);
        form_->AddCell(std::move(cell));
    }
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);
    // The form covers the whole dialog, so the buttons must lie above it to be seen and clicked.
    close_->raise();
    register_->raise();
    CenterWindowHigh(this);
    form_->RedrawAll();
}

void CNameEntryDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The edit starts only once the window is shown, and a further show event leaves an edit
    // already under way alone.
    if (CurrentCell() < 0) EditCell(startCell_);
}

int CNameEntryDlg::CurrentCell() const { return form_->EditingIndex(); }

void CNameEntryDlg::EditCell(int index) { form_->BeginCellEdit(index); }

// Ending the edit first moves the typed text into the cell; without it the cell would still give
// the text from before the edit.
std::string CNameEntryDlg::NameText() {
    form_->EndCellEdit();
    return form_->Cell(kNameCell).GetText();
}

std::string CNameEntryDlg::AbbreviationText() {
    form_->EndCellEdit();
    return form_->Cell(kAbbreviationCell).GetText();
}

// ---- その他名称設定 ----

COtherNameDlg::COtherNameDlg(QWidget* parent) : CNameEntryDlg(parent, kDialogId) {
    setWindowTitle(QString::fromUtf8("その他名称設定"));
    // A click on the name cell does nothing; the abbreviation cell is edited on a click.
    form_->acceptsClick = [](int index) { return index == kAbbreviationCell; };
}

int COtherNameDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

// Sizes the window before Build, which reads it. The dialog units convert as 129 * 8 / 4 = 258 and
// 105 * 16 / 8 = 210.
void COtherNameDlg::InitDialog() {
    // 129 x 105 dialog units of an 8 x 16 font.
    setFixedSize(258, 210);
    startCell_ = kNameCell;
    Build("名称", 10, 9, 10, 8, name, abbreviation);
}

void COtherNameDlg::OnCellEnded(int index, bool byTab) {
    // Tab from the abbreviation goes back to the name.
    if (byTab && index == kAbbreviationCell) EditCell(kNameCell);
}

// Closes the dialog whatever the rename returns. The owner is told last, when the entry has been
// handed over, so that it redraws from the new state; the dialog object still exists then, since
// accept only hides it and sets the result.
void COtherNameDlg::OnRegister() {
    const std::string typedName = NameText();
    const std::string typedAbbreviation = AbbreviationText();
    (void)RenameOtherName(entry, typedName, typedAbbreviation);  // the dialog edits an entry that exists
    accept();
    if (onRenamed) onRenamed(kRenamedMessage);
}

// ---- The code and name entry ----

CCodeNameDlg::CCodeNameDlg(QWidget* parent) : CNameEntryDlg(parent, kDialogId) {}

int CCodeNameDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CCodeNameDlg::InitDialog() {
    setWindowTitle(QString::fromUtf8(CodeNameCaption(kind)));
    setFixedSize(25 * g_frameFonts.g_charWidth, 16 * g_frameFonts.g_lineHeight);
    // A startField of 1 opens the abbreviation first; other values open the name.
    startCell_ = startField == 1 ? kAbbreviationCell : kNameCell;
    Build(CodeNameLabel(kind), 8, 8, 3, 3, name, abbreviation);
}

void CCodeNameDlg::OnCellEnded(int /*index*/, bool byTab) {
    // Tab moves from the name to the abbreviation and stays on the abbreviation.
    if (byTab) EditCell(kAbbreviationCell);
}

// Both texts are copied out before the model sees them. Only a retry keeps the dialog open, with
// the name under edit again; a result that is neither stored nor retry closes it as cancelled, so
// the caller can tell by DoModal whether something changed.
void CCodeNameDlg::OnRegister() {
    const std::string typedName = NameText();
    const std::string typedAbbreviation = AbbreviationText();
    switch (RegisterCodeName(kind, entryIndex, typedName, typedAbbreviation)) {
    case CODE_NAME_STORED: accept(); break;
    case CODE_NAME_RETRY: EditCell(kNameCell); break;
    default: reject(); break;
    }
}

// ---- The course name ----

CCourseNameDlg::CCourseNameDlg(QWidget* parent, int head, const std::string& name)
    : CNameEntryDlg(parent, kDialogId), head_(head), name_(name) {
    setWindowTitle(QString::fromUtf8("コース情報設定"));
}

int CCourseNameDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CCourseNameDlg::InitDialog() {
    setFixedSize(35 * g_frameFonts.g_charWidth, 9 * g_frameFonts.g_lineHeight);
    startCell_ = kNameCell;
    // The zero width leaves out the second cell, so AbbreviationText has nothing to read in this
    // dialog and must not be called.
    Build("コース名", 20, 20, 0, 0, name_, std::string());
}

void CCourseNameDlg::OnCellEnded(int /*index*/, bool /*byTab*/) {}

// A refused name leaves the dialog open with the name cell under edit, so the user can correct it
// or leave by 終了.
void CCourseNameDlg::OnRegister() {
    if (RenameCourse(head_, NameText())) accept();
    else EditCell(kNameCell);
}
