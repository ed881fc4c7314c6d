// Fuzz target of one data file, chosen by the target's number in the loader's numbering
// (fuzz::kChoice, 2 to 20).
//
// Input: one byte of settings, then the bytes of the file. The settings byte chooses the layout
// written on save (bits 0-2: the settings' format type 0, 4, 5, 8, 12, 14, 15 or 16), the junior-high
// level (bit 3; not for the senior-high files 17 to 20) and the timetable mode (bits 4-5; the slot
// attributes are read in the weekly mode only, whose one file the input is).
//
// The file is loaded into small tables that know a few codes. When it loaded, what was loaded is
// saved, loaded again into fresh tables and saved again: the two saves must be identical, since a
// file that the system wrote must read back as what it holds. The old layout (type 4) keeps only
// the first five bytes of a code, so that two codes may become one there; its saves must be the
// same from the second on.
#include <cstdint>
#include <string>

#include "data/files/data_file.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const int kLoadNumber = fuzz::kChoice;

// The same file in the saver's numbering (which orders the last five files differently).
constexpr int SaveNumberOf(int load) {
    switch (load) {
    case 16: return 20;
    case 17: return 16;
    case 18: return 17;
    case 19: return 18;
    case 20: return 19;
    default: return load;
    }
}
const int kSaveNumber = SaveNumberOf(kLoadNumber);

struct Options {
    int formatType;
    int edition;
    int timetableMode;
};

Options DecodeOptions(std::uint8_t byte) {
    static constexpr int kFormatTypes[] = {0, 4, 5, 8, 12, 14, 15, 16};
    Options o{};
    o.formatType = kFormatTypes[byte & 7];
    o.edition = (byte & 8) && kLoadNumber < 17 ? EDITION_JUNIOR_HIGH : EDITION_SENIOR_HIGH;
    o.timetableMode = kLoadNumber == 13 ? TT_MODE_WEEKLY : (byte >> 4) & 3;
    return o;
}

void PrepareTables(const Options& o, const fs::path& folder) {
    fuzz::AllocateSmallTables(o.edition);
    fuzz::FillKnownCodes();
    g_settings.g_fileFormatType = o.formatType;
    g_settings.g_timetableMode = o.timetableMode;
    g_settings.g_dataFolder = folder;
    g_settings.g_fileFolder = folder;
}

// Loads the data file of the folder into fresh tables and saves it into another; the saved bytes.
std::string LoadAndSave(const Options& options, const fs::path& from, const fs::path& to) {
    PrepareTables(options, from);
    const int loaded = LoadDataFile(kLoadNumber);
    if (loaded != 0) fuzz::Fail("a saved file does not load again (result " + std::to_string(loaded) + ")");
    g_settings.g_fileFolder = to;
    if (SaveDataFile(kSaveNumber) != 0) fuzz::Fail("what was loaded again could not be saved");
    return fuzz::ReadFile(to / (SaveFileBaseName(kSaveNumber) + ".DAT"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (kLoadNumber < 2 || kLoadNumber > 20) fuzz::Fail("no data file " + std::to_string(kLoadNumber));
    if (size < 1) return 0;
    const Options options = DecodeOptions(data[0]);
    const fs::path input = fuzz::FreshFolder("input");
    fs::path first = fuzz::FreshFolder("first");
    fs::path second = fuzz::FreshFolder("second");
    fuzz::WriteFile(input / (LoadFileBaseName(kLoadNumber) + ".DAT"), data + 1, size - 1);

    PrepareTables(options, input);
    if (LoadDataFile(kLoadNumber) != 0) return 0;
    g_settings.g_fileFolder = first;
    if (SaveDataFile(kSaveNumber) != 0) fuzz::Fail("what was loaded could not be saved");
    std::string firstSave = fuzz::ReadFile(first / (SaveFileBaseName(kSaveNumber) + ".DAT"));
    if (WrittenFormatType(options.formatType) == 4) {
        firstSave = LoadAndSave(options, first, second);
        first = second;
        second = fuzz::FreshFolder("third");
    }
    fuzz::RequireSame(firstSave, LoadAndSave(options, first, second), "the second save differs from the first");
    return 0;
}
