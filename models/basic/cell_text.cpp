/*
 * Converts typed Shift-JIS text into blank-padded record fields and back into display text, and
 * reads numbers from cells. The name makers refuse blank-only text, then pass through FitField,
 * which cuts on a character boundary and pads, so exactly one field's width is copied and no
 * terminator is stored. ReadCellNumber checks the form strictly and leaves the value to the
 * lenient ParseCellNumber. Nothing here keeps state between calls.
 */
#include "models/basic/cell_text.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "data/sjis_fit.h"
#include "data/sjis_text.h"

namespace {
constexpr unsigned char kFullWidthBlank0 = 0x81;
constexpr unsigned char kFullWidthBlank1 = 0x40;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// Empty text counts as blank. A lead byte with no byte after it is tested as a single character
// and makes the text non-blank.
bool IsBlankOnlyText(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (IsSjisLeadByte(b) && i + 1 < sjis.size()) {
            if (b != kFullWidthBlank0 || static_cast<unsigned char>(sjis[i + 1]) != kFullWidthBlank1) return false;
            i += 2;
            continue;
        }
        if (!IsWhite(sjis[i])) return false;
        ++i;
    }
    return true;
}

// With maxBytes 8 and fieldBytes 10, a double-byte character straddling bytes 8 and 9 is dropped
// whole, leaving 7 bytes and three blanks. The result is never shorter than fieldBytes, which the
// callers' memcpy relies on.
std::string FitField(std::string_view sjis, int maxBytes, int fieldBytes) {
    std::string out(SjisFit(sjis, std::size_t(maxBytes)));
    if (int(out.size()) < fieldBytes) out.append(std::size_t(fieldBytes) - out.size(), ' ');
    return out;
}

bool MakeShortName(std::string_view sjis, char (&field)[10]) {
    if (IsBlankOnlyText(sjis)) return false;
    std::memcpy(field, FitField(sjis, 8, 10).data(), 10);
    return true;
}

// The part before the fixed phrase is reused as the subject of the second line; a message without
// that phrase comes back unchanged.
std::string EmptyNameText(const std::string& failText) {
    const std::size_t kind = failText.find("の作成に失敗しました。");
    if (kind == std::string::npos) return failText;
    return failText + "\n" + failText.substr(0, kind) + "が入力されていません。";
}

bool MakeLongName(std::string_view sjis, char (&field)[20]) {
    if (IsBlankOnlyText(sjis)) return false;
    std::memcpy(field, FitField(sjis, 20, 20).data(), 20);
    return true;
}

void MakeAbbreviation(std::string_view sjis, int maxBytes, char (&field)[5]) {
    std::memcpy(field, FitField(sjis, maxBytes, 5).data(), 5);
}

std::string TrimBlanks(std::string_view sjis) {
    std::string text(sjis);
    TrimCString(&text);
    return text;
}

int ParseCellNumber(std::string_view text) {
    std::string packed;
    for (char c : text)
        if (c != ' ') packed += c;
    std::size_t i = 0;
    while (i < packed.size() && IsWhite(packed[i])) ++i;
    bool negative = false;
    if (i < packed.size() && (packed[i] == '-' || packed[i] == '+')) negative = packed[i++] == '-';
    long long value = 0;
    for (; i < packed.size() && packed[i] >= '0' && packed[i] <= '9'; ++i) {
        value = value * 10 + (packed[i] - '0');
        // Held one past INT_MAX so that a negated value still reaches INT_MIN, while further
        // digits cannot overflow the long long.
        if (value > INT_MAX) value = INT_MAX + 1LL;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

bool ReadCellNumber(std::string_view text, int& value) {
    std::string packed;
    for (char c : text)
        if (c != ' ') packed += c;
    std::size_t digits = packed.empty() || (packed[0] != '-' && packed[0] != '+') ? 0 : 1;
    // Catches both empty text and a lone sign, since digits is the index where the first digit
    // must stand.
    if (digits == packed.size()) return false;
    for (std::size_t i = digits; i < packed.size(); ++i)
        if (packed[i] < '0' || packed[i] > '9') return false;
    value = ParseCellNumber(packed);
    return true;
}

std::string FieldHead(const char* field, int fieldBytes, int maxBytes) {
    const std::string_view whole(field, std::size_t(fieldBytes));
    std::string head(SjisFit(whole, std::size_t(maxBytes)));
    while (!head.empty() && (head.back() == ' ' || head.back() == '\0')) head.pop_back();
    return head;
}

// Walks from the front because the end is ambiguous: in 83 81 40 the last two bytes look like a
// full-width blank but are a trail byte and '@'. A half-width blank counts as content.
std::string TrimFullWidthBlanks(std::string_view sjis) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < sjis.size();) {
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size();
        const std::size_t width = lead ? 2 : 1;
        const bool blank = lead && static_cast<unsigned char>(sjis[i]) == kFullWidthBlank0 &&
                           static_cast<unsigned char>(sjis[i + 1]) == kFullWidthBlank1;
        i += width;
        if (!blank) keep = i;
    }
    return std::string(sjis.substr(0, keep));
}

std::string FormatCellNumber(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
