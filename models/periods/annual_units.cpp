/*
 * Reads a comma-separated table of annual units into a vector and looks entries up by code. The
 * load clears the caller's table, checks the first line, then turns each further line into a
 * record, using the same linear search that later lookups use to drop repeated codes. Nothing is
 * kept between calls; the table belongs to the caller.
 */
#include "models/periods/annual_units.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "data/files/data_file.h"
#include "data/files/file_util.h"

namespace {

constexpr std::size_t kCodeLength = 10;

std::string Trimmed(const std::string& field) {
    std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    std::size_t last = field.find_last_not_of(' ');
    return field.substr(first, last - first + 1);
}

// Text without a leading number, or an empty field, gives 0; "-5" gives 0 and "1200" gives 999.
// Clamping while still a long keeps the narrowing to int from changing the value.
int UnitsWithinRange(const std::string& field) {
    long value = std::strtol(Trimmed(field).c_str(), nullptr, 10);
    return int(std::clamp<long>(value, 0, kMaxAnnualUnits));
}

// The entry of a line: the first three fields each followed by ",", then a fourth up to the next
// "," or the end of the line. False for a line with fewer fields.
bool ParseAnnualUnitLine(const std::string& line, AnnualUnitRec& entry) {
    std::string fields[4];
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = line.find(',', at);
        if (comma == std::string::npos) return false;
        fields[i] = line.substr(at, comma - at);
        at = comma + 1;
    }
    std::size_t comma = line.find(',', at);
    fields[3] = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    entry.code = Trimmed(fields[0]);
    entry.annualUnits = UnitsWithinRange(fields[1]);
    entry.referenceMin = UnitsWithinRange(fields[2]);
    entry.referenceMax = UnitsWithinRange(fields[3]);
    // Reference fields "105" and "70" become 70 to 105.
    if (entry.referenceMin > entry.referenceMax) std::swap(entry.referenceMin, entry.referenceMax);
    return true;
}

}  // namespace

int LoadAnnualUnitTable(AnnualUnitTable& table, const fs::path& folder) {
    table.clear();
    CFileLineReader reader;
    if (reader.Load(ResolveExistingPath(folder, kAnnualUnitFileName)) != 0) return 0;
    try {
        std::string line;
        if (!reader.ReadLine(line)) return 1;
        std::string header = line;
        // A short first line is padded with blanks, so the header check gets at least
        // kDataFileHeaderPrefixLen + 1 characters.
        header.resize(std::max<std::size_t>(header.size(), kDataFileHeaderPrefixLen + 1), ' ');
        if (ReadDataFileHeader(header.c_str()) == -1) return 0;
        while (reader.ReadLine(line)) {
            AnnualUnitRec entry;
            if (!ParseAnnualUnitLine(line, entry) || FindAnnualUnit(table, entry.code) >= 0) continue;
            table.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        // Entries already read are dropped, so a failed load never leaves half a table.
        table.clear();
        return 0;
    }
    return 1;
}

int FindAnnualUnit(const AnnualUnitTable& table, const std::string& code) {
    const std::string key = code.substr(0, kCodeLength);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].code == key) return int(i);
    return -1;
}

bool GetAnnualUnit(const AnnualUnitTable& table, const std::string& code, AnnualUnitRec& entry) {
    int at = FindAnnualUnit(table, code);
    if (at < 0) return false;
    entry = table[std::size_t(at)];
    return true;
}

// Codes are not compared here: a repeated code gets its own position, but FindAnnualUnit still
// returns the earlier entry.
int AddAnnualUnit(AnnualUnitTable& table, const AnnualUnitRec& entry) {
    table.push_back(entry);
    return int(table.size()) - 1;
}
