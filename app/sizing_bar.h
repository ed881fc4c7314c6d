#pragma once
// The docking bars of the main frame that each host one modeless dialog: the navigation bar with the
// navigation panel, and the period bar. A bar docks on a side of the frame or floats, is resized
// by dragging its edge, never gets smaller than 32 pixels across, and has a close button and a
// docking toggle in its title. When the user hides a bar it tells the frame, so that the frame can
// release its menu button: the navigation bar with WM_NAVBAR_VISIBILITY, the period bar with
// WM_PERIODBAR_VISIBILITY naming itself. The report is posted to the frame as a BarVisibilityEvent.
#include <QDockWidget>
#include <QEvent>
#include <QSize>

class QMainWindow;

inline constexpr int WM_NAVBAR_VISIBILITY = 0x857;
inline constexpr int WM_PERIODBAR_VISIBILITY = 0x101C;

// Posted to the frame when a bar was hidden: message is WM_NAVBAR_VISIBILITY or
// WM_PERIODBAR_VISIBILITY, wParam the visibility (0), bar the period bar itself (null for the
// navigation bar).
class BarVisibilityEvent : public QEvent {
public:
    BarVisibilityEvent(int message, int wParam, QWidget* bar);
    static QEvent::Type EventType();

    int message;
    int wParam;
    QWidget* bar;
};

class CResizableBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumSize = 32;
    // Edge and border taken from the dialog's size across a docked bar.
    static constexpr int kDockedExtra = 9;

    CResizableBar();
    ~CResizableBar() override;

    // Makes the bar a dock of frame holding the dialog, titled title. The dialog's size w x h is the
    // floating size, the docked-horizontal width and the docked-vertical height; a bar docked at the
    // top or bottom is h + 9 high, one docked left or right w + 9 wide. For dialog 167 the dialog
    // becomes the application's navigation panel. Returns 1.
    int Create(QMainWindow* frame, QWidget* dialog, const QString& title, int dialogId);

    // The size of the bar docked in area (the floating size for no area).
    QSize SizeFor(Qt::DockWidgetArea area) const;
    // The dock side now (Qt::NoDockWidgetArea while floating or before it was docked).
    Qt::DockWidgetArea DockSide() const;
    QWidget* Dialog() const { return dialog_; }
    int Created() const { return created_; }

protected:
    // The message and the bar that a hidden bar posts.
    virtual int VisibilityMessage() const { return WM_NAVBAR_VISIBILITY; }
    virtual QWidget* VisibilityBar() { return nullptr; }

    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnDockChanged();

    QMainWindow* frame_ = nullptr;
    QWidget* dialog_ = nullptr;
    int created_ = 0;
    QSize horizontal_{200, 200};
    QSize vertical_{200, 200};
    QSize floating_{200, 200};
    // Set while the bar sizes itself, so that its own resizes are not taken as the user's.
    bool sizing_ = false;
};

// The bar of the period bar dialog: reports its hiding with WM_PERIODBAR_VISIBILITY and itself.
class CPeriodResizableBar : public CResizableBar {
    Q_OBJECT
protected:
    int VisibilityMessage() const override { return WM_PERIODBAR_VISIBILITY; }
    QWidget* VisibilityBar() override { return this; }
};
