#pragma once
// The class file KLMCLAB0.DAT (each class with its grade) and the room file KLMROMB0.DAT (each room
// with the lessons and the grades it can hold in one period). The names of both live in the code
// dictionary: a class or room whose code has no dictionary entry is not loaded.
//
// Class line: class code, ",", grade code (21 bytes; 11 with the 5-byte codes of type 1/4).
// Room line: room code, ",", simultaneous lessons (3), ",", simultaneous grades (3) (18 bytes;
// 13 with 5-byte codes, and the oldest 5-byte lines end after the lessons).
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kClassFileBase[] = "KLMCLAB0";
inline constexpr char kClassCaption[] = "クラス情報";
inline constexpr char kRoomFileBase[] = "KLMROMB0";
inline constexpr char kRoomCaption[] = "教室情報";

// Loaders: the results of LoadDataFileWith (data/files/data_file.h); a damaged line is left out, and so is
// a record whose code has no dictionary entry (3). The modified flag is set after a type-1 file.
[[nodiscard]] int LoadClasses(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int LoadRooms(const fs::path& folder, const std::string& baseName);
// Savers: 0 written, 1 not written (writing refused or the temporary file not creatable), 2 write
// error. Every record whose code begins "C" (or "R") in table order, in the layout that
// g_fileFormatType chooses.
[[nodiscard]] int SaveClasses(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveRooms(const fs::path& folder, const std::string& baseName);

// True when a line of length bytes of a file of the given format type is a complete class (room)
// line: codes of their kinds (none codes included), commas and numbers in place, nothing cut short
// and nothing after it but blanks. Files of types 0, 2, 3 and 4 hold none. line is a blank-padded
// window of kDataLineWidth bytes.
bool IsClassLine(const char* line, int formatType, int length);
bool IsRoomLine(const char* line, int formatType, int length);

// Fill a record from its line (5-byte codes widened in type 1); the counters are cleared.
// 1 when the line had the old 5-byte layout, else 0.
int ParseClassLine(ClassRec& record, const char* line, int formatType);
int ParseRoomLine(RoomRec& record, const char* line, int formatType);
// Compose the line of a record in the layout that g_fileFormatType writes, without line end, into
// a buffer of at least kDataLineWidth bytes (terminated); the line's length.
int FormatClassLine(const ClassRec& record, char* line);
int FormatRoomLine(const RoomRec& record, char* line);
