// Fuzz target of the curriculum print formats (print1.dat, and prinr1.dat when the target's
// fuzz::kChoice is 1). The file is read over the defaults: the read leaves the file as it
// was and gives 0 or 1; what was read, written and read again is the same format, and is written
// again as the same bytes.
#include <cstdint>
#include <string>

#include "data/state.h"
#include "models/plan/curriculum_format.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
const int kMode = fuzz::kChoice;

CurriculumFormat Defaults() {
    CurriculumFormat format{};
    const char face[30] = "MS Gothic";
    LOGFONTA font{};
    SetCurriculumPageDefaults(format, face, font);
    SetCurriculumDisplayDefaults(format);
    return format;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    const fs::path input = fuzz::FreshFolder("input");
    const fs::path first = fuzz::FreshFolder("first");
    const fs::path second = fuzz::FreshFolder("second");
    const std::string name = CurriculumFormatFileName(kMode);
    fuzz::WriteFile(input / name, data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CurriculumFormat format = Defaults();
    const int read = ReadCurriculumFormat(input, kMode, format);
    if (read != 0 && read != 1) fuzz::Fail("an unknown result");
    fuzz::RequireSame(fuzz::ReadFile(input / name), bytes, "the read changed its file");
    if (read != 0) return 0;

    if (WriteCurriculumFormat(first, kMode, format) != PlanFileWrite::kWritten) fuzz::Fail("a format that was read could not be written");
    const std::string written = fuzz::ReadFile(first / name);
    CurriculumFormat again = Defaults();
    if (ReadCurriculumFormat(first, kMode, again) != 0) fuzz::Fail("a written format does not read");
    fuzz::RequireSame(CurriculumFormatImage(again), CurriculumFormatImage(format),
                      "a written format reads back as another");
    if (WriteCurriculumFormat(second, kMode, again) != PlanFileWrite::kWritten) fuzz::Fail("a format read back could not be written");
    fuzz::RequireSame(fuzz::ReadFile(second / name), written, "a format read back is written as other bytes");
    return 0;
}
