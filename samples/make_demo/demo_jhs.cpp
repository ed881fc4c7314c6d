// The junior-high demo school: three grades of four classes, five days of six periods.
//
// The week: 道徳 on Monday 6th for the whole school, 学級活動 on Friday 6th for every grade, 総合的な
// 学習の時間 on Thursday 5th and 6th for the whole school, and no lessons on Wednesday 6th, when the
// staff meeting is held. That leaves 25 slots per class, exactly the hours of its pieces.
// 道徳, 学級活動 and 総合 are taught in their special slots by the homeroom teachers; they have
// subject names but no lessons or pieces. 保健体育 is taught to two classes at a time, boys and
// girls apart (a special subject of two lessons); 技術・家庭 of the 2nd and 3rd year by the two
// teachers of the subject together, each with half of the class.
#include "samples/make_demo/make_demo.h"

#include "samples/make_demo/demo_builder.h"

namespace demo {

namespace {

enum Day { MON = 1, TUE, WED, THU, FRI };

// Subjects, numbered as in the subject-name codes.
enum Subject {
    KOKUGO = 1, SHAKAI, SUGAKU, RIKA, ONGAKU, BIJUTSU, HOTAI, GIJUTSU, KATEI, GIKA, EIGO, DOTOKU, GAKKATSU, SOGO
};

// Subject areas (教科), by record number.
enum Area { A_KOKUGO = 1, A_SHAKAI, A_SUGAKU, A_RIKA, A_ONGAKU, A_BIJUTSU, A_HOTAI, A_GIKA, A_GAIKOKUGO, A_DOTOKU,
            A_TOKKATSU, A_SOGO };

// Rooms, by record number.
enum Room { NO_ROOM = 0, R_RIKA1, R_RIKA2, R_ONGAKU, R_BIJUTSU, R_GIJUTSU, R_KATEI, R_TAIIKUKAN, R_BUDOJO, R_PC };

// Meetings, by record number.
enum Meeting { M_SHOKUIN = 1, M_GAKUNEN1, M_GAKUNEN2, M_GAKUNEN3, M_UNEI, M_SEISHI };

// Classes: grade g, class k (1 to 4) is record 4 (g - 1) + k.
int Cls(int grade, int k) { return 4 * (grade - 1) + k; }
std::vector<int> Grade(int grade) { return {Cls(grade, 1), Cls(grade, 2), Cls(grade, 3), Cls(grade, 4)}; }

// Teachers, by record number.
enum Teacher {
    T_YAMAMOTO = 1, T_TAKAHASHI, T_ITO, T_WATANABE, T_NAKAMURA, T_KOBAYASHI, T_KATO, T_YOSHIDA, T_YAMADA, T_SATO,
    T_MATSUMOTO, T_INOUE, T_KIMURA, T_HAYASHI, T_SAITO, T_SHIMIZU, T_YAMAGUCHI, T_MORI, T_IKEDA, T_HASHIMOTO,
    T_ABE, T_ISHIKAWA, T_MAEDA, T_FUJITA, T_OKADA
};

void SubjectNames() {
    struct Name {
        Subject subject;
        const char* name;
        const char* abbreviation;
        int units[3];
        int teachers;
    };
    const Name names[] = {
        {KOKUGO, "国語", "国", {4, 4, 3}, 1},
        {SHAKAI, "社会", "社", {3, 3, 4}, 1},
        {SUGAKU, "数学", "数", {4, 3, 4}, 1},
        {RIKA, "理科", "理", {3, 4, 4}, 1},
        {ONGAKU, "音楽", "音", {1, 1, 1}, 1},
        {BIJUTSU, "美術", "美", {1, 1, 1}, 1},
        {HOTAI, "保健体育", "保体", {3, 3, 3}, 1},
        {GIJUTSU, "技術分野", "技", {1, 0, 0}, 1},
        {KATEI, "家庭分野", "家", {1, 0, 0}, 1},
        {GIKA, "技術・家庭", "技家", {0, 2, 1}, 2},
        {EIGO, "英語", "英", {4, 4, 4}, 1},
        {DOTOKU, "道徳", "道", {1, 1, 1}, 1},
        {GAKKATSU, "学級活動", "学活", {1, 1, 1}, 1},
        {SOGO, "総合的な学習の時間", "総合", {2, 2, 2}, 1},
    };
    for (const auto& n : names)
        for (int g = 1; g <= 3; ++g)
            if (n.units[g - 1] > 0) AddSubjectName(n.subject, g, n.name, n.abbreviation, n.units[g - 1], n.teachers);
}

// A lesson of one teacher (and room) in one grade, with the classes it is given to.
struct Plan {
    Subject subject;
    int grade;
    Area area;
    std::vector<Staff> staff;
    std::vector<int> classes;
    int block = 1;
    int preference = 0;
};

void Lessons() {
    const int units[15][3] = {
        {}, {4, 4, 3}, {3, 3, 4}, {4, 3, 4}, {3, 4, 4}, {1, 1, 1}, {1, 1, 1}, {3, 3, 3},
        {1, 0, 0}, {1, 0, 0}, {0, 2, 1}, {4, 4, 4}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2},
    };
    const std::vector<Plan> plans = {
        // 1st year
        {KOKUGO, 1, A_KOKUGO, {{T_ITO, NO_ROOM}}, {Cls(1, 1), Cls(1, 2), Cls(1, 3)}},
        {KOKUGO, 1, A_KOKUGO, {{T_WATANABE, NO_ROOM}}, {Cls(1, 4)}},
        {SHAKAI, 1, A_SHAKAI, {{T_KOBAYASHI, NO_ROOM}}, Grade(1)},
        {SUGAKU, 1, A_SUGAKU, {{T_YAMADA, NO_ROOM}}, {Cls(1, 1), Cls(1, 2), Cls(1, 3)}, 1, SLOT_PREF_MORNING},
        {SUGAKU, 1, A_SUGAKU, {{T_SATO, NO_ROOM}}, {Cls(1, 4)}, 1, SLOT_PREF_MORNING},
        {RIKA, 1, A_RIKA, {{T_KIMURA, R_RIKA1}}, Grade(1)},
        {ONGAKU, 1, A_ONGAKU, {{T_HASHIMOTO, R_ONGAKU}}, Grade(1), 1, SLOT_PREF_NOT_FIRST_PERIOD},
        {BIJUTSU, 1, A_BIJUTSU, {{T_ABE, R_BIJUTSU}}, Grade(1)},
        {GIJUTSU, 1, A_GIKA, {{T_FUJITA, R_GIJUTSU}}, Grade(1)},
        {KATEI, 1, A_GIKA, {{T_OKADA, R_KATEI}}, Grade(1)},
        {EIGO, 1, A_GAIKOKUGO, {{T_MORI, NO_ROOM}}, {Cls(1, 1), Cls(1, 2)}},
        {EIGO, 1, A_GAIKOKUGO, {{T_IKEDA, NO_ROOM}}, {Cls(1, 3), Cls(1, 4)}},
        // 2nd year
        {KOKUGO, 2, A_KOKUGO, {{T_WATANABE, NO_ROOM}}, {Cls(2, 1), Cls(2, 2)}},
        {KOKUGO, 2, A_KOKUGO, {{T_NAKAMURA, NO_ROOM}}, {Cls(2, 3), Cls(2, 4)}},
        {SHAKAI, 2, A_SHAKAI, {{T_KATO, NO_ROOM}}, Grade(2)},
        {SUGAKU, 2, A_SUGAKU, {{T_SATO, NO_ROOM}}, {Cls(2, 1), Cls(2, 2)}, 1, SLOT_PREF_MORNING},
        {SUGAKU, 2, A_SUGAKU, {{T_INOUE, NO_ROOM}}, {Cls(2, 3), Cls(2, 4)}, 1, SLOT_PREF_MORNING},
        {RIKA, 2, A_RIKA, {{T_KIMURA, R_RIKA2}}, {Cls(2, 1)}},
        {RIKA, 2, A_RIKA, {{T_SAITO, R_RIKA1}}, {Cls(2, 2), Cls(2, 3), Cls(2, 4)}},
        {ONGAKU, 2, A_ONGAKU, {{T_HASHIMOTO, R_ONGAKU}}, Grade(2), 1, SLOT_PREF_NOT_FIRST_PERIOD},
        {BIJUTSU, 2, A_BIJUTSU, {{T_ABE, R_BIJUTSU}}, Grade(2)},
        {GIKA, 2, A_GIKA, {{T_FUJITA, R_GIJUTSU}, {T_OKADA, R_KATEI}}, Grade(2), 2, SLOT_PREF_AFTERNOON},
        {EIGO, 2, A_GAIKOKUGO, {{T_SHIMIZU, NO_ROOM}}, Grade(2)},
        // 3rd year
        {KOKUGO, 3, A_KOKUGO, {{T_NAKAMURA, NO_ROOM}}, {Cls(3, 1), Cls(3, 2)}},
        {KOKUGO, 3, A_KOKUGO, {{T_WATANABE, NO_ROOM}}, {Cls(3, 3)}},
        {KOKUGO, 3, A_KOKUGO, {{T_ITO, NO_ROOM}}, {Cls(3, 4)}},
        {SHAKAI, 3, A_SHAKAI, {{T_YOSHIDA, NO_ROOM}}, Grade(3)},
        {SUGAKU, 3, A_SUGAKU, {{T_MATSUMOTO, NO_ROOM}}, {Cls(3, 1), Cls(3, 2), Cls(3, 3)}, 1, SLOT_PREF_MORNING},
        {SUGAKU, 3, A_SUGAKU, {{T_INOUE, NO_ROOM}}, {Cls(3, 4)}, 1, SLOT_PREF_MORNING},
        {RIKA, 3, A_RIKA, {{T_HAYASHI, R_RIKA2}}, Grade(3)},
        {ONGAKU, 3, A_ONGAKU, {{T_HASHIMOTO, R_ONGAKU}}, Grade(3), 1, SLOT_PREF_NOT_FIRST_PERIOD},
        {BIJUTSU, 3, A_BIJUTSU, {{T_ABE, R_BIJUTSU}}, Grade(3)},
        {GIKA, 3, A_GIKA, {{T_FUJITA, R_PC}, {T_OKADA, R_KATEI}}, Grade(3)},
        {EIGO, 3, A_GAIKOKUGO, {{T_YAMAGUCHI, NO_ROOM}}, Grade(3)},
    };

    // Lessons first, in plan order; the pieces follow class by class.
    std::vector<int> lessonOfPlan;
    for (const auto& p : plans)
        lessonOfPlan.push_back(AddLesson({p.subject, p.grade, p.area, p.staff, 1, p.block,
                                          units[p.subject][p.grade - 1], p.preference, 0}));

    // 保健体育: the boys of two classes with one teacher in the gymnasium, the girls with the
    // other in the martial-arts hall, at the same time.
    int physical[4];
    for (int g = 1; g <= 3; ++g) {
        int boys = AddLesson({HOTAI, g, A_HOTAI, {{T_ISHIKAWA, R_TAIIKUKAN}}, 2, 1, 3, 0, 0});
        int girls = AddLesson({HOTAI, g, A_HOTAI, {{T_MAEDA, R_BUDOJO}}, 2, 1, 3, 0, 0});
        const char* names[] = {"", "保体1年", "保体2年", "保体3年"};
        physical[g] = AddSpecialSubject(names[g], "保体", 2, 1, 3, {boys, girls});
    }

    for (int g = 1; g <= 3; ++g) {
        for (int k = 1; k <= 4; ++k) {
            const int c = Cls(g, k);
            for (std::size_t i = 0; i < plans.size(); ++i)
                for (int planned : plans[i].classes)
                    if (planned == c) AddLessonPiece(lessonOfPlan[i], {c});
            if (k % 2 == 1) AddSpecialPiece(physical[g], {c, c + 1});
        }
    }
}

void SlotAttributes() {
    // The school: 道徳 on Monday 6th, no lessons on Wednesday 6th (the staff meeting), 総合 on
    // Thursday 5th and 6th.
    SetSlot(GRID_SCHOOL, 1, MON, 6, 'D');
    SetSlot(GRID_SCHOOL, 1, WED, 6, 'X');
    SetSlot(GRID_SCHOOL, 1, THU, 5, 'S');
    SetSlot(GRID_SCHOOL, 1, THU, 6, 'S');
    // 学級活動 of every grade on Friday 6th.
    for (int g = 1; g <= 3; ++g) SetSlot(GRID_GRADE, g, FRI, 6, 'H');
    // When the meetings are held.
    SetSlot(GRID_MEETING, M_SHOKUIN, WED, 6, 'X');
    SetSlot(GRID_MEETING, M_GAKUNEN1, TUE, 6, 'X');
    SetSlot(GRID_MEETING, M_GAKUNEN2, WED, 5, 'X');
    SetSlot(GRID_MEETING, M_GAKUNEN3, FRI, 5, 'X');
    SetSlot(GRID_MEETING, M_UNEI, MON, 3, 'X');
    SetSlot(GRID_MEETING, M_SEISHI, THU, 3, 'X');
    // The part-time teachers come on some days only.
    SetDay(GRID_TEACHER, T_IKEDA, WED, 'X');
    SetDay(GRID_TEACHER, T_IKEDA, FRI, 'X');
    SetDay(GRID_TEACHER, T_ABE, THU, 'X');
    SetDay(GRID_TEACHER, T_ABE, FRI, 'X');
    SetDay(GRID_TEACHER, T_OKADA, FRI, 'X');
    // The head of academic affairs is at the board of education on Monday mornings; the music
    // teacher would rather not teach first thing on Friday (the choir's morning practice).
    SetSlot(GRID_TEACHER, T_INOUE, MON, 1, 'X');
    SetSlot(GRID_TEACHER, T_INOUE, MON, 2, 'X');
    SetSlot(GRID_TEACHER, T_HASHIMOTO, FRI, 1, 'A');
    // The gymnasium is better left free on Monday 1st (the assembly is cleared away).
    SetSlot(GRID_ROOM, R_TAIIKUKAN, MON, 1, 'A');
}

void Events() {
    AddEvent({"始業式", 4, 6, 4, 6, {1, 2}, {}, {}});
    AddEvent({"入学式", 4, 7, 4, 7, {}, {}, {}});
    AddEvent({"修学旅行", 5, 27, 5, 29, {}, {3}, {}});
    AddEvent({"校外学習", 6, 12, 6, 12, {}, {}, {Cls(1, 1), Cls(1, 2), Cls(1, 3), Cls(1, 4)}});
    AddEvent({"夏季休業", 7, 21, 8, 31, {}, {}, {}, true});
    AddEvent({"体育祭", 9, 26, 9, 26, {}, {}, {}});
    AddEvent({"職場体験", 10, 14, 10, 16, {}, {2}, {}});
    AddEvent({"文化祭", 10, 30, 10, 31, {}, {}, {}});
    AddEvent({"冬季休業", 12, 26, 1, 7, {}, {}, {}, true});
    AddEvent({"卒業式", 3, 12, 3, 12, {}, {3}, {}});
    AddEvent({"修了式", 3, 24, 3, 24, {1, 2, 3}, {}, {}});
}

}  // namespace

void MakeJuniorHighDemo(const fs::path& folder) {
    const FolderSettings settings{3, 5, 6, 4, 2026, "翠環市立第一中学校 令和8年度", "翠環市立第一中学校"};
    BeginFolder(folder, settings);

    AddGradesAndClasses(3, 4);

    AddSubjectArea(A_KOKUGO, "国語", "国");
    AddSubjectArea(A_SHAKAI, "社会", "社");
    AddSubjectArea(A_SUGAKU, "数学", "数");
    AddSubjectArea(A_RIKA, "理科", "理");
    AddSubjectArea(A_ONGAKU, "音楽", "音");
    AddSubjectArea(A_BIJUTSU, "美術", "美");
    AddSubjectArea(A_HOTAI, "保健体育", "保体");
    AddSubjectArea(A_GIKA, "技術・家庭", "技家");
    AddSubjectArea(A_GAIKOKUGO, "外国語", "外");
    AddSubjectArea(A_DOTOKU, "道徳", "道");
    AddSubjectArea(A_TOKKATSU, "特別活動", "特活");
    AddSubjectArea(A_SOGO, "総合学習", "総合");

    AddRoom(R_RIKA1, "理科室１", "理１");
    AddRoom(R_RIKA2, "理科室２", "理２");
    AddRoom(R_ONGAKU, "音楽室", "音楽");
    AddRoom(R_BIJUTSU, "美術室", "美術");
    AddRoom(R_GIJUTSU, "技術室", "技術");
    AddRoom(R_KATEI, "家庭科室", "家庭");
    AddRoom(R_TAIIKUKAN, "体育館", "体育");
    AddRoom(R_BUDOJO, "武道場", "武道");
    AddRoom(R_PC, "ｺﾝﾋﾟｭｰﾀ室", "ＰＣ");

    AddMeeting(M_SHOKUIN, "職員会議", "職会");
    AddMeeting(M_GAKUNEN1, "1年学年会", "1学");
    AddMeeting(M_GAKUNEN2, "2年学年会", "2学");
    AddMeeting(M_GAKUNEN3, "3年学年会", "3学");
    AddMeeting(M_UNEI, "運営委員会", "運営");
    AddMeeting(M_SEISHI, "生徒指導部", "生指");

    const std::vector<TeacherSpec> teachers = {
        {"山本　浩二", "山本", 0, 0, {M_SHOKUIN, M_UNEI}},
        {"高橋　正人", "高橋", 0, 0, {M_SHOKUIN, M_UNEI, M_SEISHI}},
        {"伊藤　真理", "伊藤", A_KOKUGO, Cls(1, 1), {M_SHOKUIN, M_GAKUNEN1, M_UNEI}},
        {"渡辺　健一", "渡辺", A_KOKUGO, Cls(2, 1), {M_SHOKUIN, M_GAKUNEN2}},
        {"中村　由美", "中村", A_KOKUGO, Cls(3, 1), {M_SHOKUIN, M_GAKUNEN3}},
        {"小林　大輔", "小林", A_SHAKAI, Cls(1, 2), {M_SHOKUIN, M_GAKUNEN1, M_SEISHI}},
        {"加藤　恵子", "加藤", A_SHAKAI, Cls(2, 2), {M_SHOKUIN, M_GAKUNEN2, M_UNEI}},
        {"吉田　隆", "吉田", A_SHAKAI, 0, {M_SHOKUIN, M_GAKUNEN3, M_UNEI}},
        {"山田　翔太", "山田", A_SUGAKU, Cls(1, 3), {M_SHOKUIN, M_GAKUNEN1}},
        {"佐藤　美咲", "佐藤", A_SUGAKU, Cls(2, 3), {M_SHOKUIN, M_GAKUNEN2, M_SEISHI}},
        {"松本　誠", "松本", A_SUGAKU, Cls(3, 2), {M_SHOKUIN, M_GAKUNEN3}},
        {"井上　和也", "井上", A_SUGAKU, 0, {M_SHOKUIN, M_UNEI}},
        {"木村　彩", "木村", A_RIKA, Cls(1, 4), {M_SHOKUIN, M_GAKUNEN1}},
        {"林　直樹", "林", A_RIKA, Cls(3, 3), {M_SHOKUIN, M_GAKUNEN3, M_SEISHI}},
        {"斎藤　拓海", "斎藤", A_RIKA, 0, {M_SHOKUIN, M_GAKUNEN2}},
        {"清水　愛", "清水", A_GAIKOKUGO, Cls(2, 4), {M_SHOKUIN, M_GAKUNEN2}},
        {"山口　達也", "山口", A_GAIKOKUGO, Cls(3, 4), {M_SHOKUIN, M_GAKUNEN3}},
        {"森　香織", "森", A_GAIKOKUGO, 0, {M_SHOKUIN, M_GAKUNEN1}},
        {"池田　玲奈", "池田", A_GAIKOKUGO, 0, {}, true},
        {"橋本　彩花", "橋本", A_ONGAKU, 0, {M_SHOKUIN}},
        {"阿部　光", "阿部", A_BIJUTSU, 0, {}, true},
        {"石川　剛", "石川", A_HOTAI, 0, {M_SHOKUIN, M_SEISHI}},
        {"前田　千尋", "前田", A_HOTAI, 0, {M_SHOKUIN}},
        {"藤田　勇気", "藤田", A_GIKA, 0, {M_SHOKUIN}},
        {"岡田　幸子", "岡田", A_GIKA, 0, {}, true},
    };
    for (std::size_t i = 0; i < teachers.size(); ++i) AddTeacher(int(i) + 1, teachers[i]);

    SubjectNames();
    Lessons();
    SlotAttributes();
    // After 保健体育 a lesson of fine handwork goes badly.
    AddInterSubjectRule(HOTAI, 1, BIJUTSU, 1, 1);
    AddInterSubjectRule(HOTAI, 2, GIKA, 2, 1);
    Events();

    CheckFeasibility();
    FinishFolder(folder, settings);
}

}  // namespace demo
