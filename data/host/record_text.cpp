#include "data/host/record_text.h"

#include <algorithm>
#include <cstdio>

#include "data/files/line_fields.h"

namespace {
RecordTextEncoder g_textEncoder = nullptr;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

void SetRecordTextEncoder(RecordTextEncoder encoder) { g_textEncoder = encoder; }

bool IsMultiByteUtf8(std::string_view text) {
    bool multiByte = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the range of the second byte: no overlong form, no
        // surrogate, nothing past U+10FFFF.
        if (c < 0xC2 || c > 0xF4) return false;
        std::size_t length = 2;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xF0) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else if (c >= 0xE0) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        }
        if (i + length > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

bool RecordTextOfUtf8(std::string_view utf8, std::string& sjis) {
    sjis.clear();
    return g_textEncoder && g_textEncoder(utf8, sjis);
}

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The bytes of the UTF-8 character that starts at the position as its lead byte counts them.
std::size_t Utf8LengthAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// The code point of one whole UTF-8 character.
unsigned CodePointOf(std::string_view character) {
    const auto c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return c;
    unsigned value = c & (character.size() == 2 ? 0x1Fu : character.size() == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < character.size(); ++k) value = (value << 6) | (static_cast<unsigned char>(character[k]) & 0x3Fu);
    return value;
}

bool UnreadableByteAt(std::string_view line, std::size_t at, OutsideLineFault& fault) {
    fault.byte = static_cast<unsigned char>(line[at]);
    return false;
}

bool Utf8LineToSjis(std::string_view line, std::string& sjis, OutsideLineFault& fault) {
    // Each character on its own: the first that is no UTF-8 or has no Shift-JIS form is named.
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = Utf8LengthAt(line, at);
        const std::string_view character = line.substr(at, length);
        if (static_cast<unsigned char>(character[0]) >= 0x80) {
            if (!IsMultiByteUtf8(character)) return UnreadableByteAt(line, at, fault);
            std::string converted;
            if (!RecordTextOfUtf8(character, converted)) {
                fault.character = std::string(character);
                return false;
            }
        }
        at += length;
    }
    if (RecordTextOfUtf8(line, sjis)) return true;
    sjis.clear();
    fault.character = std::string(line.substr(0, Utf8LengthAt(line, 0)));
    return false;
}
}  // namespace

OutsideText OutsideTextOf(std::string_view bytes) {
    OutsideText text;
    text.body = bytes;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        text.body.remove_prefix(kUtf8Mark.size());
        text.utf8 = true;
    } else {
        text.utf8 = IsMultiByteUtf8(bytes);
    }
    return text;
}

bool SjisLineOfOutsideText(std::string_view line, bool utf8, std::string& sjis, OutsideLineFault& fault) {
    sjis.clear();
    fault = {};
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (utf8 && !ascii) return Utf8LineToSjis(line, sjis, fault);
    // Shift-JIS as the loaders read it; control bytes are left to the rule of entered text.
    for (std::size_t at = 0; at < line.size();) {
        const auto b = static_cast<unsigned char>(line[at]);
        if (b < 0x80 || IsSjisField(line.data() + at, 1)) {
            ++at;
        } else if (at + 1 < line.size() && IsSjisField(line.data() + at, 2)) {
            at += 2;
        } else {
            return UnreadableByteAt(line, at, fault);
        }
    }
    sjis.assign(line);
    return true;
}

std::string OutsideLineFaultText(const OutsideLineFault& fault) {
    char code[16];
    if (!fault.character.empty()) {
        std::snprintf(code, sizeof code, "U+%04X", CodePointOf(fault.character));
        return "「" + fault.character + "」(" + code + ")はShift-JISにない文字です。";
    }
    std::snprintf(code, sizeof code, "0x%02X", unsigned(fault.byte & 0xFF));
    return std::string("Shift-JISとして読めないバイト（") + code + "）があります。";
}
