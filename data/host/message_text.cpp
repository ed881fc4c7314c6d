/*
 * Holds the one decoder for record text; setting nullptr brings back the plain byte copy.
 */
#include "data/host/message_text.h"

namespace {
MessageTextDecoder g_textDecoder = nullptr;
}  // namespace

std::string MessageText(std::string_view sjis) { return g_textDecoder ? g_textDecoder(sjis) : std::string(sjis); }

void SetMessageTextDecoder(MessageTextDecoder decoder) { g_textDecoder = decoder; }
