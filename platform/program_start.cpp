#include "platform/program_start.h"

#include <string>
#include <string_view>

#include "data/files/file_names.h"
#include "data/host/message_text.h"
#include "data/host/record_text.h"
#include "platform/sjis_codec.h"

namespace {
// The names the user gives are UTF-8 on the file system, Shift-JIS in the records; text of the
// settings files saved in UTF-8 is taken into the records as Shift-JIS the same way.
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
    SetRecordTextEncoder(toSjis);
    // The record text that the core's messages quote is shown as text too.
    SetMessageTextDecoder([](std::string_view sjis) { return SjisToUtf8(sjis); });
}
}  // namespace

void StartProgram() { InstallFileNameCodec(); }
