// Fuzz target of the event calendar print formats (KLMPRNEY.DAT, KLMPRNEM.DAT). A format read is
// written back when its numbers fit the file, and reads back as the same format.
#include <cstdint>

#include "data/state.h"
#include "models/print/layout_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    g_settings.g_fileFormatType = 16;
    const fs::path folder = fuzz::FreshFolder("event");
    fuzz::WriteFile(folder / "KLMPRNEY.DAT", data, size);
    EventPrintFormatRec format;
    if (ReadEventPrintFormatFile(folder, "KLMPRNEY", format) != LAYOUT_FILE_READ) return 0;
    const int written = WriteEventPrintFormatFile(folder, "KLMPRNEX", format, true);
    if (written == LAYOUT_FILE_WRITE_ERROR) return 0;  // a number that does not fit three characters
    if (written != LAYOUT_FILE_WRITTEN) fuzz::Fail("a format read could not be written");
    EventPrintFormatRec again;
    if (ReadEventPrintFormatFile(folder, "KLMPRNEX", again) != LAYOUT_FILE_READ) fuzz::Fail("a written format does not read");
    if (!(again == format)) fuzz::Fail("a written format reads back as another");
    return 0;
}
