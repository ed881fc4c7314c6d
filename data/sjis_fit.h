#pragma once
// How much of a Shift-JIS text fits into a byte budget without cutting a double-byte character.
#include <cstddef>
#include <string_view>

#include "data/sjis_text.h"

// The length of the longest head of text, at most maxBytes long, that ends on a character
// boundary. A lead byte at the very end of the text counts as a character of its own.
inline std::size_t SjisFitLength(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width = IsSjisLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return end;
}

// That head of text.
inline std::string_view SjisFit(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, SjisFitLength(text, maxBytes));
}
