#pragma once
// The four plain code lists whose names live in the code dictionary: grades (KLMGRAB0.DAT),
// school duties (KLMAFFB0.DAT), meetings (KLMMEEB0.DAT) and subject areas (KLMSBJB0.DAT). One
// line per code: 10 bytes, or 5 in the old layout (read as type 1, written as type 4). After each
// save the list is copied into the other periods' folders, like the dictionary.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Kinds of code list.
inline constexpr int CODE_LIST_GRADES = 1;
inline constexpr int CODE_LIST_DUTIES = 2;
inline constexpr int CODE_LIST_MEETINGS = 3;
inline constexpr int CODE_LIST_SUBJECT_AREAS = 4;

inline constexpr char kGradeBaseName[] = "KLMGRAB0";
inline constexpr char kDutyBaseName[] = "KLMAFFB0";
inline constexpr char kMeetingBaseName[] = "KLMMEEB0";
inline constexpr char kSubjectAreaBaseName[] = "KLMSBJB0";

// Reads the list of a kind. A line is taken when it begins with the kind's letter and is not the
// none code; its code is kept only when the dictionary knows it. Without a subject-area file the
// subject areas are the dictionary's S codes and are marked modified. 0 read; 1 no file (grades,
// duties, meetings) or an empty file, or an unknown kind; 2 not a data file; -1 the capacity
// stopped the load (the codes read so far stay) or no memory. A type-1 file marks the list modified.
[[nodiscard]] int LoadCodeTable(const fs::path& folder, const std::string& baseName, int kind);
// Writes the list of a kind in table order, then copies the file into the other periods' folders.
// 0 written; 1 writing refused, .$$$ not creatable or unknown kind; 2 write error (the old file
// stays, the list stays modified).
[[nodiscard]] int SaveCodeTable(const fs::path& folder, const std::string& baseName, int kind);

[[nodiscard]] int LoadGrades(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveGrades(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int LoadDuties(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveDuties(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int LoadMeetings(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveMeetings(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int LoadSubjectAreas(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveSubjectAreas(const fs::path& folder, const std::string& baseName);
