/*
 * Answers a list's print request with the function-not-available message under the caller's
 * caption.
 */
#include "screens/basic/list_commands.h"

#include "app/timetable_app.h"
#include "data/host/message_service.h"

void SayListPrintNotAvailable(const char* caption) {
    ShowMessage(kFunctionNotAvailableText, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
