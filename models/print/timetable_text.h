#pragma once
// A timetable view written to a file instead of paper: filing (ファイリング: text separated by
// blanks or commas, with the page header lines of the format) and export (時間割の書き出し: CSV,
// or XML with its XSL style sheet and style.css copied beside it from the program folder). Both
// go through BuildTimetableText, which walks the selected entities, days and periods as the
// printed page does and lets the sheet and grid drawers write their texts instead of drawing.
//
// Files are Shift-JIS with CR LF line ends. A write that fails is told and the file removed,
// never reported as finished.
#include <fstream>
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "data/files/file_util.h"
#include "models/display/display_env.h"
#include "models/print/layout_file.h"
#include "models/print/page_bounds.h"

// The output file of a filing or export: every line ended by CR LF (trailing blanks dropped);
// remembers whether every write reached the file. A file is written through the safe writer as
// name.$$$ beside it (created exclusively, never through a link) and takes the name by one rename
// only when all of it was written and synced, so a failed write leaves the file that was there (a
// device such as a pipe is written directly and never removed). A file left open is removed.
class ReportFileWriter : public ISheetTextWriter {
public:
    ~ReportFileWriter() override;
    [[nodiscard]] bool Open(const fs::path& path);
    bool WriteLine(const std::string& line) override;
    // Writes the text as it is (the XML head).
    bool WriteRaw(const std::string& text);
    // Closes the file and gives it its name; false (the partial file removed) when any write, the
    // close or the renaming failed.
    [[nodiscard]] bool Close();
    bool Good() const { return good_; }

private:
    TextFileWriter out_;
    std::ofstream device_;  // a pipe or terminal, written in place
    fs::path target_, temp_;
    bool good_ = false;
};

// Export kinds of ExportTimetableFile (g_exportKind while it runs).
inline constexpr int TIMETABLE_EXPORT_CSV = 1;
inline constexpr int TIMETABLE_EXPORT_XML = 2;

// The three page header lines (only when til is 0, or til is 1 and the page is 1): the mark, date,
// time and page number; the school's name in 32 bytes; two blanks and the title.
void WriteTimetablePageHeader(int page, const PrintFormatRec& format, ISheetTextWriter& out);

// Writes the text of the view's timetable: exportKind 1 text lines (commaSeparated: the fields
// start with commas), 2 XML elements. notComparison is false for the comparison kinds (551 to
// 556, 559, 563), which write the differing cells. 1.
int BuildTimetableText(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                       bool notComparison, int exportKind, bool commaSeparated, ISheetTextWriter& out);

// Results of FileTimetable and ExportTimetableFile.
inline constexpr int FILING_DONE = 0;
inline constexpr int FILING_REFUSED = 1;        // the format does not suit a filing, a value is out of range, or
                                                // an XML file takes the name of a style sheet beside it (told)
inline constexpr int FILING_CREATE_FAILED = 2;  // "ファイルの作成に失敗しました。"
inline constexpr int FILING_WRITE_FAILED = 3;   // the file could not be written whole (told; removed)
inline constexpr int FILING_STYLE_FAILED = 4;   // written, but a style sheet could not be copied (told)
inline constexpr int FILING_OFF = 5;            // writing is off ([UPDATE] -99): nothing happens

// Filing kinds (g_filingKind): the fields separated by commas, or by blanks.
inline constexpr int FILING_COMMAS = 0;
inline constexpr int FILING_BLANKS = 1;

// What a filing asks of its format before the kind is chosen: the one-entity kinds take one grid
// across, and, when the page maxima of the format are given, xsu and ysu stay within them.
// FILING_DONE, or FILING_REFUSED after its message (caption "書式設定").
int CheckFilingFormat(int screen, const DisplayLayoutRec& layout, const PageBounds* maxima);

// Filing (the ﾌｧｲﾘﾝｸﾞ of the print format dialog) into path: filingKind FILING_COMMAS or
// FILING_BLANKS; the format checked as CheckFilingFormat does; ml is 1 for the run.
int FileTimetable(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week, int filingKind,
                  const fs::path& path, const PageBounds* maxima = nullptr);
// The export of a view (CSV or XML) into path: no header lines, one table across and down; for XML
// the head names the style sheet path with the extension "xsl" (as a URI reference, which finds it
// whatever characters its name holds), and the style sheet is copied from programFolder
// ("format.xsl" for the one-entity grids, "format_v.xsl" or "format_h.xsl" for the tables by ty)
// with "style.css" beside it. An XML file named as either of them is refused (told) before anything
// is written.
int ExportTimetableFile(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                        int exportKind, const fs::path& path, const fs::path& programFolder);
// The style sheet's path of an export: the extension of path replaced by (or, without one, given)
// "xsl".
fs::path StyleSheetPathOf(const fs::path& path);
// Every file an export into path writes: path, and for XML its style sheet and style.css beside it.
std::vector<fs::path> ExportedFilesOf(const fs::path& path, int exportKind);
// Why an export into path may not be written wherever it lies (UTF-8, for a message box): an XML
// file named as its own style sheet or as style.css, which the export would write over it; ""
// when it may. The save dialog tells it before any question whether to replace a file.
std::string ExportFileRefusal(const fs::path& path, int exportKind);
