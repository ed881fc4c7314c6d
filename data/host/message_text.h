#pragma once
// Record text (Shift-JIS bytes: a title, a name) as a message shows it: UTF-8 through the decoder
// that the program installs at its start (platform/), the bytes as they are without one. Every
// message of the core that quotes a record's text passes it through here.
#include <string>
#include <string_view>

std::string MessageText(std::string_view sjis);
using MessageTextDecoder = std::string (*)(std::string_view sjis);
void SetMessageTextDecoder(MessageTextDecoder decoder);
