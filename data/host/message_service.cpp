/*
 * Routes boxes through one replaceable service, with ShowMessage putting the current heading
 * before the text; scopes set and restore that heading.
 */
#include "data/host/message_service.h"

#include <cstdio>
#include <utility>

namespace {
StderrMessageService g_stderrService;
IMessageService* g_service = &g_stderrService;
std::string g_boxHeading;
}  // namespace

IMessageService& Messages() { return *g_service; }

void SetMessageService(IMessageService* service) { g_service = service ? service : &g_stderrService; }

ScopedBoxHeading::ScopedBoxHeading(std::string heading) : before_(g_boxHeading) {
    // The change that opened the outer heading names the period of its every box.
    if (heading.empty() || g_boxHeading.empty()) g_boxHeading = std::move(heading);
}

ScopedBoxHeading::~ScopedBoxHeading() { g_boxHeading = std::move(before_); }

int ShowMessage(const std::string& text, const std::string& caption, unsigned flags) {
    if (!g_boxHeading.empty() && text.compare(0, g_boxHeading.size(), g_boxHeading) != 0)
        return Messages().Show(g_boxHeading + text, caption, flags);
    return Messages().Show(text, caption, flags);
}

int StderrMessageService::Show(const std::string& text, const std::string& caption, unsigned flags) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    // The low four bits hold the button set, so the icon bits must go first: 0x24 gives 0x4,
    // answered IDYES.
    unsigned buttons = flags & 0xF;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
    return IDOK;
}
