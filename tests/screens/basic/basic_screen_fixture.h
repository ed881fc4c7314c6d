#pragma once
// The started program on a copy of the junior-high demo, with the basic-data screens as the user
// drives them: open a screen by its command, find its view, type into the cell being edited and
// press keys in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "data/state.h"
#include "data/tables.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/report_list.h"

namespace basic_screen_test {

// A key pressed in a widget.
// The first byte below 0x20 that a .DAT file of folder holds outside its CR LF line ends, named
// with its file and place; "" when there is none.
inline std::string ControlByteInDataFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".DAT") continue;
        const std::string bytes = ReadBytes(entry.path());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const bool lineEnd = (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ||
                                 (byte == '\n' && i > 0 && bytes[i - 1] == '\r');
            if (byte < 0x20 && !lineEnd)
                return entry.path().filename().string() + " holds byte " + std::to_string(int(byte)) + " at " + std::to_string(i);
        }
    }
    return std::string();
}

inline void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Types a text (UTF-8) into the list's open editor.
inline void Type(CReportListCtrl& list, const std::string& utf8) {
    ASSERT_TRUE(list.IsEditing());
    list.Editor()->setText(QString::fromStdString(utf8));
}

// The text of a list cell as UTF-8.
inline std::string CellText(const CReportListCtrl& list, int row, int column) {
    const auto* cell = list.item(row, column);
    return cell ? cell->text().toStdString() : std::string();
}

class BasicScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }

    // Opens the screen of a command and returns its view as View.
    template <class View>
    View* Open(int command) {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        if (!child) return nullptr;
        return dynamic_cast<View*>(child->View());
    }
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_;
};

}  // namespace basic_screen_test
