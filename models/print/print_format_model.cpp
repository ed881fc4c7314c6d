/*
 * Holds the state behind a print-format dialog: a layout record and a page-format record, edited
 * against the limits the page leaves for the table. Open must come first; it copies both records
 * in, settles table or grid family and entity kind, measures the printer font and keeps snapshots
 * for Changed. Button presses go through Step and typed numbers through Enter; both write the
 * records and then run Adjust or Refresh, which recompute bounds_, the limits for the next edit.
 * The label methods derive their texts from the same records, so they are to be read again after a
 * change. Ok checks the records against the field table and writes them to the template.
 */
#include "models/print/print_format_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/display/display_env.h"
#include "models/print/print_templates.h"
#include "models/print/printer.h"

namespace {
constexpr char kCaption[] = "書式設定";
// The limit counts Shift-JIS bytes, not characters: 50 bytes hold 25 two-byte characters.
constexpr int kTitleBytes = 50;
constexpr int kMcfSubjectArea = 0x1;
// Two bits that together hold one choice of 0, 4 or 12 (see SetHomeroom), in the same word as the
// single flags 0x1 and 0x10.
constexpr int kMcfClassMask = 0xC;
constexpr int kMcfHours = 0x10;
constexpr int kPrnSchoolMark = 0x1;
constexpr int kPrnCrossMark = 0x2;

// Indexed directly by FormatNumberField, so the order must follow that enum; a key out of place
// would check a number against another field's limits.
constexpr const char* kKeys[FMT_FIELD_COUNT] = {"yln", "xln", "lin", "col", "uma", "dma", "lma",
                                                "rma", "mc",  "mm",  "xsu", "ysu", "xds", "yds"};

// Gives null for a key the table does not have; Check then sets no limit.
const LayoutField* FieldOf(const char* key) {
    for (const LayoutField& field : LayoutFieldTable())
        if (std::strcmp(field.key, key) == 0) return &field;
    return nullptr;
}

// The entity words by entity (classes, teachers, rooms, students).
const char* EntityWord(int entity, bool katakana) {
    // Only the class word has two spellings, full-width with katakana set and half-width without.
    // Any entity outside the three cases is worded as a class too.
    switch (entity) {
    case SHEET_TEACHERS: return "先生";
    case SHEET_ROOMS: return "教室";
    case SHEET_STUDENTS: return "生徒";
    default: return katakana ? "クラス" : "ｸﾗｽ";
    }
}

void SetBit(std::int32_t& bits, int bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }
}  // namespace

// Pads each number to three places so that the labels keep their width: 1 and 12 give "(  1～ 12)".
std::string RangeLabelText(int low, int high) {
    char text[64];
    std::snprintf(text, sizeof text, "(%3d～%3d)", low, high);
    return text;
}

const char* FormatFieldKey(FormatNumberField field) {
    return field >= 0 && field < FMT_FIELD_COUNT ? kKeys[field] : "";
}

// The item code that would merely repeat the sheet's own entity, in the numbering of ItemLabel (2
// class, 3 teacher, 4 room). Every entity other than teachers and rooms takes 2, student sheets
// included.
int CPrintFormatModel::OwnItemCode() const {
    switch (entity_) {
    case SHEET_TEACHERS: return 3;
    case SHEET_ROOMS: return 4;
    default: return 2;
    }
}

// Returns whether the printer font could be measured. On false the records are still loaded and
// can be edited, but Adjust and Refresh do nothing and bounds_ stays at its initial values.
bool CPrintFormatModel::Open(const PrintFormatSetup& setup, const DisplayLayoutRec& layout,
                             const PrintFormatRec& format) {
    setup_ = setup;
    layout_ = layout;
    format_ = format;
    family_ = LayoutFamilyOf(setup.screen) == FAMILY_GRID ? FAMILY_GRID : FAMILY_TABLE;
    entity_ = EntityKindOfScreen(setup.screen);
    if (entity_ == 0) entity_ = SHEET_CLASSES;
    comparison_ = IsComparisonScreen(setup.screen);
    bounds_ = PageBounds{};
    // Size 4 is the paper with free dimensions. The record holds millimetres and the printer
    // globals take ten times that, so 297 becomes 2970. Measure passes on only the size code,
    // orientation and font, not these lengths, so they are set before it.
    if (format_.siz == 4) {
        g_printer.g_customPaperLength = format_.yln * 10;
        g_printer.g_customPaperWidth = format_.xln * 10;
    }
    Measure();
    // No cell line names the entity that the whole timetable belongs to.
    if (!comparison_)
        for (std::int32_t* item : {&layout_.kno1, &layout_.kno2, &layout_.kno3})
            if (*item == OwnItemCode()) *item = (*item + 1) % 5;
    // Layout type 1 is written horizontally only. SwapAxes, ToggleWritingDirection and the
    // name-length step in Step keep the same rule.
    if (layout_.ty == 1) layout_.hou = 1;
    if (measured_) Adjust(0);
    // The snapshots are taken after the corrections above, so that a dialog opened and left alone
    // does not count as changed.
    openedLayout_ = layout_;
    openedFormat_ = format_;
    return measured_;
}

// The sign of lfHeight only tells whether the height means the cell or the character, and Ok drops
// it before writing. Heights of -24 and 24 therefore compare as equal here.
bool CPrintFormatModel::Changed() const {
    PrintFormatRec format = format_, opened = openedFormat_;
    format.font.lfHeight = std::abs(format.font.lfHeight);
    opened.font.lfHeight = std::abs(opened.font.lfHeight);
    return !(layout_ == openedLayout_) || !(format == opened);
}

// After a failure the metrics are reset, so no figures of an earlier font remain in printer_;
// measured_ then blocks everything that would compute with them.
void CPrintFormatModel::Measure() {
    measured_ = MeasurePrinterFont(format_.siz, format_.ang, format_.font);
    printer_ = measured_ ? MeasuredPrinterMetrics() : PrinterMetrics{};
}

void CPrintFormatModel::Refresh() {
    if (!measured_) return;
    RefreshPageBounds(setup_.screen, setup_.week, layout_, format_, printer_, false, bounds_);
}

// The case number tells which margin was just edited: 1 top, 2 bottom, 3 left, 4 right, and 0 for
// a change that concerns the page as a whole. The refresh has to follow, because the limits depend
// on the margins just settled.
void CPrintFormatModel::Adjust(int caseNo) {
    if (!measured_) return;
    AdjustMargins(caseNo, format_, printer_, false, bounds_);
    Refresh();
}

// The upper limit is applied first and the lower one last, so a page that holds nothing (maximum
// 0) still leaves a count of 1. Without a measurement the maxima mean nothing and only the lower
// limit applies.
void CPrintFormatModel::ClampCounts() {
    if (measured_) {
        layout_.xsu = std::min(layout_.xsu, bounds_.firstMax);
        layout_.ysu = std::min(layout_.ysu, bounds_.secondMax);
    }
    layout_.xsu = std::max(layout_.xsu, 1);
    layout_.ysu = std::max(layout_.ysu, 1);
}

int CPrintFormatModel::Value(FormatNumberField field) const {
    switch (field) {
    case FMT_YLN: return format_.yln;
    case FMT_XLN: return format_.xln;
    case FMT_LIN: return format_.lin;
    case FMT_COL: return format_.col;
    case FMT_UMA: return format_.uma;
    case FMT_DMA: return format_.dma;
    case FMT_LMA: return format_.lma;
    case FMT_RMA: return format_.rma;
    case FMT_MC: return layout_.mc;
    case FMT_MM: return layout_.mm;
    case FMT_XSU: return layout_.xsu;
    case FMT_YSU: return layout_.ysu;
    case FMT_XDS: return layout_.xds;
    case FMT_YDS: return layout_.yds;
    default: return 0;
    }
}

// A bare store without range check or recalculation: callers must have limited the value before
// and must call Adjust or Refresh after.
void CPrintFormatModel::Set(FormatNumberField field, int value) {
    switch (field) {
    case FMT_YLN: format_.yln = value; break;
    case FMT_XLN: format_.xln = value; break;
    case FMT_LIN: format_.lin = value; break;
    case FMT_COL: format_.col = value; break;
    case FMT_UMA: format_.uma = value; break;
    case FMT_DMA: format_.dma = value; break;
    case FMT_LMA: format_.lma = value; break;
    case FMT_RMA: format_.rma = value; break;
    case FMT_MC: layout_.mc = value; break;
    case FMT_MM: layout_.mm = value; break;
    case FMT_XSU: layout_.xsu = value; break;
    case FMT_YSU: layout_.ysu = value; break;
    case FMT_XDS: layout_.xds = value; break;
    case FMT_YDS: layout_.yds = value; break;
    default: break;
    }
}

// Tests only the fixed limits of the field table, not what fits on the page; no issue means
// acceptable. The value is a long long so that an oversized typed number is compared whole, before
// Enter narrows it to int.
std::optional<LayoutFieldIssue> CPrintFormatModel::Check(FormatNumberField field, long long value) const {
    const LayoutField* row = FieldOf(FormatFieldKey(field));
    if (!row || (value >= row->min && value <= row->max)) return std::nullopt;
    return AsShown(LayoutFieldIssue{row->key, row->label, value, row->min, row->max, 0});
}

// The field table has one fixed label per key, but these three are worded on the screen by entity,
// family and axes; the message should name the field as the user sees it.
LayoutFieldIssue CPrintFormatModel::AsShown(LayoutFieldIssue issue) const {
    if (issue.key == "xsu") issue.label = XsuLabel();
    else if (issue.key == "ysu") issue.label = YsuLabel();
    else if (issue.key == "mc") issue.label = NameLengthLabel();
    return issue;
}

// False when the page has no room left: a maximum below its minimum means that no line or column
// count fits at all.
bool CPrintFormatModel::HoldsTable() const {
    return bounds_.linMax >= bounds_.linMin && bounds_.colMax >= bounds_.colMin && bounds_.firstMax >= 1 &&
           bounds_.secondMax >= 1;
}

// One press of an up or down button. A press against a limit either leaves the value as it is or
// wraps round, depending on the field. A returned issue means that nothing was changed.
std::optional<LayoutFieldIssue> CPrintFormatModel::Step(FormatNumberField field, bool up) {
    const int v = Value(field);
    const int minMm = family_ == FAMILY_GRID ? 2 : 1;
    int next = v;
    int caseNo = -1;  // the margin adjustment after the change; -1 a refresh only
    switch (field) {
    case FMT_YLN:
    case FMT_XLN:
        if (format_.siz != 4) return std::nullopt;
        // Up wraps from 999 to 1, while down stops at 1.
        next = up ? (v + 1 >= 1000 ? 1 : v + 1) : (v > 1 ? v - 1 : v);
        caseNo = 0;
        break;
    case FMT_LIN:
        // The limits of the current page stop the step without moving the value: one already above
        // linMax stays there on up and can only be stepped down.
        next = up ? (v < bounds_.linMax ? v + 1 : v) : (v > 0 && v > bounds_.linMin ? v - 1 : v);
        break;
    case FMT_COL:
        next = up ? (v < bounds_.colMax ? v + 1 : v) : (v > 0 && v > bounds_.colMin ? v - 1 : v);
        break;
    // A margin is not stepped below the offset given in the setup. Upwards only the field table
    // limits it here; Adjust then settles it with the rest of the page.
    case FMT_UMA: next = up ? v + 1 : (v > setup_.topOffset ? v - 1 : v); caseNo = 1; break;
    case FMT_DMA: next = up ? v + 1 : (v > setup_.bottomOffset ? v - 1 : v); caseNo = 2; break;
    case FMT_LMA: next = up ? v + 1 : (v > setup_.leftOffset ? v - 1 : v); caseNo = 3; break;
    case FMT_RMA: next = up ? v + 1 : (v > setup_.rightOffset ? v - 1 : v); caseNo = 4; break;
    // Runs in a ring from 2 to 8: up from 8 gives 2, down from 2 gives 8.
    case FMT_MC: next = up ? (v >= 8 ? 2 : v + 1) : (v <= 2 ? 8 : v - 1); break;
    case FMT_MM: next = up ? (v + 1 > 20 ? minMm : v + 1) : (v - 1 < minMm ? 20 : v - 1); break;
    // Without a measurement firstMax is no real limit and would block every step up, so it is
    // ignored then.
    case FMT_XSU: next = up ? (v < bounds_.firstMax || !measured_ ? v + 1 : v) : (v > 1 ? v - 1 : v); break;
    case FMT_YSU: next = up ? (v < bounds_.secondMax || !measured_ ? v + 1 : v) : (v > 1 ? v - 1 : v); break;
    case FMT_XDS:
    case FMT_YDS: next = up ? v + 1 : (v > 0 ? v - 1 : v); break;
    default: return std::nullopt;
    }
    if (auto issue = Check(field, next)) return issue;
    Set(field, next);
    // Reaching a length of 2 switches to vertical writing, whichever way the value came there,
    // except in layout type 1, which stays horizontal.
    if (field == FMT_MM && next == 2 && layout_.ty != 1) layout_.hou = 2;
    if (caseNo >= 0) Adjust(caseNo);
    else Refresh();
    return std::nullopt;
}

// Takes a typed number. One outside the field table is refused with an issue and changes nothing;
// one that is valid but does not fit the page is cut down, and lastCut_ records what was typed and
// what was kept.
std::optional<LayoutFieldIssue> CPrintFormatModel::Enter(FormatNumberField field, long long value) {
    lastCut_.reset();
    if (auto issue = Check(field, value)) return issue;
    // Remembered before the change, because the entry is reduced only when it is what pushed the
    // table off the page; a page that held no table before is left as entered.
    const bool heldTable = measured_ && HoldsTable();
    const PrintFormatRec keptFormat = format_;
    const DisplayLayoutRec keptLayout = layout_;
    const PageBounds keptBounds = bounds_;
    if (!TakeEntered(field, int(value))) return std::nullopt;
    const bool spacing = field == FMT_UMA || field == FMT_DMA || field == FMT_LMA || field == FMT_RMA ||
                         field == FMT_XDS || field == FMT_YDS;
    if (spacing && heldTable && !HoldsTable()) {
        // Looks for the largest smaller value with which the table fits again, one unit at a time:
        // if 80 was taken and 62 is the first that fits, it tries 79, 78 and so on down to 62.
        // Each try starts from the saved state, since Adjust may have moved other values in the
        // try before. If none fits, the try with 0 stays.
        for (int v = Value(field) - 1; v >= 0; --v) {
            format_ = keptFormat;
            layout_ = keptLayout;
            bounds_ = keptBounds;
            static_cast<void>(TakeEntered(field, v));
            if (HoldsTable()) break;
        }
    }
    // Compared after all limiting and adjusting, so a cut made by TakeEntered is reported as well
    // as one made by the loop above.
    if (Value(field) != value) lastCut_ = EnteredCut{field, value, Value(field)};
    return std::nullopt;
}

// Limits the value to what the page allows, stores it and recomputes the bounds. False means that
// the field takes no entry and nothing was changed.
bool CPrintFormatModel::TakeEntered(FormatNumberField field, int v) {
    PrintFormatRec& f = format_;
    DisplayLayoutRec& l = layout_;
    switch (field) {
    case FMT_YLN:
    case FMT_XLN:
        // The paper of a standard size is the table's.
        if (f.siz != 4) return false;
        Set(field, v);
        Adjust(0);
        return true;
    // The upper end is raised to linMin because std::clamp needs low <= high. With no room on the
    // page, say limits 10 and 6, the result is 10.
    case FMT_LIN: v = std::clamp(v, bounds_.linMin, std::max(bounds_.linMin, bounds_.linMax)); break;
    case FMT_COL: v = std::clamp(v, bounds_.colMin, std::max(bounds_.colMin, bounds_.colMax)); break;
    case FMT_MC: v = std::clamp(v, 2, 8); break;
    case FMT_MM: v = std::clamp(v, 2, 20); break;
    // The outer maximum wins: even when the page has room for none, the count is 1.
    case FMT_XSU: v = std::max(measured_ ? std::min(v, bounds_.firstMax) : v, 1); break;
    case FMT_YSU: v = std::max(measured_ ? std::min(v, bounds_.secondMax) : v, 1); break;
    // The top margin gets what the paper length leaves beside the bottom margin and yds: with 297,
    // 10 and 5 at most 282. When nothing is left it becomes 0, not negative. The next five cases
    // work alike, each for its own direction.
    case FMT_UMA: v = std::max(0, std::min(v, f.yln - f.dma - l.yds)); break;
    case FMT_DMA: v = std::max(0, std::min(v, f.yln - f.uma - l.yds)); break;
    case FMT_LMA: v = std::max(0, std::min(v, f.xln - f.rma - l.xds)); break;
    case FMT_RMA: v = std::max(0, std::min(v, f.xln - f.lma - l.xds)); break;
    case FMT_XDS: v = std::max(0, std::min(v, f.xln - f.lma - f.rma)); break;
    case FMT_YDS: v = std::max(0, std::min(v, f.yln - f.uma - f.dma)); break;
    default: return false;
    }
    Set(field, v);
    if (field == FMT_UMA) Adjust(1);
    else if (field == FMT_DMA) Adjust(2);
    else if (field == FMT_LMA) Adjust(3);
    else if (field == FMT_RMA) Adjust(4);
    else Refresh();
    return true;
}

// A title that is too long is refused whole and the old one kept; the issue carries its length in
// bytes.
std::optional<LayoutFieldIssue> CPrintFormatModel::SetTitle(const std::string& sjis) {
    if (sjis.size() > std::size_t(kTitleBytes))
        return LayoutFieldIssue{"ctl", "ﾀｲﾄﾙ名", (long long)sjis.size(), 0, kTitleBytes, 0};
    // The whole field is cleared first, so that no tail of a longer earlier title stays behind a
    // shorter one.
    std::memset(format_.ctl, 0, sizeof format_.ctl);
    std::memcpy(format_.ctl, sjis.data(), sjis.size());
    return std::nullopt;
}

void CPrintFormatModel::SetPaper(int siz) {
    if (siz < 0 || siz > 4) return;
    format_.siz = siz;
    int yln = 0, xln = 0;
    // The lengths are replaced only when PaperSizeMm knows the size; otherwise the present ones
    // stay.
    if (PaperSizeMm(siz, format_.ang, yln, xln)) {
        format_.yln = yln;
        format_.xln = xln;
    }
    Adjust(0);
}

void CPrintFormatModel::SetOrientation(int ang) {
    if (ang != 0 && ang != 1) return;
    format_.ang = ang;
    // Goes through SetPaper because the length and width of a paper size are looked up by
    // orientation.
    SetPaper(format_.siz);
}

void CPrintFormatModel::SetLinesPerCell(int ksu) {
    if (ksu < 1 || ksu > 3) return;
    layout_.ksu = ksu;
    Refresh();
}

void CPrintFormatModel::SetRuleWidth(int ml) {
    if (ml < 0 || ml > 2) return;
    layout_.ml = ml;
    Refresh();
}

void CPrintFormatModel::SetTitleOutput(int til) {
    if (til < 0 || til > 2) return;
    format_.til = til;
    Refresh();
}

void CPrintFormatModel::StepItem(int index) {
    if (comparison_ || index < 0 || index > 2) return;
    std::int32_t* items[] = {&layout_.kno1, &layout_.kno2, &layout_.kno3};
    int next = *items[index] + 1;
    // The sheet's own entity is skipped before the wrap is tested, and the order matters: on a
    // room sheet 3 goes to 4, is moved on to 5 and then wraps to 0. On a teacher sheet 2 goes
    // straight to 4.
    if (next == OwnItemCode()) ++next;
    if (next > 4) next = 0;
    *items[index] = next;
    Adjust(0);
}

// Here kno1 takes 0 to 2, one value for each entry of ComparisonLabels, instead of the item codes
// 0 to 4 that StepItem cycles through.
void CPrintFormatModel::SetComparisonItem(int value) {
    if (value >= 0 && value <= 2) layout_.kno1 = value;
}

void CPrintFormatModel::SwapAxes() {
    if (setup_.printToolMode || family_ == FAMILY_GRID) return;
    if (layout_.ty == 1) {
        layout_.ty = 2;
    } else {
        layout_.ty = 1;
        // Type 1 allows horizontal writing only. Going back to type 2 does not restore an earlier
        // vertical setting.
        layout_.hou = 1;
    }
    Adjust(0);
    // Swapping the axes changes what the two counts stand for and how many fit, so they are
    // limited anew, after Adjust has computed the new maxima.
    ClampCounts();
}

void CPrintFormatModel::ToggleWritingDirection() {
    if (layout_.ty == 1) return;
    layout_.hou = layout_.hou == 2 ? 1 : 2;
    Refresh();
}

void CPrintFormatModel::PressNameForm(int row, int column) {
    std::int32_t* forms[] = {&layout_.flgl, &layout_.flgt, &layout_.flgc, &layout_.flgr, &layout_.flgs};
    if (row < NAME_SUBJECT || row > NAME_STUDENT || column < FORM_NAME || column > FORM_JOINT) return;
    // Subjects and students have no joint forms: for them only the name and abbreviation columns
    // react, and a press on the others does nothing.
    const bool joint = row == NAME_TEACHER || row == NAME_CLASS || row == NAME_ROOM;
    if (column == FORM_NAME || column == FORM_ABBREV) {
        *forms[row] = column == FORM_NAME ? 0 : 1;
    } else if (joint && column == FORM_JOINT_ABBREV) {
        *forms[row] = 2;
    } else if (joint) {
        std::int32_t& form = row == NAME_TEACHER ? layout_.gout : row == NAME_CLASS ? layout_.gouc : layout_.gour;
        // Each press moves on to the next form and wraps. Classes have one form more than teachers
        // and rooms, the fourth entry of kJoint in NameFormCell.
        const int forms = row == NAME_CLASS ? 4 : 3;
        form = (form + 1) % forms;
    }
}

void CPrintFormatModel::SetHomeroom(int bits) {
    if (bits != 0 && bits != 4 && bits != 12) return;
    // Only the two class bits are replaced, the other flags stay: 0x15 with the choice 12 becomes
    // 0x1D.
    layout_.mcf = (layout_.mcf & ~kMcfClassMask) | bits;
    Adjust(0);
}

void CPrintFormatModel::SetSubjectArea(bool on) {
    SetBit(layout_.mcf, kMcfSubjectArea, on);
    Adjust(0);
}

void CPrintFormatModel::SetHours(bool on) {
    SetBit(layout_.mcf, kMcfHours, on);
    Adjust(0);
}

void CPrintFormatModel::SetCrossMark(bool on) {
    SetBit(layout_.prn, kPrnCrossMark, on);
    Adjust(0);
}

void CPrintFormatModel::SetSchoolMark(bool on) {
    SetBit(layout_.prn, kPrnSchoolMark, on);
    Adjust(0);
}

// dx counts from 0, so with six printed days 5 is the last and the next press returns to 0.
void CPrintFormatModel::NextStartDay() {
    const int days = PrintedWeekDays(setup_.week);
    layout_.dx = layout_.dx + 1 >= days ? 0 : layout_.dx + 1;
    Adjust(0);
}

void CPrintFormatModel::SetFont(const LOGFONTA& screenFont) {
    format_.font = screenFont;
    // Another font has other character sizes, so the metrics must be taken anew before the page
    // limits are computed from them.
    Measure();
    if (measured_) Adjust(0);
}

// ---- Labels ----

FormatControls CPrintFormatModel::Controls() const {
    // Starts from the defaults of FormatControls and switches off what the family and entity have
    // no use for. Subject area, hours and homeroom remain for teacher sheets only; the cross mark
    // remains for teachers and rooms.
    FormatControls c;
    const bool grid = family_ == FAMILY_GRID;
    c.writingDirection = !grid;
    c.filing = !WritingSwitchedOff();
    c.itemButtons = !comparison_;
    if (!grid) {
        if (entity_ != SHEET_TEACHERS) {
            c.gaps = false;
            c.crossMark = entity_ == SHEET_ROOMS;
            c.subjectArea = c.hours = c.homeroom = false;
        } else {
            c.gaps = false;
        }
    } else {
        c.schoolMark = false;
        c.startDay = false;
        if (entity_ != SHEET_TEACHERS) {
            c.crossMark = entity_ == SHEET_ROOMS;
            c.subjectArea = c.hours = c.homeroom = false;
        }
    }
    // Vertical writing in layout type 2 is the one combination in which these two are disabled.
    c.subjectAndHoursEnabled = !(layout_.hou == 2 && layout_.ty == 2);
    return c;
}

std::string CPrintFormatModel::ItemLabel(int index) const {
    static constexpr const char* kItems[] = {"", "科目", "ｸﾗｽ", "先生", "教室"};
    const std::int32_t items[] = {layout_.kno1, layout_.kno2, layout_.kno3};
    // Only the first ksu items are in use: with two lines per cell the third button is blank,
    // though its kno3 is kept.
    if (index < 0 || index > 2 || index >= layout_.ksu) return {};
    const int item = items[index];
    return item >= 0 && item <= 4 ? kItems[item] : "";
}

std::array<std::string, 3> CPrintFormatModel::ComparisonLabels() const {
    switch (entity_) {
    case SHEET_TEACHERS: return {"科目", "ｸﾗｽ", "教室"};
    case SHEET_ROOMS: return {"科目", "ｸﾗｽ", "先生"};
    default: return {"科目", "先生", "教室"};
    }
}

std::string CPrintFormatModel::RangeLabel(FormatNumberField field) const {
    int low = 0, high = 0;
    switch (field) {
    case FMT_LIN: low = bounds_.linMin; high = bounds_.linMax; break;
    case FMT_COL: low = bounds_.colMin; high = bounds_.colMax; break;
    // When nothing fits, the lower end becomes 0 too, so that a maximum of 0 reads as 0 to 0 and
    // not as 1 to 0.
    case FMT_XSU: high = bounds_.firstMax; low = high < 1 ? 0 : 1; break;
    case FMT_YSU: high = bounds_.secondMax; low = high < 1 ? 0 : 1; break;
    default: return {};
    }
    // The count limits come from the measurement, so without one no range is shown for them.
    if (!measured_ && (field == FMT_XSU || field == FMT_YSU)) return {};
    return RangeLabelText(low, high);
}

std::string CPrintFormatModel::NameLengthLabel() const {
    return std::string(EntityWord(entity_, false)) + "名の長さ";
}

std::array<std::string, 3> CPrintFormatModel::SelectionLabels() const {
    const std::string word = EntityWord(entity_, false);
    return {word + "選択", "全" + word, word + "単位"};
}

// The label follows what runs across the page: tables in a grid, days in layout type 1, otherwise
// entities. YsuLabel names the counterpart down the page.
std::string CPrintFormatModel::XsuLabel() const {
    if (family_ == FAMILY_GRID) return "横の表数";
    if (layout_.ty == 1) return "曜日数/開始曜日";
    return std::string(EntityWord(entity_, false)) + "数/開始曜日";
}

std::string CPrintFormatModel::YsuLabel() const {
    if (family_ == FAMILY_GRID) return "縦の表数";
    if (layout_.ty == 1) return "1ﾍﾟｰｼﾞ" + std::string(EntityWord(entity_, false)) + "数";
    return "1ﾍﾟｰｼﾞ曜日数";
}

std::string CPrintFormatModel::DirectionLabel() const { return layout_.hou == 2 ? "縦書" : "横書"; }

std::string CPrintFormatModel::TopAxisLabel() const {
    if (layout_.ty == 1 || family_ == FAMILY_GRID) return "曜  日";
    return EntityWord(entity_, false);
}

std::string CPrintFormatModel::LeftAxisLabel() const {
    if (family_ == FAMILY_GRID) return "時限";
    if (layout_.ty == 1) return EntityWord(entity_, true);
    return "曜日";
}

std::string CPrintFormatModel::StartDayWeekLabel() const {
    if (setup_.week == 1) return "２週 ";
    // With week 2 the start day runs on through both weeks: if the first has 6 days, dx 6 is the
    // first day of the second.
    if (setup_.week == 2 && layout_.dx >= g_settings.g_week1Days && g_settings.g_timetableMode > TT_MODE_WEEKLY)
        return "２週 ";
    return "１週 ";
}

std::string CPrintFormatModel::StartDayName() const {
    std::size_t entry = std::size_t(layout_.dx + 1);
    // In this case the name at index 6 is passed over: dx 4 reads entry 5, but dx 5 reads entry 7.
    // The bounds test below must therefore come after this step.
    if (g_settings.g_alternateSaturday == 0 && layout_.dx >= 5 && g_settings.g_timetableMode > TT_MODE_WEEKLY) ++entry;
    if (entry >= g_texts.g_weekdayNames.size()) return {};
    std::string name = g_texts.g_weekdayNames[entry];
    // Two bytes are one full-width Shift-JIS character, the short form of the day's name.
    return name.substr(0, 2);
}

std::string CPrintFormatModel::NameFormCell(int row, int column) const {
    const std::int32_t forms[] = {layout_.flgl, layout_.flgt, layout_.flgc, layout_.flgr, layout_.flgs};
    if (row < NAME_SUBJECT || row > NAME_STUDENT || column < FORM_NAME || column > FORM_JOINT) return {};
    const bool joint = row == NAME_TEACHER || row == NAME_CLASS || row == NAME_ROOM;
    if (!joint && column >= FORM_JOINT_ABBREV) return "―";
    if (column == FORM_JOINT) {
        static constexpr const char* kJoint[] = {"なし", "全部", "先頭", "連続"};
        const int form = row == NAME_TEACHER ? layout_.gout : row == NAME_CLASS ? layout_.gouc : layout_.gour;
        return form >= 0 && form <= 3 ? kJoint[form] : "";
    }
    // The mark stands in the column whose number equals the stored form, so the column constants
    // must match the values 0, 1 and 2 that PressNameForm stores.
    return forms[row] == column ? " **" : "";
}

int CPrintFormatModel::FontPoints() const { return LogFontPoints(format_.font); }

int CPrintFormatModel::SelectionArea() const {
    const bool all = family_ == FAMILY_TABLE;
    return all ? AllEntityWorkArea(entity_) : OneEntityWorkArea(entity_);
}

bool CPrintFormatModel::AllSelected() const {
    const std::vector<int>& selection =
        family_ == FAMILY_TABLE ? AllEntitySelection(entity_) : OneEntitySelection(entity_);
    // Only the entries of the entities there are count (the array is as long as the table's capacity).
    const int count = std::min<int>(EntityCount(entity_), int(selection.size()));
    // With no entities the range is empty and the answer is true.
    return std::all_of(selection.begin(), selection.begin() + count, [](int v) { return v == 1; });
}

void CPrintFormatModel::SelectAll() { (void)InitSelectionArray(SelectionArea(), 0); }

// ---- Commands ----

bool CPrintFormatModel::Ok(const fs::path& folder) {
    // A value outside the table never reaches a template.
    if (std::vector<LayoutFieldIssue> out = LayoutFieldsOutOfRange(layout_, format_); !out.empty()) {
        // Only the first of the values out of range is reported; after it is corrected, the next
        // try names the next one.
        ShowMessage(LayoutFieldMessage(AsShown(out.front())), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return false;
    }
    if (Printers().HasPrinter()) {
        ApplyPrinterSelection(g_printer.g_selectedPrinter, FormatDevMode(format_.siz, format_.ang, format_.yln, format_.xln));
    } else {
        // Without a printer the template is still written: its font is kept in screen units.
        ShowMessage(std::string(kNoDriverText) + "\n用紙サイズと用紙の向きは、設定されません。", LevelCaption(),
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    }
    // The height is stored without its sign; Changed compares it in the same way.
    format_.font.lfHeight = std::abs(format_.font.lfHeight);
    const std::string base = TemplateBaseName(setup_.templateName);
    // Without a template name there is nothing to write, and the settings count as accepted.
    if (base.empty()) return true;
    // A refusal because the template calculates automatically returns false, so that the user can
    // save under a new name instead. Any other failure is announced, but the result is still true.
    switch (WriteTemplateFile(folder, base, layout_, format_)) {
    case 0: return true;
    case 1:
        ShowMessage("本テンプレートは自動計算を行うテンプレートのため、編集することができません。\n"
                    "本テンプレートの編集を行う場合は、新規保存のうえ、編集を行なってください。",
                    LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    default:
        ShowMessage("テンプレートの書き込みに失敗しました。", LevelCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return true;
    }
}

bool CPrintFormatModel::CanSaveNewTemplate() const {
    CPrintTemplateModel kinds;
    // The local model serves only to ask whether this screen has a template kind. SetPrintKind
    // must run before KindNumber, which the order of the || operands ensures.
    if (comparison_ || kinds.SetPrintKind(setup_.screen, setup_.printToolMode) != 0 || kinds.KindNumber() == 0) {
        ShowMessage("不正なメニュー番号が指定されました。", LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    return true;
}

bool CPrintFormatModel::CheckClipboard() {
    // The limits are recomputed first, so that the counts are tested against the records as they
    // are now. The upper limits are skipped when nothing was measured, and only the first problem
    // found is shown.
    Refresh();
    const char* text = nullptr;
    if (layout_.xsu < 1) text = "横の表数が０になっています。";
    else if (measured_ && layout_.xsu > bounds_.firstMax) text = "横の表数が制限値を越えています。";
    else if (measured_ && layout_.ysu > bounds_.secondMax) text = "縦の表数が制限値を越えています。";
    if (!text) return true;
    ShowMessage(text, kCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}
