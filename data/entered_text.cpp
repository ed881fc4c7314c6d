#include "data/entered_text.h"

namespace {
// A line break or a tab: what a paste brings between cells and lines.
constexpr bool IsBreak(unsigned char byte) { return byte == '\r' || byte == '\n' || byte == '\t'; }
}  // namespace

EnteredText TidyEnteredText(std::string_view input) {
    EnteredText result;
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte) && !IsBreak(byte)) {
            result.refused = byte;
            return result;
        }
    }
    std::size_t start = 0, end = input.size();
    while (start < end && IsBreak(static_cast<unsigned char>(input[start]))) ++start;
    while (end > start && IsBreak(static_cast<unsigned char>(input[end - 1]))) --end;
    result.text.reserve(end - start);
    bool inBreak = false;
    for (std::size_t i = start; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (IsBreak(byte)) {
            if (!inBreak) result.text += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        result.text += input[i];
    }
    return result;
}
