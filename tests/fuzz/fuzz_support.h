#pragma once
// What every fuzz target of the data store shares: the work folders of the process, a fresh state
// with small allocated tables, a few known codes for the loaders to find, and the abort that
// libFuzzer (or the corpus runner) reports with the input that caused it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {

// A folder of this process (in /dev/shm, $KELMOR_FUZZ_TMP or the temporary folder), emptied (created when missing). The same
// name gives the same folder for the life of the process; every folder goes when the process ends.
// The temporary folder of the code under test ($TMPDIR) is one of them from the first call on.
fs::path FreshFolder(const std::string& name);

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size);
void WriteFile(const fs::path& path, const std::string& bytes);
// Copies a file over whatever stands at to; a copy that a signal interrupts (libFuzzer's timer
// signal) is made again. Fails on any other error.
void CopyFile(const fs::path& from, const fs::path& to);
// CopyFile of every regular file directly in from into the folder to.
void CopyFiles(const fs::path& from, const fs::path& to);
// The bytes of a file; "" when it cannot be read.
std::string ReadFile(const fs::path& path);
// The regular files directly in folder, each as its name and bytes, sorted by name.
std::vector<std::pair<std::string, std::string>> FilesOf(const fs::path& folder);

// The state of a fresh program: silent message boxes, a fixed clock, every global reset.
void ResetState();
// ResetState, then small capacities and the allocation of every table for the edition
// (EDITION_SENIOR_HIGH or EDITION_JUNIOR_HIGH); aborts when the allocation fails.
void AllocateSmallTables(int edition);
// Codes of kind letter and number 1 to kKnownCodes ("T000100000" ...) with their none codes in the
// dictionary, and the teachers, classes, rooms, grades, duties and meetings with those codes, so
// that the loaders that look codes up find some.
inline constexpr int kKnownCodes = 3;
void FillKnownCodes();

// The variant of a harness that serves several targets (the data file, the plan file, the format):
// the harness is compiled once, and each of its targets defines the number in a one-line source of
// its own (tests/fuzz/CMakeLists.txt).
extern const int kChoice;

// Reports a broken property of the code under test and aborts, so that the input is kept.
[[noreturn]] void Fail(const std::string& what);
// Fails with both texts shown (as bytes, escaped) when they differ.
void RequireSame(const std::string& first, const std::string& second, const std::string& what);

}  // namespace fuzz
