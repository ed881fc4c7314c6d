/*
 * Checks the code dictionary, a table of fixed-width records (code, name, abbreviation) in the
 * global g_store, along with the functions that look up, edit, sort and complete it. Tests load it
 * through Fill, which appends in the order given, then call one operation and read the records
 * back through Codes, NameOf and AbbrevOf. Lookups by code bisect, so tests that rely on them fill
 * in ascending order or let a sorting call run first. Two numberings meet here: entry numbers for
 * lookup, set and delete start at 1, while the find functions return positions from 0. Fields
 * carry no terminator, so comparisons give explicit byte counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// Pads by bytes, not characters, so a two-byte Shift-JIS character uses up two of the n. The min
// keeps the unsigned subtraction from wrapping when text is longer than n; such text comes back
// whole, not cut.
std::string Pad(const std::string& text, std::size_t n) { return text + std::string(n - std::min(n, text.size()), ' '); }

// Takes the 1-based entry number that LookupCodeName returns; i = 0 would wrap to a huge index,
// and there is no check here.
const CodeDictRec& Entry(int i) { return g_store.g_codeDict[std::size_t(i - 1)]; }
std::string CodeOf(int i) { return std::string(Entry(i).code, CODE_LEN); }
std::string NameOf(int i) { return std::string(Entry(i).name, 10); }
std::string AbbrevOf(int i) { return std::string(Entry(i).abbreviation, 5); }

// Lists the codes in stored order, so comparing the result with a literal list checks order and
// count at once.
std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (int i = 1; i <= g_store.g_codeDictCount; ++i) out.push_back(CodeOf(i));
    return out;
}

class CodeDictTest : public ::testing::Test {
protected:
    // Gives each test newly allocated tables, because the dictionary is global and would otherwise
    // carry entries from one test into the next.
    void SetUp() override { AllocateSmallTables(); }

    // Appends entries as given (not sorted).
    void Fill(const std::vector<std::string>& codes) {
        // The name is built from the code, so a record that got separated from its code shows up:
        // "A000000001" gives "A-001" plus five blanks. Codes need at least three characters, or
        // substr is asked for a position past the end.
        for (const auto& c : codes) {
            std::string name = Pad(c.substr(0, 1) + "-" + c.substr(c.size() - 3), 10);
            // A failing ASSERT in this helper leaves only Fill; the calling test goes on with a
            // partly filled dictionary.
            ASSERT_GT(AppendCodeDictEntry(c.c_str(), name.c_str(), "abcde"), 0);
        }
    }
};

}  // namespace

// Hits must return the 1-based entry number and the name; misses must return -1 and overwrite the
// buffer with blanks, so that no earlier name stays visible.
TEST_F(CodeDictTest, LookupBisectsEveryEntryAndAnswersAbsentCodesWithBlanks) {
    std::array<char, 21> name;
    EXPECT_EQ(LookupCodeName("T000000001", name), -1) << "empty dictionary";
    std::vector<std::string> codes;
    for (int i = 1; i <= 37; ++i) {
        char c[11];
        // Multiples of three, T000000003 to T000000111, leave gaps between neighbours, so that a
        // miss can also fall inside the table.
        std::snprintf(c, sizeof c, "T%09d", i * 3);
        codes.push_back(c);
    }
    Fill(codes);
    for (int i = 1; i <= 37; ++i) {
        // Zeroed beforehand so that a copy running past the ten name bytes would leave something
        // other than zero in name[10].
        std::memset(name.data(), 0, sizeof name);
        ASSERT_EQ(LookupCodeName(codes[std::size_t(i - 1)].c_str(), name), i) << codes[std::size_t(i - 1)];
        EXPECT_EQ(std::string(name.data(), 10), NameOf(i));
        EXPECT_EQ(name[10], '\0') << "ten bytes only";
    }
    // The misses cover below the first entry, between 3 and 6, just above 111, and other letters
    // sorting before and after T.
    for (const char* absent : {"T000000000", "T000000004", "T000000112", "A000000001", "Z999999999"}) {
        std::memset(name.data(), 'x', sizeof name);
        EXPECT_EQ(LookupCodeName(absent, name), -1) << absent;
        EXPECT_EQ(std::string(name.data(), 10), std::string(10, ' ')) << absent;
    }
}

TEST_F(CodeDictTest, LookupAbbrevClearsSixBytes) {
    Fill({"G000000001"});
    std::array<char, 6> abbreviation;
    std::memset(abbreviation.data(), 'x', sizeof abbreviation);
    EXPECT_EQ(LookupCodeAbbrev("G000000001", abbreviation), 1);
    // Appending '\0' as a char makes a six-byte string, so the comparison covers the terminator as
    // well; inside a plain literal it would end the text.
    EXPECT_EQ(std::string(abbreviation.data(), 6), std::string("abcde") + '\0');
    std::memset(abbreviation.data(), 'x', sizeof abbreviation);
    EXPECT_EQ(LookupCodeAbbrev("G000000002", abbreviation), -1);
    EXPECT_EQ(std::string(abbreviation.data(), 6), std::string(5, ' ') + '\0');
}

// Both tables hold L000000001 as their first entry, so the returned 1 cannot tell them apart. The
// name does: the dictionary would give "L-001", the subject table gives the Shift-JIS text.
TEST_F(CodeDictTest, KindLGoesToTheSubjectNames) {
    Fill({"L000000001"});  // a dictionary entry of kind L is never the answer
    auto& subject = g_store.g_subjectNames[0];
    std::memcpy(subject.code, "L000000001", CODE_LEN);
    const std::string name = Pad(Sjis("数学Ａ"), 20);
    std::memcpy(subject.name, name.data(), 20);
    std::memcpy(subject.abbreviation, "MATH ", 5);
    g_store.g_subjectNameCount = 1;

    std::array<char, 21> buffer{};
    EXPECT_EQ(LookupCodeName("L000000001", buffer), 1);
    EXPECT_EQ(std::string(buffer.data(), 20), name);
    std::array<char, 6> abbreviation;
    EXPECT_EQ(LookupCodeAbbrev("L000000001", abbreviation), 1);
    EXPECT_EQ(std::string(abbreviation.data(), 5), "MATH ");
    EXPECT_EQ(LookupCodeName("L000000002", buffer), -1);
    // For kind L a miss blanks twenty bytes, the width of a subject name, where other kinds blank
    // ten. A caller's buffer must have room for the longer form.
    EXPECT_EQ(std::string(buffer.data(), 20), std::string(20, ' '));
}

TEST_F(CodeDictTest, SetAndDeleteCheckTheRangeAndMarkModified) {
    Fill({"A000000001", "B000000001", "C000000001"});
    // Cleared after filling, so that the check below shows that refused calls leave the flag
    // alone.
    g_store.g_codeDictDirty = 0;
    // With three entries the valid numbers are 1 to 3; 0 and 4 are the values just outside.
    for (int bad : {0, 4, -1}) {
        EXPECT_EQ(SetCodeDictEntry(bad, "xxxxxxxxxx", "yyyyy"), -1);
        EXPECT_EQ(DeleteCodeDictEntry(bad), -1);
    }
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
    EXPECT_EQ(g_store.g_codeDictCount, 3);

    EXPECT_EQ(SetCodeDictEntry(3, "new name  ", "nn   "), 0);
    EXPECT_EQ(NameOf(3), "new name  ");
    EXPECT_EQ(AbbrevOf(3), "nn   ");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);

    g_store.g_codeDictDirty = 0;
    EXPECT_EQ(DeleteCodeDictEntry(1), 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"B000000001", "C000000001"}));
    // Deleting entry 1 closes the gap: the former entry 3 is now number 2 and brings its edited
    // name along. Entry numbers held across a delete are therefore stale.
    EXPECT_EQ(NameOf(2), "new name  ");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

TEST_F(CodeDictTest, AddSortsAndAppendDoesNot) {
    Fill({"T000000005"});
    EXPECT_EQ(AppendCodeDictEntry("C000000001", "class 1   ", "c1   "), 2);
    EXPECT_EQ(CodeOf(2), "C000000001");
    // The returned 3 is not where the entry ends up: after the sort M000000001 stands second.
    // Callers needing its place must look it up again. The sort covers the whole table, so the C
    // entry appended earlier moves to the front too.
    EXPECT_EQ(AddCodeDictEntry("M000000001", "meeting 1 ", "m1   "), 3);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C000000001", "M000000001", "T000000005"}));
    // Name and abbreviation travel with the code.
    EXPECT_EQ(NameOf(2), "meeting 1 ");
    EXPECT_EQ(AbbrevOf(1), "c1   ");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

TEST_F(CodeDictTest, AddToFullDictionaryReturnsMinusOneAndKeepsEntries) {
    // The capacity has to be set before InitDataTables runs, since the tables are sized from it.
    g_settings.g_codeDictCapacity = 3;
    InitDataTables();
    // Deliberately out of order, so that an add which sorted before noticing the full table would
    // be caught.
    Fill({"C000000001", "T000000001", "R000000001"});
    const auto before = g_store.g_codeDict;
    EXPECT_EQ(AppendCodeDictEntry("A000000001", "x         ", "x    "), -1);
    EXPECT_EQ(AddCodeDictEntry("A000000001", "x         ", "x    "), -1);
    EXPECT_EQ(g_store.g_codeDictCount, 3);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C000000001", "T000000001", "R000000001"})) << "not even sorted";
    EXPECT_EQ(std::memcmp(before.data(), g_store.g_codeDict.data(), before.size() * sizeof(CodeDictRec)), 0);
}

TEST_F(CodeDictTest, SortComparesCodesAsUnsignedBytes) {
    // The literal is split after \x83 because a hex escape takes in all hex digits that follow it.
    // As a signed char this byte would be negative and sort first; as unsigned it comes after 'a'
    // (0x61).
    Fill({"Z000000001", "\x83" "000000001", "A000000002", "A000000001", "a000000001"});
    EXPECT_EQ(SortCodeDict(), 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A000000001", "A000000002", "Z000000001", "a000000001",
                                                 "\x83" "000000001"}));
    EXPECT_EQ(NameOf(1), Pad("A-001", 10));
}

// Entries of one code (a dictionary of a damaged or hand-edited file can hold them) end in the
// order that exchanging in the first of the smallest codes, place by place, gives them; the files
// written so far hold that order, so the sort keeps it whatever the input.
TEST_F(CodeDictTest, SortPutsEntriesOfOneCodeInTheOrderOfTheSelectionByExchange) {
    // Reference result for the sort. It is not a stable order: for B(1), B(2), A the first
    // exchange swaps A with B(1), giving A, B(2), B(1). Replacing the sort with a stable one would
    // therefore fail here. The strict < picks the first of equal smallest codes, and p + 1 < size
    // avoids wrapping on an empty vector.
    auto selectionByExchange = [](std::vector<CodeDictRec> d) {
        for (std::size_t p = 0; p + 1 < d.size(); ++p) {
            std::size_t smallest = p;
            for (std::size_t q = p + 1; q < d.size(); ++q)
                if (std::memcmp(d[q].code, d[smallest].code, CODE_LEN) < 0) smallest = q;
            std::swap(d[p], d[smallest]);
        }
        return d;
    };
    // Copies the used part of the table, so the expected order is computed from data that
    // SortCodeDict cannot touch afterwards.
    auto entries = [] { return std::vector<CodeDictRec>(g_store.g_codeDict.begin(), g_store.g_codeDict.begin() + g_store.g_codeDictCount); };
    unsigned seed = 12345;
    // The comma expression first advances the seed, then returns 15 of its upper bits, 0 to 32767.
    // With the fixed seed a failing trial number can be reproduced.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    // Few codes among many entries (ties everywhere), sorted input, reversed input, one entry.
    for (int trial = 0; trial < 60; ++trial) {
        AllocateSmallTables();
        // Trial 0 has a single entry, the others 2 to 121, so the small tables must have room for
        // that many.
        const int n = trial == 0 ? 1 : 2 + int(next() % 120);
        // Every third trial draws from at most 4 codes, which forces long runs of equal codes; the
        // others use up to 40.
        const int codes = 1 + int(next() % (trial % 3 == 0 ? 4 : 40));
        for (int i = 0; i < n; ++i) {
            char code[11], name[11];
            int k = int(next() % unsigned(codes));
            // Trials ending in 1 get ascending codes and those ending in 2 descending ones,
            // without ties.
            if (trial % 10 == 1) k = i;
            if (trial % 10 == 2) k = n - i;
            std::snprintf(code, sizeof code, "T%09d", k);
            // The insertion number in the name is what tells entries of one code apart; without it
            // the memcmp below could not see a wrong order among ties.
            std::snprintf(name, sizeof name, "n%09d", i);
            ASSERT_GT(AppendCodeDictEntry(code, name, "abcde"), 0);
        }
        const std::vector<CodeDictRec> expected = selectionByExchange(entries());
        ASSERT_EQ(SortCodeDict(), 0);
        const std::vector<CodeDictRec> sorted = entries();
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(std::memcmp(&sorted[std::size_t(i)], &expected[std::size_t(i)], sizeof(CodeDictRec)), 0)
                << "trial " << trial << ", entry " << i + 1 << " of " << n;
    }
}

TEST_F(CodeDictTest, FindAndNthOfKindLookOnlyWhereTold) {
    Fill({"C000000001", "C000000002", "T000000001", "T000000002"});
    // The result is a position from 0: the fourth entry gives 3, where LookupCodeName would answer
    // 4. With n = 3 only positions 0 to 2 are searched.
    EXPECT_EQ(FindCodeDictIndex("T000000002", 4), 3);
    EXPECT_EQ(FindCodeDictIndex("T000000002", 3), -1) << "only the first n entries";
    EXPECT_EQ(FindCodeDictIndex("T000000002", 99), 3) << "n beyond the count is the count";
    EXPECT_EQ(FindCodeDictIndex("T000000003", 4), -1);

    CodeDictRec out{};
    // The ordinal counts from 1 within the kind, while the result is a position from 0 in the
    // whole dictionary: the second T is at position 3.
    EXPECT_EQ(GetNthCodeOfKind('T', 2, &out), 3);
    EXPECT_EQ(std::string(out.code, 10), "T000000002");
    EXPECT_EQ(GetNthCodeOfKind('T', 3, &out), -1);
    EXPECT_EQ(GetNthCodeOfKind('T', 0, &out), -1);
    EXPECT_EQ(GetNthCodeOfKind('R', 1, &out), -1);
}

TEST_F(CodeDictTest, CodeEntryOfRecordCountsStudentHeadsOnly) {
    Fill({"C000000001", "E000000001", "E000000002", "R000000001", "S000000001", "T000000001"});
    // Pads first because memcpy reads ten bytes, and "ECONT" alone has only six including its
    // terminator.
    auto setCode = [](char* field, const char* code) { std::memcpy(field, Pad(code, 10).data(), 10); };
    setCode(g_store.g_teachers[0].code, "T000000002");  // no entry
    setCode(g_store.g_teachers[1].code, "T000000001");
    g_store.g_teacherCount = 2;
    setCode(g_store.g_classes[0].code, "C000000001");
    g_store.g_classCount = 1;
    setCode(g_store.g_rooms[0].code, "R000000001");
    g_store.g_roomCount = 1;
    setCode(g_store.g_subjectAreas[0].code, "S000000001");
    g_store.g_subjectAreaCount = 1;
    // ECONT rows continue the student above them and are not counted. The heads are in rows 0 and
    // 3, so student 1 is row 3, E000000002, found at dictionary position 2; student 2 does not
    // exist although five rows do.
    const char* students[] = {"E000000001", "ECONT", "ECONT", "E000000002", "ECONT"};
    for (int i = 0; i < 5; ++i) setCode(g_store.g_students[std::size_t(i)].code, students[i]);
    g_store.g_studentCount = 5;

    CodeDictRec out{};
    EXPECT_EQ(GetCodeEntryOfRecord('T', 1, &out), 5);
    EXPECT_EQ(std::string(out.code, 10), "T000000001");
    EXPECT_EQ(GetCodeEntryOfRecord('T', 0, &out), -1) << "code without entry";
    EXPECT_EQ(GetCodeEntryOfRecord('T', 2, &out), -1) << "beyond the count";
    EXPECT_EQ(GetCodeEntryOfRecord('C', 0, &out), 0);
    EXPECT_EQ(GetCodeEntryOfRecord('R', 0, &out), 3);
    EXPECT_EQ(GetCodeEntryOfRecord('S', 0, &out), 4);
    EXPECT_EQ(GetCodeEntryOfRecord('E', 1, &out), 2) << "second head, after two ECONT rows";
    EXPECT_EQ(GetCodeEntryOfRecord('E', 2, &out), -1);
    EXPECT_EQ(GetCodeEntryOfRecord('G', 0, &out), -1) << "letter without record table";
    EXPECT_EQ(GetCodeEntryOfRecord('C', -1, &out), -1);
}

// NewCode reads the kind from the first letter of the buffer and overwrites the buffer with the
// new code. The none entry, nine nines, never counts as the highest code.
TEST_F(CodeDictTest, NewCodeFollowsTheHighestCodeOrTakesTheFirstFree) {
    struct Case {
        const char* what;
        std::vector<std::string> dictionary;  // sorted
        const char* expected;                 // nullptr: -1
    };
    // With the none entry present, the entry before it decides: 7 gives 8. After 999999998 the
    // next number would be the none code itself, so the first gap is taken, here 3. Without the
    // none entry the search starts at 1, so a lone M000000005 yields 1 and not 6.
    const Case cases[] = {
        {"after the highest", {"C000000001", "M000000003", "M000000007", "M999999999", "T999999999"}, "M000000008"},
        {"none entry the only M entry", {"C000000001", "M999999999", "T000000001"}, "M000000001"},
        {"none entry first in the dictionary", {"M999999999", "T000000001"}, "M000000001"},
        {"highest is 999999998: first free", {"M000000001", "M000000002", "M000000004", "M999999998", "M999999999"},
         "M000000003"},
        {"none entry missing: 1, else first free", {"M000000001", "M000000002", "T000000001"}, "M000000003"},
        {"none entry missing, 1 free", {"M000000005", "T000000001"}, "M000000001"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        Fill(c.dictionary);
        char code[11] = "M_________";
        // Replaces the terminator with a marker to reveal an eleventh byte being written; code is
        // no C string from here on, hence the explicit length of ten.
        code[10] = '#';
        ASSERT_EQ(NewCode(code, g_store.g_codeDictCount), 0) << c.what;
        EXPECT_EQ(std::string(code, 10), c.expected) << c.what;
        EXPECT_EQ(code[10], '#') << c.what << ": ten bytes written";
    }
    char code[11] = "M";
    // A count of 0 is refused even though the dictionary still holds the entries of the last case.
    EXPECT_EQ(NewCode(code, 0), -1);
}

// Eight kinds get a none entry: A, C, E, G, M, R, S and T. M already has one and keeps its name,
// so seven are added to the two present, making nine.
TEST_F(CodeDictTest, EnsureNoneCodeEntriesAddsOnlyTheMissingOnesSorted) {
    Fill({"T000000001", "M999999999"});
    SetCodeDictEntry(2, "kept name ", "kept ");
    EXPECT_EQ(EnsureNoneCodeEntries(), 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A999999999", "C999999999", "E999999999", "G999999999",
                                                 "M999999999", "R999999999", "S999999999", "T000000001",
                                                 "T999999999"}));
    EXPECT_EQ(NameOf(5), "kept name ");
    // Three blanks, a two-byte asterisk and five blanks fill the ten bytes of the name.
    EXPECT_EQ(NameOf(1), std::string("   ") + Sjis("＊") + "     ");
    EXPECT_EQ(AbbrevOf(1), "     ");
    EXPECT_EQ(EnsureNoneCodeEntries(), 0);
    EXPECT_EQ(g_store.g_codeDictCount, 9) << "nothing added twice";
}

TEST_F(CodeDictTest, EnsureNoneCodeEntriesReportsAFullDictionary) {
    g_settings.g_codeDictCapacity = 4;
    InitDataTables();
    Fill({"T000000001"});
    EXPECT_EQ(EnsureNoneCodeEntries(), -1);
    // One entry plus three added ones reach the capacity of 4. The entries made before the failure
    // stay; nothing is rolled back.
    EXPECT_EQ(g_store.g_codeDictCount, 4);
}

// Names flow both ways: an entry in the dictionary overrides the text in g_texts, and a missing
// entry is created from the built-in text.
TEST_F(CodeDictTest, SyncOtherNamesTakesEditedNamesAndCreatesMissingEntries) {
    g_settings.g_periodsPerDay = 6;
    Fill({"C000000001", "ZC00100000"});
    std::string renamed = Pad(Sjis("月曜"), 10);
    SetCodeDictEntry(2, renamed.c_str(), "     ");
    EXPECT_EQ(SyncOtherNames(), 0);

    // Only the first two-byte character of the day's entry reaches the weekday name.
    EXPECT_EQ(g_texts.g_weekdayNames[1], Sjis("月"));
    EXPECT_EQ(g_texts.g_weekdayNames[2], Sjis("火"));
    int periodEntries = 0;
    for (const auto& code : Codes()) periodEntries += code.compare(0, 2, "ZJ") == 0;
    // One ZJ entry per period of the day: ZJ001 to ZJ006 exist, and ZJ007 is absent below.
    EXPECT_EQ(periodEntries, 6);
    std::array<char, 21> name;
    EXPECT_GT(LookupCodeName("ZJ00600000", name), 0);
    EXPECT_EQ(std::string(name.data(), 10), Sjis("６") + std::string(8, ' '));
    EXPECT_EQ(LookupCodeName("ZJ00700000", name), -1);
    EXPECT_GT(LookupCodeName("ZC00700000", name), 0);
    EXPECT_GT(LookupCodeName("ZN0HR00000", name), 0);
    EXPECT_EQ(std::string(name.data(), 10), Pad(Sjis("Ｈ．Ｒ．"), 10));
    std::array<char, 6> abbreviation;
    LookupCodeAbbrev("ZN0HR00000", abbreviation);
    EXPECT_EQ(std::string(abbreviation.data(), 5), "HR   ");

    // The day name given in the dictionary wins over the built-in one.
    renamed = Pad(Sjis("げつ"), 10);
    // Looks the number up afresh because the sync added and sorted entries, so the day no longer
    // stands at number 2. This name starts with a character other than the built-in one, which
    // proves that the text comes from the dictionary.
    SetCodeDictEntry(LookupCodeName("ZC00100000", name), renamed.c_str(), "     ");
    std::string slot = Pad(Sjis("学活"), 10);
    SetCodeDictEntry(LookupCodeName("ZN0HR00000", name), slot.c_str(), "GK   ");
    const int count = g_store.g_codeDictCount;
    SyncOtherNames();
    EXPECT_EQ(g_store.g_codeDictCount, count);
    EXPECT_EQ(g_texts.g_weekdayNames[1], Sjis("げ"));
    EXPECT_EQ(g_texts.g_specialSlotNames[0].substr(0, 10), slot);
    EXPECT_EQ(g_texts.g_specialSlotShortNames[0].substr(0, 5), "GK   ");
    auto sorted = Codes();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Codes(), sorted);
}

// Entries appended for missing day names stand unsorted at the end until the final sort; looking
// the later codes up by bisection then misses existing entries and enters them a second time.
TEST_F(CodeDictTest, SyncOtherNamesEntersNoCodeTwiceWhileAppending) {
    // All period and special slot entries are present and in ascending order; only the seven ZC
    // day entries are missing. They sort before ZJ but are appended after ZN, which is what upsets
    // a bisection for the codes checked next.
    g_settings.g_periodsPerDay = 9;
    std::vector<std::string> present;
    // The digit is not padded, so the code is ten bytes long only for periods 1 to 9.
    for (int p = 1; p <= 9; ++p) present.push_back("ZJ00" + std::to_string(p) + "00000");
    for (const char* z : {"ZN0CB00000", "ZN0DT00000", "ZN0FL00000", "ZN0GT00000", "ZN0HR00000", "ZN0SG00000",
                          "ZN0ST00000"})
        present.push_back(z);
    Fill(present);
    SyncOtherNames();
    const auto codes = Codes();
    // A set drops repeated codes, so equal sizes mean that no code was entered twice.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_EQ(codes.size(), present.size() + 7);
}

// In cycle mode the seventh name in g_texts is a copy of the first, but that copy must not be
// written back to the dictionary.
TEST_F(CodeDictTest, SyncOtherNamesRepeatsTheFirstWeekInCycleModes) {
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    SyncOtherNames();
    EXPECT_EQ(g_texts.g_weekdayNames[7], g_texts.g_weekdayNames[1]);
    std::array<char, 21> name;
    EXPECT_GT(LookupCodeName("ZC00700000", name), 0);
    EXPECT_EQ(std::string(name.data(), 2), Sjis("日")) << "the dictionary keeps the seventh day's own name";
}

TEST_F(CodeDictTest, NoneAndUnsetCodes) {
    // Ten bytes without room for a terminator: MakeNoneCode may write no more than the code
    // itself.
    char code[10];
    MakeNoneCode('G', code);
    EXPECT_EQ(std::string(code, 10), "G999999999");
    EXPECT_TRUE(IsNoneCode("G999999999"));
    // The none code needs all nine nines, while four nines straight after the letter already mark
    // a code as unset. G099999999 has eight nines but starts with 0, so it counts as set.
    EXPECT_FALSE(IsNoneCode("G999900000"));
    EXPECT_TRUE(IsUnsetCode("G999900000"));
    EXPECT_FALSE(IsUnsetCode("G099999999"));
}
