#pragma once
// What the tests of the data files build their files from: the header line of a format type, and
// the format settings that the writers can be set to with the type each one writes.
#include <string>

#include "data/files/data_file.h"

// The header line of a data file of a format type ('1', '5', '8', 'C', 'E', 'F', 'G').
inline std::string Header(char type) { return std::string(kDataFileHeaderPrefix) + type; }

// Every layout a writer writes: the setting of g_fileFormatType and the type in the header it
// writes under that setting (0 writes the newest layout).
struct WrittenLayout {
    int setting;
    char header;
};
inline constexpr WrittenLayout kWrittenLayouts[] = {{4, '1'},  {5, '5'},  {8, '8'},  {12, 'C'},
                                                    {14, 'E'}, {15, 'F'}, {16, 'G'}, {0, 'G'}};
