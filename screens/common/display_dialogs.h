#pragma once
// The small dialogs that change how timetables are shown: the display mode of a grid (cell widths,
// name forms, lines and their items), the styles of the nine kinds of ruled lines with a live
// preview in the owner, the display font and the three highlight colours, and the display format
// of the exam timetable and the selection views. Each works on a copy: what the user changes
// reaches the caller only when the dialog ends with OK (the line styles, which the owner previews
// at every press, excepted).
#include <array>
#include <functional>

#include <QDialog>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "screens/common/display_format_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// 表示モード設定.
class CDisplayModeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 307;
    static constexpr int kContentWidth = 1001;
    static constexpr int kHeadingWidth = 1089;
    static constexpr int kContentAbbrev = 1055;
    static constexpr int kHeadingAbbrev = 1054;
    static constexpr int kOneItem = 531;
    static constexpr int kTwoItems = 532;
    static constexpr int kThreeItems = 533;
    static constexpr int kItem1 = 1056;
    static constexpr int kItem2 = 1057;
    static constexpr int kItem3 = 1058;
    static constexpr int kFinish = 108;

    explicit CDisplayModeDlg(QWidget* owner = nullptr);
    // The layout to edit (copied), the heading mode (1: the heading width and form may change) and
    // the item that the grid cannot show (0 none).
    void SetLayout(const DisplayLayoutRec& layout, int headingMode, int excludedItem);
    // The edited layout, for the caller to take after OK.
    DisplayLayoutRec layout{};

    // 終了: takes the controls into the layout and ends with OK.
    void OnFinish();
    int Item(int line) const { return items_[std::size_t(line)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowItems();
    void AdvanceItem(int line);

    int headingMode_ = 0;
    int excludedItem_ = 0;
    int itemCount_ = 3;
    std::array<int, 3> items_{};
    QSpinBox* contentWidth_ = nullptr;
    QSpinBox* headingWidth_ = nullptr;
    QLabel* headingLabel_ = nullptr;
    QLabel* headingAbbrevLabel_ = nullptr;
    QComboBox* contentAbbrev_ = nullptr;
    QComboBox* headingAbbrev_ = nullptr;
    std::array<QRadioButton*, 3> counts_{};
    std::array<QPushButton*, 3> itemButtons_{};
    std::array<QLabel*, 3> itemLabels_{};
};

// 罫線: one button per kind of line, each press stepping its style (1 thin, 2 dotted, 3 solid,
// 4 thick) and telling the owner at once.
class CGridLineStyleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 238;
    static constexpr int kFirstLineButton = 1074;  // 1074 to 1082: 外枠 ... 曜日区切り線
    static constexpr int kFinish = 1;

    // styles: the nine styles (kei1 to kei9), changed in place; mode 0 all nine kinds, 1 the
    // one-entity grids (no item lines), 2 the room sheets (no item-kind line); changed is called
    // after every press.
    CGridLineStyleDlg(QWidget* owner, std::array<int, 9>& styles, int mode, std::function<void()> changed);
    bool IsChanged() const { return changed_; }
    // Presses the button of a line kind (0 to 8).
    void PressLine(int kind);

private:
    std::array<int, 9>& styles_;
    std::function<void()> notify_;
    bool changed_ = false;
    std::array<QPushButton*, 9> buttons_{};
};

// 表示フォント設定: 標準 or a face and a size, and the red, blue and yellow highlight colours.
class CDisplayFontDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 296;
    static constexpr int kStandard = 1001;
    static constexpr int kChosenFont = 441;
    static constexpr int kFace = 1016;
    static constexpr int kSize = 1017;
    static constexpr int kRed = 3;
    static constexpr int kBlue = 4;
    static constexpr int kYellow = 5;
    static constexpr int kInitialColours = 6;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // The standard colour dialog a colour button opens.
    static constexpr int kColourDialogId = 2960;

    explicit CDisplayFontDlg(QWidget* owner = nullptr);
    // OK: the colours become g_highlightColors; with フォント指定 the face and size become the
    // zoomable display font (g_dispFontMode 1), with 標準 "ＭＳ ゴシック" 9 points (mode 0); the
    // display font is made again. The caller writes the settings and measures the font. OK on the
    // choices as the dialog opened ends it as ｷｬﾝｾﾙ does: nothing changes.
    void OnOk();
    // The working colours: red, blue, yellow.
    COLORREF Colour(int k) const { return colours_[std::size_t(k)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the dialog shows: the radio, the face and size rows and the working colours.
    struct ShownChoice {
        bool chosen = false;
        int face = 0, size = 0;
        std::array<COLORREF, 3> colours{};
        bool operator==(const ShownChoice&) const = default;
    };
    ShownChoice Choice() const;
    void ChooseColour(int k);
    void EnableFontChoice();

    ShownChoice opened_;
    std::array<COLORREF, 3> colours_{};
    QRadioButton* standard_ = nullptr;
    QRadioButton* chosen_ = nullptr;
    QComboBox* face_ = nullptr;
    QComboBox* size_ = nullptr;
};

// 表示変更 (294) is shared with the senior-high selection view: screens/common/display_format_dialog.h.
