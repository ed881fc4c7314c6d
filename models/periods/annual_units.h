#pragma once
// The annual unit-count table (年間単位数), klmylnb0.dat of the data folder: per subject-name code
// the units of the whole school year and a reference range. Only the period split reads it.
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline constexpr char kAnnualUnitFileName[] = "klmylnb0.dat";
// The annual row of the split holds 0 to 999 units of a subject.
inline constexpr int kMaxAnnualUnits = 999;

struct AnnualUnitRec {
    std::string code;  // "L" and nine digits
    int annualUnits = 0;
    int referenceMin = 0;
    int referenceMax = 0;  // the minimum again when the reference is a single value
};

// The entries in file order, each code once (the first line of a code wins).
using AnnualUnitTable = std::vector<AnnualUnitRec>;

// Reads folder/klmylnb0.dat into table (replacing it). A line is an entry when it holds code, annual
// units, reference minimum and maximum separated by ","; the fields are trimmed of blanks and the
// numbers read as decimal. The numbers are kept within 0-999 and the minimum no greater than the
// maximum (a reversed range is turned round). The first line is the data-file header, or a line of
// another kind that is passed over. 1 read (also without a usable entry); 0 when the file cannot be
// read or its header names no known layout (table empty).
[[nodiscard]] int LoadAnnualUnitTable(AnnualUnitTable& table, const fs::path& folder);
// Position of the entry whose code equals the first 10 characters of code; -1 when none has it.
int FindAnnualUnit(const AnnualUnitTable& table, const std::string& code);
// The entry of code into entry; false when there is none.
bool GetAnnualUnit(const AnnualUnitTable& table, const std::string& code, AnnualUnitRec& entry);
// Appends a copy of entry; its position.
[[nodiscard]] int AddAnnualUnit(AnnualUnitTable& table, const AnnualUnitRec& entry);
