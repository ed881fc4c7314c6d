/*
 * Turns a screen code into what its view needs: a layout, a print format, the entries of its combo
 * box and the limits of its scroll bars. The table of screens steers this, since the kind and
 * flags of a row choose the defaults, the file read over them and the fields forced afterwards.
 * LoadDisplayLayout walks that path, and its order matters because a file may replace a default
 * but not a forced field. The combo functions read the entity tables and the code dictionary anew
 * at a call and keep no list. The scroll and font functions are plain arithmetic.
 */
#include "models/display/display_views.h"

#include "models/print/layout_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "data/files/file_util.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/rooms.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"

DisplayViewState g_displayViews;

namespace {
// The object is here for its constructor, which gets the lambda that puts the view state back to
// its initial values; nothing names it again, hence maybe_unused.
[[maybe_unused]] StateResetter resetDisplayViews([] { g_displayViews = DisplayViewState{}; });

constexpr int kComboNameBytes = 8;
// Points, indexed from 0 by g_printSizeIndex: index 3 is 11 points.
constexpr int kPrintSizes[] = {8, 9, 10, 11, 12, 14, 16};

// A search takes the first row with a matching code, so a code may stand here once. A ty other
// than 0 replaces the value from the template in LoadDisplayLayout.
constexpr DisplayScreenInfo kScreens[] = {
    {501, SHEET_CLASSES, true, false, 0, "全クラス時間割 "},
    {503, SHEET_TEACHERS, true, false, 0, "全先生時間割 "},
    {505, SHEET_ROOMS, true, false, 0, "全教室時間割 "},
    {560, SHEET_STUDENTS, true, false, 0, "全生徒時間割 "},
    {510, SHEET_CLASSES, true, false, 1, "全クラス時間割（横：時間）"},
    {511, SHEET_CLASSES, true, false, 2, "全クラス時間割（縦：時間）"},
    {512, SHEET_TEACHERS, true, false, 1, "全先生時間割（横：時間）"},
    {513, SHEET_TEACHERS, true, false, 2, "全先生時間割（縦：時間）"},
    {514, SHEET_ROOMS, true, false, 1, "全教室時間割（横：時間）"},
    {515, SHEET_ROOMS, true, false, 2, "全教室時間割（縦：時間）"},
    {502, SHEET_CLASSES, false, false, 0, "クラス別時間割 "},
    {504, SHEET_TEACHERS, false, false, 0, "先生別時間割 "},
    {506, SHEET_ROOMS, false, false, 0, "教室別時間割 "},
    {557, SHEET_STUDENTS, false, false, 0, "生徒別時間割 "},
    {516, SHEET_CLASSES, false, false, 0, "クラス別時間割 "},
    {517, SHEET_TEACHERS, false, false, 0, "先生別時間割 "},
    {518, SHEET_ROOMS, false, false, 0, "教室別時間割 "},
    {551, SHEET_CLASSES, true, true, 0, "全クラス比較時間割 "},
    {553, SHEET_TEACHERS, true, true, 0, "全先生比較時間割 "},
    {555, SHEET_ROOMS, true, true, 0, "全教室比較時間割 "},
    {552, SHEET_CLASSES, false, true, 0, "クラス別比較時間割 "},
    {554, SHEET_TEACHERS, false, true, 0, "先生別比較時間割 "},
    {556, SHEET_ROOMS, false, true, 0, "教室別比較時間割 "},
};

// The print kind whose default template a display screen starts from; the one-entity
// print-layout screens start from none.
int DefaultTemplateKind(int screen) { return screen >= 516 && screen <= 518 ? 0 : SelectedTemplateKind(screen, false); }

// The font stays as the cleared record has it; LoadDisplayLayout fills it in when there is no file
// to supply one.
void InitFormat(PrintFormatRec& format, bool allEntities) {
    format = PrintFormatRec{};
    format.siz = 0;
    format.ang = 0;
    format.yln = 297;
    format.xln = 210;
    format.lin = allEntities ? 52 : 50;
    format.col = 84;
    format.uma = format.dma = format.lma = format.rma = 10;
    format.til = 1;
}

// The item numbers kno1 to kno3 say what the lines of a cell show: 1 subject, 2 class, 3 teacher,
// 4 room. A teacher sheet gets two lines, class and room (2, 4), a room sheet subject and teacher
// (1, 3), a class sheet subject, teacher and room (1, 3, 4). With ksu 2 the value in kno3 has no
// line to appear on.
void InitAllEntityLayout(int kind, DisplayLayoutRec& l) {
    l = DisplayLayoutRec{};
    l.pat = 10 + kind;
    l.mm = 8;
    l.mc = 8;
    l.ml = 2;
    const bool teachers = kind == SHEET_TEACHERS, rooms = kind == SHEET_ROOMS;
    l.ksu = teachers || rooms ? 2 : 3;
    l.kno1 = teachers ? 2 : 1;
    l.kno2 = teachers ? 4 : 3;
    l.kno3 = rooms ? 3 : 4;
    l.gouc = l.gout = l.gour = 1;
    l.xx = 6;
    l.yy = teachers || rooms ? 8 : 5;
    l.xsu = 1;
    l.ysu = teachers || rooms ? 21 : 14;
    l.prn = teachers ? 31 : 1;
    l.mch = teachers ? 11 : 8;
    l.mcf = teachers ? 29 : 0;
    l.hou = 1;
    l.ty = 1;
    l.kei1 = 3, l.kei2 = 1, l.kei3 = 4, l.kei4 = 1, l.kei5 = 2, l.kei6 = 1, l.kei7 = 4, l.kei8 = 2, l.kei9 = 1;
}

void InitOneEntityLayout(int kind, DisplayLayoutRec& l) {
    l = DisplayLayoutRec{};
    l.pat = 20 + kind;
    l.mm = 8;
    l.mc = 8;
    const bool teacher = kind == SHEET_TEACHERS, room = kind == SHEET_ROOMS;
    l.ml = teacher || room ? 2 : 1;
    l.ksu = teacher || room ? 2 : 3;
    l.kno1 = teacher ? 2 : 1;
    l.kno2 = teacher ? 4 : 3;
    l.kno3 = teacher ? 0 : room ? 3 : 4;
    l.gouc = l.gout = l.gour = 1;
    // The grid has as many rows as the day has periods, so PeriodScrollMaximum is 0 until a file
    // sets a smaller yy.
    l.yy = g_settings.g_periodsPerDay;
    l.xsu = 1;
    l.ysu = teacher || room ? 3 : 2;
    l.xds = l.yds = 10;
    l.prn = teacher ? 26 : 0;
    l.mch = teacher ? 4 : 0;
    l.mcf = teacher ? 29 : 0;
    l.hou = 1;
    l.ty = 1;
    l.kei1 = 3, l.kei2 = 4, l.kei3 = 4, l.kei4 = 3, l.kei8 = 1, l.kei9 = 2;
}

// The first character of a dictionary code tells its kind, and EntityComboEntries filters the
// dictionary by it. A kind without a case of its own, students included, gives E.
char KindLetter(int kind) {
    switch (kind) {
    case SHEET_CLASSES: return 'C';
    case SHEET_TEACHERS: return 'T';
    case SHEET_ROOMS: return 'R';
    default: return 'E';
    }
}

// The entity whose code is code (for students the n-th student); 0 when none.
int EntityOfCode(int kind, const char* code) {
    switch (kind) {
    // The maximum folds a negative answer of the finders into 0, the answer for no entity.
    case SHEET_CLASSES: return std::max(FindClass(code), 0);
    case SHEET_TEACHERS: return std::max(FindTeacher(code), 0);
    case SHEET_ROOMS: return std::max(FindRoom(code), 0);
    default:
        // The comparison covers CODE_LEN bytes and stops at no terminator, so the bytes that pad a
        // code must match too.
        for (int n = 1; n <= EntityCount(SHEET_STUDENTS); ++n)
            if (std::memcmp(EntityCode(SHEET_STUDENTS, n), code, CODE_LEN) == 0) return n;
        return 0;
    }
}
}  // namespace

const DisplayScreenInfo* FindDisplayScreen(int code) {
    for (const auto& s : kScreens)
        if (s.code == code) return &s;
    return nullptr;
}

bool IsTimetableDisplayScreen(int code) { return FindDisplayScreen(code) != nullptr; }

// A code that is not in the table is treated as an all-entity sheet of classes, so both records
// are filled for any argument.
void InitDisplayDefaults(int screen, DisplayLayoutRec& layout, PrintFormatRec& format) {
    const DisplayScreenInfo* info = FindDisplayScreen(screen);
    const int kind = info ? info->kind : SHEET_CLASSES;
    const bool all = !info || info->allEntities;
    if (all) InitAllEntityLayout(kind, layout);
    else InitOneEntityLayout(kind, layout);
    InitFormat(format, all);
}

// For 516 to 518 the default is empty, so the answer is a selected template or nothing.
std::string DisplayTemplateFileName(int screen) {
    const int kind = DefaultTemplateKind(screen);
    std::string name = kind > 0 ? DefaultTemplateFileName(kind) : std::string();
    std::string selected;
    if (ReadSelectedTemplateName(selected, screen) == SELECTED_TEMPLATE_READ) {
        // With an error_code the file test answers false instead of throwing, so a path that
        // cannot be examined falls back to the default name.
        std::error_code ec;
        if (fs::is_regular_file(ResolveExistingPath(g_settings.g_dataFolder, selected), ec)) name = selected;
    }
    return name;
}

// The last character of the base name is a placeholder that the switch replaces: 554 starts from
// KLMPRN20 and becomes KLMPRN2N. A code outside the six gives an empty name.
std::string ComparisonSettingsName(int screen) {
    std::string name = screen == 552 || screen == 554 || screen == 556 ? "KLMPRN20" : "KLMPRN10";
    switch (screen) {
    case 551: name.back() = 'X'; break;
    case 553: name.back() = 'Y'; break;
    case 555: name.back() = 'Z'; break;
    case 552: name.back() = 'M'; break;
    case 554: name.back() = 'N'; break;
    case 556: name.back() = 'O'; break;
    default: return {};
    }
    return name;
}

LOGFONTA SettingsPrintFont(int logPixelsY) {
    const auto& faces = g_texts.g_fontFaces;
    const std::string face = g_settings.g_printFont == 1 ? faces[1] : faces[0];
    // The index is held inside the table, so a setting of 9 gives the last size, 16 points. The
    // fraction of the height is cut: 10 points at 96 dpi is 960 / 72 = 13.
    const int index = std::clamp(g_settings.g_printSizeIndex, 0, int(std::size(kPrintSizes)) - 1);
    LOGFONTA font = MakeLogFont(face, kPrintSizes[index] * logPixelsY / 72);
    font.lfWeight = 0;
    font.lfCharSet = DEFAULT_CHARSET;
    // Drawers place text by character columns, which line up only in a font of fixed pitch.
    font.lfPitchAndFamily = FIXED_PITCH;
    return font;
}

std::string LoadDisplayLayout(int screen, DisplayLayoutRec& layout, PrintFormatRec& format, int* result,
                              std::vector<LayoutFieldIssue>* refused) {
    // Defaults come first, so that a missing file still leaves a complete layout to draw with.
    InitDisplayDefaults(screen, layout, format);
    const DisplayScreenInfo* info = FindDisplayScreen(screen);
    std::string name;
    if (info && info->comparison) {
        name = ComparisonSettingsName(screen);
    } else {
        name = TemplateBaseName(DisplayTemplateFileName(screen));
    }
    const int read = name.empty() ? LAYOUT_FILE_MISSING : ReadCheckedLayoutFile(g_settings.g_dataFolder, name, layout, format, refused);
    // After any other result the font stays as the defaults and the read left it.
    if (read == LAYOUT_FILE_MISSING) format.font = SettingsPrintFont();
    if (result) *result = read;
    if (info && info->ty != 0) layout.ty = info->ty;
    // An all-entity sheet starts unscrolled whatever offsets the file holds; a one-entity grid
    // keeps those of the file.
    if (info && info->allEntities) layout.sx = layout.sy = 0;
    // The stored pattern of a template is the pattern itself; the screen's kind decides.
    if (info) layout.pat = (info->allEntities ? 10 : 20) + info->kind;
    return name;
}

std::vector<ComboEntity> EntityComboEntries(int kind, bool dictionaryOrder) {
    std::vector<ComboEntity> entries;
    std::array<char, 24> name{};
    if (!dictionaryOrder) {
        for (int n = 1; n <= EntityCount(kind); ++n) {
            const char* code = EntityCode(kind, n);
            // An entity without a dictionary name is left out, so item and row numbers can drift
            // apart: if class 2 of 3 has no name, item 1 is row 3.
            if (!code || LookupCodeName(code, name) < 0) continue;
            entries.push_back({n, FitText(std::string_view(name.data(), 10), kComboNameBytes)});
        }
        return entries;
    }
    const char letter = KindLetter(kind);
    const auto& dict = g_store.g_codeDict;
    // The count is capped by the size of the array, so the loop cannot run past its end.
    for (int i = 0; i < std::min(g_store.g_codeDictCount, int(dict.size())); ++i) {
        const CodeDictRec& entry = dict[std::size_t(i)];
        if (entry.code[0] != letter) continue;
        const int row = EntityOfCode(kind, entry.code);
        if (row > 0) entries.push_back({row, FitText(std::string_view(entry.name, 10), kComboNameBytes)});
    }
    return entries;
}

int EntityIndexOfComboItem(int kind, int item, bool dictionaryOrder) {
    // The list is built again, so dictionaryOrder must be the flag the combo box was filled with;
    // otherwise the same item number can name another entity. An item of -1 gives 0.
    const std::vector<ComboEntity> entries = EntityComboEntries(kind, dictionaryOrder);
    if (item < 0 || item >= int(entries.size())) return 0;
    return entries[std::size_t(item)].row;
}

int ScrollPosition(int position, int code, int thumb, int page, int maximum, bool track) {
    maximum = std::max(maximum, 0);
    int next = position;
    switch (code) {
    case SCROLL_LINE_UP: next = position - 1; break;
    case SCROLL_LINE_DOWN: next = position + 1; break;
    case SCROLL_PAGE_UP: next = position - page; break;
    case SCROLL_PAGE_DOWN: next = position + page; break;
    case SCROLL_THUMB_POSITION: next = thumb; break;
    case SCROLL_THUMB_TRACK:
        if (track) next = thumb;
        break;
    default: break;
    }
    // The clamp also runs for codes that move nothing, so a position beyond a shrunken maximum is
    // pulled back. A page of 8 down from 3 with a maximum of 9 gives 11, held at 9.
    return std::clamp(next, 0, maximum);
}

int EntityScrollMaximum(int shownEntities, const DisplayLayoutRec& layout) {
    return std::max(0, shownEntities - layout.yy);
}
int SlotScrollMaximum(const DisplayLayoutRec& layout, int week) {
    // This bar counts period columns, not days: 5 days of 6 periods with 6 columns shown give a
    // maximum of 24.
    return std::max(0, DaysShown(week) * g_settings.g_periodsPerDay - layout.xx);
}
int PeriodScrollMaximum(const DisplayLayoutRec& layout) { return std::max(0, g_settings.g_periodsPerDay - layout.yy); }
int DayScrollMaximum(const DisplayLayoutRec& layout, int week) { return std::max(0, DaysShown(week) - layout.xx); }

int FontPointSize(int cellHeight, int internalLeading, int logPixelsY) {
    // A resolution of 0 would divide by zero below. A cell height of 16 with a leading of 3 at 96
    // dpi is 13 x 72 / 96 = 9.75, rounded to 10.
    if (logPixelsY <= 0) return 0;
    return int(std::lround(double(cellHeight - internalLeading) * 72.0 / logPixelsY));
}

int ZoomedFontSize(int points, bool larger) {
    if (larger) {
        // A size outside the range goes to its nearer end instead of moving one point: larger
        // makes 4 of 2, and smaller makes 16 of 20, not 19.
        if (points < kDisplayFontMinPoints) return kDisplayFontMinPoints;
        return std::min(points + 1, kDisplayFontMaxPoints);
    }
    if (points <= kDisplayFontMinPoints) return kDisplayFontMinPoints;
    if (points > kDisplayFontMaxPoints) return kDisplayFontMaxPoints;
    return points - 1;
}
