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
#include <string>
#include <string_view>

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

// Reads folder/baseName.DAT (found whatever the case of its name) into the records: only the
// fields whose key occurs change, so the caller sets its defaults first. A first line that is no
// header at all is skipped as the header. Lines longer than 255 characters are read in pieces,
// each taken as a line.
[[nodiscard]] int ReadLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                                 PrintFormatRec& format);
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
