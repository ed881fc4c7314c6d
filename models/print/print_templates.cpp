/*
 * Keeps the template list of one print kind and turns a template into something the printer can
 * take. The kind, the week and the printer margins are members that loading reads, so they must be
 * set before the list is loaded, and a template is selected only after that. Two calculations run
 * in opposite directions: FitTemplateFont starts from the content's lines and columns and looks
 * for a font, while ComputeAutoLayout starts from the font and looks for the counts a page can
 * hold. Both change the record passed in, which may be the list's own, and both need a printer to
 * measure on.
 */
#include "models/print/default_templates.h"
#include "models/print/print_templates.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "data/files/file_util.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "data/host/styled_line.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"
#include "models/print/page_bounds.h"
#include "models/print/printer.h"
#include "models/print/timetable_pages.h"

namespace {
// Kept free in each direction besides the margins: paper 210 mm high with margins of 10 and 10
// leaves 180 mm for the content.
constexpr int kFreeMm = 10;
// A slot with this school state is left out of the content's size when bit 0 of prn is set (see
// Usable).
constexpr int kUnusableSchoolSlot = -11;
constexpr char kBadMenuNumber[] = "メニュー番号が不正です。";
constexpr char kDisplayCaption[] = "時間割表示";

// At least 1, so that tables and loops over the periods have a row even before the setting is
// filled in.
int Ppd() { return std::max(g_settings.g_periodsPerDay, 1); }

// The cast matters: std::toupper is undefined for a negative char, which a byte above 0x7F can be.
// The result serves comparisons; listed names keep their own case.
std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// True when text with its ASCII letters made capitals is upper.
bool UpperIs(std::string_view text, std::string_view upper) {
    // The sizes are compared first because std::equal reads as many characters of upper as text
    // has. Just text is raised, so upper must come in capitals already.
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(), [](char c, char u) {
               return char(std::toupper(static_cast<unsigned char>(c))) == u;
           });
}

// The date and time texts of a file's last write, local time.
void FileTimeTexts(const fs::path& path, std::string& date, std::string& time) {
    // On a failure both texts stay as they were, which is empty for a new record.
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec) return;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    const std::tm* local = std::localtime(&t);
    if (!local) return;
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
    date = text;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local->tm_hour, local->tm_min, local->tm_sec);
    time = text;
}


// The width of the teacher items on a one-entity grid's name line, for the auto-calculation.
int GridItemWidth(int mcf) {
    // Adds up the parts that the bits of mcf switch on: 0x5 gives 1 + 3 + 9 = 13, 0x1D gives 1 + 3
    // + 4 + 3 = 11.
    int w = 1;
    if (mcf & 0x1) w += 3;
    // Bits 2 and 3 are read as a pair: 0x4 adds 9, both together add 4, and 0x8 alone adds
    // nothing.
    if ((mcf & 0xC) == 0x4) w += 9;
    if ((mcf & 0xC) == 0xC) w += 4;
    if (mcf & 0x10) w += 3;
    return w;
}

// The most lines of a selected room's table: per period its busiest day's lessons (at least one).
int TallestRoom(int week, const std::vector<int>& rooms) {
    // The second week's days follow those of the first in the grids, so its day numbers are
    // shifted; weeks 0 and 2 start at day 1.
    const int days = PrintedWeekDays(week), offset = week == 1 ? g_settings.g_week1Days : 0;
    int tallest = 0;
    for (int room : rooms) {
        int lines = 0;
        for (int p = 1; p <= Ppd(); ++p) {
            // An empty period still takes a line. Two periods whose busiest days hold 3 and 0
            // lessons make 3 + 1 = 4 lines.
            int most = 1;
            for (int d = 1; d <= days; ++d) most = std::max(most, GetRoomCellCount(room, d + offset, p));
            lines += most;
        }
        tallest = std::max(tallest, lines);
    }
    return tallest;
}

// With bit 0 of prn clear each slot counts, whatever its state.
bool Usable(const DisplayLayoutRec& l, int day, int period) {
    return !(l.prn & 1) || GetSchoolSlotState(day, period) != kUnusableSchoolSlot;
}

// A printer font of the template's face, height in printer pixels; its width and line height.
struct PrinterFont {
    int charWidth = 0;
    int lineHeight = 0;
    int dpiX = 0, dpiY = 0;
};
// Measures the font on a printer set to the template's paper and also leaves the result in
// g_printer. The values in out are at least 1, since the callers divide by them; the context
// belongs to the printer object and ends with it.
bool MeasureOnPrinter(const PrintFormatRec& f, LOGFONTA font, PrinterFont& out) {
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(FormatDevMode(f.siz, f.ang, f.yln, f.xln));
    if (!printer) return false;
    IDrawContext& dc = printer->DC();
    out.dpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    out.dpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    dc.SelectFont(font);
    const TEXTMETRICA tm = dc.GetTextMetrics();
    out.charWidth = std::max(tm.tmAveCharWidth, 1);
    out.lineHeight = std::max(tm.tmHeight + tm.tmExternalLeading, 1);
    g_printer.g_printerDpiX = out.dpiX;
    g_printer.g_printerDpiY = out.dpiY;
    g_printer.g_printerCharWidth = tm.tmAveCharWidth;
    g_printer.g_printerLineHeight = tm.tmHeight + tm.tmExternalLeading;
    return true;
}

// 0 can only mean that there is no printer, because a measured resolution is raised to at least 1.
int PrinterDpiY(const PrintFormatRec& f) {
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(FormatDevMode(f.siz, f.ang, f.yln, f.xln));
    return printer ? std::max(printer->DC().GetDeviceCaps(LOGPIXELSY), 1) : 0;
}
}  // namespace

int CPrintTemplateModel::SetPrintKind(int screen, bool printToolMode) {
    // The codes are exchanged before the check, so what is checked and stored is the print tool's
    // code.
    if (printToolMode) {
        if (screen == 502) screen = 516;
        else if (screen == 504) screen = 517;
        else if (screen == 506) screen = 518;
    }
    static constexpr int kValid[] = {501, 510, 511, 503, 512, 513, 505, 514, 515, 560,
                                     561, 562, 502, 516, 504, 517, 506, 518, 557, 558};
    if (std::find(std::begin(kValid), std::end(kValid), screen) == std::end(kValid)) return 1;
    screen_ = screen;
    return 0;
}

int CPrintTemplateModel::KindNumber() const { return SelectedTemplateKind(screen_, false); }

std::string CPrintTemplateModel::FilePrefix() const {
    // The closing hyphen keeps the kinds apart: "KLMPRN1-" does not match the files of kind 10,
    // which start with "KLMPRN10-".
    const int k = KindNumber();
    return k > 0 ? "KLMPRN" + std::to_string(k) + "-" : std::string();
}

int CPrintTemplateModel::SetWeek(int week) {
    if (week < 0 || week > 2) return 1;
    week_ = week;
    return 0;
}

void CPrintTemplateModel::MeasurePrinterMargins() {
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(FormatDevMode(0, 1, 210, 297));
    // Without a printer the margins keep their former values.
    if (!printer) return;
    IDrawContext& dc = printer->DC();
    const double dpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1), dpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    // The offset comes in device pixels and is rounded to whole millimetres: 100 pixels at 600 dpi
    // are 4.23 mm, stored as 4.
    left_ = int(dc.GetDeviceCaps(PHYSICALOFFSETX) / dpiX * 25.4 + 0.5);
    top_ = int(dc.GetDeviceCaps(PHYSICALOFFSETY) / dpiY * 25.4 + 0.5);
    // HORZSIZE is the printable width in millimetres, so the far margin is what remains of the
    // paper: 297 - 4 - 289 = 4. The left margin must therefore be known first, as the top one must
    // for the bottom.
    right_ = 297 - left_ - dc.GetDeviceCaps(HORZSIZE);
    bottom_ = 210 - top_ - dc.GetDeviceCaps(VERTSIZE);
}

void CPrintTemplateModel::LoadTemplateList() {
    // Pointers handed out by GetTemplate and GetTemplateList point into this vector and end here.
    // The selection ends too, but currentName_ stays, so SelectTemplateByName can find the same
    // template again after a reload.
    templates_.clear();
    selected_ = -1;
    const std::string prefix = FilePrefix();
    if (prefix.empty()) {
        ShowMessage(kBadMenuNumber, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    // The kind's files in the order of their names (the order of a folder's listing is no order).
    // The names are those of the listing the command keeps, each looked at where it stands: the
    // thousands of timetables of a folder part from the prefix at their first bytes.
    std::vector<std::string> names;
    // The callback collects the names as a side effect and gives false for each entry, so the
    // result says nothing and is dropped.
    static_cast<void>(AnyFolderEntry(g_settings.g_dataFolder, [&](std::string_view name) {
        std::error_code ec;
        // The size test asks for at least one character between the prefix and the extension and
        // keeps both substr calls within the name. The file system is asked last, for names that
        // already match.
        if (name.size() > prefix.size() + 4 && UpperIs(name.substr(0, prefix.size()), prefix) &&
            UpperIs(name.substr(name.size() - 4), ".DAT") &&
            fs::is_regular_file(g_settings.g_dataFolder / std::string(name), ec))
            names.emplace_back(name);
        return false;
    }));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    // The default template stays listed however many the kind has.
    const std::string defaultName = Upper(DefaultTemplateFileName(KindNumber()));
    // Of 20 files including the default, the default and the first 15 others stay; without a
    // default, the first 16. The sorted order is kept.
    if (int(names.size()) > kMaxTemplates) {
        std::vector<std::string> kept;
        const bool hasDefault = std::any_of(names.begin(), names.end(), [&](const auto& n) { return Upper(n) == defaultName; });
        int others = 0;
        for (const std::string& n : names) {
            if (Upper(n) == defaultName) kept.push_back(n);
            else if (others < kMaxTemplates - (hasDefault ? 1 : 0)) {
                kept.push_back(n);
                ++others;
            }
        }
        names = kept;
    }
    for (const std::string& name : names) {
        PrintTemplateRec rec;
        // The defaults must be in place before the file is read, since the file's values are laid
        // over them.
        InitTemplateDefaults(KindNumber(), rec.layout, rec.format);
        // The defaults are those of the week printed.
        if (IsOneEntityPrintKind(screen_)) rec.layout.xx = PrintedWeekDays(week_);
        FileTimeTexts(g_settings.g_dataFolder / name, rec.date, rec.time);
        rec.fileName = name;
        // The reader takes the name without its ".DAT". A file that cannot be read is left out of
        // the list, so the list can be shorter than the names found.
        if (ReadCheckedLayoutFile(g_settings.g_dataFolder, name.substr(0, name.size() - 4), rec.layout, rec.format,
                                  &rec.refused) != LAYOUT_FILE_READ)
            continue;
        // From here the margins count from the paper's edge, which is how the fitting subtracts
        // them from the full paper size.
        rec.format.uma += top_;
        rec.format.dma += bottom_;
        rec.format.lma += left_;
        rec.format.rma += right_;
        templates_.push_back(std::move(rec));
    }
}

void CPrintTemplateModel::SelectTemplate(int index) {
    // An index outside the list leaves both the selection and the current name alone.
    if (index < 0 || index >= int(templates_.size())) return;
    selected_ = index;
    currentName_ = templates_[std::size_t(index)].fileName;
}

void CPrintTemplateModel::SelectTemplateByName() {
    if (!currentName_.empty()) {
        // Since containing is enough and case is ignored, "klmprn1-002" finds "KLMPRN1-002.DAT".
        const std::string wanted = Upper(currentName_);
        for (std::size_t i = 0; i < templates_.size(); ++i)
            if (Upper(templates_[i].fileName).find(wanted) != std::string::npos) {
                SelectTemplate(int(i));
                return;
            }
    }
    SelectDefaultTemplate();
}

void CPrintTemplateModel::SelectDefaultTemplate() {
    const std::string name = DefaultTemplateFileName(KindNumber());
    // With an empty list the default's name stays current although nothing is selected; otherwise
    // the name is replaced below by that of the file really selected.
    currentName_ = name;
    selected_ = templates_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (Upper(templates_[i].fileName) == Upper(name)) selected_ = int(i);
    if (selected_ >= 0) currentName_ = templates_[std::size_t(selected_)].fileName;
}

PrintTemplateRec* CPrintTemplateModel::GetTemplate(int index) {
    if (index < 0 || index >= int(templates_.size())) return nullptr;
    // This is the list's own record, so a fit done through the pointer changes the listed
    // template.
    return &templates_[std::size_t(index)];
}

std::vector<PrintTemplateRec*> CPrintTemplateModel::GetTemplateList() {
    std::vector<PrintTemplateRec*> list;
    for (PrintTemplateRec& rec : templates_) list.push_back(&rec);
    return list;
}

int CPrintTemplateModel::ValidateTemplate(const PrintTemplateRec& record, bool messages) const {
    return ValidatePrintLayout(screen_, week_, record.layout, record.format, record.refused, record.fileName, messages);
}

int ValidatePrintLayout(int screen, int week, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                        const std::vector<LayoutFieldIssue>& refused, const std::string& fileName, bool messages) {
    const int kind = EntityKindOfScreen(screen);
    // Gives 1 with or without a box, so a silent check reaches the same verdict as one with
    // messages.
    auto fail = [&](const char* text, const char* caption) {
        if (messages) ShowMessage(text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return 1;
    };
    // Missing entities are reported before anything about the template, because no setting could
    // make such a print possible.
    if (EntityCount(kind) == 0) {
        switch (kind) {
        case SHEET_CLASSES: return fail("クラス情報が登録されていません。", kDisplayCaption);
        case SHEET_TEACHERS: return fail("先生情報が登録されていません。", kDisplayCaption);
        case SHEET_ROOMS: return fail("教室情報が登録されていません。", kDisplayCaption);
        default: return fail("生徒情報が登録されていません。", kDisplayCaption);
        }
    }
    if (layout.xsu > 0 && layout.ysu > 0) return CheckPrintLayout(layout, format, week, true, refused, fileName, messages);
    // From here on xsu or ysu is 0 or less, and the kind merely decides how the message names the
    // two counts.
    if (IsOneEntityPrintKind(screen)) return fail("横、もしくは縦の表数の設定が0になっています。", LevelCaption());
    switch (kind) {
    case SHEET_CLASSES: return fail("1ページに印刷するクラス数、もしくは曜日数の設定が0になっています。", LevelCaption());
    case SHEET_TEACHERS: return fail("1ページに印刷する先生数、もしくは曜日数の設定が0になっています。", LevelCaption());
    case SHEET_ROOMS: return fail("1ページに印刷する教室数、もしくは曜日数の設定が0になっています。", LevelCaption());
    default: return fail("1ページに印刷する生徒数、もしくは曜日数の設定が0になっています。", LevelCaption());
    }
}

void CPrintTemplateModel::CountPages(const PrintTemplateRec& record) {
    // For any other screen the former page count stays.
    if (!IsAllEntityPrintKind(screen_) && !IsOneEntityPrintKind(screen_)) return;
    pages_ = CountTimetablePages(record.layout, record.format, screen_, week_, g_printer.g_screenDpiY);
}

// ---------------------------------------------------------------------------------------------
// Auto-calculating templates

void CPrintTemplateModel::ContentSize(PrintTemplateRec& record) const {
    // Overwrites the counts in the record with those of the whole content, and sets f.col and
    // f.lin to its width in characters and its height in lines, for FitTemplateFont to divide the
    // paper by.
    DisplayLayoutRec& l = record.layout;
    PrintFormatRec& f = record.format;
    const int days = PrintedWeekDays(week_);
    const int kind = EntityKindOfScreen(screen_);
    if (l.pat % 100 >= 20 || IsOneEntityPrintKind(screen_)) {
        l.mch = 4;
        l.xx = days;
        l.yy = Ppd();
        int rows = Ppd();
        // A room can hold several lessons in a period, so its table can be higher than the number
        // of periods; the tallest selected room decides for all.
        if (kind == SHEET_ROOMS) rows = std::max(rows, TallestRoom(week_, SelectedPrintEntities(SHEET_ROOMS, false)));
        // With ml 1, mm 10 and five days this is 4 + 1 + 11 * 5 + 1 = 61.
        f.col = l.mch + l.ml + (l.ml + l.mm) * l.xx + 1;
        // With ksu 3 and six rows this is 18 + 6 = 24, or 20 when til is 2.
        f.lin = l.ksu * rows + (f.til == 2 ? 2 : 6);
        // When the teacher items no longer fit beside the rest of the name line, they are given a
        // line of their own.
        if (l.mc + GridItemWidth(l.mcf) + l.ml + 1 >= f.col - 1) ++f.lin;
        l.xsu = l.ysu = 1;
        return;
    }
    const int n = int(SelectedPrintEntities(kind, true).size());
    const int offset = week_ == 1 ? g_settings.g_week1Days : 0;
    // Counts the slots of the printed days that take up space: five days of six periods with two
    // left out give 28.
    int usable = 0;
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= Ppd(); ++p)
            if (Usable(l, d + offset, p)) ++usable;
    l.mch = RowHeaderWidth(l);
    if (l.ty != 2) {
        // The printed all-rooms table gives a room a row for each lesson of its fullest column: the
        // content is that many rows, or the font fitted for one row a room would spill rooms over.
        const int sheetRows = AllEntitySheetRows(l, screen_, week_);
        // xx counts all the slots, while the width below is made of the usable ones alone.
        l.xx = days * Ppd();
        l.sx = 0;
        f.col = l.ml + (l.ml + l.mm) * usable + l.mch + 1;
        f.lin = l.ksu * sheetRows + (f.til == 2 ? 2 : 4);
        l.xsu = days;
        l.ysu = sheetRows;
        return;
    }
    // The table is turned here: entities run across and the slots run down, so n sets the width
    // and the slots set the height.
    l.yy = days * Ppd();
    l.sy = 0;
    f.col = (l.ml + l.mm) * n + 3 * l.ml + 4;
    int rows = usable;
    if (kind == SHEET_ROOMS) {
        rows = 0;
        const std::vector<int> rooms = SelectedPrintEntities(SHEET_ROOMS, true);
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= Ppd(); ++p) {
                if (!Usable(l, d + offset, p)) continue;
                // Each usable slot is as high as its fullest room: rooms with 0, 1 and 2 lessons
                // make it two rows, and empty rooms still make it one.
                int most = 1;
                for (int r : rooms) most = std::max(most, GetRoomCellCount(r, d + offset, p));
                rows += most;
            }
    }
    // The header now lies above the columns, so mch adds to the height: 3 * 30 + 4 + 2 = 96.
    f.lin = l.ksu * rows + l.mch + (f.til == 2 ? 0 : 2);
    l.xsu = n;
    l.ysu = days;
}

int CPrintTemplateModel::FitTemplateFont(PrintTemplateRec& record) {
    if (record.format.type != TEMPLATE_AUTO) return FIT_NOT_AUTO;
    const int savedOutput = g_drawing.g_pageOutput;
    g_drawing.g_pageOutput = 1;
    // The former value comes back on each return path. The nested call below saves and restores
    // the 1 set here, and the outer call then restores the caller's value.
    struct Restore {
        int value;
        ~Restore() { g_drawing.g_pageOutput = value; }
    };
    const Restore restore{savedOutput};

    DisplayLayoutRec& l = record.layout;
    PrintFormatRec& f = record.format;
    const double freeHeight = f.yln - f.dma - f.uma - kFreeMm;
    const double freeWidth = f.xln - f.rma - f.lma - kFreeMm;
    ContentSize(record);
    const int dpiY = PrinterDpiY(f);
    if (dpiY == 0) {
        ShowAppMessage(kMsgNoPrinter);
        return FIT_NO_PRINTER;
    }
    const int screenX = g_printer.g_screenDpiX, screenY = g_printer.g_screenDpiY;
    // The trial font is 11 screen pixels high, turned into printer pixels: 69 at 600 dpi against a
    // 96 dpi screen. If even this does not fit, the template counts as too small.
    f.font.lfHeight = MulDiv(11, dpiY, screenY);
    PrinterFont pf;
    if (!MeasureOnPrinter(f, f.font, pf)) {
        ShowAppMessage(kMsgNoPrinter);
        return FIT_NO_PRINTER;
    }
    const double perMmX = pf.dpiX / 25.4, perMmY = pf.dpiY / 25.4;
    // a is the printer pixels there are for one column and b those for one line. At 600 dpi, 267
    // mm over 100 columns give about 63, and 180 mm over 40 lines give about 105.9.
    const double a = freeWidth / std::max(f.col, 1) * perMmX;
    const double b = ((freeHeight - perMmY / std::max(f.lin, 1)) / std::max(f.lin, 1)) * perMmY;
    if (a >= pf.charWidth && pf.lineHeight <= b) {
        // A character is taken as half as wide as high, so the height is held to twice the column
        // width when the columns are the tighter side. With a 63 and b 105.9 half the height is
        // 53, so the height is 105.
        const int height = int((b + 1) * 0.5) > int(a) ? 2 * int(a) : int(b);
        const int points = MulDiv(height, 72, pf.dpiY);
        // One point is held back, but not below 8 points. A height of 105 at 600 dpi is 13 points,
        // so 12 are used, stored as 16 pixels at 96 dpi; 8 points give 11, the trial height.
        f.font.lfHeight = points > 8 ? MulDiv(points - 1, 96, 72) : MulDiv(8, 96, 72);
        f.font.lfWidth = 0;
        return FIT_FITTED;
    }
    f.font.lfWidth = 0;
    // The record must leave in screen units again, because ComputeAutoLayout scales its font to
    // the printer once more.
    ScaleSizeFromDevice(f.font, screenX, screenY, pf.dpiX, pf.dpiY);
    // Another round helps only when the width was the obstacle and mm can still shrink. As mm is 5
    // in that round, it cannot start a third.
    if (a >= pf.charWidth || l.mm <= 5) return FIT_TOO_SMALL;
    // Narrower cells with abbreviated names, and the whole calculation once more.
    l.mm = 5;
    l.flgl = l.flgt = l.flgc = l.flgr = l.flgs = 1;
    return FitTemplateFont(record);
}

int CPrintTemplateModel::ComputeAutoLayout(PrintTemplateRec& record) {
    DisplayLayoutRec& l = record.layout;
    PrintFormatRec& f = record.format;
    // Taken before the counts are overwritten. After FitTemplateFont they are those of the whole
    // content, so a result of 1 then means that it fits one page.
    const int oldAcross = l.xsu, oldDown = l.ysu;
    // A copy is scaled to the printer; the template's own font stays in screen units.
    LOGFONTA font = f.font;
    const int dpiY = PrinterDpiY(f);
    if (dpiY == 0) {
        ShowAppMessage(kMsgNoPrinter);
        return 0;
    }
    PrinterFont pf;
    ScaleSizeToDevice(font, g_printer.g_screenDpiX, g_printer.g_screenDpiY, dpiY, dpiY);
    if (!MeasureOnPrinter(f, font, pf)) {
        ShowAppMessage(kMsgNoPrinter);
        return 0;
    }
    if (f.siz == 4) {
        // The paper lengths are in millimetres and are passed on in tenths: 297 becomes 2970.
        g_printer.g_customPaperLength = f.yln * 10;
        g_printer.g_customPaperWidth = f.xln * 10;
    }
    const double freeHeight = f.yln - f.dma - f.uma - kFreeMm;
    const double freeWidth = f.xln - f.rma - f.lma - kFreeMm;
    // With 180 mm free, 600 dpi and lines of 69 pixels, 61 whole lines fit; a part of a line is
    // dropped.
    f.lin = std::max(1, int(freeHeight * pf.dpiY / 25.4 / pf.lineHeight));
    f.col = std::max(1, int(freeWidth * pf.dpiX / 25.4 / pf.charWidth));
    PageBounds bounds;
    ComputePageMaxima(screen_, week_, l, f, {pf.dpiX, pf.dpiY, pf.charWidth, pf.lineHeight}, true, bounds);
    // A count of 0 can remain when not even one table or entity fits, and ValidatePrintLayout then
    // refuses the print.
    l.xsu = std::max(bounds.firstMax, 0);
    l.ysu = std::max(bounds.secondMax, 0);
    return l.xsu >= oldAcross && l.ysu >= oldDown ? 1 : 0;
}
