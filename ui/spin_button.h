#pragma once
// An up-down control: two arrow buttons that report a step each time one is pressed, and again and
// again while it is held (after half a second, ten times a second). The up arrow reports a delta of
// -1, the down arrow +1; the owner decides what a step does.
#include <functional>

#include <QWidget>

class QToolButton;

class CSpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 100;

    explicit CSpinButton(QWidget* parent = nullptr);

    // Called with the delta of each step.
    std::function<void(int delta)> onDelta;
    // A press of the up (true) or the down arrow.
    void Press(bool up);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
