// The senior-high demo school: two grades of three classes, five days of seven periods.
//
// The week: no 7th period on Monday, Wednesday and Friday (the staff meeting is on Wednesday 7th),
// 総合的な探究の時間 on Tuesday 7th and ＬＨＲ on Thursday 7th for the whole school. That leaves 30
// slots per class, exactly its hours. The 1st year chooses one art (芸術選択, a two-period block);
// the 2nd year chooses in three elective groups along its course (文系 or 理系): a science, 数学Ｂ or
// 古典講読, and a history or geography (a two-period block). The elective lessons are placed through
// the special subjects and pieces that the program makes from the elective groups, so they have no
// pieces here.
#include "samples/make_demo/make_demo.h"

#include "samples/make_demo/demo_builder.h"

namespace demo {

namespace {

enum Day { MON = 1, TUE, WED, THU, FRI };

// The numbers fall in three ranges: 1 to 18 for the 1st year, 21 to 28 for the common subjects of
// the 2nd year and 31 to 36 for its electives. TAIIKU, HOKEN, LHR and TANKYU sit in the first
// range but serve both years, so a subject number alone does not tell the grade. Lessons() relies
// on the ranges for the electives.
enum Subject {
    GENDAI = 1, GENGO, CHIRI_SOGO, SUGAKU1, SUGAKU_A, KAGAKU_KISO, SEIBUTSU_KISO, TAIIKU, HOKEN, ONGAKU1, BIJUTSU1,
    SHODO1, EIGO_C1, RONRI1, JOHO1, KATEI_KISO, LHR, TANKYU,
    RONRI_KOKUGO = 21, KOTEN_TANKYU, REKISHI_SOGO, KOKYO, SUGAKU2, KAGAKU, EIGO_C2, RONRI2,
    BUTSURI = 31, SEIBUTSU, SUGAKU_B, KOTEN_KODOKU, NIHONSHI, CHIRI_TANKYU
};

enum Area { A_KOKUGO = 1, A_CHIREKI, A_KOMIN, A_SUGAKU, A_RIKA, A_HOTAI, A_GEIJUTSU, A_GAIKOKUGO, A_KATEI, A_JOHO,
            A_TOKKATSU, A_TANKYU };

enum Room { NO_ROOM = 0, R_KAGAKU, R_SEIBUTSU, R_BUTSURI, R_ONGAKU, R_BIJUTSU, R_SHODO, R_TAIIKUKAN, R_HIFUKU,
            R_JOHO, R_KOGI1, R_KOGI2 };

enum Meeting { M_SHOKUIN = 1, M_GAKUNEN1, M_GAKUNEN2, M_KYOMU, M_SHINRO };

enum Course { Q_FUTSU = 1, Q_BUNKEI, Q_RIKEI };

// Numbers the classes through the whole school from 1: Cls(1, 3) is 3 and Cls(2, 1) is 3 * 1 + 1 =
// 4. The factor 3 has to agree with the classes per grade given to AddGradesAndClasses, or lessons
// and students would land in the wrong classes.
int Cls(int grade, int k) { return 3 * (grade - 1) + k; }
std::vector<int> Grade(int grade) { return {Cls(grade, 1), Cls(grade, 2), Cls(grade, 3)}; }

// The order has to match the rows of the teachers table in MakeSeniorHighDemo, which are numbered
// from 1 by position. A name put into the middle of only one of the two lists would hand the
// lessons and closed days of those after it to other teachers.
enum Teacher {
    T_AOKI = 1, T_ISHII, T_UEDA, T_ENDO, T_ONO, T_KATAYAMA, T_KIKUCHI, T_KUDO, T_KONDO, T_SAKAMOTO, T_SHIBATA,
    T_SUGIYAMA, T_TAKADA, T_CHIBA, T_TSUCHIYA, T_NAKAJIMA, T_NOMURA
};

// A name row is keyed by subject and grade together, since a subject taught in both years can
// differ in units: TAIIKU has 3 in the 1st year and 2 in the 2nd. For the subjects that have
// lessons, the units equal the weekly hours in Lessons(), so change both together.
void SubjectNames() {
    struct Name {
        Subject subject;
        int grade;
        const char* name;
        const char* abbreviation;
        int units;
    };
    const Name names[] = {
        {GENDAI, 1, "現代の国語", "現国", 2},
        {GENGO, 1, "言語文化", "言文", 2},
        {CHIRI_SOGO, 1, "地理総合", "地総", 2},
        {SUGAKU1, 1, "数学Ⅰ", "数Ⅰ", 3},
        {SUGAKU_A, 1, "数学Ａ", "数Ａ", 2},
        {KAGAKU_KISO, 1, "化学基礎", "化基", 2},
        {SEIBUTSU_KISO, 1, "生物基礎", "生基", 2},
        {TAIIKU, 1, "体育", "体育", 3},
        {TAIIKU, 2, "体育", "体育", 2},
        {HOKEN, 1, "保健", "保健", 1},
        {HOKEN, 2, "保健", "保健", 1},
        {ONGAKU1, 1, "音楽Ⅰ", "音Ⅰ", 2},
        {BIJUTSU1, 1, "美術Ⅰ", "美Ⅰ", 2},
        {SHODO1, 1, "書道Ⅰ", "書Ⅰ", 2},
        {EIGO_C1, 1, "英語ｺﾐｭﾆｹｰｼｮﾝⅠ", "英CⅠ", 3},
        {RONRI1, 1, "論理・表現Ⅰ", "論Ⅰ", 2},
        {JOHO1, 1, "情報Ⅰ", "情Ⅰ", 2},
        {KATEI_KISO, 1, "家庭基礎", "家基", 2},
        {LHR, 1, "ＬＨＲ", "LHR", 1},
        {LHR, 2, "ＬＨＲ", "LHR", 1},
        {TANKYU, 1, "総合的な探究の時間", "探究", 1},
        {TANKYU, 2, "総合的な探究の時間", "探究", 1},
        {RONRI_KOKUGO, 2, "論理国語", "論国", 2},
        {KOTEN_TANKYU, 2, "古典探究", "古探", 2},
        {REKISHI_SOGO, 2, "歴史総合", "歴総", 2},
        {KOKYO, 2, "公共", "公共", 2},
        {SUGAKU2, 2, "数学Ⅱ", "数Ⅱ", 3},
        {KAGAKU, 2, "化学", "化学", 2},
        {EIGO_C2, 2, "英語ｺﾐｭﾆｹｰｼｮﾝⅡ", "英CⅡ", 4},
        {RONRI2, 2, "論理・表現Ⅱ", "論Ⅱ", 2},
        {BUTSURI, 2, "物理", "物理", 3},
        {SEIBUTSU, 2, "生物", "生物", 3},
        {SUGAKU_B, 2, "数学Ｂ", "数Ｂ", 3},
        {KOTEN_KODOKU, 2, "古典講読", "古講", 3},
        {NIHONSHI, 2, "日本史探究", "日探", 2},
        {CHIRI_TANKYU, 2, "地理探究", "地探", 2},
    };
    for (const auto& n : names) AddSubjectName(n.subject, n.grade, n.name, n.abbreviation, n.units);
}

// A subject taught to each class of its grade by one teacher. Lessons() turns a plan into one
// lesson row and then hangs a piece on that row for each class.
struct Plan {
    Subject subject;
    int grade;
    // The area of the subject, which may differ from that of its teacher: KOKYO is A_KOMIN though
    // T_UEDA belongs to A_CHIREKI.
    Area area;
    Staff staff;
    int hours;
    // Periods placed together: KATEI_KISO has 2 hours in blocks of 2, so it takes one double
    // period a week.
    int block = 1;
    int preference = 0;
};

// The lesson rows of the elective lessons, by subject.
struct Electives {
    int ongaku, bijutsu, shodo, butsuri, seibutsu, sugakuB, kodoku, nihonshi, chiri;
};

// Makes the lesson rows and returns those of the electives, which the groups, courses and students
// refer to later. The 1st-year plans add up to 28 hours, and the art block brings them to 30. The
// 2nd-year plans add up to 22, and the three groups bring 3 + 3 + 2 = 8 more. Any change of hours
// has to keep both sums at the 30 open slots.
Electives Lessons() {
    const std::vector<Plan> plans = {
        {GENDAI, 1, A_KOKUGO, {T_AOKI, NO_ROOM}, 2},
        {GENGO, 1, A_KOKUGO, {T_AOKI, NO_ROOM}, 2},
        {CHIRI_SOGO, 1, A_CHIREKI, {T_UEDA, NO_ROOM}, 2},
        {SUGAKU1, 1, A_SUGAKU, {T_ONO, NO_ROOM}, 3, 1, SLOT_PREF_MORNING},
        {SUGAKU_A, 1, A_SUGAKU, {T_ONO, NO_ROOM}, 2},
        {KAGAKU_KISO, 1, A_RIKA, {T_KIKUCHI, R_KAGAKU}, 2},
        {SEIBUTSU_KISO, 1, A_RIKA, {T_KUDO, R_SEIBUTSU}, 2},
        {TAIIKU, 1, A_HOTAI, {T_SUGIYAMA, R_TAIIKUKAN}, 3},
        {HOKEN, 1, A_HOTAI, {T_SUGIYAMA, NO_ROOM}, 1},
        {EIGO_C1, 1, A_GAIKOKUGO, {T_SAKAMOTO, NO_ROOM}, 3},
        {RONRI1, 1, A_GAIKOKUGO, {T_SAKAMOTO, NO_ROOM}, 2},
        {JOHO1, 1, A_JOHO, {T_KONDO, R_JOHO}, 2},
        {KATEI_KISO, 1, A_KATEI, {T_NOMURA, R_HIFUKU}, 2, 2, SLOT_PREF_AFTERNOON},
        {RONRI_KOKUGO, 2, A_KOKUGO, {T_ISHII, NO_ROOM}, 2},
        {KOTEN_TANKYU, 2, A_KOKUGO, {T_ISHII, NO_ROOM}, 2},
        {REKISHI_SOGO, 2, A_CHIREKI, {T_ENDO, NO_ROOM}, 2},
        {KOKYO, 2, A_KOMIN, {T_UEDA, NO_ROOM}, 2},
        {SUGAKU2, 2, A_SUGAKU, {T_KATAYAMA, NO_ROOM}, 3, 1, SLOT_PREF_MORNING},
        {KAGAKU, 2, A_RIKA, {T_KIKUCHI, R_KAGAKU}, 2},
        {TAIIKU, 2, A_HOTAI, {T_TAKADA, R_TAIIKUKAN}, 2},
        {HOKEN, 2, A_HOTAI, {T_TAKADA, NO_ROOM}, 1},
        {EIGO_C2, 2, A_GAIKOKUGO, {T_SHIBATA, NO_ROOM}, 4},
        {RONRI2, 2, A_GAIKOKUGO, {T_SHIBATA, NO_ROOM}, 2},
    };
    // Runs parallel to plans, so that entry i is the lesson row of plans[i] when the pieces are
    // made below.
    std::vector<int> lessonOfPlan;
    for (const auto& p : plans)
        lessonOfPlan.push_back(AddLesson({p.subject, p.grade, p.area, {p.staff}, 1, p.block, p.hours, p.preference, 0}));

    // The elective lessons gather the students of every class of the grade.
    auto elective = [](Subject s, Area a, Staff st, int hours, int block) {
        // The grade follows from the subject's number: ONGAKU1 is 10, below 21, and gives grade 1,
        // while BUTSURI is 31 and gives grade 2. This holds only for the electives, as TAIIKU with
        // its low number is taught in both years.
        return AddLesson({s, s >= RONRI_KOKUGO ? 2 : 1, a, {st}, 3, block, hours, 0, 1});
    };
    Electives e{};
    e.ongaku = elective(ONGAKU1, A_GEIJUTSU, {T_CHIBA, R_ONGAKU}, 2, 2);
    e.bijutsu = elective(BIJUTSU1, A_GEIJUTSU, {T_TSUCHIYA, R_BIJUTSU}, 2, 2);
    e.shodo = elective(SHODO1, A_GEIJUTSU, {T_NAKAJIMA, R_SHODO}, 2, 2);
    e.butsuri = elective(BUTSURI, A_RIKA, {T_KONDO, R_BUTSURI}, 3, 1);
    e.seibutsu = elective(SEIBUTSU, A_RIKA, {T_KUDO, R_SEIBUTSU}, 3, 1);
    // Lessons of one group run at the same time, so within a group no two share a teacher or a
    // room. R_KOGI1 and R_KOGI2 can still serve both this pair and the history pair, because those
    // are different groups.
    e.sugakuB = elective(SUGAKU_B, A_SUGAKU, {T_KATAYAMA, R_KOGI1}, 3, 1);
    e.kodoku = elective(KOTEN_KODOKU, A_KOKUGO, {T_ISHII, R_KOGI2}, 3, 1);
    e.nihonshi = elective(NIHONSHI, A_CHIREKI, {T_ENDO, R_KOGI1}, 2, 2);
    e.chiri = elective(CHIRI_TANKYU, A_CHIREKI, {T_UEDA, R_KOGI2}, 2, 2);

    // A 1st-year class gets 13 pieces and a 2nd-year class 10, so the three classes of each grade
    // come to 69 in all.
    for (int g = 1; g <= 2; ++g)
        for (int c : Grade(g))
            for (std::size_t i = 0; i < plans.size(); ++i)
                if (plans[i].grade == g) AddLessonPiece(lessonOfPlan[i], {c});
    return e;
}

// Ties the elective lessons into groups, opens each group to the three classes of its grade and
// then lists the lessons that each course may choose. The string that AddElectiveGroup returns is
// the handle for AddElectiveGroupClasses, so a group has to be made first.
void ElectiveGroups(const Electives& e) {
    // Every member runs in every period of its group; the two-period groups are one block.
    const std::string art = AddElectiveGroup(1, "芸術選択", 2, 0x1, {{e.ongaku, 0x3}, {e.bijutsu, 0x3}, {e.shodo, 0x3}});
    // The member masks hold one bit for each period of the group: 0x7 sets bits 0 to 2 for three
    // periods, 0x3 bits 0 and 1 for two. The mask before the members is 0 here because these
    // periods are placed singly.
    const std::string science = AddElectiveGroup(2, "理科選択", 3, 0, {{e.butsuri, 0x7}, {e.seibutsu, 0x7}});
    const std::string mathOrClassics = AddElectiveGroup(3, "数国選択", 3, 0, {{e.sugakuB, 0x7}, {e.kodoku, 0x7}});
    const std::string history = AddElectiveGroup(4, "地歴選択", 2, 0x1, {{e.nihonshi, 0x3}, {e.chiri, 0x3}});
    AddElectiveGroupClasses(art, Grade(1));
    AddElectiveGroupClasses(science, Grade(2));
    AddElectiveGroupClasses(mathOrClassics, Grade(2));
    AddElectiveGroupClasses(history, Grade(2));

    // A course lists the lessons open to its students, not what each one takes. Both 2nd-year
    // courses hold the two history and geography lessons, and a student picks one of them. The
    // choices made in Students() have to stay within these lists.
    AddCourse(Q_FUTSU, "普通科", {e.ongaku, e.bijutsu, e.shodo});
    AddCourse(Q_BUNKEI, "文系", {e.seibutsu, e.kodoku, e.nihonshi, e.chiri});
    AddCourse(Q_RIKEI, "理系", {e.butsuri, e.sugakuB, e.nihonshi, e.chiri});
    FinishCourses();
}

// Makes 3 * 4 students in the 1st year and 3 * 8 in the 2nd, 36 together, which is exactly the
// number of family names. More students need more names first, as families is indexed without a
// wrap.
void Students(const Electives& e) {
    const char* families[] = {"青山", "石田", "内田", "大西", "小野", "金子", "川口", "北村", "久保",
                              "小池", "今野", "酒井", "島田", "杉本", "関口", "田村", "千田", "辻",
                              "中川", "西村", "野口", "原田", "平野", "福田", "本田", "松井", "丸山",
                              "三浦", "宮本", "村上", "森田", "安田", "山下", "横山", "吉川", "和田"};
    const char* boys[] = {"蓮", "陽翔", "湊", "大和", "悠真", "颯太", "樹", "陸", "蒼"};
    const char* girls[] = {"陽葵", "凛", "結菜", "紬", "芽依", "葵", "心春", "澪", "杏"};
    // Counts the students made so far. Before the increment it is the index for the names, after
    // it the student's number, so the first student takes families[0] and gets number 1.
    int n = 0;
    auto student = [&](int classRow, Course course, std::vector<int> choices) {
        // Sexes alternate, and given names advance every second student, starting again after 18:
        // student index 19 gives sex 1 and girls[(19 / 2) % 9], which is girls[0].
        const int sex = n % 2;
        const std::string family = families[n];
        const std::string name = family + "　" + (sex == 0 ? boys[(n / 2) % 9] : girls[(n / 2) % 9]);
        ++n;
        AddStudent({n, name, family, sex, classRow, course, std::move(choices)});
    };
    // The start shifts by one art from class to class: class 1 takes entries 1, 2, 0, 1, class 2
    // takes 2, 0, 1, 2 and class 3 takes 0, 1, 2, 0. Each art ends up with four students.
    const int arts[] = {e.ongaku, e.bijutsu, e.shodo};
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i < 4; ++i) student(Cls(1, k), Q_FUTSU, {arts[(k + i) % 3]});
    // The 2nd year: 2-1 mostly 文系, 2-2 mostly 理系, 2-3 half and half.
    const int bunkei[] = {6, 2, 4};
    // Within a class the 文系 students come first. The counts 6, 2 and 4 out of 8 leave 2, 6 and 4
    // for 理系, so each course has 12 students.
    for (int k = 1; k <= 3; ++k) {
        for (int i = 0; i < 8; ++i) {
            // Every third 文系 student takes geography, against every second one in 理系. That makes 3
            // + 6 = 9 for geography and 9 + 6 = 15 for Japanese history.
            const int history = i % 3 == 2 ? e.chiri : e.nihonshi;
            if (i < bunkei[k - 1]) student(Cls(2, k), Q_BUNKEI, {e.seibutsu, e.kodoku, history});
            else student(Cls(2, k), Q_RIKEI, {e.butsuri, e.sugakuB, i % 2 ? e.chiri : e.nihonshi});
        }
    }
}

// Marks the fixed points of the week. The school grid closes three 7th periods and gives the other
// two to TANKYU and LHR by the letters S and H, which is why those two subjects have no plan in
// Lessons().
void SlotAttributes() {
    SetSlot(GRID_SCHOOL, 1, MON, 7, 'X');
    SetSlot(GRID_SCHOOL, 1, WED, 7, 'X');
    SetSlot(GRID_SCHOOL, 1, FRI, 7, 'X');
    SetSlot(GRID_SCHOOL, 1, TUE, 7, 'S');
    SetSlot(GRID_SCHOOL, 1, THU, 7, 'H');
    // The staff meeting lies on a period already closed to lessons. The other four meetings take
    // periods that the school grid leaves open.
    SetSlot(GRID_MEETING, M_SHOKUIN, WED, 7, 'X');
    SetSlot(GRID_MEETING, M_GAKUNEN1, MON, 6, 'X');
    SetSlot(GRID_MEETING, M_GAKUNEN2, FRI, 6, 'X');
    SetSlot(GRID_MEETING, M_KYOMU, TUE, 3, 'X');
    SetSlot(GRID_MEETING, M_SHINRO, THU, 3, 'X');
    // The closed days also bind the elective groups, whose members run together: the history group
    // is left with Tuesday, Thursday and Friday.
    SetDay(GRID_TEACHER, T_ENDO, MON, 'X');
    SetDay(GRID_TEACHER, T_ENDO, WED, 'X');
    // Both art teachers are closed on the same two days, so the art block keeps Monday to
    // Wednesday. Different days for each would narrow it further.
    for (int t : {int(T_TSUCHIYA), int(T_NAKAJIMA)}) {
        SetDay(GRID_TEACHER, t, THU, 'X');
        SetDay(GRID_TEACHER, t, FRI, 'X');
    }
    SetSlot(GRID_TEACHER, T_SHIBATA, FRI, 6, 'A');
}

// The events follow the school year from April to March. The winter holiday therefore ends in a
// lower month than it starts, 12/25 to 1/7. Only the two holidays set the last flag.
void Events() {
    AddEvent({"始業式", 4, 8, 4, 8, {1, 2}, {}, {}});
    AddEvent({"入学式", 4, 9, 4, 9, {}, {}, {}});
    AddEvent({"前期中間考査", 5, 26, 5, 29, {1, 2, 3}, {}, {}});
    AddEvent({"球技大会", 6, 18, 6, 18, {}, {}, {}});
    AddEvent({"夏季休業", 7, 22, 8, 31, {}, {}, {}, true});
    AddEvent({"翠北祭", 9, 12, 9, 13, {}, {}, {}});
    AddEvent({"修学旅行", 10, 20, 10, 23, {}, {2}, {}});
    AddEvent({"冬季休業", 12, 25, 1, 7, {}, {}, {}, true});
    AddEvent({"修了式", 3, 23, 3, 23, {1, 2}, {}, {}});
}

}  // namespace

void MakeSeniorHighDemo(const fs::path& folder) {
    // The first three values are the two grades, five days and seven periods of the week. The
    // grade count is repeated in AddGradesAndClasses, and the same settings go to BeginFolder and
    // FinishFolder.
    const FolderSettings settings{2, 5, 7, 4, 2026, "翠環県立北高等学校 令和8年度", "翠環県立北高等学校"};
    BeginFolder(folder, settings);

    AddGradesAndClasses(2, 3);

    AddSubjectArea(A_KOKUGO, "国語", "国");
    AddSubjectArea(A_CHIREKI, "地理歴史", "地歴");
    AddSubjectArea(A_KOMIN, "公民", "公");
    AddSubjectArea(A_SUGAKU, "数学", "数");
    AddSubjectArea(A_RIKA, "理科", "理");
    AddSubjectArea(A_HOTAI, "保健体育", "保体");
    AddSubjectArea(A_GEIJUTSU, "芸術", "芸");
    AddSubjectArea(A_GAIKOKUGO, "外国語", "外");
    AddSubjectArea(A_KATEI, "家庭", "家");
    AddSubjectArea(A_JOHO, "情報", "情");
    AddSubjectArea(A_TOKKATSU, "特別活動", "特活");
    AddSubjectArea(A_TANKYU, "総合探究", "探究");

    AddRoom(R_KAGAKU, "化学室", "化学");
    AddRoom(R_SEIBUTSU, "生物室", "生物");
    AddRoom(R_BUTSURI, "物理室", "物理");
    AddRoom(R_ONGAKU, "音楽室", "音楽");
    AddRoom(R_BIJUTSU, "美術室", "美術");
    AddRoom(R_SHODO, "書道室", "書道");
    AddRoom(R_TAIIKUKAN, "体育館", "体育", 2, 2);
    AddRoom(R_HIFUKU, "被服室", "被服");
    AddRoom(R_JOHO, "情報室", "情報");
    AddRoom(R_KOGI1, "講義室１", "講１");
    AddRoom(R_KOGI2, "講義室２", "講２");

    AddMeeting(M_SHOKUIN, "職員会議", "職会");
    AddMeeting(M_GAKUNEN1, "1学年会", "1学");
    AddMeeting(M_GAKUNEN2, "2学年会", "2学");
    AddMeeting(M_KYOMU, "教務委員会", "教務");
    AddMeeting(M_SHINRO, "進路指導部", "進路");

    // The fourth value is a class number or 0 for none, and each of the six classes appears once.
    // The three rows that end in true have no meetings and are the teachers for whom
    // SlotAttributes() closes whole days.
    const std::vector<TeacherSpec> teachers = {
        {"青木　陽介", "青木", A_KOKUGO, Cls(1, 1), {M_SHOKUIN, M_GAKUNEN1}},
        {"石井　美穂", "石井", A_KOKUGO, Cls(2, 1), {M_SHOKUIN, M_GAKUNEN2, M_KYOMU}},
        {"上田　浩", "上田", A_CHIREKI, Cls(1, 2), {M_SHOKUIN, M_GAKUNEN1, M_SHINRO}},
        {"遠藤　俊介", "遠藤", A_CHIREKI, 0, {}, true},
        {"大野　由香", "大野", A_SUGAKU, Cls(1, 3), {M_SHOKUIN, M_GAKUNEN1, M_KYOMU}},
        {"片山　亮", "片山", A_SUGAKU, Cls(2, 2), {M_SHOKUIN, M_GAKUNEN2, M_SHINRO}},
        {"菊地　早苗", "菊地", A_RIKA, Cls(2, 3), {M_SHOKUIN, M_GAKUNEN2}},
        {"工藤　学", "工藤", A_RIKA, 0, {M_SHOKUIN, M_SHINRO}},
        {"近藤　翼", "近藤", A_RIKA, 0, {M_SHOKUIN, M_KYOMU}},
        {"坂本　瞳", "坂本", A_GAIKOKUGO, 0, {M_SHOKUIN, M_GAKUNEN1}},
        {"柴田　健", "柴田", A_GAIKOKUGO, 0, {M_SHOKUIN, M_GAKUNEN2}},
        {"杉山　剛志", "杉山", A_HOTAI, 0, {M_SHOKUIN, M_GAKUNEN1}},
        {"高田　舞", "高田", A_HOTAI, 0, {M_SHOKUIN, M_GAKUNEN2}},
        {"千葉　響", "千葉", A_GEIJUTSU, 0, {M_SHOKUIN}},
        {"土屋　彩", "土屋", A_GEIJUTSU, 0, {}, true},
        {"中島　静香", "中島", A_GEIJUTSU, 0, {}, true},
        {"野村　和子", "野村", A_KATEI, 0, {M_SHOKUIN}},
    };
    // The position plus one becomes the teacher's number, which the lessons and the teacher grid
    // use through the Teacher enum.
    for (std::size_t i = 0; i < teachers.size(); ++i) AddTeacher(int(i) + 1, teachers[i]);

    SubjectNames();
    // The lesson rows have to exist before the groups, courses and students that refer to them.
    const Electives e = Lessons();
    ElectiveGroups(e);
    Students(e);
    SlotAttributes();
    // Each rule names its subjects with their grades, since TAIIKU alone would not tell which year
    // is meant.
    AddInterSubjectRule(TAIIKU, 1, KAGAKU_KISO, 1, 1);
    AddInterSubjectRule(TAIIKU, 2, KAGAKU, 2, 2);
    Events();

    // Comes after the last lesson, student and closed slot has been entered, so that the check
    // sees the complete data, and before the folder is finished.
    CheckFeasibility();
    FinishFolder(folder, settings);
}

}  // namespace demo
