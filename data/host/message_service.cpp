#include "data/host/message_service.h"

#include <cstdio>

namespace {
StderrMessageService g_stderrService;
IMessageService* g_service = &g_stderrService;
}  // namespace

IMessageService& Messages() { return *g_service; }

void SetMessageService(IMessageService* service) { g_service = service ? service : &g_stderrService; }

int ShowMessage(const std::string& text, const std::string& caption, unsigned flags) {
    return Messages().Show(text, caption, flags);
}

int StderrMessageService::Show(const std::string& text, const std::string& caption, unsigned flags) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    unsigned buttons = flags & 0xF;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
    return IDOK;
}
