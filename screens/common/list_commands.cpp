/*
 * Answers a list print request with an information box instead of printing.
 */
#include "screens/common/list_commands.h"

#include "data/host/message_service.h"
#include "shell/screen_views.h"

void SayListPrintNotAvailable(const char* caption) {
    ShowMessage(kFunctionNotAvailableText, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
