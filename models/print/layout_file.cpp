#include "models/print/layout_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/grids.h"

namespace {
constexpr std::size_t kKeyLength = 5;
constexpr std::size_t kLinePiece = 255;     // characters of one line read at a time
constexpr std::size_t kHeaderWidth = 27;    // bytes the header check reads
constexpr std::size_t kTitleTextBytes = 50;
constexpr std::size_t kFaceBytes = 31;
constexpr std::size_t kSelectedNameMax = 511;
constexpr int kScreenWithoutSelectionFile = 558;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The number that starts at text: leading blanks, an optional sign, then digits; 0 without any.
int NumberAt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    return int(negative ? -value : value);
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The numeric keys of the layout, in file order, with their fields.
struct IntKey {
    const char* key;
    std::int32_t DisplayLayoutRec::* field;
};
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
constexpr FontIntKey kFontIntKeys[] = {
    {"lfWidth ", &LOGFONTA::lfWidth}, {"lfEscapement ", &LOGFONTA::lfEscapement},
    {"lfOrientation ", &LOGFONTA::lfOrientation}, {"lfWeight ", &LOGFONTA::lfWeight},
};
struct FontByteKey {
    const char* key;
    std::uint8_t LOGFONTA::* field;
};
constexpr FontByteKey kFontByteKeys[] = {
    {"lfItalic ", &LOGFONTA::lfItalic},         {"lfUnderline ", &LOGFONTA::lfUnderline},
    {"lfStrikeOut ", &LOGFONTA::lfStrikeOut},   {"lfCharSet ", &LOGFONTA::lfCharSet},
    {"lfOutPrecision ", &LOGFONTA::lfOutPrecision}, {"lfClipPrecision ", &LOGFONTA::lfClipPrecision},
    {"lfQuality ", &LOGFONTA::lfQuality},       {"lfPitchAndFamily ", &LOGFONTA::lfPitchAndFamily},
};

bool StartsWith(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

// Reads one line of at most kLinePiece characters (a longer line comes in pieces); the line end is
// not kept. Nothing when the file is at its end.
std::optional<std::string> ReadLinePiece(std::FILE* file) {
    std::string line;
    int c = 0;
    while (line.size() < kLinePiece && (c = std::fgetc(file)) != EOF) {
        if (c == '\n') return line;
        line += char(c);
    }
    if (line.empty() && c == EOF) return std::nullopt;
    return line;
}
}  // namespace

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
    if (StartsWith(line, "title ")) {
        format.title = std::string(line.substr(6));
        return 0;
    }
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
            layout.*k.field = std::int8_t(NumberAt(value) & 0xFF);
            return 0;
        }
    for (const auto& k : kFormatKeys)
        if (key == k.key) {
            format.*k.field = NumberAt(value);
            return 0;
        }
    if (key == "ctl  ") {
        std::memset(format.ctl, 0, sizeof format.ctl);
        const std::string text(value.substr(0, kTitleTextBytes));
        CopySjisText(format.ctl, text.c_str(), int(text.size()));
        return 0;
    }
    if (key == "FonN ") {
        SetFaceName(format.font, value.substr(0, kFaceBytes));
        return 0;
    }
    if (key == "FonS ") format.font.lfHeight = NumberAt(value);
    return 0;
}

int ReadLayoutFile(const fs::path& folder, const std::string& baseName, DisplayLayoutRec& layout,
                   PrintFormatRec& format) {
    const fs::path path = ResolveExistingPath(folder, baseName + ".DAT");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return LAYOUT_FILE_MISSING;
    FileHandle in(std::fopen(path.c_str(), "rb"));
    if (!in) return LAYOUT_FILE_MISSING;
    const std::optional<std::string> first = ReadLinePiece(in.get());
    if (!first) return LAYOUT_FILE_EMPTY;
    std::string header = *first;
    header.resize(std::max(header.size(), kHeaderWidth), ' ');
    if (ReadDataFileHeader(header.c_str()) < 0) return LAYOUT_FILE_BAD_HEADER;
    while (const std::optional<std::string> line = ReadLinePiece(in.get())) ParseLayoutLine(layout, format, *line);
    return LAYOUT_FILE_READ;
}

int SelectedTemplateKind(int screen, bool printToolMode) {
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

std::string DefaultTemplateFileName(int kind) { return "KLMPRN" + std::to_string(kind) + "-000.DAT"; }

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
    if (header && std::fgets(buffer.data(), int(kSelectedNameMax + 1), file)) read = buffer.data();
    const bool closed = std::fclose(file) == 0;
    read = std::string(WithoutLineEnd(read));
    if (!closed) return SELECTED_TEMPLATE_CLOSE_ERROR;
    if (read.empty()) return SELECTED_TEMPLATE_EMPTY;
    name = read;
    return SELECTED_TEMPLATE_READ;
}
