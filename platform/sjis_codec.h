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
// The first character of the UTF-8 text that CP932 cannot hold (its UTF-8 bytes, or the byte
// that starts no UTF-8 character); "" when CP932 holds them all.
std::string FirstCharacterWithoutSjis(std::string_view utf8);
