#include "data/host/record_text.h"

#include <algorithm>
#include <cstdio>

#include "data/files/line_fields.h"
#include "data/host/composed_text.h"
#include "data/host/message_text.h"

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
    return g_textEncoder && g_textEncoder(ComposedForShiftJis(utf8), sjis);
}

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file saved as UTF-16 (Windows' "Unicode"): its byte-order mark, or, without one, a NUL in every
// other byte of its start, as each ASCII character of it has.
bool IsUtf16Text(std::string_view bytes) {
    if (bytes.size() < 2) return false;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
    const std::size_t checked = std::min<std::size_t>(bytes.size() & ~std::size_t(1), 64);
    for (std::size_t zeroAt : {0u, 1u}) {
        bool every = true;
        for (std::size_t i = zeroAt; i < checked && every; i += 2) every = bytes[i] == '\0';
        if (every) return true;
    }
    return false;
}

// A text in ISO-2022-JP (JIS), as mail programs and old editors save it: the escape sequence that
// begins its double-byte characters.
bool IsIso2022JpText(std::string_view bytes) {
    for (const std::string_view escape : {"\x1B$B", "\x1B$@", "\x1B$(D", "\x1B$(Q", "\x1B(I"})
        if (bytes.find(escape) != std::string_view::npos) return true;
    return false;
}

// A text in EUC-JP, as older Unix editors save it: every byte beyond ASCII in EUC-JP's pairs (0xA1
// to 0xFE twice; 0x8E and a half-width kana; 0x8F and two more), at least one of them 0xE0 or
// above. Shift-JIS reads such bytes too, as half-width kana and kanji, but its full-width kana,
// its symbols and its common kanji all begin with 0x81 to 0x9F, which EUC-JP never holds alone:
// a Shift-JIS text without one is half-width kana, which holds no byte 0xE0 or above.
bool IsEucJpText(std::string_view bytes) {
    bool high = false, any = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const auto at = [&](std::size_t k) { return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0; };
        const auto euc = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
        if (b < 0x80) {
            ++i;
        } else if (b == 0x8E && at(1) >= 0xA1 && at(1) <= 0xDF) {
            any = true;
            i += 2;
        } else if (b == 0x8F && euc(at(1)) && euc(at(2))) {
            any = high = true;
            i += 3;
        } else if (euc(b) && euc(at(1))) {
            any = true;
            high = high || b >= 0xE0 || at(1) >= 0xE0;
            i += 2;
        } else {
            return false;
        }
    }
    return any && high;
}

// The bytes of the UTF-8 character that starts at the position as its lead byte counts them.
std::size_t Utf8LengthAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// Where the first byte lies that starts no whole UTF-8 character; npos when the line is UTF-8.
std::size_t FirstNonUtf8Byte(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        if (static_cast<unsigned char>(line[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Utf8LengthAt(line, at);
        if (!IsMultiByteUtf8(line.substr(at, length))) return at;
        at += length;
    }
    return std::string_view::npos;
}

// True for a double-byte code that no Japanese text holds: one in the user-defined area (lead bytes
// 0xF0 to 0xF9), which no font of another computer draws, or one to which CP932 gives no character.
bool IsOddSjisCode(unsigned char lead, unsigned char trail) {
    return lead == 0x85 || lead == 0x86 || lead == 0xEB || lead == 0xEC || lead == 0xEF || (lead >= 0xF0 && lead <= 0xF9) ||
           (lead == 0xEA && trail > 0xA4) || (lead == 0xFC && trail > 0x4B);
}

// Where the first byte lies that Shift-JIS cannot read as the loaders read it; npos when none.
// Control bytes are left to the rule of entered text. odd is set when a code is one that no
// Japanese text holds (IsOddSjisCode).
std::size_t FirstNonSjisByte(std::string_view line, bool& odd) {
    odd = false;
    for (std::size_t at = 0; at < line.size();) {
        const auto b = static_cast<unsigned char>(line[at]);
        if (b < 0x80 || IsSjisField(line.data() + at, 1)) {
            ++at;
        } else if (at + 1 < line.size() && IsSjisField(line.data() + at, 2)) {
            odd = odd || IsOddSjisCode(b, static_cast<unsigned char>(line[at + 1]));
            at += 2;
        } else {
            return at;
        }
    }
    return std::string_view::npos;
}

// A UTF-8 line composed and converted; false, with the first character that Shift-JIS cannot hold,
// when there is one.
bool Utf8LineToSjis(std::string_view line, std::string& sjis, OutsideLineFault& fault) {
    const std::string composed = ComposedForShiftJis(line);
    if (RecordTextOfUtf8(composed, sjis)) return true;
    sjis.clear();
    std::size_t at = 0;
    for (; at < composed.size(); at += Utf8LengthAt(composed, at)) {
        const std::string_view character = std::string_view(composed).substr(at, Utf8LengthAt(composed, at));
        std::string converted;
        if (static_cast<unsigned char>(character[0]) >= 0x80 && !RecordTextOfUtf8(character, converted)) break;
    }
    if (at >= composed.size()) at = 0;  // no encoder: the first character stands for the line
    fault.character = composed.substr(at, Utf8LengthAt(composed, at));
    return false;
}

// What each reading of one line gives.
struct LineReadings {
    bool ascii = true;
    bool sjis = false, utf8 = false;  // the line reads so
    bool wide = false;         // its UTF-8 holds a character of three or four bytes
    bool converts = false;     // its UTF-8 has a Shift-JIS form
    bool oddSjis = false;      // its Shift-JIS holds a code no Japanese text holds
    bool cutUtf8 = false;      // its UTF-8 is whole but for a last character cut by the line's end
    std::size_t sjisStop = std::string_view::npos, utf8Stop = std::string_view::npos;
    std::string converted;  // the Shift-JIS of its UTF-8
    OutsideLineFault utf8Fault;
};

LineReadings ReadingsOf(std::string_view line) {
    LineReadings r;
    r.ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (r.ascii) return r;
    r.sjisStop = FirstNonSjisByte(line, r.oddSjis);
    r.utf8Stop = FirstNonUtf8Byte(line);
    r.sjis = r.sjisStop == std::string_view::npos;
    r.utf8 = r.utf8Stop == std::string_view::npos;
    if (!r.utf8) {
        const auto lead = static_cast<unsigned char>(line[r.utf8Stop]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        r.cutUtf8 = lead >= 0xC2 && lead <= 0xF4 && r.utf8Stop + length > line.size() &&
                    std::all_of(line.begin() + std::ptrdiff_t(r.utf8Stop) + 1, line.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
    }
    if (r.utf8) {
        r.wide = std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
        r.converts = Utf8LineToSjis(line, r.converted, r.utf8Fault);
    }
    return r;
}
}  // namespace

bool ReadOutsideText(std::string_view bytes, std::vector<OutsideLine>& lines, OutsideTextFault& fault) {
    lines.clear();
    fault = {};
    if (IsUtf16Text(bytes)) {
        fault.encoding = "UTF-16";
        return false;
    }
    if (IsIso2022JpText(bytes)) {
        fault.encoding = "ISO-2022-JP";
        return false;
    }
    const bool marked = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    const std::string_view body = marked ? bytes.substr(kUtf8Mark.size()) : bytes;
    std::vector<std::string_view> raws;
    std::vector<bool> ended;
    // CR LF, LF and a lone CR each end a line, as in the data files.
    for (std::size_t position = 0; position < body.size();) {
        std::size_t end = position;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r') ++end;
        raws.push_back(body.substr(position, end - position));
        ended.push_back(end < body.size());
        if (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n') ++end;
        position = end + 1;
    }
    std::vector<LineReadings> readings;
    readings.reserve(raws.size());
    bool utf8Only = false, sjisOnly = false, japaneseUtf8 = false;
    for (const std::string_view line : raws) {
        readings.push_back(ReadingsOf(line));
        const LineReadings& r = readings.back();
        utf8Only = utf8Only || (r.utf8 && !r.sjis);
        // A line of UTF-8 cut short at its end (a name cut at a byte count) may read as Shift-JIS:
        // it tells nothing of the file.
        sjisOnly = sjisOnly || (r.sjis && !r.utf8 && !r.cutUtf8);
        japaneseUtf8 = japaneseUtf8 || (r.utf8 && r.wide && r.converts);
    }
    if (!marked && !utf8Only && !japaneseUtf8 && IsEucJpText(body)) {
        fault.encoding = "EUC-JP";
        return false;
    }
    // The rest of the file says UTF-8: its mark, or lines that only UTF-8 reads and none that only
    // Shift-JIS reads.
    const bool restUtf8 = marked || ((utf8Only || japaneseUtf8) && !sjisOnly);
    const auto refuse = [&](std::size_t i, OutsideLineFault why) {
        fault.line = int(i) + 1;
        fault.text = std::move(why);
        return false;
    };
    for (std::size_t i = 0; i < raws.size(); ++i) {
        const LineReadings& r = readings[i];
        OutsideLine line;
        line.ended = ended[i];
        bool asUtf8 = false;
        if (r.ascii) {
            line.sjis.assign(raws[i]);
            lines.push_back(std::move(line));
            continue;
        }
        if (!r.utf8 && (marked || !r.sjis || (r.cutUtf8 && restUtf8))) {
            // A line that neither encoding reads, no UTF-8 in a file marked as UTF-8, or UTF-8 cut
            // short in a file of UTF-8: the byte that the file's encoding cannot read.
            OutsideLineFault why;
            why.utf8 = restUtf8;
            why.byte = static_cast<unsigned char>(raws[i][why.utf8 ? r.utf8Stop : r.sjisStop]);
            return refuse(i, std::move(why));
        }
        if (marked || !r.sjis) {
            asUtf8 = true;
        } else if (!r.utf8) {
            asUtf8 = false;
        } else if (r.wide) {
            // Japanese in UTF-8, or Shift-JIS whose bytes happen to form UTF-8: what has no
            // Shift-JIS form is UTF-8 only in a file that is UTF-8 or where its Shift-JIS would
            // hold codes no Japanese text holds.
            asUtf8 = r.converts || restUtf8 || r.oddSjis;
        } else if (japaneseUtf8 && !sjisOnly) {
            // Two-byte UTF-8 (Greek, Cyrillic, Latin letters) or half-width kana in Shift-JIS, in a
            // file of Japanese in UTF-8: the file does not tell which.
            if (r.converts) {
                // What the two readings differ in: from the first byte beyond ASCII to the last.
                const std::string_view line = raws[i];
                const auto beyond = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
                const std::size_t from = std::size_t(std::find_if(line.begin(), line.end(), beyond) - line.begin());
                const std::size_t to = line.size() - std::size_t(std::find_if(line.rbegin(), line.rend(), beyond) - line.rbegin());
                OutsideLineFault why;
                why.asShiftJis = MessageText(line.substr(from, to - from));
                why.asUtf8 = ComposedForShiftJis(line.substr(from, to - from));
                return refuse(i, std::move(why));
            }
            asUtf8 = true;
        } else {
            // Half-width kana in Shift-JIS, unless its Shift-JIS would hold codes no text holds.
            asUtf8 = r.oddSjis;
        }
        if (asUtf8) {
            if (!r.converts) return refuse(i, r.utf8Fault);
            line.sjis = r.converted;
        } else {
            line.sjis.assign(raws[i]);
        }
        lines.push_back(std::move(line));
    }
    return true;
}

std::string UnreadEncodingText(const char* encoding) {
    return std::string("このファイルの文字コード（") + encoding +
           "）は読み込めません。\nShift-JISかUTF-8で保存したファイルを選択してください。";
}

std::string OutsideLineFaultText(const OutsideLineFault& fault) {
    char code[16];
    if (!fault.character.empty()) {
        std::snprintf(code, sizeof code, "U+%04X", unsigned(CodePointOfCharacter(fault.character)));
        return QuotedCharacter(fault.character) + "(" + code + ")はShift-JISにない文字です。";
    }
    if (!fault.asUtf8.empty())
        return "Shift-JISとUTF-8のどちらとも読めます\n（Shift-JISなら「" + fault.asShiftJis + "」、UTF-8なら「" + fault.asUtf8 +
               "」）。\nShift-JISか、BOM付きのUTF-8で保存したファイルを\n選択してください。";
    std::snprintf(code, sizeof code, "0x%02X", unsigned(fault.byte & 0xFF));
    return std::string(fault.utf8 ? "UTF-8" : "Shift-JIS") + "として読めないバイト（" + code + "）があります。";
}
