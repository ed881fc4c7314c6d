#include "tests/harness/two_programs.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string_view>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/plan_base_files.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/save_modified.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/files/timetable_files.h"
#include "models/plan/teaching_units.h"
#include "platform/sjis_codec.h"

namespace {

// ---- One program: a child process that runs the program's own code, stopped by the driver. ----

int g_toDriver = -1, g_fromDriver = -1;

std::string Sjis(std::string_view utf8) { return Utf8ToSjis(utf8); }
std::string Utf8(std::string_view sjis) { return SjisToUtf8(sjis); }

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The writer outside the lock writes in place, as an editor that saves over the file does.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

void Say(const std::string& line) {
    const std::string whole = line + "\n";
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t n = ::write(g_toDriver, whole.data() + done, whole.size() - done);
        if (n <= 0) std::_Exit(3);
        done += std::size_t(n);
    }
}

void WaitForGo() {
    char go = 0;
    if (::read(g_fromDriver, &go, 1) != 1) std::_Exit(3);
}

// Before every step that changes the disk.
void StopBeforeStep(long) {
    Say("S");
    WaitForGo();
}

// The boxes are said to the driver and answered as a user who reads them and goes on answers them:
// OK, No to a question (nothing done that the user was not sure of), Cancel where there is one.
class BoxesToDriver : public IMessageService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override {
        Say("B [" + caption + "] " + Escaped(text));
        switch (flags & 0xF) {
        case MB_YESNO: return IDNO;
        case MB_YESNOCANCEL:
        case MB_OKCANCEL: return IDCANCEL;
        default: return IDOK;
        }
    }
};

constexpr char kPlanTeacher[] = "T000000001";
constexpr char kPlanSubject[] = "L000000001";

struct Program {
    fs::path folder;
    int id = 0;
    std::mt19937 rng;
    // The timetable the program has in hand (Shift-JIS): none, TEMP9999 or 本番.
    std::string inHand;
    int operation = 0;
};

std::string NamedSjis() { return Sjis("本番"); }

// The names on disk of the files a load read: every table, the plan file, the settings and the pair
// of the timetable opened.
std::string FilesRead(const Program& p, const std::string& opened, bool settings) {
    std::string names;
    const std::string pairStem = opened.empty() ? std::string() : Utf8(opened);
    for (const auto& entry : fs::directory_iterator(p.folder)) {
        const std::string name = entry.path().filename().string();
        const std::string stem = entry.path().stem().string(), ext = entry.path().extension().string();
        const bool table = name.rfind("KLM", 0) == 0 && ext == ".DAT";
        const bool pair = !pairStem.empty() && stem == pairStem && (ext == ".KLM" || ext == ".KL2");
        if (table || pair || name == "tangen.dat" || (settings && name == kSettingsFileName)) names += " " + name;
    }
    return names;
}

// The start of the program on the folder: the settings, the tables and the plan file read as the
// start reads them, and the working timetable TEMP9999 opened where one stands (the data-setting
// dialog's pick).
void Start(Program& p) {
    ResetAllState();
    static_cast<void>(ReadSettingsFile(p.folder / kSettingsFileName));
    auto& s = g_settings;
    s.g_dataFolder = s.g_fileFolder = s.g_timetableFolder = p.folder;
    if (LoadDataFolder(p.folder, EDITION_JUNIOR_HIGH, {}) != 0) Say("B [harness] the tables did not load");
    RefreshPieceKinds();
    SyncOtherNames();
    static_cast<void>(RelinkAndRebuild());
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    static_cast<void>(ReadTeachingUnitFile(p.folder));
    std::string opened;
    if (FileExists(ResolveExistingPath(p.folder, std::string(kWorkTimetableName) + ".KLM")) &&
        OpenTimetable(kWorkTimetableName, nullptr) == 1)
        opened = kWorkTimetableName;
    // As the window's start: a working copy another program makes from now on is that program's.
    NoteWorkCopyAbsent(g_periods.g_curPeriod);
    p.inHand = opened;
    Say("L" + FilesRead(p, opened, true));
}

// 読み直し, as the window reads the folder again after a box of files changed elsewhere: the
// current period's tables, the working timetable (the one opened, or TEMP9999 once written), and
// the plan file as its screen reads it when it opens.
void ReadAgain(Program& p) {
    if (SwitchPeriod(g_periods.g_curPeriod) == 0) Say("B [harness] the period was not read again");
    // The read takes up a working copy another program made since this one found none: the name
    // read is the one the period names after it.
    const std::string opened =
        RestoreWorkTimetable(nullptr) ? WorkTimetableOf(g_periods.g_curPeriod).name : std::string();
    static_cast<void>(ReadTeachingUnitFile(p.folder));
    if (!opened.empty()) p.inHand = opened;
    Say("L" + FilesRead(p, opened, false));
}

// Places one more piece where it fits, from a place drawn: the timetable in hand changes.
void PlaceOne(Program& p) {
    const int pieces = g_store.g_pieceCount;
    if (pieces <= 0) return;
    const int first = int(p.rng() % unsigned(pieces));
    for (int k = 0; k < pieces; ++k) {
        const int piece = 1 + (first + k) % pieces;
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int q = 1; q <= g_settings.g_periodsPerDay; ++q) {
                const int score = EvaluatePlacement(piece, d, q);
                if (score >= 0 && PlacePiece(nullptr, piece, d, q, score, 0) == 0) return;
            }
    }
}

enum class Outcome { kDone, kRefused, kNothing };

Outcome SaveTables(Program& p) {
    const int count = g_store.g_teacherCount;
    if (count <= 0) return Outcome::kNothing;
    TeacherRec& teacher = g_store.g_teachers[std::size_t(p.rng() % unsigned(count))];
    teacher.annualExamCount = 20 * p.id + p.operation;
    g_store.g_teachersDirty = 1;
    return SaveAllModifiedData() == 0 ? Outcome::kDone : Outcome::kRefused;
}

Outcome SavePlan(Program& p) {
    if (AddTeachingUnit(kPlanTeacher, kPlanSubject, "unit" + std::to_string(p.id) + "-" + std::to_string(p.operation), "U",
                        1 + p.operation) < 0)
        return Outcome::kNothing;
    return WriteTeachingUnitFile(p.folder) == 1 ? Outcome::kDone : Outcome::kRefused;
}

// 時間割保存 under 本番: a timetable of that name that the program has not in hand is opened first (the
// user opens it before changing it); where none stands, the save makes it.
Outcome SaveNamed(Program& p) {
    const std::string named = NamedSjis();
    if (p.inHand != named && FileExists(ResolveExistingPath(p.folder, Utf8(named) + ".KLM"))) {
        if (OpenTimetable(named, nullptr) != 1) return Outcome::kNothing;
        p.inHand = named;
        Say("L" + FilesRead(p, named, false));
    }
    // The save dialog's list, then the question it asks before a save under the name: the folder
    // looked at. A name the list did not show is a new one.
    if (!FileExists(ResolveExistingPath(p.folder, Utf8(named) + ".KLM"))) NoteTimetableNameUnlisted(p.folder, named);
    static_cast<void>(TimetableSaveQuestion(p.folder, named));
    PlaceOne(p);
    const TimetableFileResult saved = SaveTimetableFile(named);
    if (saved == TimetableFileResult::kDone) {
        p.inHand = named;
        return Outcome::kDone;
    }
    TellTimetableChangedElsewhere();
    return Outcome::kRefused;
}

// A screen's close after a change of the timetable: the working timetable TEMP9999 is written.
Outcome SaveWork(Program& p) {
    PlaceOne(p);
    if (g_placement.g_timetableModified != 1) return Outcome::kNothing;
    return KeepWorkTimetable() ? Outcome::kDone : Outcome::kRefused;
}

// 環境設定 confirmed with another width of subject names.
Outcome SaveSettings(Program& p) {
    g_settings.g_subjectNameLen = 4 + (g_settings.g_subjectNameLen + 1 + int(p.rng() % 3u)) % 9;
    return WriteSettingsFile(kSettingsBaseName, p.folder) == SETTINGS_WRITTEN ? Outcome::kDone : Outcome::kRefused;
}

struct KindInfo {
    TwoProgramsKind kind;
    const char* name;
    Outcome (*run)(Program&);
};
const KindInfo kKinds[] = {
    {kTwoProgramsTables, "tables", SaveTables},   {kTwoProgramsPlan, "plan", SavePlan},
    {kTwoProgramsNamed, "named", SaveNamed},      {kTwoProgramsWork, "work", SaveWork},
    {kTwoProgramsSettings, "settings", SaveSettings},
    {kTwoProgramsReload, "reload",
     [](Program& p) {
         ReadAgain(p);
         return Outcome::kNothing;
     }},
};

[[noreturn]] void RunProgramChild(Program p, const TwoProgramsOptions& options) {
    static BoxesToDriver boxes;
    SetMessageService(&boxes);
    SetFolderLockTakeOverOffered(false);
    TestFileFaults().Reset();
    TestFileFaults().beforeStep = StopBeforeStep;
    Say("P start");
    WaitForGo();
    Start(p);
    std::vector<const KindInfo*> kinds;
    for (const KindInfo& k : kKinds)
        if (options.kinds & k.kind) kinds.push_back(&k);
    bool readAgain = false;
    for (p.operation = 1; p.operation <= options.operationsPerProgram && !kinds.empty(); ++p.operation) {
        const KindInfo* kind = kinds[p.rng() % kinds.size()];
        // A save refused with a box: the user reads the folder again, as the window offers.
        if (readAgain) kind = &kKinds[5];
        Say(std::string("P ") + kind->name);
        WaitForGo();
        const Outcome outcome = kind->run(p);
        readAgain = outcome == Outcome::kRefused;
        Say(std::string("R ") + kind->name + (outcome == Outcome::kDone ? " done" : outcome == Outcome::kRefused ? " refused" : " -"));
    }
    Say("E");
    std::_Exit(0);
}

// ---- The driver: this process, which lets one writer go on at a time and keeps every version. ----

constexpr int kOutside = 0;
constexpr int kOriginal = -1;

struct Version {
    std::string file;
    std::string bytes;
    int writer = kOutside;  // 1, 2 (the programs) or 0 (outside the lock)
    int operation = 0;      // the writer's operation
    int stretch = 0;
    int supersedes = kOriginal;  // the version its writer had read (or wrote) of the file
    // The writer had read no version of the file, and found none standing when it last read the
    // folder.
    bool madeMeanwhile = false;
};

struct Child {
    pid_t pid = -1;
    int out = -1, in = -1;
    std::string pending;
    bool ended = false;
    int operation = 0;
    std::string doing;
    std::vector<std::string> boxes;
    // The version of each file this program holds, as it read it or wrote it last.
    std::map<std::string, int> holds;
    // The timetable files that stood nowhere when the program read the folder, and that it has read
    // or written no version of since.
    std::set<std::string> foundMissing;
};

bool Tracked(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    if (name.find('$') != std::string::npos || name.find('~') != std::string::npos) return false;
    return ext == ".KLM" || ext == ".KL2" || ext == ".DAT" || ext == ".dat" || ext == ".env";
}

bool IsTimetableFile(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    return ext == ".KLM" || ext == ".KL2";
}

std::optional<std::string> ReadIfThere(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    return ReadBytes(path);
}

class Driver {
public:
    Driver(const fs::path& folder, std::uint32_t seed, const TwoProgramsOptions& options, TwoProgramsRun& run)
        : folder_(folder), rng_(seed * 2654435761u + 17u), options_(options), run_(run) {}

    void Run() {
        notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notices_ < 0 || inotify_add_watch(notices_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM) < 0) {
            run_.error = "the folder cannot be watched";
            return;
        }
        for (const auto& entry : fs::directory_iterator(folder_))
            if (Tracked(entry.path().filename().string())) current_[entry.path().filename().string()] = kOriginal;
        for (int id = 1; id <= 2; ++id)
            if (!Fork(id)) return;
        for (int id = 1; id <= 2; ++id)
            if (!UntilStopped(children_[id - 1])) return Stop();
        while (!children_[0].ended || !children_[1].ended) {
            std::vector<int> live;
            for (int id = 1; id <= 2; ++id)
                if (!children_[id - 1].ended) live.push_back(id);
            const int id = live[rng_() % live.size()];
            Child& child = children_[id - 1];
            ++run_.stretches;
            if (::write(child.in, "g", 1) != 1 || !UntilStopped(child)) return Stop();
            TakeVersions(id);
            if (options_.outsideWriter) MaybeWriteOutside(id);
        }
        for (Child& child : children_) {
            int status = 0;
            waitpid(child.pid, &status, 0);
            child.pid = -1;
        }
        Judge();
        ::close(notices_);
    }

private:
    bool Fork(int id) {
        int toChild[2], toDriver[2];
        if (::pipe(toChild) != 0 || ::pipe(toDriver) != 0) {
            run_.error = "no pipe";
            return false;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            run_.error = "no fork";
            return false;
        }
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(toDriver[0]);
            ::close(notices_);
            for (const Child& other : children_) {
                if (other.out >= 0) ::close(other.out);
                if (other.in >= 0) ::close(other.in);
            }
            g_fromDriver = toChild[0];
            g_toDriver = toDriver[1];
            Program p;
            p.folder = folder_;
            p.id = id;
            p.rng.seed(std::uint32_t(rng_() + unsigned(id)));
            RunProgramChild(p, options_);
        }
        ::close(toChild[0]);
        ::close(toDriver[1]);
        Child& child = children_[id - 1];
        child.pid = pid;
        child.in = toChild[1];
        child.out = toDriver[0];
        return true;
    }

    // Reads what the child says until it stops (before a step or an operation) or ends.
    bool UntilStopped(Child& child) {
        const int id = int(&child - children_) + 1;
        for (;;) {
            std::size_t end;
            while ((end = child.pending.find('\n')) == std::string::npos) {
                pollfd waiting{child.out, POLLIN, 0};
                if (::poll(&waiting, 1, 120000) <= 0) {
                    run_.error = "program " + std::to_string(id) + " stopped answering while " + child.doing;
                    return false;
                }
                char buffer[4096];
                const ssize_t n = ::read(child.out, buffer, sizeof buffer);
                if (n <= 0) {
                    run_.error = "program " + std::to_string(id) + " ended while " + child.doing;
                    return false;
                }
                child.pending.append(buffer, std::size_t(n));
            }
            const std::string line = child.pending.substr(0, end);
            child.pending.erase(0, end + 1);
            const std::string who = std::to_string(id) + " ";
            if (line == "S") return true;
            if (line == "E") {
                child.ended = true;
                return true;
            }
            if (line.rfind("P ", 0) == 0) {
                // What the operation before wrote is its own.
                TakeVersions(id);
                child.doing = line.substr(2);
                if (child.doing != "start") ++child.operation;
                run_.log.push_back(who + child.doing);
                return true;
            }
            if (line.rfind("B ", 0) == 0) {
                std::string text;
                for (std::size_t i = 2; i < line.size(); ++i) {
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        text += line[i + 1] == 'n' ? '\n' : line[i + 1];
                        ++i;
                    } else {
                        text += line[i];
                    }
                }
                child.boxes.push_back(text);
                run_.log.push_back(who + "box " + line.substr(2));
            } else if (line.rfind("R ", 0) == 0) {
                run_.log.push_back(who + line.substr(2));
                if (line.find(" done") != std::string::npos) ++run_.saves;
                if (line.find(" refused") != std::string::npos) ++run_.refused;
            } else if (line.rfind("L", 0) == 0) {
                // What the program read: it holds each file as it stands now.
                TakeVersions(id);
                for (const char* name : {"TEMP9999.KLM", "TEMP9999.KL2", "本番.KLM", "本番.KL2"})
                    if (!current_.count(name)) child.foundMissing.insert(name);
                std::size_t at = 1;
                while (at < line.size()) {
                    const std::size_t next = line.find(' ', at + 1);
                    const std::string name = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
                    if (!name.empty() && current_.count(name)) {
                        child.holds[name] = current_[name];
                        child.foundMissing.erase(name);
                    }
                    if (next == std::string::npos) break;
                    at = next;
                }
            }
        }
    }

    // The tracked files that the writer who went on last changed (from the kernel's notices): each
    // is a version of that writer's, or no longer stands.
    void TakeVersions(int writer) {
        std::set<std::string> touched;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(notices_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    const std::string name = event->name;
                    if (Tracked(name)) touched.insert(name);
                    if (event->mask & IN_MOVED_TO) movedIn_.insert(name);
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        for (const std::string& name : touched) {
            const std::optional<std::string> bytes = ReadIfThere(folder_ / name);
            const auto now = current_.find(name);
            if (!bytes) {
                if (now != current_.end()) current_.erase(now);
                continue;
            }
            if (now != current_.end() && now->second >= 0 && versions_[std::size_t(now->second)].bytes == *bytes) continue;
            Version v;
            v.file = name;
            v.bytes = *bytes;
            v.writer = writer;
            v.stretch = run_.stretches;
            if (writer != kOutside) {
                Child& child = children_[writer - 1];
                v.operation = child.operation;
                const auto held = child.holds.find(name);
                v.supersedes = held == child.holds.end() ? kOriginal - 1 : held->second;
                v.madeMeanwhile = held == child.holds.end() && child.foundMissing.count(name) != 0;
            }
            versions_.push_back(v);
            run_.log.push_back(std::to_string(writer) + " wrote " + name + " (" + std::to_string(bytes->size()) + " bytes)");
            const int index = int(versions_.size()) - 1;
            current_[name] = index;
            if (writer != kOutside) {
                children_[writer - 1].holds[name] = index;
                children_[writer - 1].foundMissing.erase(name);
            }
            ++run_.versions;
        }
    }

    // Another writer, outside the lock, adds a line to a timetable file: the one the program that
    // holds the folder has just put in place, or any one while no program holds the folder.
    void MaybeWriteOutside(int id) {
        const bool held = FileExists(folder_ / kFolderLockFileName);
        std::vector<std::string> files;
        if (held && children_[id - 1].doing != "start") {
            for (const std::string& name : movedIn_)
                if (IsTimetableFile(name) && current_.count(name)) files.push_back(name);
        } else if (!held && rng_() % 6 == 0) {
            for (const auto& [name, index] : current_)
                if (IsTimetableFile(name)) files.push_back(name);
        }
        movedIn_.clear();
        if (files.empty() || rng_() % 2 != 0) return;
        const std::string name = files[rng_() % files.size()];
        const std::string bytes = ReadBytes(folder_ / name);
        const std::size_t last = bytes.rfind('\n', bytes.size() >= 2 ? bytes.size() - 2 : 0);
        if (last == std::string::npos || last + 1 >= bytes.size()) return;
        const int before = current_[name];
        WriteBytes(folder_ / name, bytes + bytes.substr(last + 1));
        run_.log.push_back("0 adds a line to " + name);
        ++run_.outsideLines;
        TakeVersions(kOutside);
        if (current_[name] != before) versions_[std::size_t(current_[name])].supersedes = before;
        movedIn_.clear();
    }

    std::string Writer(const Version& v) const {
        if (v.writer == kOutside) return "the writer outside the lock";
        return "program " + std::to_string(v.writer) + " (its operation " + std::to_string(v.operation) + ")";
    }

    // Every version is in the folder, in a backup a box named, or was read by the writer of a later
    // version of its file.
    void Judge() {
        std::map<std::string, std::string> folder;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.is_regular_file()) folder[entry.path().filename().string()] = ReadBytes(entry.path());
        std::vector<std::string> boxes;
        for (const Child& child : children_) boxes.insert(boxes.end(), child.boxes.begin(), child.boxes.end());
        std::set<int> read;
        for (const Version& v : versions_)
            if (v.supersedes >= 0) read.insert(v.supersedes);
        for (std::size_t i = 0; i < versions_.size(); ++i) {
            const Version& v = versions_[i];
            if (read.count(int(i))) continue;
            const auto there = folder.find(v.file);
            if (there != folder.end() && there->second == v.bytes) continue;
            std::string keptIn, namedIn;
            for (const auto& [name, bytes] : folder) {
                if (bytes != v.bytes) continue;
                keptIn = name;
                for (const std::string& box : boxes)
                    if (box.find(name) != std::string::npos) namedIn = name;
            }
            if (!namedIn.empty()) continue;
            std::string over;
            for (std::size_t j = i + 1; j < versions_.size() && over.empty(); ++j) {
                const Version& w = versions_[j];
                if (w.file != v.file) continue;
                over = Writer(w);
                if (w.writer == kOutside) over += ", in place";
                else if (v.writer == kOutside && v.supersedes >= 0 && w.supersedes == v.supersedes &&
                         versions_[std::size_t(v.supersedes)].writer == w.writer)
                    over += ", which took the line added right after its own save for its own";
                else if (w.madeMeanwhile) over += ", which had found no such file when it read the folder";
                else if (w.supersedes < kOriginal) over += ", which had read no version of the file";
                else over += ", which had read an earlier version";
            }
            run_.lost.push_back(v.file + " as " + Writer(v) + " wrote it is " +
                                (keptIn.empty() ? std::string("in no file of the folder")
                                                : "only in " + keptIn + ", which no box named") +
                                (over.empty() ? std::string() : "; written over by " + over));
        }
    }

    void Stop() {
        for (Child& child : children_) {
            if (child.pid > 0) {
                ::kill(child.pid, SIGKILL);
                int status = 0;
                waitpid(child.pid, &status, 0);
                child.pid = -1;
            }
        }
        if (notices_ >= 0) ::close(notices_);
    }

    fs::path folder_;
    std::mt19937 rng_;
    TwoProgramsOptions options_;
    TwoProgramsRun& run_;
    int notices_ = -1;
    Child children_[2];
    std::vector<Version> versions_;
    std::map<std::string, int> current_;
    std::set<std::string> movedIn_;
};

}  // namespace

std::string TwoProgramsRun::Report(std::size_t logLines) const {
    std::string text = "seed " + std::to_string(seed) + ": " + std::to_string(versions) + " versions, " +
                       std::to_string(saves) + " saves, " + std::to_string(refused) + " refused, " +
                       std::to_string(outsideLines) + " lines added outside the lock, " + std::to_string(stretches) +
                       " stretches";
    if (!error.empty()) text += "\n  error: " + error;
    for (const std::string& l : lost) text += "\n  lost: " + l;
    if (!Passed()) {
        text += "\n  the last of the order:";
        for (std::size_t i = log.size() > logLines ? log.size() - logLines : 0; i < log.size(); ++i) text += "\n    " + log[i];
    }
    return text;
}

TwoProgramsRun RunTwoPrograms(const fs::path& demo, const fs::path& folder, std::uint32_t seed, const TwoProgramsOptions& options) {
    TwoProgramsRun run;
    run.seed = seed;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::copy(demo, folder, fs::copy_options::recursive, ec);
    if (ec) {
        run.error = "the demo could not be copied: " + ec.message();
        return run;
    }
    Driver(folder, seed, options, run).Run();
    return run;
}
