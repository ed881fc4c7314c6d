#pragma once
// The print format of the curriculum display (print1.dat) and of the curriculum results
// (prinr1.dat): six page records, each followed by a 140-byte block carried unchanged, and one
// display block. Only the first page record is used; the others and the blocks are written back as
// read. The file is the 2772-byte image with line-end translation: every byte 0x0A of the image is
// stored as 0x0D 0x0A, and the reader turns each such pair back into 0x0A.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/host/draw_context.h"
#include "models/plan/plan_file_writer.h"

namespace fs = std::filesystem;

inline constexpr char kCurriculumFormatFile[] = "print1.dat";
inline constexpr char kCurriculumResultsFormatFile[] = "prinr1.dat";
inline constexpr int kCurriculumPageRecords = 6;
inline constexpr int kCurriculumImageBytes = 2772;

enum CurriculumFormatMode { CURRICULUM_DISPLAY_FORMAT = 0, CURRICULUM_RESULTS_FORMAT = 1 };
enum PaperKind { PAPER_A4 = 0, PAPER_B5, PAPER_B4, PAPER_A3, PAPER_FREE };
enum TitleMode { TITLE_EVERY_PAGE = 0, TITLE_FIRST_PAGE = 1, TITLE_NONE = 2 };
enum UnitLabel { UNIT_LABEL_NUMBER = 0, UNIT_LABEL_ABBREVIATION = 1, UNIT_LABEL_NAME = 2 };

// Integers little-endian 32-bit, as in the file.
struct CurriculumPageRec {
    std::int32_t paperKind;
    std::int32_t orientation;  // 0 portrait, 1 landscape
    std::int32_t paperHeight;  // mm
    std::int32_t paperWidth;
    std::int32_t rowsPerPage;
    std::int32_t charsPerLine;
    std::int32_t topMargin;
    std::int32_t bottomMargin;
    std::int32_t leftMargin;
    std::int32_t rightMargin;
    std::int32_t eventsPerDay;
    std::int32_t eventLength;
    std::int32_t monthsShown;
    std::int32_t daysShown;
    std::int32_t monthsPerPage;   // months printed side by side
    std::int32_t classesPerPage;  // class rows printed on a page
    char fontFace[30];
    char reserved1[2];
    std::int32_t fontPoints;
    char monthFontFace[30];
    char reserved2[2];
    std::int32_t monthFontPoints;
    std::int32_t titleMode;
    char titleText[50];  // zero-terminated, zero-padded
    char reserved3[2];
    LOGFONTA printFont;  // in screen units
    LOGFONTA monthFont;
    std::int32_t reserved4;
    bool operator==(const CurriculumPageRec&) const = default;
};
static_assert(sizeof(CurriculumPageRec) == 316);

struct CurriculumDisplayRec {
    std::int32_t showWeekRow;
    std::int32_t showDayRow;
    std::int32_t weekWidth;   // characters per week column, 5-20
    std::int32_t classWidth;  // characters of the class column, 5-8
    std::int32_t reserved;
    std::int32_t showConsecutive;
    std::int32_t showTermHours;
    std::int32_t showHours;
    std::int32_t unitLabel;
    bool operator==(const CurriculumDisplayRec&) const = default;
};
static_assert(sizeof(CurriculumDisplayRec) == 36);

struct CurriculumFormat {
    std::array<CurriculumPageRec, kCurriculumPageRecords> pages{};
    std::array<std::array<char, 140>, kCurriculumPageRecords> extras{};
    CurriculumDisplayRec display{};
    bool operator==(const CurriculumFormat&) const = default;
};

// The file of a mode.
const char* CurriculumFormatFileName(int mode);

// Paper height and width (mm) of a kind (0-4) and orientation; the free size takes the A4 pair.
void CurriculumPaperSize(int paperKind, int orientation, int& height, int& width);
// Every page record takes the defaults; the face names are the display font's name (at most 30
// bytes), both fonts the 12-point display font the caller made. Extras and display block stay.
void SetCurriculumPageDefaults(CurriculumFormat& format, const char (&dispFontName)[30], const LOGFONTA& font12);
// The display block takes its defaults; its reserved integer keeps its value.
void SetCurriculumDisplayDefaults(CurriculumFormat& format);

// The 2772-byte image and the bytes on disk.
std::string CurriculumFormatImage(const CurriculumFormat& format);
std::string EncodeCurriculumFormat(const std::string& image);

// Reads the mode's file of folder into format: what the file holds fills the image from its start,
// the rest keeps its values. 0 read, 1 missing (nothing changes).
[[nodiscard]] int ReadCurriculumFormat(const fs::path& folder, int mode, CurriculumFormat& format);
// Writes the mode's file as WritePlanFile does: kWritten (or writing switched off), kFailed when it
// could not be written (the old file as it was; the caller says so), kRefused when the user was told
// that another program holds the folder or changed the file.
[[nodiscard]] PlanFileWrite WriteCurriculumFormat(const fs::path& folder, int mode, const CurriculumFormat& format);
