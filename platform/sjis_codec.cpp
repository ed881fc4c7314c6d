#include "platform/sjis_codec.h"

#include <cerrno>
#include <iconv.h>

#include "data/files/file_names.h"
#include "data/host/message_text.h"
#include "data/host/record_text.h"

namespace {
// Runs iconv over the input; an unconvertible sequence is replaced and skipped.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    int skipOnError, bool* ok) {
    if (ok) *ok = true;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok) *ok = false;
        return std::string(in);
    }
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
    iconv_close(cd);
    return out;
}
}  // namespace

std::string SjisToUtf8(std::string_view sjis, bool* ok) {
    return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1, ok);
}

std::string Utf8ToSjis(std::string_view utf8, bool* ok) { return Convert("CP932", "UTF-8", utf8, "?", 0, ok); }

void InstallFileNameCodec() {
    FileNameCodec codec;
    codec.toDisk = [](std::string_view sjis, std::string& utf8) {
        bool ok = true;
        utf8 = SjisToUtf8(sjis, &ok);
        return ok;
    };
    const auto toSjis = [](std::string_view utf8, std::string& sjis) {
        bool ok = true;
        sjis = Utf8ToSjis(utf8, &ok);
        return ok;
    };
    codec.fromDisk = toSjis;
    SetFileNameCodec(codec);
    // The record text that the core's messages quote is shown as text too.
    SetMessageTextDecoder([](std::string_view sjis) { return SjisToUtf8(sjis); });
    // A settings line saved in UTF-8 is taken into the records as Shift-JIS.
    SetRecordTextEncoder(toSjis);
}
