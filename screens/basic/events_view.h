#pragma once
// The events screen (行事情報設定, 210): one month of the school year as a calendar whose days
// carry "*" when an event covers them, and the input panel of one event (name, dates, target,
// periods, 長期) with 参照, 登録 and 取消; 新規, 削除 and 変更 on the toolbar. It prints the yearly
// and monthly calendars and the event list of the shown month.
#include <QPoint>

#include "models/basic/event_calendar_pages.h"
#include "models/basic/events.h"
#include "screens/screen_view.h"
#include "ui/drawn_controls.h"

class CSpinButton;
class QPushButton;
class CEventForm;

class CScr170v : public CScreenView {
    Q_OBJECT
public:
    static constexpr int kReferId = 439;     // 参 照
    static constexpr int kRegisterId = 387;  // 登 録
    static constexpr int kCancelId = 216;    // 取 消
    static constexpr int kSpinId = 201;
    static constexpr int kYearlyFormatCommand = 32882;
    static constexpr int kMonthlyFormatCommand = 32883;
    static constexpr int kChangeCommand = 32895;

    explicit CScr170v(IScreenFrame& frame);
    ~CScr170v() override;
    // Writes the print formats changed in their dialog.
    void OnScreenDestroy() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();

    // What the user does, for tests and pictures.
    void ClickDay(int day);                  // 0-based day of the shown month
    void ClickCell(int cell);                // an input cell (EventCell)
    void TypeIntoCell(int cell, const std::string& utf8);  // the cell's edit, the text typed, committed
    void ClickTarget(int kind);              // EventTargetKind
    void ClickPeriod(int period);            // 1 to 9
    void ClickLongTerm();
    void StepMonth(bool up);
    void OnRegister();
    void OnCancel();
    void OnRefer();
    QPoint DayCentre(int day) const;
    QPoint CellCentre(int cell) const;

    const EventScreen& State() const { return screen_; }
    const EventPrintFormats& Formats() const { return formats_; }
    int PrintKind() const { return printKind_; }
    const QImage& Picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CEventForm;
    void OnPress(int x, int y);
    void OnCellCommitted(int cell);
    void LayOut();
    void Sync();
    void Paint(IDrawContext& dc);
    void PaintCalendar(IDrawContext& dc);
    void PaintPanel(IDrawContext& dc);
    void ShowPicked(int filterDay, bool clearWithoutPick);
    void OpenCurrentCell();
    int PanelLeft() const;
    DrawRect DayRect(int day) const;
    DrawRect TargetRect(int kind) const;
    DrawRect PeriodRect(int period) const;
    DrawRect LongTermRect() const;
    int FirstColumn() const;

    EventScreen screen_;
    EventPrintFormats formats_;
    bool yearlyFormatChanged_ = false;
    bool monthlyFormatChanged_ = false;
    int printKind_ = 0;
    CEventForm* form_ = nullptr;
    CSpinButton* spin_ = nullptr;
    QPushButton* refer_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
