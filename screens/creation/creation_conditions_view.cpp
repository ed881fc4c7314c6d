/*
 * Shows the creation conditions with their priorities and the two thresholds, and lets the user
 * change them by pressing a value. LayOut places the value boxes and the check boxes, Paint draws
 * the tables around them, and both work from the same character sizes and row height, so their
 * sums must agree. A press finds its box, runs the keypad and stores the number at once, after
 * which the values are read back and redrawn. The three check boxes are loaded at the start and
 * stored when the screen is destroyed.
 */
#include "screens/creation/creation_conditions_view.h"

#include <memory>
#include <tuple>

#include <QCheckBox>

#include "data/files/condition_file.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/tables.h"
#include "engine/overview_map.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "screens/common/screen_canvas.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/numeric_keypad.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
// The highlight colours: 0 orange, 1 blue, 2 red.
constexpr int kOrange = 0;
constexpr int kBlue = 1;
constexpr int kRed = 2;
// 3D styles of a value: flat at rest, sunken while the keypad is up for it.
constexpr int kFlat = 9;
constexpr int kSunken = 1;

void Line(IDrawContext& dc, COLORREF colour, int x1, int y1, int x2, int y2) { DrawPenLine(dc, colour, x1, y1, x2, y2); }

// Each side starts at the corner where the one before it ended, so the corners are closed even
// when a line leaves out its last pixel.
void FrameBox(IDrawContext& dc, const DrawRect& r) {
    Line(dc, kBlack, r.left, r.top, r.right, r.top);
    Line(dc, kBlack, r.right, r.top, r.right, r.bottom);
    Line(dc, kBlack, r.right, r.bottom, r.left, r.bottom);
    Line(dc, kBlack, r.left, r.bottom, r.left, r.top);
}

}  // namespace

CScr380v::CScr380v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    const char* captions[] = {"先生の「一日」「連続」には会議を含める", "先生の「連続」は昼休みで途切る",
                              "「学活」「道徳」を担任先生の授業に数える"};
    const int ids[] = {kOptionMeetings, kOptionBreak, kOptionHomeroom};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[k]), this);
        // The id is needed later, as OnInitialUpdate sets the font of each box through its control
        // id.
        SetDlgCtrlID(box, ids[k]);
        options_[std::size_t(k)] = box;
    }
    for (CLabelBox& value : values_) {
        value.SetAttr(CLabelBox::kBorderLines, 0);
        value.SetAttr(CLabelBox::kStyle3d, kFlat);
        value.SetColor(CLabelBox::kBackColor, kWhite);
    }
}

void CScr380v::OnInitialUpdate() {
    {
        // The rows are as high as the display font's characters.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        // A height of at least 1 keeps the rows apart. It must be known before LayOut, which
        // multiplies it by the row number.
        rowHeight_ = std::max(dc->GetTextMetrics().tmHeight, 1);
    }
    for (int k = 0; k < 3; ++k) options_[std::size_t(k)]->setChecked(ConditionOption(k) == 1);
    for (QCheckBox* box : options_) SetDisplayFont(this, GetDlgCtrlID(box));
    // Until this is set, Paint draws nothing but the background, so no empty boxes appear before
    // the values are loaded.
    filled_ = true;
    ShowValues();
    canvas_->setGeometry(rect());
    LayOut();
}

// The texts are taken from the stored conditions, not from what was typed, so the boxes show what
// the store holds.
void CScr380v::ShowValues() {
    for (int field = 0; field < kConditionFieldCount; ++field)
        values_[std::size_t(field)].SetText(std::to_string(ConditionFieldValue(field)));
}

void CScr380v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight, th = rowHeight_;
    // The tables start one and a half lines down, below the headers. With a line height of 16 and
    // rows of 16, b is 24 and row 2 runs from 57 to 72. The extra pixel at the top of each box
    // keeps it off the grey rule at 56.
    const int b = l + l / 2;
    for (int r = 0; r < kConditionRows; ++r)
        values_[std::size_t(r)].SetRect(44 * c + 2, b + r * th + 1, 50 * c, b + (r + 1) * th);
    for (int k = 0; k < 2; ++k)
        values_[std::size_t(CONDITION_FIELD_CONSIDERED + k)].SetRect(64 * c + 2, b + k * th + 1, 70 * c, b + (k + 1) * th);
    // The check boxes follow the last condition row with a gap of 5 pixels, each 4 pixels higher
    // than a table row.
    int y = b + kConditionRows * th + 5;
    for (QCheckBox* box : options_) {
        box->setGeometry(2 * c + 2, y, 60 * c, th + 4);
        y += th + 4;
    }
    canvas_->Redraw();
}

void CScr380v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    if (!filled_) return;
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight, th = rowHeight_;
    // This is the same start as in LayOut; if one changes without the other, the values no longer
    // sit in their rows.
    const int b = l + l / 2;

    // The list of the conditions and the box of the thresholds: white, grey lines between the
    // rows, a black frame and a black line before the values.
    const DrawRect list{2 * c, b - 1, 50 * c + 1, b + kConditionRows * th + 1};
    const DrawRect box{54 * c + 1, b - 1, 70 * c + 1, b + 2 * th + 1};
    // Each entry gives an area, its number of rows and the x of the line before its values. That
    // line is one pixel left of where LayOut starts the value boxes.
    for (const auto& [area, rows, split] : {std::tuple{list, kConditionRows, 44 * c + 1}, std::tuple{box, 2, 64 * c + 1}}) {
        dc.FillSolidRect(area, kWhite);
        // The rules start at row 1, because the frame already draws the top edge.
        for (int r = 1; r < rows; ++r) Line(dc, kGrey, area.left, b + r * th, area.right, b + r * th);
        FrameBox(dc, area);
        Line(dc, kBlack, split, area.top, split, area.bottom);
    }

    // The headers.
    const char* headers[] = {"条   件", "優先度", "有効条件"};
    const int lefts[] = {2 * c, 44 * c + 1, 54 * c + 1}, rights[] = {44 * c, 50 * c + 1, 70 * c + 1};
    for (int k = 0; k < 3; ++k) {
        CLabelBox header;
        // With a line height of 16 the header runs from 4 to 24, while the tables begin at 23, so
        // the two meet without a gap.
        header.SetRect(lefts[k], l / 4, rights[k], l + 2 * (l / 4));
        header.SetText(Utf8ToSjis(headers[k]));
        header.SetAttr(CLabelBox::kTextEffect, 1);
        header.Draw(dc);
    }

    // The names in the colour of their class, the thresholds' names in theirs.
    for (int r = 0; r < kConditionRows; ++r) {
        // Trailing spaces are cut off before drawing. For a name of nothing but spaces the search
        // returns npos, and adding 1 wraps to 0, which gives an empty text.
        const std::string& name = g_texts.g_conditionNames[std::size_t(r)];
        dc.SetTextColor(NameColour(r));
        dc.TextOut(2 * c + 2, b + r * th + 1, std::string_view(name).substr(0, name.find_last_not_of(' ') + 1));
    }
    dc.SetTextColor(HighlightColor(kOrange));
    dc.TextOut(54 * c + 3, b + 1, Utf8ToSjis("考慮条件"));
    dc.SetTextColor(HighlightColor(kRed));
    dc.TextOut(54 * c + 3, b + th + 1, Utf8ToSjis("絶対条件"));
    // The values come after the white areas and the rules, which would otherwise cover them.
    for (CLabelBox& value : values_) value.Draw(dc);
    dc.SelectFont(previous);
}

COLORREF CScr380v::NameColour(int row) const {
    switch (ConditionClassOf(row)) {
        case CONDITION_ABSOLUTE: return HighlightColor(kRed);
        case CONDITION_CONSIDERED: return HighlightColor(kOrange);
        default: return HighlightColor(kBlue);
    }
}

// The result is the field's index in values_, the same number that the condition store is asked
// with, or -1 when the point is on no value.
int CScr380v::FieldAt(int x, int y) const {
    for (int field = 0; field < kConditionFieldCount; ++field)
        if (values_[std::size_t(field)].HitTest(x, y)) return field;
    return -1;
}

DrawPoint CScr380v::FieldCentre(int field) const {
    const CLabelBox& v = values_[std::size_t(field)];
    return {v.left + v.width / 2, v.top + v.height / 2};
}

std::string CScr380v::FieldText(int field) const { return values_[std::size_t(field)].GetText(); }

void CScr380v::OnLButtonDown(int x, int y) {
    const int field = FieldAt(x, y);
    if (field < 0) return;
    CLabelBox& value = values_[std::size_t(field)];
    // The box is shown sunken with a border before the keypad opens, so the user sees which value
    // is being entered while the dialog is up.
    value.SetAttr(CLabelBox::kStyle3d, kSunken);
    value.SetAttr(CLabelBox::kBorderLines, 1);
    canvas_->Redraw();
    CNumberInputDlg keypad(this);
    keypad.lowerLimit = kConditionValueMin;
    keypad.upperLimit = kConditionValueMax;
    keypad.signAllowed = 0;
    // The keypad is given the pressed point in screen coordinates, not in those of the canvas.
    const QPoint at = canvas_->mapToGlobal(QPoint(x, y));
    keypad.pointX = at.x();
    keypad.pointY = at.y();
    // Leaving the keypad without OK, or with a negative value, stores nothing, and the old number
    // is shown again below.
    if (keypad.DoModal() == IDOK && keypad.value >= 0) StoreConditionField(field, keypad.value);
    value.SetAttr(CLabelBox::kStyle3d, kFlat);
    value.SetAttr(CLabelBox::kBorderLines, 0);
    ShowValues();
    // The whole canvas is redrawn, not just the one box, so Paint asks for the class and colour of
    // each condition name again.
    canvas_->Redraw();
}

void CScr380v::OnScreenDestroy() {
    // The options reach the store here and not at each click, while the numbers were stored as
    // they were entered.
    for (int k = 0; k < 3; ++k) StoreConditionOption(k, options_[std::size_t(k)]->isChecked());
}

namespace {
// Constructing this object registers the screen with its factory during static initialisation, so
// no other code here has to name the class.
const ScreenViewRegistration kConditionsScreen{
    SCREEN_CREATION_CONDITIONS, [](IScreenFrame& frame) -> QWidget* { return new CScr380v(frame); }};
}  // namespace
