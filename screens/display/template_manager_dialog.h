#pragma once
// 書式テンプレート管理 (dialog 357): the templates of a print kind as a strip of pictures, a preview
// page by page of how the selected one prints the current timetable, and its print, edit and
// delete (models/print/template_manager.h).
#include <array>
#include <string>

#include <QDialog>
#include <QImage>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"
#include "models/print/template_manager.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// One picture button of the strip.
class CTemplatePictureButton;

class CTemplateManagerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 357;
    static constexpr int kTitle = 1001;
    static constexpr int kFirstPage = 1002, kPreviousPage = 1003, kPageEdit = 1004, kPageCount = 1005;
    static constexpr int kShowPage = 1006, kNextPage = 1007, kLastPage = 1008, kZoom = 1009;
    static constexpr int kPreview = 1010;
    static constexpr int kFirstStrip = 1020;  // 1020..1035: the sixteen template buttons
    static constexpr int kStripBar = 1040;
    static constexpr int kPrint = 1050, kEdit = 1051, kDelete = 1052, kCancel = 2;
    static constexpr int kVisibleButtons = 5;
    static constexpr int kStripPositions = 11;

    // mode 0 manages, 1 prints (no 削除).
    CTemplateManagerDlg(QWidget* owner, int screen, int mode, const std::string& currentName, int week);
    // false when the kind or the week was refused (told): the dialog is not to be shown.
    bool Opened() const { return opened_; }
    int DoModal();
    CTemplateManagerModel& Model() { return model_; }
    // After the dialog: the name the view takes and the selected template's records (its margins
    // less the printer's); false when there is none.
    std::string SelectedName() { return model_.Templates().GetSelectedName(); }
    bool SelectedRecords(DisplayLayoutRec& layout, PrintFormatRec& format);
    // The preview page as drawn last (for the pictures and the tests).
    const QImage& PageImage() const { return page_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();
    void LayStrip();
    void DrawPreview();
    void OnEdit();
    void OnDelete();
    void OnPrint();

    CTemplateManagerModel model_;
    bool opened_ = false;
    bool zoomed_ = false;
    int stripPosition_ = 0;
    QImage page_;
    QLineEdit* title_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* warning_ = nullptr;
    QLineEdit* pageEdit_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QPushButton* zoom_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* strip_ = nullptr;
    std::array<CTemplatePictureButton*, CPrintTemplateModel::kMaxTemplates> buttons_{};
};
