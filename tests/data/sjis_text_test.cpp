/*
 * Pins down the byte-level rules of fixed-width Shift_JIS fields: cutting without leaving half a
 * character, blank padding, right-aligned numbers and two ways of reading them back. Lengths are
 * passed explicitly because the fields carry no terminating NUL. The clock case swaps a global and
 * puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/host/clock.h"
#include "data/sjis_text.h"
#include "tests/support/test_support.h"

TEST(SjisTextTest, CopyNeverSplitsADoubleByteCharacter) {
    const std::string source = "ab" + Sjis("割") + "c";  // 割 = 8A 84
    char out[4] = {'x', 'x', 'x', 'x'};
    // Three bytes would end on the lead 8A, so a blank takes its place; out[3] stays 'x' because
    // nothing past the given length is touched.
    CopySjisText(out, source.data(), 3);
    EXPECT_EQ(std::string(out, 4), "ab x");
    CopySjisText(out, source.data(), 4);
    EXPECT_EQ(std::string(out, 4), source.substr(0, 4));
    char untouched[2] = {'x', 'x'};
    CopySjisText(untouched, source.data(), 0);
    EXPECT_EQ(std::string(untouched, 2), "xx");
}

TEST(SjisTextTest, CopyWalksFromTheFieldStartSoTrailBytesAreNotTakenForLeads) {
    // The trail byte of 割 (0x84) is also a lead byte value: scanning must start at byte 0.
    const std::string source = Sjis("割割");
    // The source is 8A 84 8A 84, so a cut at 3 strands the second lead, which becomes a blank.
    char out[3];
    CopySjisText(out, source.data(), 3);
    EXPECT_EQ(std::string(out, 3), Sjis("割") + " ");
}

TEST(SjisTextTest, BoundaryAndSecondByte) {
    const char text[] = "\x61\x82\xA0";
    int boundary[] = {0, 1, 2};
    int second[] = {0, 0, 1};
    for (int pos = 0; pos < 3; ++pos) {
        EXPECT_EQ(CheckSjisBoundary(text, pos), boundary[pos]) << pos;
        EXPECT_EQ(IsSjisSecondByte(text, pos), second[pos]) << pos;
    }
}

TEST(SjisTextTest, Trim) {
    std::string s = " \t\r\nab c\v\f ";
    EXPECT_EQ(TrimCString(&s), 0);
    EXPECT_EQ(s, "ab c");
    EXPECT_EQ(TrimCString(nullptr), -1);
}

TEST(SjisTextTest, IntToFieldEdgeValues) {
    // The minus sign takes a column: -123 fills four, -1234 turns to stars. The lowest int is
    // spelled as a subtraction because 2147483648 is too large for an int.
    struct Case {
        int value, n;
        const char* expected;
    } cases[] = {
        {7, 4, "   7"},     {-12, 4, " -12"},  {12345, 4, "****"}, {-123, 4, "-123"},
        {-1234, 4, "****"}, {0, 3, "  0"},     {-5, 1, "*"},       {999, 3, "999"},
        {-2147483647 - 1, 11, "-2147483648"},  {-2147483647 - 1, 10, "**********"},
        {2147483647, 10, "2147483647"},
    };
    for (const auto& c : cases) {
        std::string out(std::size_t(c.n), '?');
        IntToField(c.value, c.n, out.data());
        EXPECT_EQ(out, c.expected) << c.value << " in " << c.n;
    }
    char keep = 'k';
    IntToField(5, 0, &keep);
    EXPECT_EQ(keep, 'k');
}

TEST(SjisTextTest, FieldToIntEdgeValues) {
    // Blanks after a digit count as zeros: "12   " goes 12, 120, 1200, 12000. 29999 is still read,
    // 30000 gives 0.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"  123", 123}, {"12   ", 12000}, {"-7   ", -7000}, {"30000", 0}, {"1-2  ", 0},
        {"     ", 0},   {"-    ", 0},     {"29999", 29999}, {"99999", 0}, {"00029", 29},
        {"  -12", -12}, {"  **", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldToInt(c.text, int(std::char_traits<char>::length(c.text))), c.expected) << c.text;
    EXPECT_EQ(FieldToInt("12", 0), 0);
}

TEST(SjisTextTest, ParseIntNReadsLikeAtoiWithinN) {
    // Unlike FieldToInt, a stray character ends the number and keeps what came before it: "1a2"
    // gives 1, where "1-2  " gave 0.
    struct Case {
        const char* text;
        int n, expected;
    } cases[] = {{"  7", 3, 7}, {"   ", 3, 0}, {" -3", 3, -3}, {"12345", 3, 123}, {"1a2", 3, 1}, {"+8", 2, 8}, {"**9", 3, 0},
                 // Long runs of digits stop at the limits of an int (they once overflowed the sum).
                 {"99999999999999999999", 20, 2147483647}, {"-9999999999999999999", 20, -2147483647 - 1},
                 {"2147483648", 10, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(ParseIntN(c.text, c.n), c.expected) << c.text;
}

TEST(SjisTextTest, SetFieldPadsAndCutsSafely) {
    char field[5];
    SetField(field, "ab");
    EXPECT_EQ(std::string(field, 5), "ab   ");
    SetField(field, "abcd" + Sjis("割"));
    EXPECT_EQ(std::string(field, 5), "abcd ");
    EXPECT_EQ(FieldText(field), "abcd");
}

TEST(SjisTextTest, DateTimeTextComesFromTheClock) {
    FixedClock clock({2024, 4, 5, 9, 5, 0});
    SetClock(&clock);
    char date[10], time[5];
    GetDateTimeText(date, time);
    // The clock is a local object, so the global pointer to it must be cleared before the test
    // returns.
    SetClock(nullptr);
    EXPECT_EQ(std::string(date, 10), "2024/ 4/ 5");
    EXPECT_EQ(std::string(time, 5), " 9: 5");
}
