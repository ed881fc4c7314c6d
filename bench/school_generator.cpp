#include "bench/school_generator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>

#include "data/files/condition_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_run.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/store_verifier.h"
#include "samples/make_demo/demo_builder.h"

namespace bench {

namespace {

// A generator that gives the same numbers with every standard library (splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return n <= 1 ? 0 : int(Next() % std::uint64_t(n)); }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[std::size_t(Below(int(i)))]);
    }

private:
    std::uint64_t m_state;
};

// Kinds of special rooms, in the order in which a school gets them.
struct RoomKind {
    const char* name;
    const char* abbreviation;
};
const RoomKind kRoomKinds[] = {
    {"理科室", "理"}, {"体育館", "体"}, {"音楽室", "音"}, {"美術室", "美"}, {"技術室", "技"},
    {"家庭科室", "家"}, {"ＰＣ室", "Ｐ"}, {"書道室", "書"},
};
constexpr int kRoomKindCount = int(std::size(kRoomKinds));
// The kinds of the first rooms: the second and third rooms of a kind come after one of each.
const int kRoomOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 0, 3, 1, 0, 2};

// Subjects, the most common first; a school with k rounds uses the first k + kSpareSubjects.
struct Subject {
    const char* name;
    const char* abbreviation;
    int area;      // index into kAreas
    int roomKind;  // index into kRoomKinds, -1 none
};
const char* const kAreas[][2] = {
    {"国語", "国"}, {"数学", "数"}, {"外国語", "外"}, {"理科", "理"}, {"社会", "社"},
    {"保健体育", "保体"}, {"芸術", "芸"}, {"技術・家庭", "技家"}, {"情報", "情"},
};
const Subject kSubjects[] = {
    {"国語", "国", 0, -1},   {"数学", "数", 1, -1},   {"英語", "英", 2, -1},      {"理科", "理", 3, 0},
    {"社会", "社", 4, -1},   {"保健体育", "保体", 5, 1}, {"音楽", "音", 6, 2},    {"美術", "美", 6, 3},
    {"技術", "技", 7, 4},    {"家庭", "家", 7, 5},    {"情報", "情", 8, 6},      {"書道", "書", 6, 7},
    {"古典", "古", 0, -1},   {"地理", "地", 4, -1},   {"物理", "物", 3, 0},      {"化学", "化", 3, 0},
    {"歴史", "歴", 4, -1},   {"生物", "生", 3, 0},    {"公民", "公", 4, -1},     {"英会話", "英会", 2, -1},
    {"数学Ｂ", "数Ｂ", 1, -1}, {"現代文", "現", 0, -1}, {"地学", "地学", 3, 0},  {"体育実技", "体実", 5, 1},
};
constexpr int kSubjectCount = int(std::size(kSubjects));
constexpr int kSpareSubjects = 3;

// A round: its hours, its slots (one per day) and, per class, the teacher met there (0 the
// class's free periods).
struct Round {
    int hours = 0;
    std::vector<std::pair<int, int>> slots;  // (day, period)
    std::vector<int> teacherOfClass;         // 1-based classes; element 0 unused
};

// The hours of the rounds: the free periods of the classes first (their round, when any, is the
// first), then lessons of one to days - 1 hours, mostly three and four, up to the week's slots.
std::vector<int> RoundHours(const SchoolSpec& spec, int freeHours, Random& random) {
    const int slots = spec.days * spec.periods;
    std::vector<int> hours;
    if (freeHours > 0) hours.push_back(freeHours);
    int left = slots - freeHours;
    // Weights of 1, 2, 3, 4, 5 ... hours a week.
    static const int kWeights[] = {2, 2, 3, 4, 2, 1, 1, 1};
    const int longest = std::max(1, std::min(spec.days - 1, int(std::size(kWeights))));
    int total = 0;
    for (int h = 1; h <= longest; ++h) total += kWeights[h - 1];
    while (left > 0) {
        int pick = random.Below(total), h = 1;
        while (pick >= kWeights[h - 1]) pick -= kWeights[h++ - 1];
        h = std::min(h, left);
        hours.push_back(h);
        left -= h;
    }
    return hours;
}

// Deals the week's slots to the rounds: the rounds, longest first, fill the days in turn so that a
// round of n hours (n <= days) lands on n different days, then the periods of each day and the
// days are shuffled.
void DealSlots(const SchoolSpec& spec, std::vector<Round>& rounds, Random& random) {
    std::vector<int> order(rounds.size());
    std::iota(order.begin(), order.end(), 0);
    random.Shuffle(order);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rounds[std::size_t(a)].hours > rounds[std::size_t(b)].hours; });
    std::vector<std::vector<int>> grid(std::size_t(spec.days), std::vector<int>());
    int position = 0;
    for (int r : order)
        for (int h = 0; h < rounds[std::size_t(r)].hours; ++h, ++position)
            grid[std::size_t(position % spec.days)].push_back(r);
    std::vector<int> days(std::size_t(spec.days));
    std::iota(days.begin(), days.end(), 1);
    random.Shuffle(days);
    for (int d = 0; d < spec.days; ++d) {
        random.Shuffle(grid[std::size_t(d)]);
        for (int p = 0; p < int(grid[std::size_t(d)].size()); ++p)
            rounds[std::size_t(grid[std::size_t(d)][std::size_t(p)])].slots.push_back({days[std::size_t(d)], p + 1});
    }
}

// Least-cost assignment of every row to a different column (rows <= columns), cost[row][column];
// the column of each row. Costs of kForbidden or more are never taken: false when a row has only
// such columns left.
constexpr long long kForbidden = std::numeric_limits<long long>::max() / 4;

bool AssignRows(const std::vector<std::vector<long long>>& cost, std::vector<int>& columnOfRow) {
    const int n = int(cost.size());
    if (n == 0) {
        columnOfRow.clear();
        return true;
    }
    const int m = int(cost[0].size());
    if (m < n) return false;
    // Potentials and the alternating tree of the Hungarian method; index 0 is the virtual column.
    const long long inf = kForbidden;
    std::vector<long long> u(std::size_t(n) + 1, 0), v(std::size_t(m) + 1, 0);
    std::vector<int> rowOfColumn(std::size_t(m) + 1, 0), way(std::size_t(m) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        rowOfColumn[0] = i;
        int j0 = 0;
        std::vector<long long> minv(std::size_t(m) + 1, inf);
        std::vector<char> used(std::size_t(m) + 1, 0);
        do {
            used[std::size_t(j0)] = 1;
            const int i0 = rowOfColumn[std::size_t(j0)];
            long long delta = inf;
            int j1 = 0;
            for (int j = 1; j <= m; ++j) {
                if (used[std::size_t(j)]) continue;
                const long long c = cost[std::size_t(i0 - 1)][std::size_t(j - 1)];
                const long long cur = (c >= kForbidden ? inf : c) - u[std::size_t(i0)] - v[std::size_t(j)];
                if (cur < minv[std::size_t(j)]) {
                    minv[std::size_t(j)] = cur;
                    way[std::size_t(j)] = j0;
                }
                if (minv[std::size_t(j)] < delta) {
                    delta = minv[std::size_t(j)];
                    j1 = j;
                }
            }
            if (j1 == 0 || delta >= inf / 2) return false;
            for (int j = 0; j <= m; ++j) {
                if (used[std::size_t(j)]) {
                    u[std::size_t(rowOfColumn[std::size_t(j)])] += delta;
                    v[std::size_t(j)] -= delta;
                } else {
                    minv[std::size_t(j)] -= delta;
                }
            }
            j0 = j1;
        } while (rowOfColumn[std::size_t(j0)] != 0);
        do {
            const int j1 = way[std::size_t(j0)];
            rowOfColumn[std::size_t(j0)] = rowOfColumn[std::size_t(j1)];
            j0 = j1;
        } while (j0 != 0);
    }
    columnOfRow.assign(std::size_t(n), -1);
    for (int j = 1; j <= m; ++j)
        if (rowOfColumn[std::size_t(j)] != 0) columnOfRow[std::size_t(rowOfColumn[std::size_t(j)] - 1)] = j - 1;
    for (int i = 0; i < n; ++i)
        if (columnOfRow[std::size_t(i)] < 0 || cost[std::size_t(i)][std::size_t(columnOfRow[std::size_t(i)])] >= kForbidden)
            return false;
    return true;
}

// The planted timetable of one attempt: rounds with their slots and teachers, the subject of each
// teacher and the teachers' loads.
struct Plan {
    std::vector<Round> rounds;
    std::vector<int> subjectOfTeacher;  // 1-based teachers; index into kSubjects
    std::vector<int> load;              // 1-based teachers
    int subjects = 0;
};

// Builds the rounds and chooses their teachers. False with the reason when the assignment failed.
bool PlanTimetable(const SchoolSpec& spec, int freeHours, int unavailable, Random& random, Plan& plan,
                   std::string& error) {
    plan = Plan{};
    for (int h : RoundHours(spec, freeHours, random)) {
        Round r;
        r.hours = h;
        r.teacherOfClass.assign(std::size_t(spec.classes) + 1, 0);
        plan.rounds.push_back(std::move(r));
    }
    const int rounds = int(plan.rounds.size());
    const int lessonRounds = rounds - (freeHours > 0 ? 1 : 0);
    plan.subjects = std::min(kSubjectCount, lessonRounds + kSpareSubjects);
    if (plan.subjects < lessonRounds) {
        error = "more rounds than subjects";
        return false;
    }
    DealSlots(spec, plan.rounds, random);

    // Teachers over the subjects, as evenly as they go.
    plan.subjectOfTeacher.assign(std::size_t(spec.teachers) + 1, 0);
    for (int t = 1; t <= spec.teachers; ++t) plan.subjectOfTeacher[std::size_t(t)] = (t - 1) % plan.subjects;
    plan.load.assign(std::size_t(spec.teachers) + 1, 0);

    // The free periods: each class takes one round of their size.
    const int slots = spec.days * spec.periods;
    std::vector<int> freeRoundOfClass(std::size_t(spec.classes) + 1, -1);
    if (freeHours > 0) {
        std::vector<int> sized;
        for (int r = 0; r < rounds; ++r)
            if (plan.rounds[std::size_t(r)].hours == freeHours) sized.push_back(r);
        for (int c = 1; c <= spec.classes; ++c) freeRoundOfClass[std::size_t(c)] = sized[std::size_t(random.Below(int(sized.size())))];
    }

    // Rounds longest first: each assignment levels the loads that the longer rounds left.
    std::vector<int> order(static_cast<std::size_t>(rounds));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return plan.rounds[std::size_t(a)].hours > plan.rounds[std::size_t(b)].hours; });
    std::vector<std::vector<char>> subjectUsed(std::size_t(spec.classes) + 1, std::vector<char>(std::size_t(plan.subjects), 0));
    const int capacity = slots - unavailable;
    for (int r : order) {
        Round& round = plan.rounds[std::size_t(r)];
        std::vector<int> classes;
        for (int c = 1; c <= spec.classes; ++c)
            if (freeRoundOfClass[std::size_t(c)] != r) classes.push_back(c);
        std::vector<std::vector<long long>> cost(classes.size(), std::vector<long long>(std::size_t(spec.teachers)));
        for (std::size_t i = 0; i < classes.size(); ++i) {
            for (int t = 1; t <= spec.teachers; ++t) {
                long long& c = cost[i][std::size_t(t - 1)];
                const int after = plan.load[std::size_t(t)] + round.hours;
                if (subjectUsed[std::size_t(classes[i])][std::size_t(plan.subjectOfTeacher[std::size_t(t)])] || after > capacity) {
                    c = kForbidden;
                    continue;
                }
                // Squares level the loads; the noise varies which classes a teacher meets.
                c = (long long)after * after * 64 + random.Below(64);
            }
        }
        std::vector<int> teacherOfRow;
        if (!AssignRows(cost, teacherOfRow)) {
            error = "no teacher left for a class in a round of " + std::to_string(round.hours) + " hours";
            return false;
        }
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const int c = classes[i], t = teacherOfRow[i] + 1;
            round.teacherOfClass[std::size_t(c)] = t;
            plan.load[std::size_t(t)] += round.hours;
            subjectUsed[std::size_t(c)][std::size_t(plan.subjectOfTeacher[std::size_t(t)])] = 1;
        }
    }
    return true;
}

std::string Field(const char* bytes, std::size_t n) { return std::string(bytes, n); }

std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}

int GradeOfClass(const SchoolSpec& spec, int c) {
    // Classes are dealt to the grades in blocks, the first grades taking the extra classes.
    const int base = spec.classes / spec.grades, extra = spec.classes % spec.grades;
    int first = 1;
    for (int g = 1; g <= spec.grades; ++g) {
        const int n = base + (g <= extra ? 1 : 0);
        if (c < first + n) return g;
        first += n;
    }
    return spec.grades;
}

int NumberInGrade(const SchoolSpec& spec, int c) {
    int n = 0;
    for (int k = 1; k <= c; ++k)
        if (GradeOfClass(spec, k) == GradeOfClass(spec, c)) ++n;
    return n;
}

// Writes the planned school through the demo builder and returns the planted units.
void WriteSchool(const SchoolSpec& spec, const fs::path& folder, const Plan& plan, int unavailable, Random& random,
                 GeneratedSchool& school) {
    const demo::FolderSettings settings{spec.edition, spec.days, spec.periods, spec.morningPeriods, 2026,
                                        "ベンチマーク " + spec.name, "ベンチマーク校"};
    demo::BeginFolder(folder, settings);

    for (int g = 1; g <= spec.grades; ++g) demo::AddGrade(g, std::to_string(g) + "年", std::to_string(g) + "年");
    for (int c = 1; c <= spec.classes; ++c) {
        const std::string g = std::to_string(GradeOfClass(spec, c)), k = std::to_string(NumberInGrade(spec, c));
        demo::AddClass(c, GradeOfClass(spec, c), g + "年" + k + "組", g + "-" + k);
    }

    // Subject areas of the subjects in use, numbered in order of first use.
    std::map<int, int> areaRow;
    for (int s = 0; s < plan.subjects; ++s) {
        const int a = kSubjects[s].area;
        if (areaRow.count(a)) continue;
        const int row = int(areaRow.size()) + 1;
        demo::AddSubjectArea(row, kAreas[a][0], kAreas[a][1]);
        areaRow[a] = row;
    }

    // Special rooms, by kind.
    std::vector<std::vector<int>> roomsOfKind(static_cast<std::size_t>(kRoomKindCount));
    for (int i = 0; i < spec.specialRooms; ++i) {
        const int kind = kRoomOrder[std::size_t(i) % std::size(kRoomOrder)];
        const int n = int(roomsOfKind[std::size_t(kind)].size()) + 1;
        const std::string digit = std::to_string(n);
        roomsOfKind[std::size_t(kind)].push_back(
            demo::AddRoom(i + 1, kRoomKinds[kind].name + digit, kRoomKinds[kind].abbreviation + digit));
    }

    // Teachers take the whole day: the daily and consecutive limits never count against the
    // planted timetable.
    for (int t = 1; t <= spec.teachers; ++t) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", t);
        demo::TeacherSpec teacher;
        const std::string fullName = std::string("教員") + number, shortName = std::string("教") + number;
        teacher.name = fullName;
        teacher.abbreviation = shortName;
        teacher.subjectArea = areaRow[kSubjects[plan.subjectOfTeacher[std::size_t(t)]].area];
        teacher.periodsPerDay = spec.periods;
        teacher.consecutive = spec.periods;
        demo::AddTeacher(t, teacher);
        g_store.g_teachers[std::size_t(t - 1)].periodsPerWeek = plan.load[std::size_t(t)];
    }

    // Rooms of each lesson: a room of the subject's kind that no other class of the round uses.
    const int rounds = int(plan.rounds.size());
    std::vector<std::vector<int>> roomOf(std::size_t(rounds), std::vector<int>(std::size_t(spec.classes) + 1, 0));
    for (int r = 0; r < rounds; ++r) {
        std::vector<int> free(static_cast<std::size_t>(kRoomKindCount), 0);
        for (int c = 1; c <= spec.classes; ++c) {
            const int t = plan.rounds[std::size_t(r)].teacherOfClass[std::size_t(c)];
            if (t == 0) continue;
            const int kind = kSubjects[plan.subjectOfTeacher[std::size_t(t)]].roomKind;
            if (kind < 0) continue;
            const auto& rooms = roomsOfKind[std::size_t(kind)];
            int& next = free[std::size_t(kind)];
            if (next < int(rooms.size())) roomOf[std::size_t(r)][std::size_t(c)] = rooms[std::size_t(next++)];
        }
    }

    // Subject names: per subject and grade, the units of its most common lesson.
    struct LessonKey {
        int teacher, grade, hours, room;
        bool operator<(const LessonKey& o) const {
            return std::tie(teacher, grade, hours, room) < std::tie(o.teacher, o.grade, o.hours, o.room);
        }
    };
    std::map<std::pair<int, int>, std::map<int, int>> unitsSeen;  // (subject, grade) -> hours -> lessons
    for (int r = 0; r < rounds; ++r)
        for (int c = 1; c <= spec.classes; ++c) {
            const int t = plan.rounds[std::size_t(r)].teacherOfClass[std::size_t(c)];
            if (t != 0) ++unitsSeen[{plan.subjectOfTeacher[std::size_t(t)], GradeOfClass(spec, c)}][plan.rounds[std::size_t(r)].hours];
        }
    for (const auto& [key, hours] : unitsSeen) {
        int units = 0, most = -1;
        for (const auto& [h, n] : hours)
            if (n > most) most = n, units = h;
        const Subject& s = kSubjects[key.first];
        demo::AddSubjectName(key.first + 1, key.second, s.name, s.abbreviation, units);
    }

    // Lessons: one per teacher, grade, hours and room; then the pieces class by class.
    std::map<LessonKey, int> lessonRow;
    for (int r = 0; r < rounds; ++r)
        for (int c = 1; c <= spec.classes; ++c) {
            const int t = plan.rounds[std::size_t(r)].teacherOfClass[std::size_t(c)];
            if (t == 0) continue;
            const LessonKey key{t, GradeOfClass(spec, c), plan.rounds[std::size_t(r)].hours, roomOf[std::size_t(r)][std::size_t(c)]};
            if (lessonRow.count(key)) continue;
            const int subject = plan.subjectOfTeacher[std::size_t(t)];
            demo::LessonSpec lesson{subject + 1, key.grade, areaRow[kSubjects[subject].area], {{t, key.room}}, 1, 1, key.hours};
            lessonRow[key] = demo::AddLesson(lesson);
        }
    school.lessons = int(lessonRow.size());
    for (int c = 1; c <= spec.classes; ++c) {
        for (int r = 0; r < rounds; ++r) {
            const Round& round = plan.rounds[std::size_t(r)];
            const int t = round.teacherOfClass[std::size_t(c)];
            if (t == 0) continue;
            demo::AddLessonPiece(lessonRow.at({t, GradeOfClass(spec, c), round.hours, roomOf[std::size_t(r)][std::size_t(c)]}), {c});
            const PieceRec& piece = g_store.g_pieces[std::size_t(g_store.g_pieceCount - 1)];
            const std::string code = Field(piece.code, CODE_LEN);
            for (const auto& [day, period] : round.slots) school.planted.push_back({code, c, day, period});
            ++school.pieces;
            school.units += round.hours;
        }
    }

    // Unavailable slots, only where the planted timetable leaves the teacher free.
    const int slots = spec.days * spec.periods;
    std::vector<std::vector<char>> busy(std::size_t(spec.teachers) + 1, std::vector<char>(std::size_t(slots), 0));
    for (const Round& round : plan.rounds)
        for (int c = 1; c <= spec.classes; ++c)
            if (const int t = round.teacherOfClass[std::size_t(c)])
                for (const auto& [day, period] : round.slots)
                    busy[std::size_t(t)][std::size_t((day - 1) * spec.periods + period - 1)] = 1;
    for (int t = 1; t <= spec.teachers; ++t) {
        std::vector<int> free;
        for (int s = 0; s < slots; ++s)
            if (!busy[std::size_t(t)][std::size_t(s)]) free.push_back(s);
        random.Shuffle(free);
        for (int i = 0; i < unavailable; ++i)
            demo::SetSlot(GRID_TEACHER, t, free[std::size_t(i)] / spec.periods + 1, free[std::size_t(i)] % spec.periods + 1, 'X');
    }

    demo::FinishFolder(folder, settings);
}

}  // namespace

const std::vector<SchoolSpec>& BenchmarkSchools() {
    static const std::vector<SchoolSpec> schools = {
        //  name          edition classes grades teachers rooms days periods morning fill unavail seed
        {"easy-jhs", 3, 9, 3, 20, 4, 5, 6, 4, 90, 0, 101},
        {"easy-shs", 2, 15, 3, 42, 8, 5, 6, 4, 90, 0, 102},
        {"easy-large", 2, 30, 3, 80, 12, 6, 7, 4, 90, 0, 103},
        {"tight-15x24", 2, 15, 3, 24, 0, 5, 6, 4, 100, 30, 201},
        {"tight-30x53", 2, 30, 3, 53, 0, 6, 7, 4, 100, 35, 202},
        {"tight-30x50", 2, 30, 3, 50, 0, 6, 7, 4, 100, 40, 203},
    };
    return schools;
}

const std::vector<SchoolSpec>& CommandLineSchools() {
    static const std::vector<SchoolSpec> schools = {
        //  name          edition classes grades teachers rooms days periods morning fill unavail seed
        {"large-66", 2, 66, 3, 176, 16, 6, 7, 4, 90, 0, 301},
        // easy-jhs four and eleven times over: what an added piece costs as the school grows.
        {"jhs-36", 3, 36, 3, 80, 16, 5, 6, 4, 90, 0, 302},
        {"jhs-99", 3, 99, 3, 220, 44, 5, 6, 4, 90, 0, 303},
    };
    return schools;
}

const SchoolSpec* FindBenchmarkSchool(const std::string& name) {
    for (const auto* list : {&BenchmarkSchools(), &CommandLineSchools()})
        for (const SchoolSpec& spec : *list)
            if (spec.name == name) return &spec;
    return nullptr;
}

bool GenerateSchool(const SchoolSpec& spec, const fs::path& folder, GeneratedSchool& school, std::string& error) {
    school = GeneratedSchool{};
    const int slots = spec.days * spec.periods;
    if (spec.classes < 1 || spec.grades < 1 || spec.grades > spec.classes || spec.teachers < spec.classes ||
        spec.days < 2 || spec.periods < 1 || slots < 1) {
        error = "a school needs classes in every grade, at least as many teachers as classes and two days";
        return false;
    }
    const int filled = (slots * spec.fillPercent + 50) / 100;
    const int freeHours = slots - filled;
    if (filled < 1 || freeHours > spec.days) {
        error = "the free periods of a class must fit one per day";
        return false;
    }
    const int unavailable = slots * spec.unavailablePercent / 100;
    if (spec.classes * filled > spec.teachers * (slots - unavailable)) {
        error = "the teachers cannot teach every lesson outside their unavailable slots";
        return false;
    }
    // The loads come out level more often than not; another draw of the rounds usually mends a
    // school whose assignment ran out of teachers.
    constexpr int kAttempts = 50;
    Random random(spec.seed * 0x100000001B3ull + 17);
    Plan plan;
    bool planned = false;
    for (int attempt = 0; attempt < kAttempts && !planned; ++attempt) planned = PlanTimetable(spec, freeHours, unavailable, random, plan, error);
    if (!planned) return false;
    WriteSchool(spec, folder, plan, unavailable, random, school);
    school.unavailableSlots = unavailable;
    school.minTeacherLoad = *std::min_element(plan.load.begin() + 1, plan.load.end());
    school.maxTeacherLoad = *std::max_element(plan.load.begin() + 1, plan.load.end());
    error.clear();
    return true;
}

std::vector<std::string> CheckPlantedTimetable(const fs::path& folder, const std::vector<PlantedUnit>& planted,
                                               const std::string& saveAs) {
    std::vector<std::string> problems;
    ResetAllState();
    if (LoadCreationFolder(folder, 0, nullptr) != CREATION_RUN_DONE) {
        problems.push_back("the folder did not load");
        return problems;
    }
    PrepareCreationStore();
    for (const PlantedUnit& unit : planted) {
        const std::string where = unit.pieceCode + " at " + std::to_string(unit.day) + "/" + std::to_string(unit.period);
        const int piece = FindPieceByCode(unit.pieceCode.c_str());
        if (piece < 1) {
            problems.push_back("no piece " + unit.pieceCode);
            continue;
        }
        const int score = EvaluatePlacement(piece, unit.day, unit.period);
        if (score < 0) {
            problems.push_back(where + " cannot be placed");
            continue;
        }
        if (PlacePiece(nullptr, piece, unit.day, unit.period, score, 0) != 0) problems.push_back(where + " was refused");
    }
    ReevaluateTimetable(nullptr);
    for (const std::string& problem : VerifyStore()) problems.push_back(problem);
    const auto& counters = g_pieceState.g_creationCounters;
    for (int group = 0; group < 2; ++group) {
        if (const int n = counters[std::size_t(group)][COUNTER_UNPLACED][0])
            problems.push_back(std::to_string(n) + " units left to place");
    }
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GetClassCellPiece(c, day, p) > 0 && GetClassCellState(c, day, p) >= g_rules.g_absoluteThreshold)
                    problems.push_back("class " + std::to_string(c) + " scores " +
                                       std::to_string(GetClassCellState(c, day, p)) + " at " + std::to_string(day) +
                                       "/" + std::to_string(p) + " (conditions 0x" + Hex(GetClassCellFlags(c, day, p)) +
                                       ")");
    if (problems.empty() && !saveAs.empty() && SaveTimetableFiles(g_settings.g_timetableFolder, saveAs) != TIMETABLE_SAVED)
        problems.push_back("the planted timetable could not be written");
    return problems;
}

}  // namespace bench
