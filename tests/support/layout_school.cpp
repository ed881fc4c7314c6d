#include "tests/support/layout_school.h"

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Left-aligned in n bytes (cut at n).
std::string L(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// Right-aligned number in n bytes.
std::string N(int v, std::size_t n) {
    std::string s = std::to_string(v);
    return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
}
std::string Blank(std::size_t n) { return std::string(n, ' '); }

// The school's shape, the same in every layout.
constexpr int kGrades = 2, kClassesPerGrade = 2, kClasses = kGrades * kClassesPerGrade;
struct Subject {
    const char *name, *abbreviation;
    int area;   // subject area 1-3
    int hours;  // per class and week
};
// 国語, 数学 and 英語 by one teacher each for every class; 理科 in the science room; 体育 of both
// classes of a grade together (one lesson, two teachers, a piece shared by the grade's classes).
const Subject kSubjects[] = {{"国語", "国", 1, 4}, {"数学", "数", 2, 4}, {"英語", "英", 3, 4},
                             {"理科", "理", 2, 3}, {"体育", "体", 3, 2}};
constexpr int kSubjectCount = 5;
constexpr int kTeachers = 7;  // 1-3 国数英, 4 理科, 5 and 6 体育, 7 a part-time teacher of 総合
constexpr int kRooms = 2;     // 1 理科室, 2 体育館

class Writer {
public:
    Writer(const fs::path& folder, const LayoutSchool& s)
        : folder_(folder), s_(s), w_(s.type == '1' ? 5 : 10), type_(TypeOf(s.type)) {}

    void All() {
        fs::create_directories(folder_);
        Settings();
        BasicSettings();
        CodeDictionary();
        SubjectNames();
        Teachers();
        Classes();
        Rooms();
        Lessons();
        SpecialSubjects();
        Pieces();
        CodeLists();
        SlotAttributes();
        Conditions();
        Events();
        if (s_.edition == 2) SeniorFiles();
    }

private:
    static int TypeOf(char c) {
        switch (c) {
        case '1': return 1;
        case '5': return 5;
        case '8': return 8;
        case 'C': return 12;
        case 'E': return 14;
        case 'F': return 15;
        case 'G': return 16;
        default: return 17;
        }
    }
    bool Narrow() const { return w_ == 5; }
    // A master code of the layout's width: the kind letter and the number's digits.
    std::string Code(char kind, int n) const {
        const std::string digits = std::to_string(n);
        return kind + std::string(std::size_t(w_ - 1) - digits.size(), '0') + digits;
    }
    // A master code as the 10-byte fields of every layout name it (a 5-byte code widened).
    std::string Wide(char kind, int n) const { return Narrow() ? Code(kind, n) + "00000" : Code(kind, n); }
    std::string None(char kind) const { return kind + std::string(std::size_t(w_ - 1), '9'); }
    // Lessons, special subjects and pieces: the letter and four digits, blank-padded.
    std::string Short(char kind, int n) const {
        const std::string digits = std::to_string(n);
        return L(kind + std::string(4 - digits.size(), '0') + digits, std::size_t(w_));
    }
    std::string Header() const { return "* KELMOR/2-DATA-FILE-TYPE=" + std::string(1, s_.type); }
    void File(const std::string& name, std::vector<std::string> lines) const {
        lines.insert(lines.begin(), Header());
        WriteBytes(folder_ / name, CrLf(lines));
    }
    // The days of the first week (of the week in the weekly mode).
    int Days() const { return s_.timetableMode != 0 && s_.alternateSaturday ? 6 : 5; }
    static int ClassOf(int grade, int k) { return (grade - 1) * kClassesPerGrade + k; }
    static int GradeOfClass(int c) { return (c - 1) / kClassesPerGrade + 1; }
    int SubjectNameNumber(int subject) const { return 100 + subject; }
    // Lessons: per class the first four subjects (L0001 ...), then 体育 per grade, then 総合.
    static int LessonOf(int classNo, int subject) { return (classNo - 1) * 4 + subject; }
    static int PeLessonOf(int grade) { return kClasses * 4 + grade; }
    static int ProjectLessonOf(int classNo) { return kClasses * 4 + kGrades + classNo; }

    void Settings() const {
        const char mode = s_.type == '1' ? '4' : s_.type == 'H' ? 'G' : s_.type;
        WriteBytes(folder_ / "klmdefs8.env",
                   CrLf({"[PATH]=.", "[FONTNAME]=" + Sjis("ＭＳ ゴシック"), "[FONTSIZE]=12", "[UPDATE]=TRUE",
                         std::string("[MODE]=  ") + mode, "[PFONT]=0", "[PSIZE]=3", "[PCOLOR]=0", "[SLEN]=8",
                         "[SEX]=0", "[WIZARD]=0"}));
        WriteBytes(folder_ / "Kelmor.ini", CrLf({"[Kelmor]", "Company=" + Sjis("見本市立手書中学校"), "Mode=1",
                                                 "Edition=" + std::to_string(s_.edition)}));
    }

    void BasicSettings() const {
        // A cycle of 10 days is written as 5, one of 11 days as 6.
        std::string modeLine = N(s_.timetableMode, 4);
        if (s_.timetableMode == 2)
            for (int p = 1; p <= 6; ++p) modeLine += N(0, 4);
        File("KLMBAS00.DAT", {"", N(999, 4), N(12, 4), N(100, 4), N(999, 4), N(999, 4), N(Days(), 4), N(6, 4),
                              N(4, 4), N(5, 4), N(4, 4), N(20, 4), N(2000, 4), N(999, 4), N(999, 4), N(999, 4),
                              N(999, 4), N(999, 4), modeLine, N(999, 4), N(2026, 4),
                              Sjis("手書きの学校 2026年度"), N(999, 4), N(20000, 5), N(999, 4),
                              N(s_.alternateSaturday ? 1 : 0, 4)});
    }

    // The dictionary line: the current form, or in the 5-byte layouts the old form (with its
    // abbreviation, or without one: the name's first bytes stand for it).
    std::string Dict(const std::string& code, const std::string& name, const std::string& abbreviation,
                     bool withAbbreviation = true) const {
        if (Narrow()) return code + "," + L(Sjis(name), 10) + (withAbbreviation ? "," + L(Sjis(abbreviation), 5) : "");
        return code + "," + L(Sjis(name), 10) + "," + L(Sjis(abbreviation), 5);
    }
    void CodeDictionary() const {
        std::vector<std::string> lines;
        const char* gradeNames[] = {"1年", "2年"};
        for (int g = 1; g <= kGrades; ++g) lines.push_back(Dict(Code('G', g), gradeNames[g - 1], gradeNames[g - 1]));
        for (int c = 1; c <= kClasses; ++c) {
            const int g = GradeOfClass(c), k = (c - 1) % kClassesPerGrade + 1;
            const std::string name = std::to_string(g) + "年" + std::to_string(k) + "組";
            lines.push_back(Dict(Code('C', c), name, std::to_string(g) + "-" + std::to_string(k), c != 2));
        }
        const char* teachers[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺"};
        for (int t = 1; t <= kTeachers; ++t) lines.push_back(Dict(Code('T', t), teachers[t - 1], teachers[t - 1]));
        lines.push_back(Dict(Code('R', 1), "理科室", "理科"));
        lines.push_back(Dict(Code('R', 2), "体育館", "体育"));
        const char* areas[] = {"国語科", "数理科", "英体科"};
        for (int a = 1; a <= 3; ++a) lines.push_back(Dict(Code('S', a), areas[a - 1], std::string(areas[a - 1], 6)));
        lines.push_back(Dict(Code('M', 1), "職員会議", "職会"));
        lines.push_back(Dict(Code('A', 1), "教務", "教務"));
        if (s_.edition == 2) {
            for (int e = 1; e <= 4; ++e) lines.push_back(Dict(Code('E', e), "生徒" + std::to_string(e), ""));
        }
        // The none entries stand in the file too, and a line with blanks is no entry.
        for (char k : {'G', 'C', 'T', 'R', 'S', 'M', 'A', 'E'}) lines.push_back(Dict(None(k), "   ＊", ""));
        File("KLMCODB0.DAT", lines);
    }

    void SubjectNames() const {
        std::vector<std::string> lines;
        for (int s = 1; s <= kSubjectCount + 1; ++s) {
            const bool project = s > kSubjectCount;
            const std::string name = Sjis(project ? "総合" : kSubjects[s - 1].name);
            const std::string abbreviation = Sjis(project ? "総" : kSubjects[s - 1].abbreviation);
            const std::string code = Code('L', SubjectNameNumber(s));
            if (Narrow())  // code, 10-byte name, teacher count, units; the abbreviation may be left off
                lines.push_back(code + "," + L(name, 10) + "," + N(1, 3) + "," + N(project ? 1 : 4, 3) +
                                (s == 2 ? "" : "," + L(abbreviation, 5)));
            else
                lines.push_back(code + "," + L(name, 20) + "," + (s == 3 ? Blank(3) : N(1, 3)) + "," +
                                (s == 1 ? Blank(3) : N(4, 3)) + "," + L(abbreviation, 5));
        }
        File("KLMLCOB0.DAT", lines);
    }

    void Teachers() const {
        std::vector<std::string> lines;
        for (int t = 1; t <= kTeachers; ++t) {
            const int area = t <= 3 ? t : t == 4 ? 2 : 3;
            const std::string code = Code('T', t), subjectArea = Code('S', area);
            const std::string meeting = t == kTeachers ? None('M') : Code('M', 1);
            // Teachers 1 to 4 hold the homerooms of the four classes.
            const std::string homeroom = t <= kClasses ? Code('C', t) : None('C');
            const std::string partTime = Sjis(t == kTeachers ? "非" : "常");
            const std::string consecutive = N(4, 3), perDay = N(5, 3), perWeek = N(20, 3);
            const std::string counts = N(0, 3) + "," + N(0, 3) + "," + N(0, 3);
            const std::string duty = t == 1 ? Code('A', 1) : None('A');
            std::string line;
            switch (type_) {
            case 1:
                line = code + "," + duty + "," + subjectArea + "," + meeting + "," + None('M') + "," + homeroom + "," +
                       consecutive + "," + perDay + "," + perWeek;
                // The part-time text and the three counts may be left off.
                if (t % 3 != 0) line += "," + partTime;
                if (t % 3 == 1) line += "," + counts;
                break;
            case 5: case 8:
                line = code + "," + duty + "," + subjectArea + "," + meeting + "," + None('M') + "," + homeroom + "," +
                       consecutive + "," + perDay + "," + perWeek + "," + partTime + "," + counts;
                break;
            case 12:
                line = code + "," + duty + "," + None('A') + "," + subjectArea + "," + meeting + "," + None('M') + "," +
                       None('M') + "," + homeroom + "," + consecutive + "," + perDay + "," + perWeek + "," + partTime +
                       "," + counts;
                break;
            default:
                line = code + "," + subjectArea + "," + meeting + "," + None('M') + "," + None('M') + "," + None('M') +
                       "," + None('M') + "," + homeroom + "," + consecutive + "," + perDay + "," + perWeek + "," +
                       partTime + "," + counts;
                if (type_ >= 15) line += std::string(",").append(N(t, 5));
            }
            lines.push_back(line);
        }
        lines.push_back(None('T') + Blank(5));  // the none teacher is no teacher
        File("KLMTEAB0.DAT", lines);
    }

    void Classes() const {
        std::vector<std::string> lines;
        for (int c = 1; c <= kClasses; ++c) lines.push_back(Code('C', c) + "," + Code('G', GradeOfClass(c)));
        File("KLMCLAB0.DAT", lines);
    }

    void Rooms() const {
        std::vector<std::string> lines;
        // A type-1 room line may give one capacity for both.
        lines.push_back(Code('R', 1) + "," + N(1, 3) + (Narrow() ? "" : "," + N(1, 3)));
        lines.push_back(Code('R', 2) + "," + N(2, 3) + "," + N(1, 3));
        File("KLMROMB0.DAT", lines);
    }

    // One lesson line: numbers in the order classes, block, hours, preference, week-2 change,
    // elective; "" stands for a blank field (read as 0).
    std::string Lesson(const std::string& code, const std::string& subjectName, int area, const std::string& rows,
                       int teacher, const std::string& room, const std::vector<std::string>& numbers) const {
        std::string line = code + "," + subjectName + "," + Code('S', area) + "," + rows + "," + Code('T', teacher) +
                           "," + room;
        for (const auto& n : numbers) line += std::string(",").append((n.empty() ? Blank(3) : N(std::stoi(n), 3)));
        return line;
    }
    void Lessons() const {
        std::vector<std::string> lines;
        for (int c = 1; c <= kClasses; ++c)
            for (int s = 1; s <= 4; ++s) {
                const Subject& subject = kSubjects[s - 1];
                const int teacher = s <= 3 ? s : 4;
                const std::string room = s == 4 ? Code('R', 1) : None('R');
                // Blank preference, week-2 change and elective fields read as 0.
                const bool blanks = (c + s) % 2 == 0;
                lines.push_back(Lesson(Short('L', LessonOf(c, s)), Code('L', SubjectNameNumber(s)), subject.area,
                                       blanks ? Blank(3) : N(1, 3), teacher, room,
                                       {"1", "1", std::to_string(subject.hours), blanks ? "" : "0", blanks ? "" : "0",
                                        blanks ? "" : "0"}));
            }
        // 体育 of a grade: both classes at once, two teachers in the gym.
        for (int g = 1; g <= kGrades; ++g) {
            lines.push_back(Lesson(Short('L', PeLessonOf(g)), Code('L', SubjectNameNumber(5)), 3, N(2, 3), 5,
                                   Code('R', 2), {"2", "1", "2", "0", "0", "0"}));
            lines.push_back(Lesson(L("LCONT", std::size_t(w_)), Blank(std::size_t(w_)), 3, N(0, 3), 6, Code('R', 2),
                                   {"2", "1", "2", "", "", ""}));
        }
        // 総合 of each class, bound by the grade's special subject.
        for (int c = 1; c <= kClasses; ++c)
            lines.push_back(Lesson(Short('L', ProjectLessonOf(c)), Code('L', SubjectNameNumber(6)), 1, N(1, 3),
                                   c <= 2 ? 7 : 4, None('R'), {"1", "1", "1", "", "", ""}));
        File("KLMLESB0.DAT", lines);
    }

    void SpecialSubjects() const {
        std::vector<std::string> lines;
        for (int g = 1; g <= kGrades; ++g) {
            const std::string name = L(Sjis("総合" + std::to_string(g) + "年"), 8);
            const std::string head = Short('J', g) + "," + name + "  ," + N(2, 3) + "," + N(2, 3) + "," +
                                     Blank(std::size_t(w_)) + "," + N(1, 3) + "," + N(1, 3) + "," + N(0, 3);
            // A type-1 head may stop before its preference.
            if (Narrow()) lines.push_back(g == 1 ? head : head + "," + N(0, 3));
            else lines.push_back(head + "," + N(0, 3) + "," + L(Sjis("総合"), 5));
            for (int k = 1; k <= kClassesPerGrade; ++k) {
                const std::string row = L("JCONT", std::size_t(w_)) + "," + Blank(8) + "  ," + N(0, 3) + "," +
                                        N(0, 3) + "," + Short('L', ProjectLessonOf(ClassOf(g, k))) + "," + N(0, 3) +
                                        "," + N(0, 3) + "," + N(0, 3) + "," + N(0, 3);
                lines.push_back(row + "," + Blank(5));
            }
        }
        File("KLMSPEB0.DAT", lines);
    }

    // A piece line: position, piece code, the two kind fields, the lesson, share count, class.
    std::string Piece(int position, const std::string& code, const std::string& kind2, const std::string& kind3,
                      const std::string& lesson, int shares, const std::string& classCode) const {
        return N(position, std::size_t(w_)) + "," + L(code, 10) + "," + kind2 + "," + kind3 + "," + Blank(3) + "," +
               L(lesson, std::size_t(w_)) + "," + N(shares, 3) + "," + classCode + "," + Blank(3);
    }
    void Pieces() const {
        std::vector<std::string> lines;
        int piece = 0;
        auto position = [&] { return int(lines.size()); };
        // The kind as a writer may give it: the 2-digit field, both fields, "**", the 3-digit one.
        const std::pair<const char*, const char*> kinds[] = {{" 0", "   "}, {" 1", "  1"}, {"**", "   "}, {"  ", "  0"}};
        // One piece per lesson and class; it is placed as often as the lesson's hours.
        for (int c = 1; c <= kClasses; ++c)
            for (int s = 1; s <= 4; ++s) {
                const auto& k = kinds[std::size_t(++piece) % 4];
                lines.push_back(Piece(position(), Short('P', piece), k.first, k.second, Short('L', LessonOf(c, s)), 1,
                                      Code('C', c)));
            }
        // Shared pieces: CONT rows with both kind fields blank, or both filled.
        for (int g = 1; g <= kGrades; ++g) {
            lines.push_back(Piece(position(), Short('P', ++piece), " 0", "   ", Short('L', PeLessonOf(g)), 2,
                                  Code('C', ClassOf(g, 1))));
            lines.push_back(Piece(position(), "CONT", g == 1 ? "  " : " 0", g == 1 ? "   " : "  0", "", 2,
                                  Code('C', ClassOf(g, 2))));
            lines.push_back(Piece(position(), Short('P', ++piece), "**", "   ", Short('J', g), 2,
                                  Code('C', ClassOf(g, 1))));
            lines.push_back(Piece(position(), "CONT", " 0", "   ", "", 2, Code('C', ClassOf(g, 2))));
        }
        File("KLMPIEB0.DAT", lines);
    }

    void CodeLists() const {
        std::vector<std::string> grades, duties = {Code('A', 1), None('A')}, meetings = {Code('M', 1)}, areas;
        for (int g = 1; g <= kGrades; ++g) grades.push_back(Code('G', g));
        for (int a = 1; a <= 3; ++a) areas.push_back(Code('S', a));
        File("KLMGRAB0.DAT", grades);
        File("KLMAFFB0.DAT", duties);
        File("KLMMEEB0.DAT", meetings);
        File("KLMSBJB0.DAT", areas);
    }

    // The blocks of one week part: the school, grades, duties, meetings, teachers, classes, rooms.
    std::vector<std::string> SlotBlocks(int days, bool secondWeek) const {
        std::vector<std::string> lines;
        auto block = [&](const std::string& code, const std::vector<std::string>& dayLines) {
            lines.push_back(code);
            for (int d = 0; d < days; ++d)
                lines.push_back(d < int(dayLines.size()) ? dayLines[std::size_t(d)] : " ......");
        };
        block(L("B0000", std::size_t(w_)), {" ......", " ......", " ......", " ......", secondWeek ? " ......" : " ....SS"});
        for (int g = 1; g <= kGrades; ++g) block(Code('G', g), {});
        block(Code('A', 1), {});
        block(Code('M', 1), {" ......", " .....X"});
        for (int t = 1; t <= kTeachers; ++t) block(Code('T', t), t == kTeachers ? std::vector<std::string>{" XX..AA"} : std::vector<std::string>{});
        for (int c = 1; c <= kClasses; ++c) block(Code('C', c), {" .....H"});
        for (int r = 1; r <= kRooms; ++r) block(Code('R', r), {});
        return lines;
    }
    void SlotAttributes() const {
        File("KLMATRB0.DAT", SlotBlocks(Days(), false));
        if (s_.timetableMode != 0) File("KLMATRB2.DAT", SlotBlocks(5, true));
    }

    void Conditions() const {
        std::vector<std::string> lines = {"  9,  6,  3,  2", "  2,  6,  6,  6", "  5,  4,  5,  2", "  4,  2,  1,  1",
                                          "  1,  1,  1,  1", "  2,  5"};
        lines.push_back(Code('L', SubjectNameNumber(1)) + "," + Code('L', SubjectNameNumber(2)) + "," + N(1, 3));
        File("KLMRULB0.DAT", lines);
    }

    void Events() const {
        auto date = [](int month, int day) { return N(month, 2) + N(day, 2); };
        std::vector<std::string> lines;
        lines.push_back(L(Sjis("始業式"), 20) + "," + date(4, 6) + "," + date(4, 6) + "," + "12       " + "0" + L("A", 10));
        // An event without periods; one for two classes and a grade.
        lines.push_back(L(Sjis("遠足"), 20) + "," + date(5, 20) + "," + date(5, 20) + "," + Blank(9) + "0" + L("", 10));
        lines.push_back(L(Sjis("校外学習"), 20) + "," + date(10, 2) + "," + date(10, 3) + "," + "123456   " + "1" +
                        Wide('C', 1) + "," + Wide('C', 2) + "," + Wide('G', 2));
        File("KLMEVTB0.DAT", lines);
    }

    // Courses, students and elective groups have one layout whatever the header says.
    void SeniorFiles() const {
        auto code10 = [](char kind, int n) {
            const std::string digits = std::to_string(n);
            return kind + std::string(9 - digits.size(), '0') + digits;
        };
        auto short10 = [](char kind, int n) { return L(kind + std::string(4 - std::to_string(n).size(), '0') + std::to_string(n), 10); };
        const std::string noneCourse = "Q999999999";
        File("KLMCRSB0.DAT", {code10('Q', 1) + "," + L(Sjis("普通科"), 20) + "," + N(2, 3) + "," + N(1, 3) + "," + Blank(10),
                              L("QCONT", 10) + "," + Blank(20) + "," + N(0, 3) + "," + N(1, 3) + "," + short10('L', 1),
                              L("QCONT", 10) + "," + Blank(20) + "," + N(0, 3) + "," + N(2, 3) + "," + short10('L', 2),
                              noneCourse + "," + L(Sjis("   ＊"), 20) + "," + N(0, 3) + "," + N(0, 3) + "," + Blank(10)});
        std::vector<std::string> students;
        for (int e = 1; e <= 4; ++e) {
            const int c = (e + 1) / 2;
            students.push_back(Wide('E', e) + "," + std::to_string(e % 2) + "," + N(1, 3) + "," + N(0, 3) + "," +
                               N(4, 3) + "," + Wide('C', c) + "," + code10('Q', 1) + "," + Blank(10));
            students.push_back(L("ECONT", 10) + ",0," + N(0, 3) + "," + N(0, 3) + "," + N(0, 3) + "," + Blank(10) + "," +
                               Blank(10) + "," + short10('L', LessonOf(c, 1)));
        }
        File("KLMSTDB0.DAT", students);
        File("KLMSLCB0.DAT", {"XX00000100," + N(2, 3) + "," + code10('C', 1), "XX00000100," + N(2, 3) + "," + Wide('C', 2)});
        File("KLMSLLB0.DAT",
             {"XX00000100," + N(2, 3) + "," + N(1, 3) + "," + N(1, 11) + "," + L(Sjis("選択1年"), 20) + "," + Blank(10) + ",0",
              L("XCONT", 10) + "," + N(0, 3) + "," + N(1, 3) + "," + N(1, 11) + "," + Blank(20) + "," +
                  short10('L', ProjectLessonOf(1)) + ",0",
              L("XCONT", 10) + "," + N(0, 3) + "," + N(1, 3) + "," + N(1, 11) + "," + Blank(20) + "," +
                  short10('L', ProjectLessonOf(2)) + ",0"});
    }

    fs::path folder_;
    LayoutSchool s_;
    int w_;
    int type_;
};

}  // namespace

void WriteLayoutSchool(const fs::path& folder, const LayoutSchool& school) { Writer(folder, school).All(); }
