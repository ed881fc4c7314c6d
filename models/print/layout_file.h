#pragma once
// The print layout files as the timetable views read them: a layout template or a view's display
// settings holds a grid layout (DisplayLayoutRec) and a print format (PrintFormatRec) together, one
// keyword line per value after the data-file header; and the selection file of a print kind names
// the template last used for it.
//
// A keyword line is a key of five characters ("pat  ", "kno1 ", "kei9 ", "ctl  ", "FonN ") followed
// by its value; the LOGFONT members other than the height and the face use their member name and
// one blank as key ("lfWeight "); the template title uses the six-character key "title ".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"

namespace fs = std::filesystem;

// Template types.
enum TemplateType : int {
    TEMPLATE_DEFAULT = 0,  // a print kind's default template (KLMPRN<k>-000.DAT)
    TEMPLATE_AUTO = 1,     // computed for the paper each time; never written back
    TEMPLATE_USER = 2,     // saved by the user
};

// Paper, margins, lines and columns of a page, its title and its font.
struct PrintFormatRec {
    std::int32_t siz = 0;  // paper: 0 A4, 1 B5, 2 B4, 3 A3, 4 custom
    std::int32_t ang = 0;  // 0 portrait, 1 landscape
    std::int32_t yln = 0;  // paper length and width in millimetres
    std::int32_t xln = 0;
    std::int32_t lin = 0;  // text lines per page
    std::int32_t col = 0;  // half-width characters per line
    std::int32_t uma = 0;  // top, bottom, left and right margins in millimetres
    std::int32_t dma = 0;
    std::int32_t lma = 0;
    std::int32_t rma = 0;
    std::int32_t fno = 0;  // kept and written back unchanged
    std::int32_t fsz = 0;
    std::int32_t til = 0;  // title: 0 every page, 1 the first page, 2 none
    LOGFONTA font;         // the print font
    char ctl[51] = {};     // the title text (at most 50 bytes), NUL-terminated
    std::string title;     // the template's own title
    std::int32_t type = TEMPLATE_USER;
    bool operator==(const PrintFormatRec&) const = default;
};

// The results of ReadLayoutFile.
inline constexpr int LAYOUT_FILE_READ = 0;
inline constexpr int LAYOUT_FILE_MISSING = -1;  // the caller keeps its built-in layout
inline constexpr int LAYOUT_FILE_EMPTY = 1;
inline constexpr int LAYOUT_FILE_BAD_HEADER = 2;

// Whether the change a line of a layout file makes (the records before and after it, the line's
// number from 1) is taken; a line refused changes nothing.
using LayoutLineFilter = std::function<bool(const DisplayLayoutRec& before, const PrintFormatRec& beforeFormat,
                                            const DisplayLayoutRec& after, const PrintFormatRec& afterFormat, int line)>;

// Reads folder/baseName.DAT (found whatever the case of its name) into the records: only the
// fields whose key occurs change, so the caller sets its defaults first. A first line that is no
// header at all is skipped as the header. Lines longer than 255 characters are read in pieces,
// each taken as a line. With a filter, a line whose change it refuses changes nothing (the print
// and display code read through ReadCheckedLayoutFile of models/print/layout_fields.h).
[[nodiscard]] int ReadLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                                 PrintFormatRec& format, const LayoutLineFilter& filter = {});
// Applies one keyword line (without its line end or with it); a line of no key changes nothing.
// Numbers start at the sixth character (after the key of an lf member); a value without digits is
// 0; the line styles and the byte members of the font keep their low eight bits. 0.
int ParseLayoutLine(DisplayLayoutRec& layout, PrintFormatRec& format, std::string_view line);

// The print kind (1 to 17) whose selection file belongs to a screen; 502, 504 and 506 are the
// print-layout screens 516, 517 and 518 while the print-layout mode is on. 0 for a screen without
// one (558 is accepted but has no file).
int SelectedTemplateKind(int screen, bool printToolMode);
// The results of ReadSelectedTemplateName.
inline constexpr int SELECTED_TEMPLATE_READ = 0;
inline constexpr int SELECTED_TEMPLATE_UNKNOWN_SCREEN = 1;
inline constexpr int SELECTED_TEMPLATE_NO_FILE = 2;
inline constexpr int SELECTED_TEMPLATE_EMPTY = 3;
inline constexpr int SELECTED_TEMPLATE_CLOSE_ERROR = 4;
// The file name of the template last used for the screen's print kind, from
// KLMPRN-SEL-<k>.DAT in the data folder (g_dataFolder): its second line, at most 511 characters,
// without a line end. name changes only when the result is 0.
[[nodiscard]] int ReadSelectedTemplateName(std::string& name, int screen);
// The default template of a print kind: "KLMPRN<k>-000.DAT".
std::string DefaultTemplateFileName(int kind);
// A template's file name without its ".DAT" (either case), as the layout files are named to the
// reader and the writer; a name without it stays as it is.
std::string TemplateBaseName(const std::string& fileName);

// ---- Writing ----

// The results of WriteLayoutFile.
inline constexpr int LAYOUT_FILE_WRITTEN = 0;
inline constexpr int LAYOUT_FILE_NOT_WRITTEN = 1;  // writing off ([UPDATE] -99) or no temporary file
inline constexpr int LAYOUT_FILE_WRITE_ERROR = 2;  // the old file stays as it was
// The numbers a layout file holds: three characters each.
inline constexpr int kLayoutValueMin = -99;
inline constexpr int kLayoutValueMax = 999;

// Writes both records into folder/baseName.DAT: the header line, then the seventy keyword lines in
// their fixed order (every key once), through the .$$$ file, the old file kept as .BAK. A number
// outside -99..999 does not fit its three characters: the file is then not written at all (2), so
// that no value is stored cut short. 1 at [UPDATE] -99 or when the temporary file cannot be
// made; 2 on a write, close or rename error; 0 written.
[[nodiscard]] int WriteLayoutFile(const fs::path& folder, const std::string& baseName, const DisplayLayoutRec& layout,
                                  const PrintFormatRec& format);
// True when every number of both records fits a layout file.
bool LayoutValuesInRange(const DisplayLayoutRec& layout, const PrintFormatRec& format);
// Brings every number of both records into -99..999 (edits clamp so, the writer refuses).
void ClampLayoutValues(DisplayLayoutRec& layout, PrintFormatRec& format);
// A template file: 1 refused for an auto-calculating template (type 1: nothing written); 2 when
// WriteLayoutFile did not write it; 0 written.
[[nodiscard]] int WriteTemplateFile(const fs::path& folder, const std::string& baseName, const DisplayLayoutRec& layout,
                                    const PrintFormatRec& format);

// The results of WriteSelectedTemplateName.
inline constexpr int SELECTED_TEMPLATE_WRITTEN = 0;
inline constexpr int SELECTED_TEMPLATE_BAD_NAME = 1;       // empty, over 512 characters, or an unknown screen
inline constexpr int SELECTED_TEMPLATE_NOT_CREATED = 2;    // the file cannot be made (558 has none)
inline constexpr int SELECTED_TEMPLATE_HEADER_FAILED = 3;
inline constexpr int SELECTED_TEMPLATE_CLOSE_FAILED = 4;
// Writes KLMPRN-SEL-<k>.DAT of the screen's print kind into the data folder: the header line and
// the name, without a line end, replacing the old file whole; also with [UPDATE] -99.
[[nodiscard]] int WriteSelectedTemplateName(const std::string& name, int screen);

// ---- Event calendar print formats ----

// The print format of the yearly (KLMPRNEY.DAT) or monthly (KLMPRNEM.DAT) event calendar.
struct EventPrintFormatRec {
    std::int32_t siz = 0, ang = 0, yln = 0, xln = 0, lin = 0, col = 0;
    std::int32_t uma = 0, dma = 0, lma = 0, rma = 0;
    std::int32_t evd = 0, lni = 0, mtd = 0, dyd = 0;  // the calendar's own layout values
    std::int32_t fno = 0, fsz = 0, til = 0;
    std::int32_t extra[4] = {};  // end month, continuous printing, title output (keys enm, cnp, tio); unused
    char ctl[51] = {};
    LOGFONTA font;
    LOGFONTA headFont;  // the heading font (the yearly file only)
    bool operator==(const EventPrintFormatRec&) const = default;
};
// Read like ReadLayoutFile (same results): each integer under its three-letter key, the value from
// the sixth character (enm, cnp and tio only within their ranges); "ctl  " the title; "FonN "/"FonS " the font's face and height, "FoN2 "/"FoS2 "
// the heading font's.
[[nodiscard]] int ReadEventPrintFormatFile(const fs::path& folder, const std::string& baseName, EventPrintFormatRec& format);
// Written like WriteLayoutFile (same results); the monthly file (headingFont false) carries the
// heading keys with empty values.
[[nodiscard]] int WriteEventPrintFormatFile(const fs::path& folder, const std::string& baseName,
                                            const EventPrintFormatRec& format, bool headingFont);

// ---- Templates of a data folder ----

// The display settings file of a print kind (1 to 17) as g_layoutFileNames names it
// ("KLMPRN1C.DAT" ...); "" outside.
std::string DisplaySettingsFileName(int kind);
// The screen code that prints a kind (1 501, 2 502, ... 17 518); 0 outside 1..17.
int ScreenOfPrintKind(int kind);
// The days of the printed week: the whole cycle for week 2 or in the weekly mode, the first week's
// days for week 0, 5 for week 1.
int PrintedWeekDays(int week);
