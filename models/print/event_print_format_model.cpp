/*
 * Edits a copy of the event calendar's print format and keeps its values within what the page can
 * hold. A change to paper, margins or fonts runs through ApplyMarginRule, which fits the margins,
 * has ComputeLimits work out the line and column limits and clamps both values; Refresh then
 * derives the month and day maxima from the result. MeasureFonts has to come before these when a
 * font changes, because the limits rest on its metrics. The months and the two options live beside
 * the record until StoredFormat merges them in, for Finish and for the comparison with the opening
 * state.
 */
#include "models/print/event_print_format_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "models/print/page_bounds.h"
#include "models/print/print_format_model.h"
#include "models/print/printer.h"

namespace {
// Upper bound for the columns, whatever the paper and character width would allow.
constexpr int kMaxColumns = 250;
constexpr int kTitleBytes = 50;

// One row per EventFormatField, in the order of the enum, because the table is indexed by the
// field's value. A new field needs its row at the same place.
struct EventFieldRow {
    const char* key;
    const char* label;
    int min;
    int max;
};
// The ranges a typed number of each cell must lie in.
constexpr EventFieldRow kEventFields[EVF_FIELD_COUNT] = {
    {"yln", "縦 幅", 0, 999},         {"xln", "横 幅", 0, 999},         {"lin", "行 数", 0, 999},
    {"col", "桁 数", 0, 999},         {"uma", "上マージン", 0, 999},    {"dma", "下マージン", 0, 999},
    {"lma", "左マージン", 0, 999},    {"rma", "右マージン", 0, 999},    {"lni", "行事の長さ", 2, 30},
    {"mtd", "表示月数", 1, 12},       {"dyd", "１ページ日数", 1, 999},  {"start", "開始月", 1, 12},
    {"end", "終了月", 1, 12},
};

// Gives null for the start and end months, which are kept in the model and not in the record;
// callers deal with those two first or test the pointer.
std::int32_t* FieldOf(EventPrintFormatRec& f, EventFormatField field) {
    switch (field) {
    case EVF_YLN: return &f.yln;
    case EVF_XLN: return &f.xln;
    case EVF_LIN: return &f.lin;
    case EVF_COL: return &f.col;
    case EVF_UMA: return &f.uma;
    case EVF_DMA: return &f.dma;
    case EVF_LMA: return &f.lma;
    case EVF_RMA: return &f.rma;
    case EVF_LNI: return &f.lni;
    case EVF_MTD: return &f.mtd;
    case EVF_DYD: return &f.dyd;
    default: return nullptr;
    }
}

}  // namespace

// Example: 10 printable inches at 600 dots and a body line of 99 dots give at most 6000 / 100 = 60
// lines. With lin 50 and one event a day the monthly result is 50 - 2 = 48. In the yearly calendar
// the pitch is 6000 / 50 = 120 dots, a heading font of 100 dots takes 3 lines, and 47 - 1 = 46
// days remain. On a very small page the result can be zero or negative, so callers raise it to 1
// before using it as a bound.
int EventDayMaximum(const EventPrintFormatRec& f, bool monthly, int dpiY, int headLineHeight, int bodyLineHeight) {
    const int length = (ConvertPaperLength(f.yln, 1) - ConvertPaperLength(f.dma, 1) - ConvertPaperLength(f.uma, 1)) / 100;
    const int mostLines = std::max(length, 0) * dpiY / (bodyLineHeight + 1);
    // Lines stay between half of the most and the most; the outer maximum of 1 keeps the division
    // for the pitch below from dividing by zero.
    const int lines = std::max(std::clamp(f.lin, mostLines / 2, std::max(mostLines / 2, mostLines)), 1);
    const int events = std::max(f.evd, 1);
    if (monthly) return lines / events - 2;
    const int pitch = std::max(std::max(length, 0) * dpiY / lines, 1);
    // Rounds up, so a heading that covers part of a body line takes the whole line: (300 + 119) /
    // 120 = 3.
    const int heading = (3 * headLineHeight + pitch - 1) / pitch;
    return (lines - heading) / events - 1;
}

const char* CEventPrintFormatModel::FieldLabel(EventFormatField field) {
    return field >= 0 && field < EVF_FIELD_COUNT ? kEventFields[field].label : "";
}

// Any mode other than kMonthly opens as yearly. The months start at 4 and 3, a full year, while
// the title option comes from the format passed in.
bool CEventPrintFormatModel::Open(const EventPrintFormatRec& format, int mode) {
    format_ = format;
    mode_ = mode == kMonthly ? kMonthly : kYearly;
    start_ = 4;
    end_ = 3;
    continuous_ = 0;
    titleOutput_ = std::clamp(format_.extra[2], 0, 2);
    if (mode_ == kMonthly) format_.evd = 1;
    // The metrics must be known before the margin rule, which computes the limits from them.
    MeasureFonts();
    limits_.monthMax = 12;
    ApplyMarginRule(0);
    Refresh();
    // A format written for another paper or font (or the defaults, 12 months of 31 days) opens
    // within what this page holds, as 終 了 would store it.
    format_.mtd = std::clamp(format_.mtd, 1, std::max(limits_.monthMax, 1));
    format_.dyd = std::clamp(format_.dyd, 1, std::max(limits_.dayMax, 1));
    // Taken after all the fitting above, so adjustments made on opening do not count as a change
    // by the user.
    opened_ = StoredFormat();
    return measured_;
}

// Both measurements leave their results in g_printer, so each is copied out before the next one.
// If the body font cannot be measured, the old metrics stay but measured_ is false and the limits
// no longer use them.
void CEventPrintFormatModel::MeasureFonts() {
    // For size 4 the printer state needs the paper in tenths of a millimetre before measuring: 297
    // becomes 2970.
    if (format_.siz == 4) {
        g_printer.g_customPaperLength = format_.yln * 10;
        g_printer.g_customPaperWidth = format_.xln * 10;
    }
    measured_ = false;
    // The monthly day maximum does not use the heading height, so it is measured for the yearly
    // calendar only.
    if (mode_ == kYearly && MeasurePrinterFont(format_.siz, format_.ang, format_.headFont))
        headLineHeight_ = g_printer.g_printerLineHeight;
    if (!MeasurePrinterFont(format_.siz, format_.ang, format_.font)) return;
    measured_ = true;
    dpiX_ = g_printer.g_printerDpiX;
    dpiY_ = g_printer.g_printerDpiY;
    // The column limit divides by this width, so it must not be zero.
    charWidth_ = std::max(g_printer.g_printerCharWidth, 1);
    lineHeight_ = g_printer.g_printerLineHeight;
}

void CEventPrintFormatModel::ComputeLimits() {
    if (format_.siz == 4) {
        g_printer.g_customPaperLength = format_.yln * 10;
        g_printer.g_customPaperWidth = format_.xln * 10;
    }
    // With no metrics there is nothing to calculate from, so a wide fixed range lets the stored
    // values stand.
    if (!measured_) {
        limits_.linMin = limits_.colMin = 1;
        limits_.linMax = limits_.colMax = 999;
        return;
    }
    auto inch = [](int mm) { return ConvertPaperLength(mm, 1); };
    // The division drops part inches: 1050 hundredths count as 10 inches.
    const int length = (inch(format_.yln) - inch(format_.uma) - inch(format_.dma)) / 100;
    const int width = (inch(format_.xln) - inch(format_.lma) - inch(format_.rma)) / 100;
    limits_.linMax = std::max(length, 0) * dpiY_ / (lineHeight_ + 1);
    limits_.linMin = limits_.linMax / 2;
    // Example: 7 inches at 600 dots and characters of 12 dots would give 350 columns; the cap
    // makes it 250, and the minimum becomes 125.
    limits_.colMax = std::min(std::max(width, 0) * dpiX_ / charWidth_, kMaxColumns);
    limits_.colMin = limits_.colMax / 2;
}

// Keeps at least 10 mm between opposite margins where the paper allows it. The argument names the
// margin just edited (1 top, 2 bottom, 3 left, 4 right), and that one gives way: on 297 mm with a
// bottom of 20, a top of 280 becomes 267. With 0, or when the other pair was edited, both margins
// of a pair that does not fit become a twentieth of the paper, here 14.
void CEventPrintFormatModel::ApplyMarginRule(int changed) {
    EventPrintFormatRec& f = format_;
    if (f.uma + f.dma > f.yln - 10) {
        if (changed == 1) f.uma = std::max(f.yln - 10 - f.dma, 0);
        else if (changed == 2) f.dma = std::max(f.yln - 10 - f.uma, 0);
        else f.uma = f.dma = f.yln / 20;
    }
    if (f.lma + f.rma > f.xln - 10) {
        if (changed == 3) f.lma = std::max(f.xln - 10 - f.rma, 0);
        else if (changed == 4) f.rma = std::max(f.xln - 10 - f.lma, 0);
        else f.lma = f.rma = f.xln / 20;
    }
    // The limits depend on the margins just settled, so they are computed before lines and columns
    // are clamped to them.
    ComputeLimits();
    f.lin = std::clamp(f.lin, limits_.linMin, std::max(limits_.linMin, limits_.linMax));
    f.col = std::clamp(f.col, limits_.colMin, std::max(limits_.colMin, limits_.colMax));
}

// Zeros are replaced first because the maxima are derived from these values. Months and days
// already above a new maximum are left as they are; Open and StoredFormat bring them within it.
void CEventPrintFormatModel::Refresh() {
    EventPrintFormatRec& f = format_;
    if (f.yln == 0) f.yln = 10;
    if (f.xln == 0) f.xln = 10;
    if (f.lin == 0) f.lin = 1;
    if (f.col == 0) f.col = 1;
    if (f.evd == 0) f.evd = 1;
    // A month takes the event length plus 5 columns: 100 columns with a length of 10 give 6
    // months. The result can be 0 on a narrow page.
    limits_.monthMax = f.col / std::max(f.lni + 5, 1);
    if (!measured_) {
        limits_.dayMax = 999;
        return;
    }
    limits_.dayMax = EventDayMaximum(f, mode_ == kMonthly, dpiY_, headLineHeight_, lineHeight_);
}

int CEventPrintFormatModel::Value(EventFormatField field) const {
    if (field == EVF_START) return start_;
    if (field == EVF_END) return end_;
    // The cast is needed because FieldOf takes a changeable record; the value is only read here.
    std::int32_t* value = FieldOf(const_cast<EventPrintFormatRec&>(format_), field);
    return value ? *value : 0;
}

bool CEventPrintFormatModel::Shows(EventFormatField field) const {
    if (mode_ == kMonthly) return field != EVF_MTD && field != EVF_START && field != EVF_END;
    return true;
}

void CEventPrintFormatModel::Step(EventFormatField field, bool up) {
    EventPrintFormatRec& f = format_;
    // Going down stops at 0; going up has no bound here, since the margin rule pulls this margin
    // back when it grows too large.
    auto margin = [&](std::int32_t& m, int changed) {
        if (up) ++m;
        else if (m > 0) --m;
        ApplyMarginRule(changed);
    };
    switch (field) {
    case EVF_YLN:
    case EVF_XLN: {
        // Standard papers have fixed measures, so only size 4 can be stepped.
        if (f.siz != 4) return;
        std::int32_t& v = field == EVF_YLN ? f.yln : f.xln;
        // Up wraps from 999 to 1, but down stops at 1.
        if (up) v = v + 1 >= 1000 ? 1 : v + 1;
        else if (v > 1) --v;
        ApplyMarginRule(0);
        break;
    }
    case EVF_LIN:
        if (up && f.lin < limits_.linMax) ++f.lin;
        else if (!up && f.lin > 0 && f.lin > limits_.linMin) --f.lin;
        break;
    case EVF_COL:
        if (up && f.col < limits_.colMax) ++f.col;
        else if (!up && f.col > 0 && f.col > limits_.colMin) --f.col;
        break;
    // Wraps in both directions within 2 to 30, the same range that Enter accepts.
    case EVF_LNI: f.lni = up ? (f.lni + 1 > 30 ? 2 : f.lni + 1) : (f.lni - 1 < 2 ? 30 : f.lni - 1); break;
    case EVF_MTD:
        if (up && f.mtd < limits_.monthMax) ++f.mtd;
        else if (!up && f.mtd > 1) --f.mtd;
        break;
    case EVF_DYD:
        if (up && f.dyd < limits_.dayMax) ++f.dyd;
        else if (!up && f.dyd > 1) --f.dyd;
        break;
    case EVF_UMA: margin(f.uma, 1); break;
    case EVF_DMA: margin(f.dma, 2); break;
    case EVF_LMA: margin(f.lma, 3); break;
    case EVF_RMA: margin(f.rma, 4); break;
    case EVF_START:
    case EVF_END: {
        int& month = field == EVF_START ? start_ : end_;
        // Wraps through the year: 12 goes to 1 and 1 goes to 12.
        month = up ? (month + 1 > 12 ? 1 : month + 1) : (month - 1 < 1 ? 12 : month - 1);
        break;
    }
    default: return;
    }
    Refresh();
}

// Checks the number while it is still a long long, so a huge input is refused before it is
// narrowed to int.
std::optional<LayoutFieldIssue> CEventPrintFormatModel::Enter(EventFormatField field, long long value) {
    if (field < 0 || field >= EVF_FIELD_COUNT) return std::nullopt;
    const EventFieldRow& row = kEventFields[field];
    int max = row.max;
    // The current page limits replace the table's maxima for these four. Months and days keep a
    // maximum of at least 1, so that 1 can be entered even when the page holds none. A line count
    // under the minimum is accepted and then raised by the margin rule: 5 becomes 30 when linMin
    // is 30.
    if (field == EVF_LIN) max = std::max(limits_.linMax, 0);
    if (field == EVF_COL) max = std::max(limits_.colMax, 0);
    if (field == EVF_MTD) max = std::max(limits_.monthMax, 1);
    if (field == EVF_DYD) max = std::max(limits_.dayMax, 1);
    if (value < row.min || value > max) return LayoutFieldIssue{row.key, row.label, value, row.min, max, 0};
    int v = int(value);
    // These must return before the write through FieldOf below, which gives null for them.
    if (field == EVF_START || field == EVF_END) {
        (field == EVF_START ? start_ : end_) = v;
        return std::nullopt;
    }
    // The number is ignored without an issue, as the paper size decides the measure.
    if ((field == EVF_YLN || field == EVF_XLN) && format_.siz != 4) return std::nullopt;
    // Relies on the enum order: paper length, paper width, lines and columns come first. Lines and
    // columns are still clamped afterwards.
    if (field <= EVF_COL && v == 0) v = 10;
    *FieldOf(format_, field) = v;
    switch (field) {
    case EVF_UMA: ApplyMarginRule(1); break;
    case EVF_DMA: ApplyMarginRule(2); break;
    case EVF_LMA: ApplyMarginRule(3); break;
    case EVF_RMA: ApplyMarginRule(4); break;
    case EVF_YLN:
    case EVF_XLN:
    case EVF_LIN:
    case EVF_COL: ApplyMarginRule(0); break;
    default: break;
    }
    Refresh();
    return std::nullopt;
}

void CEventPrintFormatModel::SetPaper(int siz) {
    if (siz < 0 || siz > 4) return;
    format_.siz = siz;
    int yln = 0, xln = 0;
    // When no measures are found for the size, the present length and width stay.
    if (PaperSizeMm(siz, format_.ang, yln, xln)) {
        format_.yln = yln;
        format_.xln = xln;
    }
    ApplyMarginRule(0);
    Refresh();
}

void CEventPrintFormatModel::SetOrientation(int ang) {
    if (ang != 0 && ang != 1) return;
    format_.ang = ang;
    // Setting the paper again fetches the measures for the new orientation and refits margins and
    // limits.
    SetPaper(format_.siz);
}

void CEventPrintFormatModel::SetEventsPerDay(int evd) {
    // The monthly calendar stays at the one event a day that Open set.
    if (mode_ == kMonthly || evd < 1 || evd > 3) return;
    format_.evd = evd;
    Refresh();
}

void CEventPrintFormatModel::SetContinuous(int option) { continuous_ = option == 1 ? 1 : 0; }
void CEventPrintFormatModel::SetTitleOutput(int option) { titleOutput_ = std::clamp(option, 0, 2); }

std::optional<LayoutFieldIssue> CEventPrintFormatModel::SetTitle(const std::string& sjis) {
    // The limit counts bytes, not characters: 50 bytes hold 25 double-byte characters.
    if (sjis.size() > std::size_t(kTitleBytes))
        return LayoutFieldIssue{"ctl", "タイトル名", (long long)sjis.size(), 0, kTitleBytes, 0};
    // Cleared first so that a shorter title leaves no bytes of the former one behind.
    std::memset(format_.ctl, 0, sizeof format_.ctl);
    std::memcpy(format_.ctl, sjis.data(), sjis.size());
    return std::nullopt;
}

void CEventPrintFormatModel::SetFont(const LOGFONTA& font, bool heading) {
    (heading ? format_.headFont : format_.font) = font;
    // New metrics first, then the limits that use them, then the maxima that depend on the limits.
    MeasureFonts();
    ApplyMarginRule(0);
    Refresh();
}

std::string CEventPrintFormatModel::RangeLabel(EventFormatField field) const {
    // Months and days start at 1; fields without a movable limit get an empty label.
    int low = 1, high = 0;
    switch (field) {
    case EVF_LIN: low = limits_.linMin; high = limits_.linMax; break;
    case EVF_COL: low = limits_.colMin; high = limits_.colMax; break;
    case EVF_MTD: high = limits_.monthMax; break;
    case EVF_DYD: high = limits_.dayMax; break;
    default: return {};
    }
    return RangeLabelText(low, high);
}

// Works on a copy and changes nothing in the model, so Changed can call it at any time. The end
// month and the two options go into the extra entries, the start month into til.
EventPrintFormatRec CEventPrintFormatModel::StoredFormat() const {
    EventPrintFormatRec stored = format_;
    stored.til = start_;
    stored.extra[0] = end_;
    stored.extra[1] = continuous_;
    stored.extra[2] = titleOutput_;
    // The floor of 1 is applied last, so it wins when the page maximum is 0 or less.
    stored.mtd = std::max(std::min(stored.mtd, limits_.monthMax), 1);
    stored.dyd = std::max(std::min(stored.dyd, limits_.dayMax), 1);
    return stored;
}

bool CEventPrintFormatModel::Finish() {
    // Tested before anything is stored, so a refusal leaves the format as it was.
    if (!Printers().HasPrinter()) {
        ShowMessage(kNoDriverText, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    format_ = StoredFormat();
    DevModeRec mode = FormatDevMode(format_.siz, format_.ang, format_.yln, format_.xln);
    // dmFields tells the driver which members of the structure count; values outside these flags
    // are not taken from it.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    ApplyPrinterSelection(g_printer.g_selectedPrinter, mode);
    return true;
}
