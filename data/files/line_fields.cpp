/*
 * Checks and converts the fixed-width fields of record lines, byte by byte and without allocating.
 * The small predicates at the top decide which bytes a field may hold; the Reads functions give
 * them one shared signature, so that a table of LineField entries can point to them.
 * IsLineOfFields walks such a table and stops at the first field that fails. Nothing here knows
 * where a buffer ends, so callers must supply every byte that the widths and columns name.
 */
#include "data/files/line_fields.h"

#include <cctype>
#include <climits>

#include "data/sjis_text.h"

namespace {
bool IsSingleByteChar(unsigned char b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }
// Lead bytes and single bytes never overlap (0xA1-0xDF lies between the two lead ranges), so the
// first byte alone decides how many bytes a character takes.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
}  // namespace

bool IsBlankField(const char* field, int n) {
    for (int i = 0; i < n; ++i)
        if (field[i] != ' ') return false;
    return true;
}

bool IsAsciiField(const char* field, int n) {
    for (int i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(field[i]);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

bool IsSjisField(const char* field, int n) {
    for (int i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(field[i]);
        if (IsSingleByteChar(b)) continue;
        // The bound is tested before the next byte is read, so a lead byte in the last column
        // fails without reading beyond the field.
        if (!IsLeadByte(b) || i + 1 >= n || !IsTrailByte(static_cast<unsigned char>(field[i + 1]))) return false;
        ++i;
    }
    return true;
}

bool IsCodeField(const char* field, int width, char kind) {
    if (field[0] != kind) return false;
    for (int i = 1; i < width; ++i)
        if (!std::isalnum(static_cast<unsigned char>(field[i]))) return false;
    return true;
}

bool IsShortCodeField(const char* field, int width, char kind) {
    if (width < 5 || field[0] != kind) return false;
    int i = 1;
    while (i < width && std::isalnum(static_cast<unsigned char>(field[i]))) ++i;
    // In a 10-byte field "L0001" stops i at 5 and leaves five blanks, which passes; "L001" stops
    // it at 4 and fails.
    return i >= 5 && IsBlankField(field + i, width - i);
}

bool IsWholeRecordLine(const char* line, int length, int layoutLength) {
    return length >= layoutLength && IsBlankField(line + layoutLength, length - layoutLength);
}

bool HasCommasAt(const char* line, std::initializer_list<int> columns) {
    for (int c : columns)
        if (line[c] != ',') return false;
    return true;
}

bool ReadNumberField(const char* field, int n, int& value) {
    int i = 0;
    while (i < n && field[i] == ' ') ++i;
    bool negative = false;
    if (i < n && field[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        v = v * 10 + (field[i] - '0');
        // One more than INT_MAX is let through here, since "-2147483648" needs it; the check after
        // the sign refuses it for a positive number. Testing at each digit also keeps v from
        // overflowing in a wide field.
        if (v > 1LL + INT_MAX) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

bool WriteNumberField(int value, int n, char* field) {
    IntToField(value, n, field);
    return field[n - 1] != '*';
}

void WriteTextField(const char* source, int n, char* field) {
    for (int i = 0; i < n; ++i) field[i] = source[i] == '\0' ? ' ' : source[i];
}

bool ReadsAnything(const char*, int, char) { return true; }
bool ReadsBlanks(const char* field, int width, char) { return IsBlankField(field, width); }
bool ReadsNumber(const char* field, int width, char) {
    int value = 0;
    // Blanks are tested first because ReadNumberField refuses a field without digits.
    return IsBlankField(field, width) || ReadNumberField(field, width, value);
}
bool ReadsNumberOrStars(const char* field, int width, char kind) {
    int i = 0;
    while (i < width && field[i] == ' ') ++i;
    int stars = i;
    while (stars < width && field[stars] == '*') ++stars;
    // A blank field also ends with stars == width, but with no star counted; it goes on to
    // ReadsNumber.
    if (stars == width && stars > i) return true;
    return ReadsNumber(field, width, kind);
}
bool ReadsText(const char* field, int width, char) { return IsSjisField(field, width); }
bool ReadsAscii(const char* field, int width, char) { return IsAsciiField(field, width); }
bool ReadsCode(const char* field, int width, char kind) { return IsCodeField(field, width, kind); }
bool ReadsShortCode(const char* field, int width, char kind) { return IsShortCodeField(field, width, kind); }

bool IsLineOfFields(const char* line, int length, const LineField* fields, int fieldCount, int layoutLength,
                    int shortestLength) {
    if (length < shortestLength) return false;
    for (int i = 0; i < fieldCount; ++i) {
        const LineField& f = fields[i];
        // A line that ends before this comma is not refused for it; the field is then judged on
        // the padding after the line.
        if (i > 0 && f.column - 1 < length && line[f.column - 1] != ',') return false;
        if (!f.reads(line + f.column, f.width, f.kind)) return false;
    }
    return length <= layoutLength || IsBlankField(line + layoutLength, length - layoutLength);
}
