#include "data/entered_text.h"

namespace {
// A line break or a tab: what a paste brings between cells and lines.
constexpr bool IsBreak(unsigned char byte) { return byte == '\r' || byte == '\n' || byte == '\t'; }

// The code of the first control character of the input that is not a break; -1 for none.
int RefusedControl(std::string_view input) {
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte) && !IsBreak(byte)) return byte;
    }
    return -1;
}
}  // namespace

EnteredText TidyEnteredText(std::string_view input) {
    EnteredText result;
    result.refused = RefusedControl(input);
    if (result.refused >= 0) return result;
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

EnteredText TidyRecordLine(std::string_view line) {
    EnteredText result;
    result.refused = RefusedControl(line);
    if (result.refused >= 0) return result;
    result.text.assign(line);
    for (char& c : result.text)
        if (IsBreak(static_cast<unsigned char>(c))) c = ' ';
    return result;
}
