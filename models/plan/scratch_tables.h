#pragma once
// Tables of another folder read for a moment without losing what memory holds: the hour counts read
// the lessons, special subjects and pieces of every period, and the plan-and-actual screens read
// the whole year's master lists while a period is current. For the life of the object the data
// files named are loaded from the folder into the tables; on every path out, the tables (unsaved
// edits included), their load marks, the change flags and the folders are put back exactly as they
// were. Nothing is saved or reloaded from disk to get back, and a load never writes (a missing
// .DAT is not brought back from its .BAK).
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

namespace fs = std::filesystem;

class ScopedScratchTables {
public:
    // Loads the data files of the loader's numbers from folder, in the order given.
    ScopedScratchTables(const fs::path& folder, std::initializer_list<int> loadNumbers);
    ~ScopedScratchTables();
    ScopedScratchTables(const ScopedScratchTables&) = delete;
    ScopedScratchTables& operator=(const ScopedScratchTables&) = delete;

    // True when every file loaded whole (result 0).
    [[nodiscard]] bool LoadedWhole() const { return loadedWhole_; }

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    bool loadedWhole_ = true;
};

// Runs work with the whole year's tables of the loader's numbers in memory: those of the data
// folder, read as scratch tables while a period is current; the tables in memory themselves while
// the whole year is current (with whatever edits they hold). Marks and other changes that work
// makes to scratch tables go with them.
void WithWholeYearTables(std::initializer_list<int> loadNumbers, const std::function<void()>& work);
