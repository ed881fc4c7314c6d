#pragma once
// What the printing screens share: the print preview of a screen's pages (印刷ﾌﾟﾚﾋﾞｭｰ), the
// preparation of a print (with the printer chosen in プリンタの設定 the print goes there without
// a dialog), the device-mode fields a print sets, the progress box of a running job with its
// 中 止 button, and the print set-up command.
#include <QDialog>
#include <QImage>
#include <functional>
#include <string>

#include "models/print/printer.h"
#include "shell/command_ids.h"

class QLabel;
class QPushButton;

// The pages of a screen's print, for the preview and the printer.
struct ScreenPrintSource {
    DevModeRec mode;  // paper and orientation of the pages
    // Made ready on the page's drawing context (fonts, rows a page): the page count.
    std::function<int(IDrawContext& dc)> begin;
    // Draws page n (from 1).
    std::function<void(IDrawContext& dc, int page)> drawPage;
    // Prints every page on the application's printer (印刷 of the preview): true when the pages
    // went to the printer, false when the print did not happen (no printer, the PDF file not
    // chosen, a failure or a stop).
    std::function<bool()> print;
};

// The preview window: one page at a time on the paper of the print, with 印刷, 次頁, 前頁, 拡大,
// 縮小 and 閉じる. It opens over the program's work area (where the screens sit), or the desktop's
// free area when that is too small, with the page scaled to fit the window; 拡大 and 縮小 step the zoom, which the next preview keeps. 印刷 closes the preview when
// the pages went to the printer and leaves it open when the print did not happen.
class CPrintPreviewDlg : public QDialog {
public:
    static constexpr int kDialogId = CMD_PRINT_PREVIEW;  // the dialog carries its command's id
    static constexpr int kNextButton = 1001;
    static constexpr int kPreviousButton = 1002;
    static constexpr int kPrintButton = 1003;
    static constexpr int kCloseButton = 1004;
    static constexpr int kPageLabel = 1005;
    static constexpr int kZoomInButton = 1006;
    static constexpr int kZoomOutButton = 1007;
    // Zoom 0 shows the whole page in the window, each step one and a half times larger.
    static constexpr int kMaxZoom = 2;

    CPrintPreviewDlg(QWidget* owner, ScreenPrintSource source);
    int PageCount() const { return pages_; }
    int Page() const { return page_; }
    int Zoom() const { return zoom_; }
    void ShowPage(int page);
    void SetZoom(int zoom);
    // Page n as the preview shows it, at dpi pixels per inch of the paper.
    QImage RenderPage(int page, int dpi = 96);
    // The page as the window shows it now.
    QSize ShownPageSize() const;
    // The area the page is shown in.
    QWidget* PageArea() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize PaperPixels(int dpi) const;
    QImage PrintableArea(int dpi) const;
    // The resolution at which the page fits the page area at zoom 0, times the zoom.
    int ShownDpi() const;
    void FitIntoScreen();
    // Where the preview opens, in global coordinates (its frame included).
    QRect WorkArea() const;

    ScreenPrintSource source_;
    class QScrollArea* area_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* pageText_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    int pages_ = 0;
    int page_ = 1;
    int zoom_ = 0;
    int shownDpi_ = 0;
};

// 印刷ﾌﾟﾚﾋﾞｭｰ of a screen: the preview of its pages (nothing without pages).
void ScreenOnFilePrintPreview(QWidget* owner, const ScreenPrintSource& source);
// Before a print: true when the application's printer can print (the printer chosen in
// プリンタの設定 without asking again; where the PDF file printer stands in for a missing system
// printer, after the .pdf file was chosen); without a printer the box
// "プリンタドライバが見つかりませんでした。" and false.
bool ScreenOnPreparePrinting(QWidget* owner = nullptr);
// The question before a print, "印字してもよろしいですか。" (Yes/No) with the caption given: true at
// Yes.
bool ConfirmPrint(const char* caption);
// The device mode a page is printed with: orientation, paper size and copies marked set (0x103).
DevModeRec ScreenOnPrepareDC(DevModeRec mode);

// The progress box of a running print: 印刷中. . . with 中 止; events pass while it prints.
class QtPrintJobHost : public IPrintJobHost {
public:
    explicit QtPrintJobHost(QWidget* owner);
    ~QtPrintJobHost() override;
    void BeginJob() override;
    void EndJob() override;
    void Pump() override;
    bool StopRequested() override { return stop_; }
    // The 中 止 button, as the user presses it.
    void PressStop() { stop_ = true; }
    QDialog* Box() const { return box_; }

private:
    QWidget* owner_;
    QDialog* box_ = nullptr;
    bool stop_ = false;
};

struct ListPrintJob;
// A list screen's 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ: its pages on the printer (with the progress box) or in the
// preview.
bool PrintListJob(QWidget* owner, const ListPrintJob& job);
void PreviewListJob(QWidget* owner, const ListPrintJob& job);
// 印刷 of the course detail, student subject and elective-group detail screens: asks
// "印字してもよろしいですか。" (caption "選択群詳細設定") and prints the job at Yes.
void ScreenOnFilePrintConfirm(QWidget* owner, const ListPrintJob& job);
// The master lists by their screen code.
void PrintMasterList(QWidget* owner, int screen);
void PreviewMasterList(QWidget* owner, int screen);
