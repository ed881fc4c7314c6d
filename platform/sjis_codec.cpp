#include "platform/sjis_codec.h"

#include <algorithm>
#include <cerrno>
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
}  // namespace

std::string SjisToUtf8(std::string_view sjis, bool* ok) {
    thread_local Converter converter("UTF-8", "CP932");
    return Convert(converter, sjis, "\xEF\xBF\xBD", 1, ok);
}

std::string Utf8ToSjis(std::string_view utf8, bool* ok) {
    thread_local Converter converter("CP932", "UTF-8");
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
