#include "platform/sjis_codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <iconv.h>

namespace {
// The converter of one direction, opened once for each thread and reused: opening one costs far
// more than converting a name, and every file name the program looks for is converted.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // In its initial state, as a converter just opened.
    iconv_t Fresh() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

// Runs iconv over the input; an unconvertible sequence is replaced and skipped.
std::string Convert(Converter& converter, std::string_view in, std::string_view replacement, int skipOnError, bool* ok) {
    if (ok) *ok = true;
    if (!converter.Opened()) {
        if (ok) *ok = false;
        return std::string(in);
    }
    iconv_t cd = converter.Fresh();
    std::string out;
    out.reserve(in.size() * 2);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, std::size_t(outPtr - buffer));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (ok) *ok = false;
            out.append(replacement);
            size_t skip = 1;
            const unsigned char c = static_cast<unsigned char>(*inPtr);
            if (skipOnError == 0) {
                // One UTF-8 character: the lead byte and the continuation bytes that follow it. A
                // sequence cut short ends at the first byte that does not continue it.
                const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                while (skip < length && skip < inLeft && (static_cast<unsigned char>(inPtr[skip]) & 0xC0) == 0x80)
                    ++skip;
            } else if (inLeft >= 2) {
                // A double-byte code with no character takes both bytes; a lead byte before a byte
                // that cannot end a double-byte code is dropped alone, so the byte after it stays.
                const unsigned char t = static_cast<unsigned char>(inPtr[1]);
                const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
                const bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
                skip = lead && trail ? 2 : 1;
            }
            if (skip > inLeft) skip = inLeft;
            inPtr += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// What iconv made of one character, kept so that each character is handed to iconv once: a name's
// conversion then costs a look-up a character, whatever characters it holds, not a pass through
// iconv's steps. CP932 has no shift state, so a character converts alone as it does in a text.
struct Converted {
    std::uint8_t size = 0;  // bytes in out; 0 not asked yet
    bool valid = false;     // iconv converted it whole
    char out[4] = {};
};

// The characters met so far, by their code (below 0x10000: a CP932 code, or a character of
// Unicode's first plane) in rows of 256 made as they are first needed.
class CharacterMemo {
public:
    Converted* Slot(std::uint32_t code) {
        std::unique_ptr<std::array<Converted, 256>>& row = rows_[(code >> 8) & 0xFF];
        if (!row) row = std::make_unique<std::array<Converted, 256>>();
        return &(*row)[code & 0xFF];
    }

private:
    std::array<std::unique_ptr<std::array<Converted, 256>>, 256> rows_;
};

// The conversion of one character (its bytes in), asked of iconv the first time and kept, written
// at out (room for four bytes at least), which passes over it. False when iconv cannot convert it
// whole: the text is then converted by Convert, replacements and all.
inline bool ConvertCharacter(Converter& converter, CharacterMemo& memo, std::uint32_t code, std::string_view in,
                             char*& out) {
    Converted* slot = memo.Slot(code);
    if (slot->size == 0) [[unlikely]] {
        bool whole = false;
        const std::string converted = Convert(converter, in, "", 1, &whole);
        slot->valid = whole && !converted.empty() && converted.size() <= sizeof slot->out;
        slot->size = 1;
        if (slot->valid) {
            slot->size = std::uint8_t(converted.size());
            std::copy(converted.begin(), converted.end(), slot->out);
        }
    }
    if (!slot->valid) return false;
    std::memcpy(out, slot->out, sizeof slot->out);
    out += slot->size;
    return true;
}

// CP932 to UTF-8 a character at a time through the memo, written into out made long enough for
// any text of that size (a character's conversion is kept in four bytes at most) and cut to what
// was written; false (out unfinished) where a sequence is not a whole CP932 character.
bool SjisByCharacters(Converter& converter, CharacterMemo& memo, std::string_view sjis, std::string& out) {
    out.resize(sjis.size() * 4 + 4);
    char* to = out.data();
    for (std::size_t at = 0; at < sjis.size();) {
        const unsigned char c = static_cast<unsigned char>(sjis[at]);
        if (c < 0x80) {
            *to++ = char(c);
            ++at;
            continue;
        }
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const std::size_t size = lead ? 2 : 1;
        if (at + size > sjis.size()) return false;
        const std::uint32_t code = size == 2 ? (std::uint32_t(c) << 8 | static_cast<unsigned char>(sjis[at + 1])) : c;
        if (!ConvertCharacter(converter, memo, code, sjis.substr(at, size), to)) return false;
        at += size;
    }
    out.resize(std::size_t(to - out.data()));
    return true;
}

// UTF-8 to CP932 a character at a time through the memo, written as SjisByCharacters writes (a
// character takes two bytes of UTF-8 at least); false where a sequence is not one whole,
// shortest-form UTF-8 character.
bool Utf8ByCharacters(Converter& converter, CharacterMemo& memo, std::string_view utf8, std::string& out) {
    out.resize(utf8.size() * 2 + 4);
    char* to = out.data();
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[at]);
        if (c < 0x80) {
            *to++ = char(c);
            ++at;
            continue;
        }
        const std::size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (size == 0 || size == 4 || at + size > utf8.size()) return false;
        std::uint32_t code = c & (size == 2 ? 0x1Fu : 0x0Fu);
        for (std::size_t k = 1; k < size; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[at + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = code << 6 | (t & 0x3Fu);
        }
        // Overlong forms and surrogates are left to iconv's own judgement.
        if ((size == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (!ConvertCharacter(converter, memo, code, utf8.substr(at, size), to)) return false;
        at += size;
    }
    out.resize(std::size_t(to - out.data()));
    return true;
}
}  // namespace

std::string SjisToUtf8(std::string_view sjis, bool* ok) {
    thread_local Converter converter("UTF-8", "CP932");
    thread_local CharacterMemo memo;
    if (converter.Opened()) {
        std::string out;
        if (SjisByCharacters(converter, memo, sjis, out)) {
            if (ok) *ok = true;
            return out;
        }
    }
    return Convert(converter, sjis, "\xEF\xBF\xBD", 1, ok);
}

std::string Utf8ToSjis(std::string_view utf8, bool* ok) {
    thread_local Converter converter("CP932", "UTF-8");
    thread_local CharacterMemo memo;
    if (converter.Opened()) {
        std::string out;
        if (Utf8ByCharacters(converter, memo, utf8, out)) {
            if (ok) *ok = true;
            return out;
        }
    }
    return Convert(converter, utf8, "?", 0, ok);
}

std::string FirstCharacterWithoutSjis(std::string_view utf8) {
    bool whole = true;
    Utf8ToSjis(utf8, &whole);
    if (whole) return {};
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[at]);
        std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        length = std::min(length, utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        bool ok = true;
        Utf8ToSjis(character, &ok);
        if (!ok) return std::string(character);
        at += length;
    }
    return {};
}
