/*
 * Composes decomposed UTF-8 into the single characters Shift-JIS can hold, and words a refused
 * character so that it can be seen. ComposedForShiftJis walks the text with WholeCharacterAt,
 * looks each character and the one before it up in the sorted table of Compositions, and rewrites
 * the end of its output on a match. WholeCharacterAt is the strict check of the bytes;
 * CodePointOfCharacter only decodes and relies on its caller for whole characters.
 */
#include "data/host/composed_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {
constexpr char32_t kVoicedMark = 0x3099;      // combining katakana-hiragana voiced sound mark
constexpr char32_t kSemiVoicedMark = 0x309A;  // combining katakana-hiragana semi-voiced sound mark

struct Composition {
    char32_t base, mark, composed;
};

// Every composition the table knows, sorted by base and mark.
const std::vector<Composition>& Compositions() {
    // Built and sorted on the first call, then kept for the life of the program.
    static const std::vector<Composition> table = [] {
        std::vector<Composition> t;
        // The kana: か→が … ち→ぢ, つ→づ … と→ど, は→ば/ぱ … ほ→ぼ/ぽ, in hiragana and katakana
        // alike (katakana 0x60 further on).
        for (char32_t offset : {char32_t(0), char32_t(0x60)}) {
            // The voiced kana follows its base directly: か 0x304B gives が 0x304C. Bases lie two
            // apart up to ち 0x3061.
            for (char32_t base = 0x304B; base <= 0x3061; base += 2) t.push_back({base + offset, kVoicedMark, base + offset + 1});
            // The small っ at 0x3063 breaks the step of two, so つ, て and と are listed singly.
            for (char32_t base : {0x3064, 0x3066, 0x3068}) t.push_back({base + offset, kVoicedMark, base + offset + 1});
            // This row comes in threes: は 0x306F, ば 0x3070, ぱ 0x3071.
            for (char32_t base = 0x306F; base <= 0x307B; base += 3) {
                t.push_back({base + offset, kVoicedMark, base + offset + 1});
                t.push_back({base + offset, kSemiVoicedMark, base + offset + 2});
            }
        }
        const Composition others[] = {
            {0x3046, kVoicedMark, 0x3094},  // ゔ (no Shift-JIS form: refused as itself)
            {0x309D, kVoicedMark, 0x309E},  // ゞ
            {0x30A6, kVoicedMark, 0x30F4},  // ヴ
            {0x30EF, kVoicedMark, 0x30F7},  // ヷ ヸ ヹ ヺ (no Shift-JIS form)
            {0x30F0, kVoicedMark, 0x30F8},
            {0x30F1, kVoicedMark, 0x30F9},
            {0x30F2, kVoicedMark, 0x30FA},
            {0x30FD, kVoicedMark, 0x30FE},  // ヾ
            {0x0415, 0x0308, 0x0401},       // Ё
            {0x0418, 0x0306, 0x0419},       // Й
            {0x0435, 0x0308, 0x0451},       // ё
            {0x0438, 0x0306, 0x0439},       // й
            // Å: CP932 holds the ångström sign, not the Latin letter that canonical composition gives.
            {0x0041, 0x030A, 0x212B},
            {0x003D, 0x0338, 0x2260},  // ≠
        };
        t.insert(t.end(), std::begin(others), std::end(others));
        // ComposedOf searches by halves with the same comparison, so the two must change together
        // or pairs will be missed.
        std::sort(t.begin(), t.end(), [](const Composition& a, const Composition& b) {
            return a.base != b.base ? a.base < b.base : a.mark < b.mark;
        });
        return t;
    }();
    return table;
}

char32_t ComposedOf(char32_t base, char32_t mark) {
    const auto& table = Compositions();
    const auto it = std::lower_bound(table.begin(), table.end(), Composition{base, mark, 0},
                                     [](const Composition& a, const Composition& b) {
                                         return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                                     });
    // lower_bound stops at the first entry not below the pair, which may be another pair or the
    // end, so both parts are compared again.
    return it != table.end() && it->base == base && it->mark == mark ? it->composed : 0;
}

// The bytes of the whole, shortest-form UTF-8 character at the position; 0 when none starts there.
std::size_t WholeCharacterAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5
    // upwards would pass U+10FFFF. None can start a character.
    const std::size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    const char32_t code = CodePointOfCharacter(text.substr(at, length));
    // Refuses what the lead byte alone lets through: E0 80 80 is an overlong 0, and ED A0 80 is
    // the surrogate 0xD800.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
}  // namespace

char32_t CodePointOfCharacter(std::string_view character) {
    if (character.empty()) return 0;
    const auto c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return c;
    // Nothing is validated here; the size of the view picks the mask. E3 83 91 (パ) goes 0x3, 0xC3,
    // 0x30D1.
    char32_t value = c & (character.size() == 2 ? 0x1Fu : character.size() == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < character.size(); ++k) value = (value << 6) | (static_cast<unsigned char>(character[k]) & 0x3Fu);
    return value;
}

std::string ComposedForShiftJis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The last character written whole, and where its bytes begin in out: a mark after it may
    // replace it.
    char32_t last = 0;
    std::size_t lastAt = std::string::npos;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = WholeCharacterAt(utf8, at);
        if (length == 0) {
            out += utf8[at++];
            // A mark that follows a stray byte must not join the character before that byte, so
            // the link to it is cut.
            lastAt = std::string::npos;
            continue;
        }
        char32_t c = CodePointOfCharacter(utf8.substr(at, length));
        at += length;
        if (c == 0xA0) c = ' ';
        if (lastAt != std::string::npos) {
            if (const char32_t composed = ComposedOf(last, c); composed != 0) {
                // Drops the bytes of the base and writes the composed character in their place, so
                // lastAt stays right. ハ and U+309A, six bytes together, become パ in three.
                out.resize(lastAt);
                AppendUtf8(out, composed);
                last = composed;
                continue;
            }
        }
        lastAt = out.size();
        last = c;
        AppendUtf8(out, c);
    }
    return out;
}

bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x302A && c <= 0x302F) ||
           c == kVoicedMark || c == kSemiVoicedMark || (c >= 0xFE20 && c <= 0xFE2F);
}

bool IsInvisibleCharacter(char32_t c) {
    return c == 0xA0 || c == 0xAD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x1680 ||
           c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::string QuotedCharacter(std::string_view character) {
    // Bytes that are not exactly one whole character, several characters included, are quoted as
    // they came.
    if (character.empty() || WholeCharacterAt(character, 0) != character.size()) return "「" + std::string(character) + "」";
    const char32_t c = CodePointOfCharacter(character);
    // Tested before the marks because U+034F belongs to both sets and would otherwise be put on a
    // dotted circle.
    if (IsInvisibleCharacter(c)) return "見えない文字";
    if (IsCombiningMark(c)) return "「◌" + std::string(character) + "」";
    return "「" + std::string(character) + "」";
}
