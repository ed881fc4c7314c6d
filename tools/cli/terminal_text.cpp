#include "tools/cli/terminal_text.h"

#include <cerrno>
#include <cstdio>

#include <sys/types.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr unsigned char kC1Lead = 0xC2;  // the first byte of U+0080 to U+00BF in UTF-8

// The bytes of the whole UTF-8 character that starts at the position: its lead byte and as many
// continuation bytes as it counts, the second in the range the lead allows (no overlong form, no
// surrogate, nothing past U+10FFFF); 0 where none starts. cut is set where the text ends before
// the character does, every byte so far being right.
std::size_t Utf8CharacterAt(std::string_view text, std::size_t at, bool* cut = nullptr) {
    if (cut) *cut = false;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    if (c < 0xC2 || c > 0xF4) return 0;
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) {
            if (cut) *cut = true;
            return 0;
        }
        const auto b = static_cast<unsigned char>(text[at + k]);
        if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
    }
    return length;
}

// How many bytes at the end of the text begin a UTF-8 character that the text cuts short.
std::size_t CutCharacterAtEnd(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const std::size_t at = text.size() - back;
        bool cut = false;
        Utf8CharacterAt(text, at, &cut);
        if (cut) return back;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    }
    return 0;
}

void AppendCode(std::string& out, unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", code);
    out += text;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// One filtered stream: the descriptor it writes to, and the first byte of a character that the
// last write cut (the first bytes of a UTF-8 character), held until its other bytes come.
struct FilteredStream {
    int fd;
    std::string held;
    bool heldReturn = false;  // held is a carriage return whose next byte was not yet written
};

ssize_t FilteredWrite(void* cookie, const char* data, std::size_t size) {
    auto& stream = *static_cast<FilteredStream*>(cookie);
    std::string text = std::move(stream.held);
    const bool startsHeldReturn = stream.heldReturn;
    stream.held.clear();
    stream.heldReturn = false;
    text.append(data, size);
    // A carriage return is the program's own where a line break follows it, or where it begins a
    // write (a progress line going back to its start); one inside a written text (a name holding it)
    // would send the terminal back over what was shown, and is shown as its code.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') continue;
        if (i + 1 == text.size() && (i > 0 || startsHeldReturn)) {
            // Its next byte is in the next write: held until then.
            out += EscapedControls(std::string_view(text).substr(from, i - from), "\n\t");
            stream.held.assign(1, '\r');
            stream.heldReturn = true;
            from = text.size();
            break;
        }
        const bool own = (i == 0 && !startsHeldReturn) || (i + 1 < text.size() && text[i + 1] == '\n');
        out += EscapedControls(std::string_view(text).substr(from, i - from), "\n\t");
        out += own ? std::string("\r") : EscapedControls("\r");
        from = i + 1;
    }
    if (from < text.size()) {
        std::string_view rest = std::string_view(text).substr(from);
        // A character cut by the end of the write is held until its other bytes come.
        const std::size_t cut = CutCharacterAtEnd(rest);
        stream.held = std::string(rest.substr(rest.size() - cut));
        rest.remove_suffix(cut);
        out += EscapedControls(rest, "\n\t");
    }
    if (!WriteAll(stream.fd, out)) return -1;
    return ssize_t(size);
}

int FilteredClose(void* cookie) {
    auto* stream = static_cast<FilteredStream*>(cookie);
    // What was held has no next byte: a lone carriage return at the very end is shown as its code.
    // Nor has a character cut short at the end: its bytes are shown as their codes.
    const bool written = stream->held.empty() || WriteAll(stream->fd, EscapedControls(stream->held));
    delete stream;
    return written ? 0 : EOF;
}

FILE* FilteredFile(int fd) {
    auto* stream = new FilteredStream{fd, {}};
    FILE* file = fopencookie(stream, "w", cookie_io_functions_t{nullptr, FilteredWrite, nullptr, FilteredClose});
    if (file == nullptr) delete stream;
    return file;
}

}  // namespace

std::string EscapedControls(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8CharacterAt(text, i);
        if ((c < 0x20 && kept.find(char(c)) == std::string_view::npos) || c == 0x7F) {
            AppendCode(out, c);
        } else if (length == 0) {
            // A byte that is no part of a UTF-8 character: a raw 0x9B is CSI to an 8-bit terminal.
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", unsigned(c));
            out += code;
            ++i;
            continue;
        } else if (c == kC1Lead && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            AppendCode(out, static_cast<unsigned char>(text[i + 1]));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

bool PlainTerminalOutput() {
    std::fflush(nullptr);
    FILE* out = FilteredFile(STDOUT_FILENO);
    FILE* err = FilteredFile(STDERR_FILENO);
    if (out == nullptr || err == nullptr) {
        if (out != nullptr) std::fclose(out);
        if (err != nullptr) std::fclose(err);
        return false;
    }
    std::setvbuf(out, nullptr, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    std::setvbuf(err, nullptr, _IONBF, 0);
    stdout = out;
    stderr = err;
    return true;
}

}  // namespace cli
