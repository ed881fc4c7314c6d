/*
 * Handles text in fixed-width byte fields: copying and cutting Shift-JIS without splitting a
 * character, and turning ints into blank-padded decimal fields and back. SetField pads a string
 * and hands it to CopySjisText for the cut, and GetDateTimeText builds its text from IntToField.
 * Fields carry no terminator, so the caller passes the width and owns a buffer of at least that
 * size.
 */
#include "data/sjis_text.h"

#include <algorithm>
#include <cstring>

#include "data/host/clock.h"

int CopySjisText(char* destination, const char* source, int n) {
    int i = 0;
    while (i < n) {
        if (IsSjisLeadByte(static_cast<unsigned char>(source[i]))) {
            // Only the first half fits here, so a blank takes the last byte and the field still
            // gets all n bytes.
            if (i == n - 1) {
                destination[i] = ' ';
                break;
            }
            destination[i] = source[i];
            destination[i + 1] = source[i + 1];
            i += 2;
        } else {
            destination[i] = source[i];
            ++i;
        }
    }
    return 0;
}

// Walks from the start because a second byte can have the value of a lead byte, so the byte at
// position alone decides nothing. With 0x82 0xA0, position 1 gives 2 although 0xA0 is in the lead
// range. The walk doesn't stop at a NUL: text must be readable up to position.
int CheckSjisBoundary(const char* text, int position) {
    int i = 0;
    for (;;) {
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) {
            if (position == i) return 1;
            if (position == i + 1) return 2;
            i += 2;
        } else {
            if (i >= position) return 0;
            ++i;
        }
    }
}

int IsSjisSecondByte(const char* text, int position) {
    return CheckSjisBoundary(text, position) == 2 ? 1 : 0;
}

int TrimCString(std::string* text) {
    if (!text) return -1;
    const char* ws = " \t\n\v\f\r";
    std::size_t first = text->find_first_not_of(ws);
    if (first == std::string::npos) {
        text->clear();
        return 0;
    }
    std::size_t last = text->find_last_not_of(ws);
    *text = text->substr(first, last - first + 1);
    return 0;
}

void IntToField(int value, int n, char* destination) {
    if (n <= 0) return;
    std::memset(destination, ' ', n);
    // The lowest int has no positive counterpart, so negating it below would overflow; its 11
    // characters are written from a literal.
    if (value == -2147483647 - 1) {
        if (n < 11) {
            std::memset(destination, '*', n);
        } else {
            std::memcpy(destination, "-2147483648", 11);
        }
        return;
    }
    bool negative = value < 0;
    unsigned magnitude = negative ? unsigned(-value) : unsigned(value);
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The sign needs a place of its own: -12 fits n = 3, while -123 has count 3 and becomes "***".
    if (count > n || (negative && count >= n)) {
        std::memset(destination, '*', n);
        return;
    }
    for (int k = 0; k < count; ++k) destination[n - 1 - k] = digits[k];
    if (negative) destination[n - 1 - count] = '-';
}

int FieldToInt(const char* text, int n) {
    if (n <= 0) return 0;
    int i = 0;
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return 0;
    bool negative = false;
    if (text[i] == '-') {
        negative = true;
        ++i;
        if (i == n) return 0;
    }
    int value = 0;
    for (; i < n; ++i) {
        char c = text[i];
        int digit;
        // A blank after the first digit counts as 0, so "1 2" reads as 102 and "5 " as 50.
        if (c == ' ') {
            digit = 0;
        } else if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else {
            return 0;
        }
        // Keeps the result at 29999 or below: with 3000 read so far, one more character makes the
        // whole field 0.
        if (value > 2999) return 0;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int ParseIntN(const char* text, int n) {
    if (n <= 0) return 0;
    if (n > 19) n = 19;
    int i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                     text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits beyond what an int holds only keep the value at its limit: the sum never overflows.
    long long value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 2147483648LL);
    if (negative) value = -value;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483648LL) return -2147483647 - 1;
    return int(value);
}

void SetField(char* field, int n, const std::string& text) {
    if (n <= 0) return;
    std::string padded = text;
    // CopySjisText reads n bytes, so a shorter string must be filled up first.
    if (int(padded.size()) < n) padded.append(std::size_t(n) - padded.size(), ' ');
    CopySjisText(field, padded.data(), n);
}

std::string FieldText(const char* field, int n) {
    int end = n;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
    return std::string(field, std::size_t(end));
}

void GetDateTimeText(char* date, char* time) {
    // One reading of the clock serves both texts, so they can't straddle midnight. 5 March 2024,
    // 9:07 gives "2024/ 3/ 5" and " 9: 7".
    LocalDateTime now = GetClock().Now();
    IntToField(now.year, 4, date);
    date[4] = '/';
    IntToField(now.month, 2, date + 5);
    date[7] = '/';
    IntToField(now.day, 2, date + 8);
    IntToField(now.hour, 2, time);
    time[2] = ':';
    IntToField(now.minute, 2, time + 3);
}

int LoadDialogPosition(int* x, int* y) {
    *x = 0;
    *y = 0;
    return 0;
}
