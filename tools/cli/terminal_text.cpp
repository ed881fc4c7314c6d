#include "tools/cli/terminal_text.h"

#include <cerrno>
#include <cstdio>

#include <sys/types.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr unsigned char kC1Lead = 0xC2;  // the first byte of U+0080 to U+00BF in UTF-8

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
// last write cut (a C1 control's lead byte), held until its second byte comes.
struct FilteredStream {
    int fd;
    std::string held;
};

ssize_t FilteredWrite(void* cookie, const char* data, std::size_t size) {
    auto& stream = *static_cast<FilteredStream*>(cookie);
    std::string text = std::move(stream.held);
    stream.held.clear();
    text.append(data, size);
    if (!text.empty() && static_cast<unsigned char>(text.back()) == kC1Lead) {
        stream.held = text.back();
        text.pop_back();
    }
    if (!WriteAll(stream.fd, EscapedControls(text, "\n\t\r"))) return -1;
    return ssize_t(size);
}

int FilteredClose(void* cookie) {
    auto* stream = static_cast<FilteredStream*>(cookie);
    const bool written = stream->held.empty() || WriteAll(stream->fd, stream->held);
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && kept.find(char(c)) == std::string_view::npos) || c == 0x7F) {
            AppendCode(out, c);
        } else if (c == kC1Lead && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            AppendCode(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += char(c);
        }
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
