#include "data/files/subject_name_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

// The fields of a subject-name line in their order.
enum SubjectNameField { kCode, kName, kTeacherCount, kUnits, kAbbreviation, kSubjectNameFieldCount };

// One layout: its fields as the reader reads them, its length and code width. A name field
// narrower than the record's 20 bytes is widened with blanks; blank numbers read as 0 (a teacher
// count of 0 then becomes 1).
struct SubjectNameLayout {
    LineField fields[kSubjectNameFieldCount];
    int length;
    int codeWidth;
    int Column(SubjectNameField f) const { return fields[f].column; }
    int Width(SubjectNameField f) const { return fields[f].width; }
};
constexpr SubjectNameLayout kNarrowLayout{  // types 1 and 4
    {{0, 5, ReadsCode, CODE_KIND_SUBJECT}, {6, 10, ReadsText, 0}, {17, 3, ReadsNumber, 0}, {21, 3, ReadsNumber, 0},
     {25, 5, ReadsText, 0}},
    30, 5};
constexpr SubjectNameLayout kType5Layout{
    {{0, 10, ReadsCode, CODE_KIND_SUBJECT}, {11, 10, ReadsText, 0}, {22, 3, ReadsNumber, 0}, {26, 3, ReadsNumber, 0},
     {30, 5, ReadsText, 0}},
    35, 10};
constexpr SubjectNameLayout kWideLayout{  // types 8 and above
    {{0, 10, ReadsCode, CODE_KIND_SUBJECT}, {11, 20, ReadsText, 0}, {32, 3, ReadsNumber, 0}, {36, 3, ReadsNumber, 0},
     {40, 5, ReadsText, 0}},
    45, 10};
// Bytes of the name kept in the 10-byte name field of the narrow layouts.
constexpr int kShortNameBytes = 8;

// The layout the writer writes for a format type.
const SubjectNameLayout& LayoutOfType(int formatType) {
    if (formatType == 1 || formatType == 4) return kNarrowLayout;
    if (formatType == 5) return kType5Layout;
    return kWideLayout;
}

// A line holds the layout's fields; a type-1 line may end after the units (the abbreviation is
// then the start of the name).
bool HoldsFields(const char* line, int length, const SubjectNameLayout& layout, int formatType) {
    const int shortest = formatType == 1 ? layout.Column(kAbbreviation) - 1 : layout.length;
    return IsLineOfFields(line, length, layout.fields, layout.length, shortest);
}

// The layout of a line: a type-5 file may hold the lines of its writer (a 10-byte name) or those
// of the newest layouts, as every type other than 1 is read.
const SubjectNameLayout* LayoutOfLine(const char* line, int length, int formatType) {
    const SubjectNameLayout& layout = LayoutOfType(formatType);
    if (HoldsFields(line, length, layout, formatType)) return &layout;
    if (formatType == 5 && HoldsFields(line, length, kWideLayout, formatType)) return &kWideLayout;
    return nullptr;
}

bool IsSjisTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Copies a text field byte for byte, except that a double-byte character cut off (its first byte
// at the end of the field, or followed by a byte that cannot be a second byte) becomes a blank:
// no field ends inside a character, whatever the file held.
void CopyTextField(char* destination, const char* source, int n) {
    int i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(source[i]);
        if (!IsSjisLeadByte(b)) {
            destination[i] = source[i];
            ++i;
        } else if (i + 1 < n && IsSjisTrailByte(static_cast<unsigned char>(source[i + 1]))) {
            destination[i] = source[i];
            destination[i + 1] = source[i + 1];
            i += 2;
        } else {
            destination[i] = ' ';
            ++i;
        }
    }
}

// Record bytes into a line: a NUL of a never-filled field is written as a blank.
void PutBytes(char* destination, const char* source, int n) {
    for (int i = 0; i < n; ++i) destination[i] = source[i] == '\0' ? ' ' : source[i];
}

bool IsNoneSubjectName(const char* code) { return std::memcmp(code, kNoneSubjectNameCode, CODE_LEN) == 0; }

int UsableSubjectNameCapacity() {
    return std::max(0, std::min(g_settings.g_subjectNameCapacity, int(g_store.g_subjectNames.size())));
}

int SearchableSubjectNameCount() {
    return std::max(0, std::min(g_store.g_subjectNameCount, int(g_store.g_subjectNames.size())));
}

}  // namespace

bool IsSubjectNameLine(const char* line, int formatType, int length) {
    return LayoutOfLine(line, length, formatType) != nullptr;
}

SubjectNameRec NoneSubjectNameRec() {
    SubjectNameRec r{};
    std::memcpy(r.code, kNoneSubjectNameCode, CODE_LEN);
    std::memset(r.name, ' ', sizeof r.name);
    std::memcpy(r.name + 9, "\x81\x96", 2);  // "＊"
    std::memset(r.abbreviation, ' ', sizeof r.abbreviation);
    return r;
}

int ParseSubjectNameLine(SubjectNameRec& record, const char* line, int formatType) {
    // A type-5 line of the newest layout has no comma before the type-5 layout's teacher count.
    const SubjectNameLayout& layout =
        formatType == 5 && line[kType5Layout.Column(kTeacherCount) - 1] != ',' ? kWideLayout : LayoutOfType(formatType);
    record = SubjectNameRec{};
    if (layout.codeWidth == 5) WidenCode(line, record.code);
    else std::memcpy(record.code, line, CODE_LEN);

    std::memset(record.name, ' ', sizeof record.name);
    CopyTextField(record.name, line + layout.Column(kName), layout.Width(kName));

    record.teacherCount = ParseIntN(line + layout.Column(kTeacherCount), 3);
    // The placeholder is written with no teachers; reading it so keeps the file unchanged by a
    // load and a save.
    if (record.teacherCount <= 0 && !IsNoneSubjectName(record.code)) record.teacherCount = 1;
    record.units = ParseIntN(line + layout.Column(kUnits), 3);
    if (record.units < 0) record.units = 0;

    // A type-1 line may end after the units: the abbreviation is then the start of the name.
    if (formatType == 1 && line[layout.Column(kAbbreviation) - 1] != ',')
        CopyTextField(record.abbreviation, record.name, int(sizeof record.abbreviation));
    else
        CopyTextField(record.abbreviation, line + layout.Column(kAbbreviation), int(sizeof record.abbreviation));
    return formatType == 1 ? 1 : 0;
}

int FormatSubjectNameLine(const SubjectNameRec& record, char* line) {
    const int type = WrittenFormatType(g_settings.g_fileFormatType);
    const SubjectNameLayout& layout = LayoutOfType(type);
    std::memset(line, ',', std::size_t(layout.length));

    if (layout.codeWidth == 5) {
        char code[CODE_LEN];
        PutBytes(code, record.code, CODE_LEN);
        NarrowCode(code, line);
    } else {
        PutBytes(line, record.code, CODE_LEN);
    }

    char name[sizeof record.name];
    PutBytes(name, record.name, int(sizeof name));
    if (layout.Width(kName) < int(sizeof name)) {
        std::memset(line + layout.Column(kName), ' ', std::size_t(layout.Width(kName)));
        CopyTextField(line + layout.Column(kName), name, kShortNameBytes);
    } else {
        std::memcpy(line + layout.Column(kName), name, sizeof name);
    }

    IntToField(record.teacherCount, 3, line + layout.Column(kTeacherCount));
    IntToField(record.units, 3, line + layout.Column(kUnits));
    PutBytes(line + layout.Column(kAbbreviation), record.abbreviation, int(sizeof record.abbreviation));
    line[layout.length] = '\0';
    return layout.length;
}

int LoadSubjectNames(const fs::path& folder, const std::string& baseName) {
    auto& store = g_store;
    store.g_subjectNameCount = 0;
    const int capacity = UsableSubjectNameCapacity();
    int count = 0;
    int formatType = 0;
    TakenCodes taken;
    int result = LoadDataFileWith(
        folder, baseName, kSubjectNameCaption,
        [&](const char* line, int type, int length) {
            if (!IsSubjectNameLine(line, type, length)) return LineOutcome::Damaged;
            SubjectNameRec record;
            ParseSubjectNameLine(record, line, type);
            // The first line of a code wins.
            if (taken.Holds(record.code)) return LineOutcome::Skipped;
            if (count >= capacity) return LineOutcome::Stop;
            SubjectNameRec& stored = store.g_subjectNames[std::size_t(count++)];
            stored = record;
            taken.Add(stored.code);
            return LineOutcome::Taken;
        },
        &formatType);
    store.g_subjectNameCount = count;
    if (result == kLoadMissing || result == kLoadNotDataFile) {
        // Nothing of the file is in the table: a save must not replace it.
        store.g_subjectNamesDirty = 0;
        return result;
    }

    bool hasPlaceholder = false;
    for (int i = 0; i < count; ++i) hasPlaceholder = hasPlaceholder || IsNoneSubjectName(store.g_subjectNames[std::size_t(i)].code);
    if (!hasPlaceholder) {
        // A table filled to its capacity has no room for the placeholder: reported as full.
        if (count < capacity) store.g_subjectNames[std::size_t(count++)] = NoneSubjectNameRec();
        else result = -1;
    }
    store.g_subjectNameCount = count;

    std::sort(store.g_subjectNames.begin(), store.g_subjectNames.begin() + count,
              [](const SubjectNameRec& a, const SubjectNameRec& b) {
                  const bool aNone = IsNoneSubjectName(a.code), bNone = IsNoneSubjectName(b.code);
                  if (aNone || bNone) return !aNone && bNone;
                  return std::memcmp(a.code, b.code, CODE_LEN) < 0;
              });

    // An old layout is written again in the current one at the next save; a table cut short by
    // its capacity is not, so that the records it could not hold stay in the file.
    store.g_subjectNamesDirty = (result == 0 && formatType == 1) ? 1 : 0;
    return result;
}

int SaveSubjectNames(const fs::path& folder, const std::string& baseName) {
    return SaveDataFileWith(folder, baseName, g_store.g_subjectNamesDirty, [](TextFileWriter& out) {
        char line[kSubjectNameLineMax + 1];
        const int count = SearchableSubjectNameCount();
        for (int i = 0; i < count; ++i) {
            const SubjectNameRec& record = g_store.g_subjectNames[std::size_t(i)];
            if (record.code[0] != CODE_KIND_SUBJECT) continue;
            const int n = FormatSubjectNameLine(record, line);
            if (!out.WriteLine(std::string_view(line, std::size_t(n)))) return false;
        }
        return true;
    }, IsSubjectNameLine);
}

int LoadSubjectNameList(const fs::path& folder, const std::string& baseName) {
    std::vector<std::array<char, CODE_LEN>> codes;
    int result;
    try {
        result = LoadDataFileWith(folder, baseName, kSubjectNameCaption, [&](const char* line, int type, int length) {
            if (!IsSubjectNameLine(line, type, length)) return LineOutcome::Damaged;
            SubjectNameRec record;
            ParseSubjectNameLine(record, line, type);
            std::array<char, CODE_LEN> code;
            std::memcpy(code.data(), record.code, CODE_LEN);
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
            return LineOutcome::Taken;
        });
    } catch (const std::bad_alloc&) {
        return -1;
    }
    switch (result) {
    case kLoadRead:
    case kLoadReadPartly:
        return int(codes.size());
    case 2:
        return -3;
    case 1: {
        std::error_code ec;
        const fs::path& dat = g_fileBuffers.g_dataFilePath;
        if (FileExists(dat) && fs::file_size(dat, ec) == 0 && !ec) return -2;
        return 1;
    }
    default:
        return -1;
    }
}

int lookup_detail::LookupSubjectName(const char* code, char* name20) {
    const int count = SearchableSubjectNameCount();
    for (int i = 0; i < count; ++i) {
        const SubjectNameRec& record = g_store.g_subjectNames[std::size_t(i)];
        if (std::memcmp(record.code, code, CODE_LEN) == 0) {
            std::memcpy(name20, record.name, sizeof record.name);
            return i + 1;
        }
    }
    std::memset(name20, ' ', sizeof(SubjectNameRec::name));
    return -1;
}

int lookup_detail::LookupSubjectAbbrev(const char* code, char* abbrev) {
    const int count = SearchableSubjectNameCount();
    for (int i = 0; i < count; ++i) {
        const SubjectNameRec& record = g_store.g_subjectNames[std::size_t(i)];
        if (std::memcmp(record.code, code, CODE_LEN) == 0) {
            std::memcpy(abbrev, record.abbreviation, sizeof record.abbreviation);
            return i + 1;
        }
    }
    std::memset(abbrev, ' ', sizeof(SubjectNameRec::abbreviation));
    return -1;
}
