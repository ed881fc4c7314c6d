/*
 * Works out the marker of each slot of an entity's week from the grids' slot states, and draws and
 * edits the week in a modal dialog. InitDialog comes first, as DoModal arranges, because it sets
 * the geometry that painting and hit testing share. A click passes from the canvas through
 * OnMouseDown and HitTest to SetSlotAttribute, and the redraw then asks GetSlotMarker for every
 * cell again, so no marker is cached here. Days, periods and entities count from 1, the geometry's
 * columns and rows from 0.
 */
#include "ui/slot_attribute_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <QMouseEvent>
#include <QPushButton>

#include "data/host/styled_line.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/record_table.h"
#include "data/master/teachers.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The Shift-JIS bytes of a UTF-8 literal.
std::string S(const char* utf8) { return Utf8ToSjis(utf8); }

// Ｈ．Ｒ. in two bytes: "HR" at the senior-high level, "学" at the junior-high level.
std::string HomeroomMark() { return g_settings.g_edition == EDITION_JUNIOR_HIGH ? S("学") : S("HR"); }

bool In(int value, std::initializer_list<int> values) { return std::find(values.begin(), values.end(), value) != values.end(); }
// Both ends count. With negative codes the lower bound is the one further from zero (-11, then
// -9); swapped bounds would match nothing.
bool Between(int value, int low, int high) { return low <= value && value <= high; }

// The marker of a school or grade slot code, by the family its value belongs to (the three levels
// of a family share one marker).
std::string FamilyMark(int state) {
    // The ranges are spelt out because dividing by ten would not separate the families: -72 (選)
    // and -77 (裁) share a ten, while -9 and -11 of one family do not.
    if (Between(state, -11, -9)) return S("×");
    if (Between(state, -22, -20)) return HomeroomMark();
    if (Between(state, -32, -30)) return S("道");
    if (Between(state, -42, -40)) return "CB";
    if (Between(state, -52, -50)) return S("集");
    if (Between(state, -62, -60)) return S("総");
    if (Between(state, -72, -70)) return S("選");
    if (Between(state, -77, -75)) return S("裁");
    if (state == CELL_UNUSABLE) return S("※");
    return {};
}

// The school's markers that every narrower entity shows in red.
std::string SchoolMarkForAll(int school) {
    // The homeroom (-22 to -20), 道 (-32 to -30) and ※ states are left out here; GetSlotMarker adds
    // them for grades and classes only.
    if (Between(school, -11, -9) || Between(school, -42, -40) || Between(school, -52, -50) ||
        Between(school, -62, -60) || Between(school, -72, -70) || Between(school, -77, -75))
        return FamilyMark(school);
    return {};
}

// The entity's own marker.
std::string OwnMark(int mode, int index, int day, int period) {
    // Each mode accepts only the codes of its own level, so that a state of another level is not
    // shown as the entity's own. A grade slot holding -21 gives the homeroom mark, one holding -22
    // gives nothing.
    switch (mode) {
        case SLOT_MODE_SCHOOL: {
            const int s = GetSchoolSlotState(day, period);
            return In(s, {-11, -22, -32, -42, -52, -62, -72, -77, CELL_UNUSABLE}) ? FamilyMark(s) : std::string();
        }
        case SLOT_MODE_GRADE:
        case SLOT_MODE_DUTY: {
            const int s = mode == SLOT_MODE_GRADE ? GetGradeSlotState(index, day, period) : GetDutySlotState(index, day, period);
            return In(s, {-10, -21, -31, -41, -51, -61, -71, -76}) ? FamilyMark(s) : std::string();
        }
        case SLOT_MODE_ROOM:
        case SLOT_MODE_CLASS:
        case SLOT_MODE_TEACHER:
        case SLOT_MODE_TEACHER_VIEW: {
            // Both teacher modes fall through to the teacher grid. The pick mode does not get this
            // far, as GetSlotMarker answers it earlier.
            const GridFamily family = mode == SLOT_MODE_ROOM ? GRID_ROOM : mode == SLOT_MODE_CLASS ? GRID_CLASS : GRID_TEACHER;
            const int s = GetFamilySlotState(family, index, day, period);
            if (s == CELL_FORBIDDEN) return S("×");
            if (s == SLOT_HR) return HomeroomMark();
            // A room or class slot with this state stays blank; only teachers show △.
            if (s == CELL_UNDESIRABLE && (mode == SLOT_MODE_TEACHER || mode == SLOT_MODE_TEACHER_VIEW)) return S("△");
            return {};
        }
        case SLOT_MODE_MEETING:
            return GetMeetingSlotState(index, day, period) == MEETING_HELD ? S("○") : std::string();
        default: return {};
    }
}


// The marker of what a teacher's duties, homeroom class and meetings fix in the slot.
std::string TeacherGroupMark(int teacher, int day, int period) {
    // The first match wins: duties, then the homeroom class, then meetings. A slot closed by a
    // duty therefore shows × even when a meeting is held in it. Numbers of 0 or less mean no such
    // duty, class or meeting and are skipped.
    for (int duty : {GetTeacherDuty1(teacher), GetTeacherDuty2(teacher)})
        if (duty > 0 && Between(GetDutySlotState(duty, day, period), -11, -9)) return S("×");
    const int homeroom = GetTeacherHomeroomClass(teacher);
    if (homeroom > 0) {
        const int state = GetFamilySlotState(GRID_CLASS, homeroom, day, period);
        const int grade = GetClassGrade(homeroom);
        const int gradeState = grade > 0 ? GetGradeSlotState(grade, day, period) : 0;
        // The class's state counts at all three levels, but the grade's only at its own, so a
        // class state of -20 or a grade state of -21 marks the homeroom teacher's slot.
        if (Between(state, -22, -20) || gradeState == -21) return HomeroomMark();
        if (Between(state, -32, -30) || gradeState == -31) return S("道");
    }
    for (int k = 1; k <= 5; ++k) {
        const int meeting = GetTeacherMeeting(teacher, k);
        if (meeting > 0 && GetMeetingSlotState(meeting, day, period) == MEETING_HELD) return S("会");
    }
    return {};
}

}  // namespace

// ---- Markers and changes ----

SlotMarker GetSlotMarker(int mode, int index, int day, int period) {
    // An entity or slot out of range yields an empty marker, which DrawCells skips; the lookups
    // below rely on this check.
    if (!IsSlotEntity(mode, index) || !IsSlotOfWeek(day, period)) return {};
    // The pick mode shows only where the teacher has a piece, and returns before the school's and
    // group markers can cover it.
    if (mode == SLOT_MODE_TEACHER_PICK)
        return GetTeacherCellPiece(index, day, period) != 0 ? SlotMarker{S("授"), kSlotOwnColor} : SlotMarker{};
    if (mode != SLOT_MODE_SCHOOL) {
        const int school = GetSchoolSlotState(day, period);
        std::string mark = SchoolMarkForAll(school);
        // Only grades and classes also take these states from the school. For a teacher they do
        // not count as a school marker; homeroom and 道 reach him through TeacherGroupMark instead.
        if (mark.empty() && (mode == SLOT_MODE_GRADE || mode == SLOT_MODE_CLASS) &&
            (Between(school, -22, -20) || Between(school, -32, -30) || school == CELL_UNUSABLE))
            mark = FamilyMark(school);
        if (!mark.empty()) return {mark, kSlotSchoolColor};
        if (mode == SLOT_MODE_CLASS) {
            const int grade = GetClassGrade(index);
            const int gradeState = grade > 0 ? GetGradeSlotState(grade, day, period) : 0;
            // A grade's 裁 is not handed down: the class goes on to its own marker. Any other
            // family of the grade hides the class's own.
            std::string gradeMark = Between(gradeState, -77, -75) ? std::string() : FamilyMark(gradeState);
            if (!gradeMark.empty()) return {gradeMark, kSlotGroupColor};
        }
        if (IsTeacherSlotMode(mode)) {
            std::string groupMark = TeacherGroupMark(index, day, period);
            if (!groupMark.empty()) return {groupMark, kSlotGroupColor};
        }
    }
    std::string own = OwnMark(mode, index, day, period);
    return own.empty() ? SlotMarker{} : SlotMarker{own, kSlotOwnColor};
}

std::string SlotDayLabel(int day) {
    const auto& s = g_settings;
    const auto& names = g_texts.g_weekdayNames;
    // With g_week1Days at 5 in a two-week mode, day 7 becomes 2 and takes the same name as day 2.
    // A number outside the name table gives an empty label.
    int n = day;
    // The second week of a 5+5 or 6+5 cycle starts again from Monday.
    if (s.g_timetableMode != TT_MODE_WEEKLY && day > s.g_week1Days) n = day - s.g_week1Days;
    if (n < 1 || n >= int(names.size())) return {};
    return FieldText(names[std::size_t(n)].data(), int(names[std::size_t(n)].size()));
}

// ---- Geometry ----

DrawRect SlotGridGeometry::DayBox(int i) const {
    // The sides fall on grid lines: with w = 8, box 0 runs from 34 to 59, which are ColumnX(0) and
    // ColumnX(1). A change to the column step must be made in both places, and in HitTest.
    const int right = 7 * w + 3 + i * (3 * w + 1);
    return {right - 3 * w - 1, h, right, 2 * h};
}

DrawRect SlotGridGeometry::PeriodBox(int j) const {
    return {w, 2 * h + 1 + j * (h + 1), 4 * w + 2, 3 * h + 2 + j * (h + 1)};
}

// A column is three characters plus one pixel for its line, so with w = 8 the lines lie at 34, 59,
// 84 and so on.
int SlotGridGeometry::ColumnX(int i) const { return 4 * w + 2 + i * (3 * w + 1); }

int SlotGridGeometry::RowY(int j) const { return 2 * h + 1 + j * (h + 1); }

int SlotGridGeometry::HitTest(int x, int y, int days, int periods, int* day, int* period) const {
    *day = 0;
    *period = 0;
    // The bounds are tested before dividing because integer division rounds toward zero: with w =
    // 8, x = 33 would otherwise give (33 - 34) / 25 = 0 and count as day 1. The right and lower
    // border lines lie outside.
    if (x < ColumnX(0) || x >= ColumnX(days) || y < RowY(0) || y >= RowY(periods)) return 0;
    *day = (x - ColumnX(0)) / (3 * w + 1) + 1;
    *period = (y - RowY(0)) / (h + 1) + 1;
    return 1;
}

DrawSize SlotGridGeometry::DialogSize(int days, int periods) const {
    // For 6 days and 7 periods with w = 8 and h = 16 this is 232 by 248. The grid ends at x = 184
    // and y = 152, and the space below it holds the name box and the button.
    return {(days + 1) * 3 * w + 4 * h, (h + 1) * (periods + 1) + 7 * h};
}

// ---- The dialog ----

class CSlotAttributeDlg::Canvas : public DrawnView {
public:
    explicit Canvas(CSlotAttributeDlg* dialog) : DrawnView(dialog), dialog_(dialog) { SetBackground(g_drawing.g_btnFaceColor); }

protected:
    void OnDraw(IDrawContext& dc) override { dialog_->Paint(dc); }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        // The canvas covers the dialog from its top-left corner, so the point needs no conversion.
        // Every button is passed on; OnMouseDown sorts out the ones it handles.
        dialog_->OnMouseDown(p.x(), p.y(), event->button());
        DrawnView::mousePressEvent(event);
    }

private:
    CSlotAttributeDlg* dialog_;
};

CSlotAttributeDlg::CSlotAttributeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("時間割属性"));
    SetDlgCtrlID(this, kDialogId);
    // The canvas and the buttons are children of the dialog, which deletes them. The canvas is
    // created first and so lies beneath the buttons.
    canvas_ = new Canvas(this);
    close_ = new QPushButton(QStringLiteral("終 了"), this);
    register_ = new QPushButton(QStringLiteral("登 録"), this);
    SetDlgCtrlID(close_, kCloseId);
    SetDlgCtrlID(register_, kRegisterId);
    // Every change is in the grids already: both buttons only close the dialog.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(register_, &QPushButton::clicked, this, &QDialog::accept);
}

CSlotAttributeDlg::~CSlotAttributeDlg() = default;

int CSlotAttributeDlg::DoModal() {
    // The layout depends on mode, entityIndex and the opening position, so a value set after this
    // call no longer affects it.
    InitDialog();
    return RunModalDialog(*this);
}

namespace {
const char* KindName(int mode) {
    switch (mode) {
        case SLOT_MODE_SCHOOL: return "学校";
        case SLOT_MODE_GRADE: return "学年";
        case SLOT_MODE_DUTY: return "校務";
        case SLOT_MODE_ROOM: return "教室";
        case SLOT_MODE_CLASS: return "クラス";
        case SLOT_MODE_MEETING: return "会議";
        default: return "先生";
    }
}

// The dictionary name of the entity, without its trailing blanks.
std::string EntityName(int mode, int index) {
    // The check comes before index - 1 is used as a subscript. The school has no record and so no
    // name.
    if (!IsSlotEntity(mode, index) || mode == SLOT_MODE_SCHOOL) return {};
    const auto& d = g_store;
    const std::size_t i = std::size_t(index - 1);
    const char* code = nullptr;
    switch (mode) {
        case SLOT_MODE_GRADE: code = d.g_grades[i].code; break;
        case SLOT_MODE_DUTY: code = d.g_duties[i].code; break;
        case SLOT_MODE_ROOM: code = d.g_rooms[i].code; break;
        case SLOT_MODE_CLASS: code = d.g_classes[i].code; break;
        case SLOT_MODE_MEETING: code = d.g_meetings[i].code; break;
        default: code = d.g_teachers[i].code; break;
    }
    char name[24] = {};
    // A code without a dictionary entry leaves the name empty, and the box then shows only the
    // kind and the colon.
    if (LookupCodeName(code, name) < 0) return {};
    return FieldText(name, CODE_LEN);
}
}  // namespace

void CSlotAttributeDlg::InitDialog() {
    const int w = g_frameFonts.g_charWidth;
    const int h = g_frameFonts.g_lineHeight;
    const int days = g_settings.g_cycleDays;
    const int periods = g_settings.g_periodsPerDay;
    geometry_ = SlotGridGeometry{w, h};
    const DrawSize size = geometry_.DialogSize(days, periods);
    setFixedSize(size.cx, size.cy);
    canvas_->setGeometry(0, 0, size.cx, size.cy);

    // All boxes are set each time, not just those in use: the ones past the last day lose border
    // and text, so nothing stays from an earlier opening with a longer cycle.
    for (int i = 0; i < kDayBoxes; ++i) {
        const DrawRect r = geometry_.DayBox(i);
        dayBoxes_[i].SetRect(r.left, r.top, r.right, r.bottom);
        dayBoxes_[i].SetAttr(CLabelBox::kBorderLines, i < days ? 1 : 0);
        dayBoxes_[i].SetText(i < days ? SlotDayLabel(i + 1) : std::string());
    }
    for (int j = 0; j < kPeriodBoxes; ++j) {
        const DrawRect r = geometry_.PeriodBox(j);
        periodBoxes_[j].SetRect(r.left, r.top, r.right, r.bottom);
        periodBoxes_[j].SetAttr(CLabelBox::kBorderLines, j < periods ? 1 : 0);
        // The numeral is fetched before j is compared with periods, so the table needs entries 1
        // to 9 even when the day is shorter.
        const std::string& numeral = g_texts.g_periodNumerals[std::size_t(j + 1)];
        periodBoxes_[j].SetText(j < periods ? FieldText(numeral.data(), int(numeral.size())) : std::string());
    }
    cornerBox_.SetRect(w, h, 4 * w + 2, 2 * h);
    const int nameTop = geometry_.RowY(periods) + h / 2;
    nameBox_.SetRect(w, nameTop, geometry_.ColumnX(days), nameTop + h + 3);
    nameBox_.SetAttr(CLabelBox::kStyle3d, 1);
    nameBox_.SetAttr(CLabelBox::kLeftAlign, 1);
    // KindName returns UTF-8 and has to go through S, while EntityName's bytes are appended as
    // they are.
    nameBox_.SetText(mode == SLOT_MODE_SCHOOL ? S("学校全体") : S(KindName(mode)) + S("：") + EntityName(mode, entityIndex));

    const bool viewOnly = mode == SLOT_MODE_TEACHER_VIEW || mode == SLOT_MODE_TEACHER_PICK;
    close_->setVisible(viewOnly);
    register_->setVisible(!viewOnly);
    // Both buttons get the same place; this works because exactly one of them is visible.
    PlaceBottomButton(this, close_, 0, 1, 0);
    PlaceBottomButton(this, register_, 0, 1, 0);
    // Only openAtX decides: any negative x means centring, whatever openAtY holds.
    if (openAtX >= 0)
        move(openAtX, openAtY);
    else
        CenterWindowHigh(this);
    canvas_->Redraw();
}

void CSlotAttributeDlg::OnMouseDown(int x, int y, Qt::MouseButton button) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    int day = 0, period = 0;
    if (!geometry_.HitTest(x, y, g_settings.g_cycleDays, g_settings.g_periodsPerDay, &day, &period)) return;
    if (mode == SLOT_MODE_TEACHER_VIEW) return;
    if (mode == SLOT_MODE_TEACHER_PICK) {
        // A slot without a piece, or a right click, leaves the dialog open with nothing picked.
        if (button != Qt::LeftButton || GetTeacherCellPiece(entityIndex, day, period) == 0) return;
        // The slot is stored before accept ends the dialog, since the opener reads it afterwards.
        // Nothing else here writes these fields, so they mean a pick only when the result is
        // Accepted.
        pickedDay = day;
        pickedPeriod = period;
        accept();
        return;
    }
    SetSlotAttribute(mode, entityIndex, day, period, button == Qt::LeftButton ? SLOT_ACTION_STEP : SLOT_ACTION_CLEAR);
    canvas_->Redraw();
}

const QImage& CSlotAttributeDlg::Picture() const { return canvas_->BackingImage(); }

void CSlotAttributeDlg::Paint(IDrawContext& dc) {
    // The former font is put back at the end, so the context leaves as it came.
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect({0, 0, width(), height()}, g_drawing.g_btnFaceColor);
    for (CLabelBox& box : dayBoxes_) box.Draw(dc);
    for (CLabelBox& box : periodBoxes_) box.Draw(dc);
    cornerBox_.Draw(dc);
    nameBox_.Draw(dc);
    const SlotGridGeometry& g = geometry_;
    // The white ground must come before the lines and markers, which it would otherwise cover.
    dc.FillSolidRect({g.ColumnX(0), g.RowY(0), g.ColumnX(g_settings.g_cycleDays), g.RowY(g_settings.g_periodsPerDay)},
                     kWhite);
    DrawGridLines(dc);
    DrawCells(dc);
    dc.SelectFont(previous);
}

void CSlotAttributeDlg::DrawGridLines(IDrawContext& dc) {
    const auto& s = g_settings;
    const SlotGridGeometry& g = geometry_;
    const int top = g.RowY(0), bottom = g.RowY(s.g_periodsPerDay);
    const int left = g.ColumnX(0), right = g.ColumnX(s.g_cycleDays);
    for (int i = 0; i <= s.g_cycleDays; ++i) {
        // The second week of a two-week cycle begins behind a blue line.
        const bool weekBreak = s.g_timetableMode != TT_MODE_WEEKLY && i == s.g_week1Days && i > 0 && i < s.g_cycleDays;
        DrawPenLine(dc, weekBreak ? kBlue : kBlack, g.ColumnX(i), top, g.ColumnX(i), bottom + 1);
    }
    for (int j = 0; j <= s.g_periodsPerDay; ++j) {
        // The line below the morning is red.
        const bool lunch = j == s.g_morningPeriods && j > 0 && j < s.g_periodsPerDay;
        DrawPenLine(dc, lunch ? kRed : kBlack, left, g.RowY(j), right + 1, g.RowY(j));
    }
}

void CSlotAttributeDlg::DrawCells(IDrawContext& dc) {
    const SlotGridGeometry& g = geometry_;
    dc.SetBkMode(TRANSPARENT);
    for (int day = 1; day <= g_settings.g_cycleDays; ++day) {
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
            const SlotMarker marker = GetSlotMarker(mode, entityIndex, day, period);
            if (marker.text.empty()) continue;
            dc.SetTextColor(marker.color);
            // The marker takes two characters of a cell three wide, so half a character is left on
            // either side: with w = 8, day 2 starts its text at 59 + 1 + 4 = 64.
            dc.TextOut(g.ColumnX(day - 1) + 1 + (3 * g.w - 2 * g.w) / 2, g.RowY(period - 1) + 1, marker.text);
        }
    }
}
