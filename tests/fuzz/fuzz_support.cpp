#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "data/host/clock.h"
#include "data/host/message_service.h"
#include "platform/program_start.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/small_capacities.h"

namespace fuzz {
namespace {

// Loaders may show a box (no memory); a run of millions of inputs must not print one each time.
class SilentMessages : public IMessageService {
public:
    int Show(const std::string&, const std::string&, unsigned) override { return IDOK; }
};

// The folders of this process, removed when it ends.
class WorkRoot {
public:
    WorkRoot() {
        root_ = Base() / ("kelmor-fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(root_ / "tmp");
        // The import and the other operations that work in a temporary folder of their own sync
        // what they write there too: it lies in memory with the rest.
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    ~WorkRoot() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& path() const { return root_; }

private:
    // Every save syncs its file and folder: in memory (/dev/shm) that costs nothing, on a disk it
    // would cost most of the time of a run.
    static fs::path Base() {
        if (const char* chosen = std::getenv("KELMOR_FUZZ_TMP")) return chosen;
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return fs::temp_directory_path();
    }

    fs::path root_;
};

WorkRoot& Root() {
    static WorkRoot root;
    return root;
}

void EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder);
        return;
    }
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path());
    for (const auto& p : entries) fs::remove_all(p);
}

std::string Escaped(const std::string& bytes) {
    std::string out;
    char hex[5];
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "\\n\n";
        } else if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void SetCode(char (&code)[CODE_LEN], char kind, int number) {
    char text[CODE_LEN + 1];
    std::snprintf(text, sizeof text, "%c%04d00000", kind, number);
    std::memcpy(code, text, CODE_LEN);
}

template <typename Rec>
void FillTable(ZeroedVector<Rec>& table, int& count, char kind) {
    count = 0;
    for (int n = 1; n <= kKnownCodes && std::size_t(n) <= table.size(); ++n) {
        Rec r{};
        SetCode(r.code, kind, n);
        table[std::size_t(count++)] = r;
    }
}

}  // namespace

fs::path FreshFolder(const std::string& name) {
    fs::path folder = Root().path() / name;
    EmptyFolder(folder);
    return folder;
}

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) Fail("cannot write " + path.string());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    WriteFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void CopyFile(const fs::path& from, const fs::path& to) {
    for (;;) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec) return;
        if (ec != std::errc::interrupted)
            Fail("cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    }
}

void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) CopyFile(e.path(), to / e.path().filename());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::pair<std::string, std::string>> FilesOf(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), ReadFile(e.path()));
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// The tables right after their allocation, per level, and the memory that each level's tables
// are copied into. A fresh allocation for every input would spend most of the run in the
// allocator; copying the allocated state into memory kept from the last input gives the same
// state at a fraction of the cost.
struct AllocatedState {
    bool made = false;
    SettingsState settings;
    StoreState store;
    GridState grid;
    ConstTextState texts;
    StoreState storeMemory;
    GridState gridMemory;
};

AllocatedState& AllocatedStateOf(int edition) {
    static AllocatedState states[2];
    return states[edition == EDITION_JUNIOR_HIGH ? 1 : 0];
}

int g_tablesEdition = 0;  // the level whose memory g_store and g_grid hold now; 0 for none

void Allocate(int edition) {
    SetSmallCapacities(edition);
    InitConstantTexts();
    if (InitDataTables() != 0) Fail("the small tables could not be allocated");
}

}  // namespace

void ResetState() {
    static SilentMessages messages;
    static const FixedClock clock(LocalDateTime{2024, 4, 1, 9, 0, 0});
    SetMessageService(&messages);
    SetClock(&clock);
    // The tables' memory is kept for the next allocation of the same level.
    if (g_tablesEdition != 0) {
        AllocatedState& last = AllocatedStateOf(g_tablesEdition);
        std::swap(g_store, last.storeMemory);
        std::swap(g_grid, last.gridMemory);
        g_tablesEdition = 0;
    }
    ResetAllState();
}

void AllocateSmallTables(int edition) {
    ResetState();
    AllocatedState& state = AllocatedStateOf(edition);
    if (!state.made) {
        Allocate(edition);
        state.settings = g_settings;
        state.store = g_store;
        state.grid = g_grid;
        state.texts = g_texts;
        state.made = true;
    } else {
        std::swap(g_store, state.storeMemory);
        std::swap(g_grid, state.gridMemory);
        g_store = state.store;
        g_grid = state.grid;
        g_settings = state.settings;
        g_texts = state.texts;
    }
    g_tablesEdition = edition;
}

void FillKnownCodes() {
    auto& d = g_store;
    std::vector<CodeDictRec> entries;
    for (char kind : {'A', 'C', 'E', 'G', 'J', 'L', 'M', 'Q', 'R', 'S', 'T', 'X'}) {
        for (int n = 1; n <= kKnownCodes + 1; ++n) {
            CodeDictRec e{};
            if (n > kKnownCodes) {
                e.code[0] = kind;
                std::memset(e.code + 1, '9', CODE_LEN - 1);
            } else {
                SetCode(e.code, kind, n);
            }
            std::memset(e.name, ' ', sizeof e.name);
            std::memcpy(e.name, e.code, 5);
            std::memset(e.abbreviation, ' ', sizeof e.abbreviation);
            entries.push_back(e);
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const CodeDictRec& a, const CodeDictRec& b) { return std::memcmp(a.code, b.code, CODE_LEN) < 0; });
    d.g_codeDictCount = 0;
    for (const auto& e : entries) {
        if (std::size_t(d.g_codeDictCount) >= d.g_codeDict.size()) break;
        d.g_codeDict[std::size_t(d.g_codeDictCount++)] = e;
    }
    FillTable(d.g_teachers, d.g_teacherCount, CODE_KIND_TEACHER);
    FillTable(d.g_classes, d.g_classCount, CODE_KIND_CLASS);
    FillTable(d.g_rooms, d.g_roomCount, CODE_KIND_ROOM);
    FillTable(d.g_grades, d.g_gradeCount, CODE_KIND_GRADE);
    FillTable(d.g_duties, d.g_dutyCount, CODE_KIND_DUTY);
    FillTable(d.g_meetings, d.g_meetingCount, CODE_KIND_MEETING);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "\n*** %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void RequireSame(const std::string& first, const std::string& second, const std::string& what) {
    if (first == second) return;
    std::fprintf(stderr, "\n--- first ---\n%s\n--- second ---\n%s\n", Escaped(first).c_str(), Escaped(second).c_str());
    Fail(what);
}

}  // namespace fuzz

// libFuzzer calls this once before the first input, where a program's main() would start it; the
// corpus runner (standalone_main.cpp) starts it itself.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartProgram();
    return 0;
}
