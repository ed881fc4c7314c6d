#pragma once
// Conversion between the Shift-JIS (CP932) bytes of the records and UTF-8, used where text meets
// the screen, the edit fields and the console.
#include <string>
#include <string_view>

// CP932 bytes to UTF-8. A byte sequence that is not CP932 becomes U+FFFD, *ok is set to false
// and the rest goes on.
std::string SjisToUtf8(std::string_view sjis, bool* ok = nullptr);
// UTF-8 to CP932 bytes. Characters that CP932 cannot hold become "?" and *ok is set to false.
std::string Utf8ToSjis(std::string_view utf8, bool* ok = nullptr);

// Makes the file names that the user gives UTF-8 on the file system (data/files/file_names.h), and
// lets the core show record text in its messages (data/host/message_text.h) and take UTF-8 text of
// the settings files into the records (data/host/record_text.h). The window program, the command
// line and the tests call it once at their start.
void InstallFileNameCodec();
