#include "models/print/default_templates.h"
#include "models/print/view_print.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "data/host/message_service.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/page_bounds.h"
#include "models/print/print_templates.h"
#include "models/print/timetable_pages.h"

namespace {
constexpr std::size_t kCodeBytes = 10;

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The layout and format of a view that has no templates (the comparisons): the view's own when it
// gave them, else those of its display settings file, with the values of the file that were out
// of range.
bool ViewOwnLayout(const ViewPrintOptions& options, TimetablePrintRequest& request,
                   std::vector<LayoutFieldIssue>& refused, std::string& fileName) {
    const int screen = options.screen;
    if (!FindDisplayScreen(screen)) return false;
    if (options.own) {
        request.layout = options.own->layout;
        request.format = options.own->format;
        fileName = ComparisonSettingsName(screen) + ".DAT";
        return true;
    }
    fileName = LoadDisplayLayout(screen, request.layout, request.format, nullptr, &refused) + ".DAT";
    return true;
}
}  // namespace

int CheckViewPageCounts(int screen, const DisplayLayoutRec& layout, bool preview) {
    const int kind = EntityKindOfScreen(screen);
    const bool compare = IsComparisonScreen(screen);
    const bool oneEntity = IsOneEntityPrintKind(screen);
    auto refuse = [](const char* text, const char* caption) {
        ShowMessage(text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return 1;
    };
    if (!compare && EntityCount(kind) == 0) {
        switch (kind) {
        case SHEET_CLASSES: return refuse("クラス情報が登録されていません。", "時間割表示");
        case SHEET_TEACHERS: return refuse("先生情報が登録されていません。", "時間割表示");
        case SHEET_ROOMS: return refuse("教室情報が登録されていません。", "時間割表示");
        default: return refuse("生徒情報が登録されていません。", "時間割表示");
        }
    }
    if (oneEntity) {
        if (layout.xsu <= 0) return refuse("横の表数が０になっています。", "時間割表示");
        if (layout.ysu <= 0) return refuse("縦の表数が０になっています。", "時間割表示");
        return 0;
    }
    // The days a page holds run across a horizontal sheet and down a vertical one.
    const bool horizontal = layout.ty != 2;
    const int days = horizontal ? layout.xsu : layout.ysu, entities = horizontal ? layout.ysu : layout.xsu;
    if (!compare) {
        if (days <= 0)
            return refuse("書式設定で曜日数が「0」になっています。\n曜日数には「1」以上の数値を指定してください。", "時間割表示");
        if (entities <= 0)
            return refuse("書式設定でクラス数が「0」になっています。\nクラス数には「1」以上の数値を指定してください。",
                          "時間割表示");
        return 0;
    }
    // The comparison's preview words its two captions apart, the other way round on a vertical sheet.
    const char* first = "時間割比較表示";
    const char* second = preview ? "時間比較割表示" : "時間割比較表示";
    if (preview && !horizontal) std::swap(first, second);
    if (days <= 0) return refuse("曜日数が０になっています。", first);
    if (entities <= 0) return refuse("クラス数が０になっています。", second);
    return 0;
}

int PrepareViewPrint(const ViewPrintOptions& options, TimetablePrintRequest& request, int* pages) {
    request.screen = options.screen;
    request.week = options.week;
    request.firstPage = options.firstPage;
    request.lastPage = options.lastPage;
    CPrintTemplateModel model;
    if (model.SetPrintKind(options.screen, options.printToolMode) != 0) {
        std::vector<LayoutFieldIssue> refused;
        std::string fileName;
        if (!ViewOwnLayout(options, request, refused, fileName)) return PRINT_NOT_PRINTABLE;
        const bool printKind = IsAllEntityPrintKind(request.screen) || IsOneEntityPrintKind(request.screen);
        if (printKind && CheckViewPageCounts(request.screen, request.layout, options.preview) != 0) return PRINT_REFUSED;
        if (printKind &&
            ValidatePrintLayout(request.screen, request.week, request.layout, request.format, refused, fileName, true) != 0)
            return PRINT_REFUSED;
    } else {
        request.screen = model.PrintKind();
        model.SetMode(1);
        model.SetCurrentName(options.templateName);
        (void)model.SetWeek(options.week);
        model.MeasurePrinterMargins();
        model.LoadTemplateList();
        model.SelectTemplateByName();
        if (options.templateRequired && !options.templateName.empty() &&
            Upper(model.GetSelectedName()).find(Upper(options.templateName)) == std::string::npos)
            return PRINT_NO_TEMPLATE;
        PrintTemplateRec record;
        if (const PrintTemplateRec* chosen = model.GetTemplate(model.GetSelectedIndex())) {
            record = *chosen;
        } else {
            // A folder the program never started in has no templates yet: the kind's defaults.
            InitTemplateDefaults(model.KindNumber(), record.layout, record.format);
        }
        if (CheckViewPageCounts(request.screen, record.layout, options.preview) != 0) return PRINT_REFUSED;
        const int fit = model.FitTemplateFont(record);
        if (fit == FIT_NO_PRINTER) return PRINT_NO_PRINTER;
        if (fit == FIT_TOO_SMALL && model.ComputeAutoLayout(record) == 0 && !Printers().HasPrinter())
            return PRINT_NO_PRINTER;
        if (model.ValidateTemplate(record, true) != 0) return PRINT_REFUSED;
        request.layout = record.layout;
        request.format = record.format;
    }
    if (!IsAllEntityPrintKind(request.screen) && !IsOneEntityPrintKind(request.screen)) return PRINT_NOT_PRINTABLE;
    const int count = CountTimetablePages(request.layout, request.format, request.screen, request.week,
                                          g_printer.g_screenDpiY);
    if (pages) *pages = count;
    return count > 0 ? PRINT_DONE : PRINT_NO_PAGES;
}

int PrintTimetableView(const ViewPrintOptions& options, IPrintJobHost& host) {
    TimetablePrintRequest request;
    const int prepared = PrepareViewPrint(options, request);
    if (prepared != PRINT_DONE) return prepared;
    return PrintTimetablePages(request, host);
}

bool SelectOnlyEntity(int kind, const std::string& code, bool allEntities) {
    const int count = EntityCount(kind);
    int found = 0;
    for (int n = 1; n <= count && found == 0; ++n) {
        const char* c = EntityCode(kind, n);
        if (c && TrimmedText(std::string_view(c, strnlen(c, kCodeBytes))) == TrimmedText(code)) found = n;
    }
    if (found == 0) return false;
    std::vector<int>& selection = allEntities ? AllEntitySelection(kind) : OneEntitySelection(kind);
    if (int(selection.size()) < count) selection.resize(std::size_t(count), 0);
    for (int n = 1; n <= count; ++n) selection[std::size_t(n - 1)] = n == found ? 1 : 0;
    return true;
}
