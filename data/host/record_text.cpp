#include "data/host/record_text.h"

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
