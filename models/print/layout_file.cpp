/*
 * Reads and writes the keyword text files of print layouts and event calendar formats, and the
 * small file that names the chosen template. On reading, the first line is checked as a header,
 * then each further line is matched against tables that tie a key to a record member. Layout lines
 * are parsed into copies, which replace the caller's records only if the filter agrees. On
 * writing, the numbers are checked for width first and the lines are built from the same tables,
 * so a key is written as it is read. Further functions translate between screens, print kinds and
 * file names.
 */
#include "models/print/layout_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/grids.h"

namespace {
// Layout keys are filled with blanks to this width, and the value begins right behind it.
constexpr std::size_t kKeyLength = 5;
constexpr std::size_t kLinePiece = 255;     // characters of one line read at a time
constexpr std::size_t kHeaderWidth = 27;    // bytes the header check reads
constexpr std::size_t kTitleTextBytes = 50;
constexpr std::size_t kFaceBytes = 31;
constexpr std::size_t kSelectedNameMax = 511;
// This screen has no print kind, yet it is told apart from an unknown one: reading and writing its
// selection answer that there is no file or that none was created.
constexpr int kScreenWithoutSelectionFile = 558;

// unique_ptr does not call its deleter for a null pointer, so a failed fopen does not reach
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The number that starts at text: leading blanks, an optional sign, then digits; 0 without any.
int NumberAt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The sign is compared before i moves past it. Blanks are skipped only in front of the sign,
    // so "-12" gives -12 but "- 5" gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // The cast is needed because bytes of double-byte text can be negative as plain char, which
    // isdigit does not accept.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    return int(negative ? -value : value);
}

// A text value without its control bytes (a carriage return inside a line, a tab): written back,
// they would end the line or read differently. No byte of a double-byte character is one.
std::string WithoutControlBytes(std::string_view text) {
    std::string kept;
    // The comparison is unsigned on purpose: as a signed char, a byte of 0x80 or more would count
    // as below 0x20 and double-byte text would be lost.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    return kept;
}

// Takes off the whole run of line end characters, not just one. The result points into the
// caller's text and must not outlive it.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The numeric keys of the layout, in file order, with their fields.
struct IntKey {
    const char* key;
    std::int32_t DisplayLayoutRec::* field;
};
// Each key has exactly five characters, because ParseLayoutLine compares the first five bytes of a
// line as a whole; a shorter key here would never match. The same entries drive writing, clamping
// and the width check, so a new row takes part in them all.
constexpr IntKey kLayoutKeys[] = {
    {"pat  ", &DisplayLayoutRec::pat},   {"mm   ", &DisplayLayoutRec::mm},   {"mc   ", &DisplayLayoutRec::mc},
    {"ml   ", &DisplayLayoutRec::ml},    {"ksu  ", &DisplayLayoutRec::ksu},  {"kno1 ", &DisplayLayoutRec::kno1},
    {"kno2 ", &DisplayLayoutRec::kno2},  {"kno3 ", &DisplayLayoutRec::kno3}, {"gouc ", &DisplayLayoutRec::gouc},
    {"gout ", &DisplayLayoutRec::gout},  {"gour ", &DisplayLayoutRec::gour}, {"xx   ", &DisplayLayoutRec::xx},
    {"yy   ", &DisplayLayoutRec::yy},    {"xsu  ", &DisplayLayoutRec::xsu},  {"ysu  ", &DisplayLayoutRec::ysu},
    {"xds  ", &DisplayLayoutRec::xds},   {"yds  ", &DisplayLayoutRec::yds},  {"hou  ", &DisplayLayoutRec::hou},
    {"ty   ", &DisplayLayoutRec::ty},    {"flgl ", &DisplayLayoutRec::flgl}, {"flgt ", &DisplayLayoutRec::flgt},
    {"flgc ", &DisplayLayoutRec::flgc},  {"flgr ", &DisplayLayoutRec::flgr}, {"flgs ", &DisplayLayoutRec::flgs},
    {"prn  ", &DisplayLayoutRec::prn},   {"mch  ", &DisplayLayoutRec::mch},  {"mcf  ", &DisplayLayoutRec::mcf},
    {"sx   ", &DisplayLayoutRec::sx},    {"sy   ", &DisplayLayoutRec::sy},  {"dx   ", &DisplayLayoutRec::dx},
    {"dy   ", &DisplayLayoutRec::dy},
};
// A table of its own, since a pointer to an int8 member has another type than one to an int32
// member.
struct StyleKey {
    const char* key;
    std::int8_t DisplayLayoutRec::* field;
};
constexpr StyleKey kStyleKeys[] = {
    {"kei1 ", &DisplayLayoutRec::kei1}, {"kei2 ", &DisplayLayoutRec::kei2}, {"kei3 ", &DisplayLayoutRec::kei3},
    {"kei4 ", &DisplayLayoutRec::kei4}, {"kei5 ", &DisplayLayoutRec::kei5}, {"kei6 ", &DisplayLayoutRec::kei6},
    {"kei7 ", &DisplayLayoutRec::kei7}, {"kei8 ", &DisplayLayoutRec::kei8}, {"kei9 ", &DisplayLayoutRec::kei9},
};
struct FormatKey {
    const char* key;
    std::int32_t PrintFormatRec::* field;
};
// The type entry serves reading, clamping and the width check; LayoutLines leaves it out of its
// loop and writes it as the last line.
constexpr FormatKey kFormatKeys[] = {
    {"siz  ", &PrintFormatRec::siz}, {"ang  ", &PrintFormatRec::ang}, {"yln  ", &PrintFormatRec::yln},
    {"xln  ", &PrintFormatRec::xln}, {"lin  ", &PrintFormatRec::lin}, {"col  ", &PrintFormatRec::col},
    {"uma  ", &PrintFormatRec::uma}, {"dma  ", &PrintFormatRec::dma}, {"lma  ", &PrintFormatRec::lma},
    {"rma  ", &PrintFormatRec::rma}, {"fno  ", &PrintFormatRec::fno}, {"fsz  ", &PrintFormatRec::fsz},
    {"til  ", &PrintFormatRec::til}, {"type ", &PrintFormatRec::type},
};
struct FontIntKey {
    const char* key;
    std::int32_t LOGFONTA::* field;
};
// These keys vary in length and are matched as prefixes, with the closing blank as part of the
// key. lfHeight is absent because it is stored under FonS.
constexpr FontIntKey kFontIntKeys[] = {
    {"lfWidth ", &LOGFONTA::lfWidth}, {"lfEscapement ", &LOGFONTA::lfEscapement},
    {"lfOrientation ", &LOGFONTA::lfOrientation}, {"lfWeight ", &LOGFONTA::lfWeight},
};
struct FontByteKey {
    const char* key;
    std::uint8_t LOGFONTA::* field;
};
// One-byte members of LOGFONTA: a number read for them is cut to its low eight bits.
constexpr FontByteKey kFontByteKeys[] = {
    {"lfItalic ", &LOGFONTA::lfItalic},         {"lfUnderline ", &LOGFONTA::lfUnderline},
    {"lfStrikeOut ", &LOGFONTA::lfStrikeOut},   {"lfCharSet ", &LOGFONTA::lfCharSet},
    {"lfOutPrecision ", &LOGFONTA::lfOutPrecision}, {"lfClipPrecision ", &LOGFONTA::lfClipPrecision},
    {"lfQuality ", &LOGFONTA::lfQuality},       {"lfPitchAndFamily ", &LOGFONTA::lfPitchAndFamily},
};

// substr stops at the end of the line, so a line shorter than the key simply compares unequal.
bool StartsWith(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

// Reads one line of at most kLinePiece characters (a longer line comes in pieces); the line end is
// not kept. Nothing when the file is at its end.
std::optional<std::string> ReadLinePiece(std::FILE* file) {
    std::string line;
    int c = 0;
    // The length is tested before fgetc, so a full piece takes no further character and the next
    // call goes on exactly there. A line of exactly 255 characters is therefore followed by an
    // empty piece, which the parsers ignore.
    while (line.size() < kLinePiece && (c = std::fgetc(file)) != EOF) {
        if (c == '\n') return line;
        line += char(c);
    }
    // Only an end of file with nothing read counts as the end. A last line without a line end is
    // still returned, and a blank line comes back as empty text, which does not stop the callers'
    // loops.
    if (line.empty() && c == EOF) return std::nullopt;
    return line;
}
}  // namespace

// Sets at most one field, and returns 0 on every path, also for a short line or an unknown key,
// which change nothing. Apart from the minimum for lines and columns, ranges are not checked here;
// that is left to the filter of ReadLayoutFile.
int ParseLayoutLine(DisplayLayoutRec& layout, PrintFormatRec& format, std::string_view line) {
    line = WithoutLineEnd(line);
    // The longer keys first: the lf members are matched over their full length.
    for (const auto& k : kFontIntKeys)
        if (StartsWith(line, k.key)) {
            format.font.*k.field = NumberAt(line.substr(std::strlen(k.key)));
            return 0;
        }
    for (const auto& k : kFontByteKeys)
        if (StartsWith(line, k.key)) {
            format.font.*k.field = std::uint8_t(NumberAt(line.substr(std::strlen(k.key))) & 0xFF);
            return 0;
        }
    // Has to come before the five-byte split below: cut there, the key would be "title", which no
    // table holds.
    if (StartsWith(line, "title ")) {
        format.title = WithoutControlBytes(line.substr(6));
        return 0;
    }
    // substr throws when it starts behind the end of the text, so shorter lines leave here. A line
    // of just the five key characters passes with an empty value, which reads as 0.
    if (line.size() < kKeyLength) return 0;
    const std::string_view key = line.substr(0, kKeyLength);
    const std::string_view value = line.substr(kKeyLength);
    for (const auto& k : kLayoutKeys)
        if (key == k.key) {
            layout.*k.field = NumberAt(value);
            return 0;
        }
    for (const auto& k : kStyleKeys)
        if (key == k.key) {
            // The low byte is taken as a signed number: 255 becomes -1, is written as -1 and reads
            // back as -1.
            layout.*k.field = std::int8_t(NumberAt(value) & 0xFF);
            return 0;
        }
    for (const auto& k : kFormatKeys)
        if (key == k.key) {
            format.*k.field = NumberAt(value);
            // Lines and columns divide the page: a page of none is a page of one.
            if (k.field == &PrintFormatRec::lin || k.field == &PrintFormatRec::col)
                format.*k.field = std::max(format.*k.field, 1);
            return 0;
        }
    if (key == "ctl  ") {
        // Cleared first, so that a shorter text leaves no rest of the former one behind it.
        std::memset(format.ctl, 0, sizeof format.ctl);
        // The cut counts bytes, not characters: 50 bytes are 25 double-byte characters.
        const std::string text = WithoutControlBytes(value).substr(0, kTitleTextBytes);
        CopySjisText(format.ctl, text.c_str(), int(text.size()));
        return 0;
    }
    if (key == "FonN ") {
        // lfFaceName has 32 bytes, one of them for the terminating zero.
        SetFaceName(format.font, WithoutControlBytes(value).substr(0, kFaceBytes));
        return 0;
    }
    if (key == "FonS ") format.font.lfHeight = NumberAt(value);
    return 0;
}

// The records are both input and output: a key that the file lacks keeps the value the caller came
// with. If the file is missing, empty or has a bad header, both stay untouched.
int ReadLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                   PrintFormatRec& format, const LayoutLineFilter& filter) {
    const fs::path path = ResolveExistingPath(folder, baseName + ".DAT");
    std::error_code ec;
    // With the error code given, a failing query returns false instead of throwing, and counts as
    // a missing file.
    if (!fs::is_regular_file(path, ec)) return LAYOUT_FILE_MISSING;
    FileHandle in(std::fopen(path.c_str(), "rb"));
    if (!in) return LAYOUT_FILE_MISSING;
    const std::optional<std::string> first = ReadLinePiece(in.get());
    if (!first) return LAYOUT_FILE_EMPTY;
    std::string header = *first;
    // A short first line is filled with blanks to the width the header check reads; a longer one
    // keeps its length.
    header.resize(std::max(header.size(), kHeaderWidth), ' ');
    if (ReadDataFileHeader(header.c_str()) < 0) return LAYOUT_FILE_BAD_HEADER;
    int lineNumber = 1;
    while (const std::optional<std::string> line = ReadLinePiece(in.get())) {
        ++lineNumber;
        // Parsing into copies lets the filter compare before and after, and lets a refused line be
        // dropped without undoing anything. The next line then starts from the values that were
        // kept.
        DisplayLayoutRec nextLayout = layout;
        PrintFormatRec nextFormat = format;
        ParseLayoutLine(nextLayout, nextFormat, *line);
        if (filter && !filter(layout, format, nextLayout, nextFormat, lineNumber)) continue;
        layout = nextLayout;
        format = nextFormat;
    }
    return LAYOUT_FILE_READ;
}

// The number returned goes into the template file names; 0 means that the screen has no kind.
// ScreenOfPrintKind is the way back, so a new kind has to be entered in both.
int SelectedTemplateKind(int screen, bool printToolMode) {
    // Three screens stand for others in this mode and must be exchanged before the switch: 502
    // gives kind 2 normally, but becomes 516 and so kind 11 here.
    if (printToolMode) {
        if (screen == 502) screen = 516;
        else if (screen == 504) screen = 517;
        else if (screen == 506) screen = 518;
    }
    switch (screen) {
    case 501: return 1;
    case 502: return 2;
    case 503: return 3;
    case 504: return 4;
    case 505: return 5;
    case 506: return 6;
    case 510: return 9;
    case 511: return 10;
    case 512: return 12;
    case 513: return 13;
    case 514: return 15;
    case 515: return 16;
    case 516: return 11;
    case 517: return 14;
    case 518: return 17;
    case 557: return 8;
    case 560: return 7;
    default: return 0;
    }
}

// The kind is used as it comes, without a check: 3 gives "KLMPRN3-000.DAT".
std::string DefaultTemplateFileName(int kind) { return "KLMPRN" + std::to_string(kind) + "-000.DAT"; }

std::string TemplateBaseName(const std::string& fileName) {
    const std::size_t n = fileName.size();
    // The functions that open a layout add ".DAT" themselves, so the ending is taken off here:
    // "KLMPRN3-000.DAT" gives "KLMPRN3-000". A name that is nothing but the ending stays whole, as
    // does one ending in mixed case such as ".Dat".
    const bool dat = n > 4 && (fileName.compare(n - 4, 4, ".DAT") == 0 || fileName.compare(n - 4, 4, ".dat") == 0);
    return dat ? fileName.substr(0, n - 4) : fileName;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {
std::string Number3(int value) {
    char text[16];
    // Three is the least width, not the greatest: 7 becomes "  7", but 1234 would take four
    // columns. The writers therefore test the range before a file is written.
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

bool InRange(long long value) { return value >= kLayoutValueMin && value <= kLayoutValueMax; }
int Clamped(int value) { return std::clamp(value, kLayoutValueMin, kLayoutValueMax); }

// Calls f(value) for every number that a layout file holds.
template <class F>
void ForEachNumber(const DisplayLayoutRec& layout, const PrintFormatRec& format, F f) {
    // Whatever LayoutLines writes as a number has to be visited here too, or a value too wide for
    // its columns would get past LayoutValuesInRange. The height is named singly because no table
    // holds it.
    for (const auto& k : kLayoutKeys) f(layout.*k.field);
    for (const auto& k : kStyleKeys) f(int(layout.*k.field));
    for (const auto& k : kFormatKeys) f(format.*k.field);
    f(format.font.lfHeight);
    for (const auto& k : kFontIntKeys) f(format.font.*k.field);
    for (const auto& k : kFontByteKeys) f(int(format.font.*k.field));
}

// The seventy keyword lines of both records.
std::vector<std::string> LayoutLines(const DisplayLayoutRec& layout, const PrintFormatRec& format) {
    // The order of the lines is that of the tables, then the texts and the font, with title and
    // type at the end.
    std::vector<std::string> lines;
    for (const auto& k : kLayoutKeys) lines.push_back(k.key + Number3(layout.*k.field));
    for (const auto& k : kStyleKeys) lines.push_back(k.key + Number3(layout.*k.field));
    for (const auto& k : kFormatKeys)
        if (k.field != &PrintFormatRec::type) lines.push_back(k.key + Number3(format.*k.field));
    // strnlen keeps the copy inside the array even when the text fills it without a terminating
    // zero.
    lines.push_back(std::string("ctl  ") + std::string(format.ctl, strnlen(format.ctl, sizeof format.ctl)));
    lines.push_back("FonN " + FaceName(format.font));
    lines.push_back("FonS " + Number3(format.font.lfHeight));
    for (const auto& k : kFontIntKeys) lines.push_back(k.key + Number3(format.font.*k.field));
    for (const auto& k : kFontByteKeys) lines.push_back(k.key + Number3(format.font.*k.field));
    lines.push_back("title " + format.title);
    // Held to one digit and written without filling, unlike the other numbers.
    lines.push_back("type " + std::to_string(std::clamp(format.type, 0, 9)));
    return lines;
}

// Writes the given lines through SaveDataFileWith and hands its result on unchanged. The callback
// gives up at the first line that cannot be written.
int WriteKeywordFile(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& lines) {
    // The call asks for this argument; its value is not looked at afterwards.
    int unused = 1;
    const int result = SaveDataFileWith(folder, baseName, unused, [&](TextFileWriter& out) {
        for (const std::string& line : lines)
            if (!out.WriteLine(line)) return false;
        return true;
    }, nullptr);
    return result;
}
}  // namespace

bool LayoutValuesInRange(const DisplayLayoutRec& layout, const PrintFormatRec& format) {
    bool fits = true;
    ForEachNumber(layout, format, [&](long long v) { fits = fits && InRange(v); });
    return fits;
}

// Changes the caller's records so that their numbers fit the columns of the file. The narrower
// ranges of LayoutFieldTable are not applied, so a clamped record can still be refused before
// printing. The one-byte font members are left as they are.
void ClampLayoutValues(DisplayLayoutRec& layout, PrintFormatRec& format) {
    for (const auto& k : kLayoutKeys) layout.*k.field = Clamped(layout.*k.field);
    // An int8 ends at 127, so only the lower end has to be brought in.
    for (const auto& k : kStyleKeys) layout.*k.field = std::int8_t(std::max<int>(layout.*k.field, kLayoutValueMin));
    for (const auto& k : kFormatKeys) format.*k.field = Clamped(format.*k.field);
    format.font.lfHeight = Clamped(format.font.lfHeight);
    for (const auto& k : kFontIntKeys) format.font.*k.field = Clamped(format.font.*k.field);
}

// Numbers that do not fit are refused, not clamped, and before any file is touched. With writing
// switched off the values are not even looked at.
int WriteLayoutFile(const fs::path& folder, const std::string& baseName, const DisplayLayoutRec& layout,
                    const PrintFormatRec& format) {
    if (WritingSwitchedOff()) return LAYOUT_FILE_NOT_WRITTEN;
    if (!LayoutValuesInRange(layout, format)) return LAYOUT_FILE_WRITE_ERROR;
    return WriteKeywordFile(folder, baseName, LayoutLines(layout, format));
}

// Has result codes of its own: 0 written, 1 for a template of type TEMPLATE_AUTO, which is not
// written, and 2 for every other outcome, including writing being switched off.
int WriteTemplateFile(const fs::path& folder, const std::string& baseName, const DisplayLayoutRec& layout,
                      const PrintFormatRec& format) {
    if (format.type == TEMPLATE_AUTO) return 1;
    return WriteLayoutFile(folder, baseName, layout, format) == LAYOUT_FILE_WRITTEN ? 0 : 2;
}

int WriteSelectedTemplateName(const std::string& name, int screen) {
    constexpr std::size_t kNameMax = 512;
    const int kind = SelectedTemplateKind(screen, g_gridWork.g_printToolMode == 1);
    // The name is tested before the screen, so an empty or overlong name is reported as such
    // whatever the screen is.
    if (name.empty() || name.size() > kNameMax) return SELECTED_TEMPLATE_BAD_NAME;
    if (kind == 0) return screen == kScreenWithoutSelectionFile ? SELECTED_TEMPLATE_NOT_CREATED : SELECTED_TEMPLATE_BAD_NAME;
    // The user's choice of template is kept whatever the save switch says: it changes no data.
    const std::string fileName = "KLMPRN-SEL-" + std::to_string(kind) + ".DAT";
    const fs::path path = ResolveExistingPath(g_settings.g_dataFolder, fileName);
    fs::path temp = path;
    temp.replace_extension(".$$$");
    // Header and name go to the .$$$ file beside the target. The target itself is not written
    // before ReplaceWithTempFile, so a failure in an earlier step leaves the former choice in
    // place.
    TextFileWriter out;
    if (!out.Open(temp)) return SELECTED_TEMPLATE_NOT_CREATED;
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType))) {
        out.Discard();
        return SELECTED_TEMPLATE_HEADER_FAILED;
    }
    // The name has no line end after it.
    if (!out.WriteRaw(name)) {
        out.Discard();
        return SELECTED_TEMPLATE_CLOSE_FAILED;
    }
    return ReplaceWithTempFile(out, temp, path) ? SELECTED_TEMPLATE_WRITTEN : SELECTED_TEMPLATE_CLOSE_FAILED;
}

// ---------------------------------------------------------------------------------------------
// Event calendar print formats

namespace {
struct EventKey {
    const char* key;
    std::int32_t EventPrintFormatRec::* field;
};
// Keys of three letters, matched as prefixes: the two characters behind them are not compared. On
// writing, two blanks fill that space.
constexpr EventKey kEventKeys[] = {
    {"siz", &EventPrintFormatRec::siz}, {"ang", &EventPrintFormatRec::ang}, {"yln", &EventPrintFormatRec::yln},
    {"xln", &EventPrintFormatRec::xln}, {"lin", &EventPrintFormatRec::lin}, {"col", &EventPrintFormatRec::col},
    {"uma", &EventPrintFormatRec::uma}, {"dma", &EventPrintFormatRec::dma}, {"lma", &EventPrintFormatRec::lma},
    {"rma", &EventPrintFormatRec::rma}, {"evd", &EventPrintFormatRec::evd}, {"lni", &EventPrintFormatRec::lni},
    {"mtd", &EventPrintFormatRec::mtd}, {"dyd", &EventPrintFormatRec::dyd}, {"fno", &EventPrintFormatRec::fno},
    {"fsz", &EventPrintFormatRec::fsz}, {"til", &EventPrintFormatRec::til},
};
// Where the value begins: behind a three-letter key and two blanks, or a four-letter key and one.
constexpr std::size_t kEventValueColumn = 5;

// What the format dialog sets besides the record's own values: the end month of the yearly
// calendar, the continuous printing and the title output. They are kept under keys of their own,
// so that a calendar prints after the events screen is opened again as it printed before; a file
// without them (or with a value out of range) leaves the defaults.
struct EventExtraKey {
    const char* key;
    int index;  // into EventPrintFormatRec::extra
    int low, high;
};
// Both limits belong to the range. The index is the place in extra, so it must stay the same for a
// key even if the rows are moved.
constexpr EventExtraKey kEventExtraKeys[] = {
    {"enm", 0, 1, 12},
    {"cnp", 1, 0, 1},
    {"tio", 2, 0, 2},
};

void ParseEventLine(EventPrintFormatRec& format, std::string_view line) {
    line = WithoutLineEnd(line);
    // A line that ends at or before the value column gets an empty value, which reads as 0,
    // instead of an exception from substr.
    const std::string_view value = line.size() > kEventValueColumn ? line.substr(kEventValueColumn) : std::string_view();
    if (StartsWith(line, "FonN ")) return SetFaceName(format.font, WithoutControlBytes(value).substr(0, kFaceBytes));
    if (StartsWith(line, "FoN2 ")) return SetFaceName(format.headFont, WithoutControlBytes(value).substr(0, kFaceBytes));
    if (StartsWith(line, "FonS ")) {
        format.font.lfHeight = NumberAt(value);
        return;
    }
    if (StartsWith(line, "FoS2 ")) {
        format.headFont.lfHeight = NumberAt(value);
        return;
    }
    if (StartsWith(line, "ctl")) {
        std::memset(format.ctl, 0, sizeof format.ctl);
        const std::string text = WithoutControlBytes(value).substr(0, kTitleTextBytes);
        CopySjisText(format.ctl, text.c_str(), int(text.size()));
        return;
    }
    for (const auto& k : kEventExtraKeys)
        if (StartsWith(line, k.key)) {
            const int number = NumberAt(value);
            // "enm   4" sets extra[0] to 4, while "enm  13" lies outside 1 to 12 and leaves what
            // was there. Either way the line is used up.
            if (number >= k.low && number <= k.high) format.extra[k.index] = number;
            return;
        }
    for (const auto& k : kEventKeys)
        if (StartsWith(line, k.key)) {
            format.*k.field = NumberAt(value);
            return;
        }
}

// Opens a keyword file for reading and checks its first line; the open file, or nothing with
// the result in result.
FileHandle OpenKeywordFile(const fs::path& folder, const std::string& baseName, int& result) {
    const fs::path path = ResolveExistingPath(folder, baseName + ".DAT");
    std::error_code ec;
    // Set ahead of the tests, so the two early returns below already carry the right result. Later
    // failures put in their own.
    result = LAYOUT_FILE_MISSING;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    FileHandle in(std::fopen(path.c_str(), "rb"));
    if (!in) return nullptr;
    const std::optional<std::string> first = ReadLinePiece(in.get());
    if (!first) {
        result = LAYOUT_FILE_EMPTY;
        return nullptr;
    }
    std::string header = *first;
    header.resize(std::max(header.size(), kHeaderWidth), ' ');
    if (ReadDataFileHeader(header.c_str()) < 0) {
        result = LAYOUT_FILE_BAD_HEADER;
        return nullptr;
    }
    result = LAYOUT_FILE_READ;
    // The caller now owns the file, which stands behind the header, at the first keyword line. On
    // a failure the handle has closed it.
    return in;
}
}  // namespace

// Lines are applied straight to the caller's record, with no copy and no filter. Keys the file
// lacks leave their fields alone, so defaults have to be set before the call.
int ReadEventPrintFormatFile(const fs::path& folder, const std::string& baseName, EventPrintFormatRec& format) {
    int result = LAYOUT_FILE_MISSING;
    FileHandle in = OpenKeywordFile(folder, baseName, result);
    if (!in) return result;
    while (const std::optional<std::string> line = ReadLinePiece(in.get())) ParseEventLine(format, *line);
    return LAYOUT_FILE_READ;
}

int WriteEventPrintFormatFile(const fs::path& folder, const std::string& baseName, const EventPrintFormatRec& format,
                              bool headingFont) {
    if (WritingSwitchedOff()) return LAYOUT_FILE_NOT_WRITTEN;
    // The lines are gathered while the numbers are checked, and thrown away if one does not fit;
    // the file is not touched until everything has passed.
    std::vector<std::string> lines;
    bool fits = InRange(format.font.lfHeight) && InRange(format.headFont.lfHeight);
    for (const auto& k : kEventExtraKeys) fits = fits && InRange(format.extra[k.index]);
    for (const auto& k : kEventKeys) {
        fits = fits && InRange(format.*k.field);
        // Key, two blanks and three columns: siz 4 becomes "siz    4", with the number from column
        // 5 on, where ParseEventLine looks for it.
        lines.push_back(std::string(k.key) + "  " + Number3(format.*k.field));
    }
    if (!fits) return LAYOUT_FILE_WRITE_ERROR;
    for (const auto& k : kEventExtraKeys)
        lines.push_back(std::string(k.key) + "  " + Number3(format.extra[k.index]));
    lines.push_back(std::string("ctl  ") + std::string(format.ctl, strnlen(format.ctl, sizeof format.ctl)));
    lines.push_back("FonN " + FaceName(format.font));
    lines.push_back("FonS " + Number3(format.font.lfHeight));
    // Without a heading font both keys are still written, with nothing behind them; read back, the
    // empty height becomes 0.
    lines.push_back("FoN2 " + (headingFont ? FaceName(format.headFont) : std::string()));
    lines.push_back("FoS2 " + (headingFont ? Number3(format.headFont.lfHeight) : std::string()));
    return WriteKeywordFile(folder, baseName, lines);
}

// ---------------------------------------------------------------------------------------------
// Templates of a data folder

namespace {
constexpr int kPrintKinds = 17;
// Entry 0 is a filler, so that a kind is its own index. Several kinds share one file: 1, 9 and 10
// all use KLMPRN1C.DAT.
constexpr const char* kDisplaySettingsFiles[kPrintKinds + 1] = {
    "",             "KLMPRN1C.DAT", "KLMPRN2C.DAT", "KLMPRN1T.DAT", "KLMPRN2T.DAT", "KLMPRN1R.DAT",
    "KLMPRN2R.DAT", "KLMPRN1S.DAT", "KLMPRN2S.DAT", "KLMPRN1C.DAT", "KLMPRN1C.DAT", "KLMPRN2C.DAT",
    "KLMPRN1T.DAT", "KLMPRN1T.DAT", "KLMPRN2T.DAT", "KLMPRN1R.DAT", "KLMPRN1R.DAT", "KLMPRN2R.DAT",
};
// The reverse of the switch in SelectedTemplateKind: kind 11 gives screen 516, and 516 gives 11.
// Entry 0 stands for no screen.
constexpr int kScreenOfKind[kPrintKinds + 1] = {0,   501, 502, 503, 504, 505, 506, 560, 557,
                                                510, 511, 516, 512, 513, 517, 514, 515, 518};
}  // namespace

// A kind outside 1 to 17 gives an empty name instead of an access beyond the table.
std::string DisplaySettingsFileName(int kind) { return kind >= 1 && kind <= kPrintKinds ? kDisplaySettingsFiles[kind] : ""; }

int ScreenOfPrintKind(int kind) { return kind >= 1 && kind <= kPrintKinds ? kScreenOfKind[kind] : 0; }

// Decides how far the start day may go in LayoutPageIssues. The order of the tests matters: up to
// TT_MODE_WEEKLY the whole cycle counts even for week 1, and only in the modes above does week 1
// mean five days.
int PrintedWeekDays(int week) {
    const auto& s = g_settings;
    if (week == 2 || s.g_timetableMode <= TT_MODE_WEEKLY) return s.g_cycleDays;
    return week == 1 ? 5 : s.g_week1Days;
}

// Changes name only when the result is SELECTED_TEMPLATE_READ, so a caller can put a default in it
// beforehand.
int ReadSelectedTemplateName(std::string& name, int screen) {
    const int kind = SelectedTemplateKind(screen, g_gridWork.g_printToolMode == 1);
    if (kind == 0 && screen != kScreenWithoutSelectionFile) return SELECTED_TEMPLATE_UNKNOWN_SCREEN;
    if (kind == 0) return SELECTED_TEMPLATE_NO_FILE;
    const fs::path path =
        ResolveExistingPath(g_settings.g_dataFolder, "KLMPRN-SEL-" + std::to_string(kind) + ".DAT");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return SELECTED_TEMPLATE_NO_FILE;
    std::vector<char> buffer(kSelectedNameMax + 2, '\0');
    // Line 1 is the header, taken without a look; line 2 the name.
    const bool header = std::fgets(buffer.data(), int(buffer.size()), file) != nullptr;
    std::string read;
    // fgets takes one byte less than the size it is given, here 511, and adds the zero. If the
    // second line is missing, read stays empty and the result is SELECTED_TEMPLATE_EMPTY.
    if (header && std::fgets(buffer.data(), int(kSelectedNameMax + 1), file)) read = buffer.data();
    // Closed by hand because the outcome counts: a failed close is reported ahead of an empty
    // name, and what was read is then not passed on.
    const bool closed = std::fclose(file) == 0;
    read = std::string(WithoutLineEnd(read));
    if (!closed) return SELECTED_TEMPLATE_CLOSE_ERROR;
    if (read.empty()) return SELECTED_TEMPLATE_EMPTY;
    name = read;
    return SELECTED_TEMPLATE_READ;
}
