#include "models/print/timetable_text.h"

#include "data/files/replace_file.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "data/host/message_service.h"
#include "data/state.h"
#include "data/host/styled_line.h"
#include "engine/cell_contents.h"
#include "engine/xml_text.h"
#include "data/timetable/grids.h"
#include "models/display/all_sheet.h"
#include "models/display/entity_grid.h"
#include "models/print/layout_fields.h"
#include "models/print/page_bounds.h"
#include "models/print/report_writer.h"
#include "models/print/timetable_pages.h"

namespace {
constexpr char kCaption[] = "書式設定";
constexpr char kCreateFailed[] = "ファイルの作成に失敗しました。";
constexpr char kFinished[] = "ファイリングが終了しました。";
constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました。";
constexpr char kStyleSheetName[] = "XMLファイルはスタイルシート（.xsl、style.css）と\n同じ名前にはできません。";
constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n";

void Tell(const char* text, unsigned icon = MB_ICONINFORMATION) { ShowMessage(text, kCaption, MB_OK | icon | MB_TASKMODAL); }

int Ppd() { return std::max(g_settings.g_periodsPerDay, 1); }

bool TitleDue(const PrintFormatRec& f, int page) { return f.til == 0 || (f.til == 1 && page == 1); }

// The flags of a run, set for it and given back whatever happens.
class ExportRun {
public:
    ExportRun(int exportKind, int filingKind)
        : kind_(g_report.g_exportKind), filing_(g_report.g_filingKind), page_(g_drawing.g_pageOutput) {
        g_report.g_exportKind = exportKind;
        g_report.g_filingKind = filingKind;
        g_drawing.g_pageOutput = 1;
    }
    ~ExportRun() {
        g_report.g_exportKind = kind_;
        g_report.g_filingKind = filing_;
        g_drawing.g_pageOutput = page_;
    }

private:
    int kind_, filing_, page_;
};

// The heading of a one-entity grid: the name in mc bytes; a teacher's with the bracketed items.
std::string GridHeading(const DisplayLayoutRec& l, int kind, int entity, bool comma) {
    std::string name = TrimmedText(FitText(EntityName(kind, entity, false), l.mc));
    if (kind == SHEET_TEACHERS) name += TeacherHeaderItems(entity, l, comma);
    return name;
}

int ClassRowOf(int kind, int entity, int& studentRow) {
    studentRow = -1;
    if (kind != SHEET_STUDENTS) return entity;
    studentRow = StudentHeadRow(entity);
    return StudentClassRow(entity);
}

// One cell of a grid into the export lines at the column.
void WriteGridCell(const DisplayEnv& env, const DisplayLayoutRec& l, int kind, int entity, int day, int period,
                   int column) {
    if (kind == SHEET_CLASSES || kind == SHEET_STUDENTS) {
        int studentRow = -1;
        const int classRow = ClassRowOf(kind, entity, studentRow);
        if (classRow <= 0) return;
        TimetableCellRec cell = ClassCellRec(env, l, classRow, day, period, 0, 0);
        cell.studentRow = studentRow;
        cell.textColumn = column;
        DrawTimetableCell(cell);
        return;
    }
    DrawTeacherRoomCell(env, entity, day, period, 0, 0, kind == SHEET_TEACHERS ? GRID_TYPE_TEACHER : GRID_TYPE_ROOM, l,
                        1, 0, column);
}

// The grids of the one-entity kinds, xsu across and ysu down a page.
void WriteGrids(const DisplayEnv& env, DisplayLayoutRec& l, const PrintFormatRec& f, int kind, int week,
                ISheetTextWriter& out) {
    const std::vector<int> entities = SelectedPrintEntities(kind, false);
    const int days = PrintedWeekDays(week), offset = week == 1 ? g_settings.g_week1Days : 0;
    l.xx = days;
    l.yy = Ppd();
    l.sx = l.sy = 0;
    const int across = std::max(l.xsu, 1), perPage = across * std::max(l.ysu, 1);
    const int width = (l.mm + l.ml) * days + l.ml + 4;
    const int ksu = std::clamp(l.ksu, 1, 3);
    const bool xml = env.XmlExport(), comma = env.output->commaSeparated;
    for (std::size_t first = 0; first < entities.size(); first += std::size_t(across)) {
        const std::size_t last = std::min(entities.size(), first + std::size_t(across));
        const int page = int(first) / perPage + 1;
        if (int(first) % perPage == 0 && TitleDue(f, page) && !xml) WriteTimetablePageHeader(page, f, out);
        // Headings: the names (a teacher's items on a second line when a narrow grid cannot hold
        // them beside the name, in the blank-separated form), then the day names.
        std::string names, items, dayLine;
        for (std::size_t i = first; i < last; ++i) {
            const int x = int(i - first) * (width + 2) + 2;
            const int e = entities[i];
            const std::string name = TrimmedText(FitText(EntityName(kind, e, false), l.mc));
            if (kind == SHEET_TEACHERS) {
                const std::string bracket = TeacherHeaderItems(e, l, comma);
                if (!comma && width <= l.mc + l.ml + 1 + int(bracket.size())) {
                    PutAtColumn(names, x, name);
                    PutAtColumn(items, x, bracket);
                } else {
                    PutAtColumn(names, x, name + bracket);
                }
            } else {
                PutAtColumn(names, std::max(x + width / 2 - l.mc / 2, 0), name);
            }
            if (comma && l.ml != 0) PutAtColumn(names, x + width, ",");
            FormatTextDayHeader(l, x, week, dayLine, comma);
        }
        if (!xml) {
            out.WriteLine(names);
            if (!items.empty()) out.WriteLine(items);
            out.WriteLine(dayLine);
        }
        for (int p = 1; p <= Ppd(); ++p) {
            env.output->lines = {};
            if (xml) out.WriteLine("<rowdata>");
            for (std::size_t i = first; i < last; ++i) {
                const int x = int(i - first) * (width + 2) + 2;
                const int e = entities[i];
                if (!xml) PutAtColumn(env.output->lines[0], x, PeriodName(p));
                for (int d = 1; d <= days; ++d) {
                    WriteGridCell(env, l, kind, e, d + offset, p, x + (l.mm + l.ml) * (d - 1) + 2 * l.ml + 4);
                    if (!xml) continue;
                    out.WriteLine("<piece>");
                    out.WriteLine("<title>" + XmlEscaped(GridHeading(l, kind, e, true)) + "</title>");
                    out.WriteLine("<day>" + XmlEscaped(TrimmedText(DayName(d + offset))) + "</day>");
                    out.WriteLine("<period>" + XmlEscaped(TrimmedText(PeriodName(p))) + "</period>");
                    for (std::string& line : env.output->lines) {
                        if (!line.empty()) out.WriteLine(line);
                        line.clear();
                    }
                    out.WriteLine("</piece>");
                }
            }
            if (xml) {
                out.WriteLine("</rowdata>");
                continue;
            }
            for (int u = 0; u < ksu; ++u) out.WriteLine(env.output->lines[std::size_t(u)]);
        }
    }
}

// A shipped style file copied beside the export through the safe writer (never through a link
// standing under the name).
bool CopyStyleFile(const fs::path& from, const fs::path& to) {
    std::string bytes;
    fs::path temp = to;
    temp += ".$$$";
    return ReadWholeFile(from, bytes) && WriteWholeFile(to, temp, bytes);
}
}  // namespace

ReportFileWriter::~ReportFileWriter() {
    if (out_.IsOpen() && !temp_.empty()) out_.Discard();
}

bool ReportFileWriter::Open(const fs::path& path) {
    target_ = path;
    temp_.clear();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status) && !fs::is_directory(status)) {
        device_.open(path, std::ios::binary);
        good_ = device_.is_open();
        return good_;
    }
    temp_ = path;
    temp_ += ".$$$";
    good_ = out_.Open(temp_);
    if (!good_) temp_.clear();
    return good_;
}

bool ReportFileWriter::WriteLine(const std::string& line) {
    const std::size_t end = line.find_last_not_of(' ');
    return WriteRaw((end == std::string::npos ? std::string() : line.substr(0, end + 1)) + "\r\n");
}

bool ReportFileWriter::WriteRaw(const std::string& text) {
    if (!good_) return false;
    if (device_.is_open()) {
        device_.write(text.data(), std::streamsize(text.size()));
        good_ = bool(device_);
    } else {
        good_ = out_.WriteRaw(text);
    }
    return good_;
}

bool ReportFileWriter::Close() {
    if (device_.is_open()) {
        device_.close();
        good_ = good_ && !device_.fail();
        return good_;
    }
    if (!out_.IsOpen()) return false;
    if (!good_) {
        out_.Discard();
        temp_.clear();
        return false;
    }
    good_ = ReplaceWithTempFile(out_, temp_, target_);
    temp_.clear();
    return good_;
}

void WriteTimetablePageHeader(int page, const PrintFormatRec& format, ISheetTextWriter& out) {
    if (!TitleDue(format, page)) return;
    std::string line;
    PutColumn(line, 0, kPageHeaderLeft);
    PutColumn(line, 30, kPageHeaderRight);
    PutColumn(line, 30, ReportDateText());
    PutColumn(line, 46, ReportTimeText());
    std::string number = std::to_string(page);
    if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
    PutColumn(line, 60, number, 4);
    out.WriteLine(line);
    std::string school;
    PutColumn(school, 0, g_settings.g_companyName, 32);
    out.WriteLine(school);
    std::string title = "  ";
    PutColumn(title, 2, std::string_view(format.ctl, strnlen(format.ctl, sizeof format.ctl)), 50);
    out.WriteLine(title);
}

int BuildTimetableText(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                       bool notComparison, int exportKind, bool commaSeparated, ISheetTextWriter& out) {
    DisplayLayoutRec l = layout;
    l.pat = l.pat % 100 + 100;
    l.mch = RowHeaderWidth(l);
    CellTextOutput cells;
    cells.kind = exportKind == TIMETABLE_EXPORT_XML ? CELL_EXPORT_XML : CELL_EXPORT_TEXT;
    cells.commaSeparated = commaSeparated;
    DisplayEnv env;
    env.printDrawing = true;
    env.output = &cells;
    env.writer = &out;
    const int kind = EntityKindOfScreen(screen);
    if (LayoutFamilyOf(screen) == FAMILY_GRID) {
        WriteGrids(env, l, format, kind, week, out);
        return 1;
    }
    const int days = PrintedWeekDays(week);
    const int selected = int(SelectedPrintEntities(kind, true).size());
    l.sx = l.dx * Ppd();
    l.sy = l.dy;
    l.xx = days * Ppd();
    l.yy = selected;
    if (l.ty == 2) l.xsu = selected;
    else l.ysu = selected;
    if (cells.kind == CELL_EXPORT_TEXT) WriteTimetablePageHeader(1, format, out);
    if (l.ty == 2) WriteAllTableText(env, l, 0, 0, kind, week);
    else if (notComparison) DrawAllTable(env, l, 0, 0, kind, week);
    else DrawAllCompareTable(env, l, 0, 0, kind, week);
    return 1;
}

fs::path StyleSheetPathOf(const fs::path& path) {
    fs::path sheet = path;
    sheet.replace_extension(".xsl");
    return sheet;
}

namespace {
fs::path StyleCssPathOf(const fs::path& path) { return path.parent_path() / "style.css"; }
}  // namespace

std::vector<fs::path> ExportedFilesOf(const fs::path& path, int exportKind) {
    if (exportKind != TIMETABLE_EXPORT_XML) return {path};
    return {path, StyleSheetPathOf(path), StyleCssPathOf(path)};
}

std::string ExportFileRefusal(const fs::path& path, int exportKind) {
    const std::vector<fs::path> files = ExportedFilesOf(path, exportKind);
    return std::find(files.begin() + 1, files.end(), path) != files.end() ? kStyleSheetName : "";
}

int CheckFilingFormat(int screen, const DisplayLayoutRec& layout, const PageBounds* maxima) {
    const char* refusal = nullptr;
    if (LayoutFamilyOf(screen) == FAMILY_GRID && layout.xsu > 1) refusal = "ファイリングでは横の表数は１を指定してください。";
    else if (maxima && layout.xsu > maxima->firstMax) refusal = "横の表数が制限値を越えています。";
    else if (maxima && layout.ysu > maxima->secondMax) refusal = "縦の表数が制限値を越えています。";
    if (!refusal) return FILING_DONE;
    Tell(refusal);
    return FILING_REFUSED;
}

int FileTimetable(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week, int filingKind,
                  const fs::path& path, const PageBounds* maxima) {
    if (WritingSwitchedOff()) return FILING_OFF;
    if (CheckPrintLayout(layout, format, week, false) != 0) return FILING_REFUSED;
    if (CheckFilingFormat(screen, layout, maxima) != FILING_DONE) return FILING_REFUSED;
    ReportFileWriter file;
    if (!file.Open(path)) {
        Tell(kCreateFailed);
        return FILING_CREATE_FAILED;
    }
    DisplayLayoutRec l = layout;
    l.ml = 1;
    {
        const ExportRun run(EXPORT_TEXT, filingKind == FILING_BLANKS ? FILING_BLANKS : FILING_COMMAS);
        BuildTimetableText(l, format, screen, week, !IsComparisonScreen(screen), TIMETABLE_EXPORT_CSV, filingKind != FILING_BLANKS,
                           file);
    }
    if (!file.Close()) {
        Tell(kWriteFailed, MB_ICONWARNING);
        return FILING_WRITE_FAILED;
    }
    Tell(kFinished);
    return FILING_DONE;
}

int ExportTimetableFile(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                        int exportKind, const fs::path& path, const fs::path& programFolder) {
    if (CheckPrintLayout(layout, format, week, false) != 0) return FILING_REFUSED;
    const bool xml = exportKind == TIMETABLE_EXPORT_XML;
    // The style sheet and style.css written beside the file would replace it under their names.
    if (const std::string refusal = ExportFileRefusal(path, exportKind); !refusal.empty()) {
        Tell(refusal.c_str());
        return FILING_REFUSED;
    }
    DisplayLayoutRec l = layout;
    PrintFormatRec f = format;
    f.til = 2;
    l.xsu = l.ysu = 1;
    l.ml = xml ? 5 : 1;
    ReportFileWriter file;
    if (!file.Open(path)) {
        Tell(kCreateFailed);
        return FILING_CREATE_FAILED;
    }
    const fs::path sheetPath = StyleSheetPathOf(path);
    const char* shipped = "format.xsl";
    if (LayoutFamilyOf(screen) != FAMILY_GRID) shipped = l.ty == 2 ? "format_h.xsl" : "format_v.xsl";
    if (xml) {
        file.WriteRaw(kXmlDeclaration);
        file.WriteRaw("<?xml-stylesheet type=\"text/xsl\" href=\"" + FileNameReference(sheetPath.filename().string()) +
                      "\"?>\r\n");
        file.WriteLine("<table>");
    }
    {
        const ExportRun run(xml ? EXPORT_XML : EXPORT_TEXT, 0);
        BuildTimetableText(l, f, screen, week, !IsComparisonScreen(screen), exportKind, true, file);
    }
    if (xml) file.WriteLine("</table>");
    if (!file.Close()) {
        Tell(kWriteFailed, MB_ICONWARNING);
        return FILING_WRITE_FAILED;
    }
    if (xml) {
        const bool sheet = CopyStyleFile(programFolder / shipped, sheetPath);
        const bool css = CopyStyleFile(programFolder / "style.css", StyleCssPathOf(path));
        if (!sheet || !css) {
            Tell("時間割は書き出しましたが、スタイルシートを書き出せませんでした。", MB_ICONWARNING);
            return FILING_STYLE_FAILED;
        }
    }
    Tell(kFinished);
    return FILING_DONE;
}
