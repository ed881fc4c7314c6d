/*
 * Converts the print format between its struct, a fixed-size byte image and the bytes on disk.
 * Writing goes from struct to image to line-end encoding to WritePlanFile; reading goes the
 * opposite way, laid over an image of the struct's current values. A caller that wants defaults
 * for a missing or short file therefore has to set them before ReadCurriculumFormat. The mode
 * picks only the file name; the layout is the same for both.
 */
#include "models/plan/curriculum_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "models/plan/plan_file_writer.h"

static_assert(std::endian::native == std::endian::little, "the format image is copied as little-endian");

namespace {

// A page record of 316 bytes and its 140-byte block make 456. Six of them end at 2736, where the
// 36-byte display block brings the image to 2772.
constexpr int kPageStride = 456;
constexpr int kDisplayOffset = 2736;
// Long and short side in mm: A4, B5, B4, A3.
constexpr int kPaperSizes[4][2] = {{297, 210}, {257, 182}, {364, 257}, {420, 297}};

}  // namespace

const char* CurriculumFormatFileName(int mode) {
    return mode == CURRICULUM_RESULTS_FORMAT ? kCurriculumResultsFormatFile : kCurriculumFormatFile;
}

void CurriculumPaperSize(int paperKind, int orientation, int& height, int& width) {
    // Kinds outside the table, PAPER_FREE among them, take the A4 row, which also keeps the index
    // in range.
    const int kind = paperKind >= PAPER_A4 && paperKind <= PAPER_A3 ? paperKind : PAPER_A4;
    const int longSide = kPaperSizes[kind][0], shortSide = kPaperSizes[kind][1];
    height = orientation == 0 ? longSide : shortSide;
    width = orientation == 0 ? shortSide : longSide;
}

void SetCurriculumPageDefaults(CurriculumFormat& format, const char (&dispFontName)[30], const LOGFONTA& font12) {
    for (CurriculumPageRec& p : format.pages) {
        // reserved4 is carried over the reset; whatever is not set below, the title text included,
        // becomes zero.
        const std::int32_t reserved = p.reserved4;
        p = CurriculumPageRec{};
        p.reserved4 = reserved;
        p.paperKind = PAPER_A4;
        p.orientation = 0;
        CurriculumPaperSize(PAPER_A4, 0, p.paperHeight, p.paperWidth);
        p.rowsPerPage = 52;
        p.charsPerLine = 84;
        p.topMargin = p.bottomMargin = p.leftMargin = p.rightMargin = 10;
        p.eventsPerDay = p.eventLength = p.monthsShown = p.daysShown = 3;
        p.monthsPerPage = 3;
        p.classesPerPage = 5;
        std::memcpy(p.fontFace, dispFontName, sizeof p.fontFace);
        std::memcpy(p.monthFontFace, dispFontName, sizeof p.monthFontFace);
        p.fontPoints = p.monthFontPoints = 12;
        p.titleMode = TITLE_FIRST_PAGE;
        p.printFont = p.monthFont = font12;
    }
}

void SetCurriculumDisplayDefaults(CurriculumFormat& format) {
    CurriculumDisplayRec& d = format.display;
    d.showWeekRow = d.showDayRow = 1;
    d.weekWidth = 5;
    d.classWidth = 8;
    d.showConsecutive = d.showTermHours = d.showHours = 1;
    d.unitLabel = UNIT_LABEL_ABBREVIATION;
}

std::string CurriculumFormatImage(const CurriculumFormat& format) {
    std::string image(kCurriculumImageBytes, '\0');
    for (int i = 0; i < kCurriculumPageRecords; ++i) {
        std::memcpy(image.data() + kPageStride * i, &format.pages[std::size_t(i)], sizeof(CurriculumPageRec));
        std::memcpy(image.data() + kPageStride * i + int(sizeof(CurriculumPageRec)), format.extras[std::size_t(i)].data(),
                    format.extras[std::size_t(i)].size());
    }
    std::memcpy(image.data() + kDisplayOffset, &format.display, sizeof format.display);
    return image;
}

std::string EncodeCurriculumFormat(const std::string& image) {
    std::string bytes;
    bytes.reserve(image.size() + 64);
    for (char c : image) {
        // An image that already holds 0D 0A is stored as 0D 0D 0A; the reader drops just the
        // second 0D, which gives 0D 0A again.
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

int ReadCurriculumFormat(const fs::path& folder, int mode, CurriculumFormat& format) {
    std::string bytes;
    try {
        const fs::path path = ResolveExistingPath(folder, CurriculumFormatFileName(mode));
        if (!ReadWholeFile(path, bytes)) {
            if (!FileExists(path) && !PathHoldsNoFile(path)) NoteFileLoadedMissing(path);
            return 1;
        }
        NoteFileLoaded(path, bytes);
    } catch (const std::bad_alloc&) {
        // Running out of memory here is reported like a missing file, before format is touched.
        return 1;
    }
    // Starting from the current values lets a short file replace only its leading part.
    std::string image = CurriculumFormatImage(format);
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size() && n < image.size(); ++i) {
        // Only a 0x0D directly before 0x0A is dropped; a lone one, or one at the very end of the
        // file, is data. Bytes past the image size are ignored.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        image[n++] = bytes[i];
    }
    for (int i = 0; i < kCurriculumPageRecords; ++i) {
        std::memcpy(&format.pages[std::size_t(i)], image.data() + kPageStride * i, sizeof(CurriculumPageRec));
        std::memcpy(format.extras[std::size_t(i)].data(), image.data() + kPageStride * i + int(sizeof(CurriculumPageRec)),
                    format.extras[std::size_t(i)].size());
    }
    std::memcpy(&format.display, image.data() + kDisplayOffset, sizeof format.display);
    return 0;
}

PlanFileWrite WriteCurriculumFormat(const fs::path& folder, int mode, const CurriculumFormat& format) {
    // The caption of the dialog whose OK writes the format.
    constexpr char caption[] = "書式設定";
    try {
        return WritePlanFile(folder, CurriculumFormatFileName(mode), EncodeCurriculumFormat(CurriculumFormatImage(format)),
                             caption);
    } catch (const std::bad_alloc&) {
        return PlanFileWrite::kFailed;
    }
}
