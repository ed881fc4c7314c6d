#pragma once
// The lesson-attribute popup (コマ属性): a small tool window beside a hand-editing screen that shows
// the condition panel of one class cell and follows the cell its owner gives it. It does not block
// the screen; 終 了, Escape and Return ask the owner to close it.
#include <functional>

#include <QWidget>

class DrawnCanvas;
class QPushButton;

class CCellAttributePopup : public QWidget {
    Q_OBJECT
public:
    explicit CCellAttributePopup(QWidget* owner);

    // The cell shown: the class row (0 none), the teacher row (-1 for a class cell), the absolute
    // day, the period and the owner's display mode (0 all classes, 1 class, 2 teacher).
    void SetCell(int classRow, int teacherRow, int day, int period, int mode);
    // Draws the panel again and shows the window.
    void Refresh();

    int ClassRow() const { return classRow_; }
    int TeacherRow() const { return teacherRow_; }
    int Day() const { return day_; }
    int Period() const { return period_; }
    int Mode() const { return mode_; }
    DrawnCanvas* Panel() const { return panel_; }

    // Run when the popup asks to be closed; the owner deletes it.
    std::function<void()> onCloseRequest;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RequestClose();

    DrawnCanvas* panel_ = nullptr;
    QPushButton* close_ = nullptr;
    int classRow_ = 0;
    int teacherRow_ = -1;
    int day_ = 0;
    int period_ = 0;
    int mode_ = 1;
};

// The popup of a hand-editing screen: made when first asked for, deleted when it asks to close or
// the screen goes.
class CellAttributePopupSlot {
public:
    explicit CellAttributePopupSlot(QWidget* owner) : owner_(owner) {}
    ~CellAttributePopupSlot();
    CellAttributePopupSlot(const CellAttributePopupSlot&) = delete;
    CellAttributePopupSlot& operator=(const CellAttributePopupSlot&) = delete;

    CCellAttributePopup* Get() const { return popup_; }
    // The popup, made (on no cell, in the mode) when it is not open.
    CCellAttributePopup& Open(int mode);
    void Close();
    // 属性表示: opens the popup or closes it when open.
    void Toggle(int mode);
    // An open popup shows no cell (after a change of mode or a piece taken in hand).
    void Clear(int mode);

private:
    QWidget* owner_;
    CCellAttributePopup* popup_ = nullptr;
};
