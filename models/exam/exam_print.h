#pragma once
// The pages of the printed exam timetable: the grid is cut into pages of whole slot columns and
// whole rows, column pages outside and row pages inside.
#include <string>

// What the page layout is computed from, in printer units.
struct ExamPrintInput {
    int charWidth = 0;   // average character width of the print font
    int lineHeight = 0;  // text height plus external leading
    int pageWidth = 0;   // physical page
    int pageHeight = 0;
    int cellChars = 0;   // cell width in characters (the wider of the two lines)
    int printerDpiX = 0, printerDpiY = 0;  // resolutions of the printer and of the screen
    int screenDpiX = 0, screenDpiY = 0;
    int slotCount = 0;   // g_examSlotCount
    int rowCount = 0;    // classes or teachers
};

struct ExamPageLayout {
    int left = 0, top = 0;
    int columnWidth = 0, rowHeight = 0;
    int slotsPerPage = 0, rowsPerPage = 0;
    int columnPages = 0, rowPages = 0;
    int pages = 0;       // columnPages x rowPages
};

// Shown instead of a print in which no slot column or no row fits on a page.
inline constexpr char kExamPageTooSmallText[] = "用紙が小さすぎるため印刷できません。";

// Lays the grid out on pages. 0, or -1 when a page holds no slot or no row, or a resolution is 0
// (the print is refused then; layout.pages is 0).
int ComputeExamPageLayout(const ExamPrintInput& input, ExamPageLayout& layout);
// First slot and first row of page k (1-based); false when there is no such page.
bool ExamPageOrigin(const ExamPageLayout& layout, int page, int& firstSlot, int& firstRow);
// The page header line (Shift-JIS, 79 bytes): the program's name, the date YY/MM/DD, the time
// HH:MM and the page number right-aligned in four characters.
std::string ExamPageHeader(const std::string& dateYyyyMmDd, const std::string& timeHhMm, int page);

struct ExamGridView;
struct ListPrintJob;
// The print job of the exam grid as the screen shows it (its row kind and display settings), on
// landscape A4: pages of whole slots and rows, each headed by ExamPageHeader; the 計 column on the
// pages of the last slots. A page that holds no slot or no row gives no page (after a message).
ListPrintJob MakeExamPrintJob(const ExamGridView& screen);
