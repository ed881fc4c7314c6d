#pragma once
// The piece file KLMPIEB0.DAT: one line per row of the piece table, a head line per piece and one
// "CONT" line per further class that shares it.
//
// Line layouts by format type (heads and rows alike):
//   types 5 and above, 62 bytes: the row's 0-based position 0-9 (written, never read), piece code
//     11-20, kind 22-23 (2 digits, blank from 100 on), kind 25-27 (3 digits, always written; when
//     not blank it replaces the 2-digit kind), three blanks 29-31, lesson or special-subject code 33-42, share
//     count 44-46, class code 48-57, three blanks 59-61;
//   type 1 (read) / 4 (written), 47 bytes: position 0-4, piece code 6-15 (read as 5 bytes), kinds
//     17-18 and 20-22, blanks 24-26, lesson code 28-32, share count 34-36, class code 38-42,
//     blanks 44-46.
// Files of types 0, 2, 3 and 4 hold no pieces.
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kPieceFileBase[] = "KLMPIEB0";
inline constexpr char kPieceCaption[] = "コマ情報";
// Longest line the writer composes, without its line end.
inline constexpr int kPieceLineMax = 62;

// Fills a head from a line (read in a window of at least 62 bytes): codes, kind, share count, the
// lesson (or, for a "J" code, special-subject) index and the class index, flags 0, and the
// staff-row count. 1 parsed; -1 when the class code names no class (the record is then not to be
// kept). The kind is left as read.
int ParsePieceLine(PieceRec& record, const char* line, int formatType);
// Fills a CONT row: share count, lesson code, class code and class index; kind, lesson index and
// flags 0.
void ParsePieceContLine(PieceRec& record, const char* line, int formatType);
// Composes the record's line for g_fileFormatType with the row's 0-based position into the buffer
// (at least kPieceLineMax + 1 bytes), terminated, without line end; returns its length.
int FormatPieceLine(const PieceRec& record, char* line, int position);

// Reads the file into g_pieces. A head line ("P" at the piece code and "C" at the class code)
// whose class is known takes the CONT rows after it up to its share count; a line with "P" at the
// piece code, the end of the file or the end of the table ends them early, and the head's share
// count becomes the number of rows read. Kinds up to 10 are computed again. 0 loaded; 1 file
// missing or empty; 2 not a data file; -1 the capacity stopped the load (the records read so far
// stay) or no memory. The modified flag is set after a complete type-1 load, else cleared.
[[nodiscard]] int LoadPieces(const fs::path& folder, const std::string& baseName);
// Reads the file as LoadPieces does into rows of the caller's own, leaving the tables in memory as
// they are: the same lines are taken (a piece of a class that the tables in memory do not hold is
// dropped), the piece table's capacity stops the read at the same line, and the result is the same.
// The rows keep the kinds as read and name no lesson row of the tables in memory (lessonIndex and
// staff-row count 0).
[[nodiscard]] int ReadPieceRows(const fs::path& folder, const std::string& baseName, std::vector<PieceRec>& rows);
// Writes every row of the table in order. 0 written; 1 not written (writing refused or no
// temporary file); 2 write error.
[[nodiscard]] int SavePieces(const fs::path& folder, const std::string& baseName);
