// The self-study supervisor search (自習監督検索 701): every teacher with its part-time, attribute,
// lesson and self-study marks; a click on 属性 shows the teacher's slots, on 授業 picks one of its
// lesson slots and lists the teachers free then (空き先生情報), on 実績 sets the count.
#include <array>
#include <cstdio>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/exam/free_teachers.h"
#include "platform/sjis_codec.h"
#include "screens/common/sort_key_dialog.h"
#include "screens/exam/free_teacher_dialog.h"
#include "screens/screen_view.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/numeric_keypad.h"
#include "ui/slot_attribute_dialog.h"

namespace {

enum Column { kNo, kName, kAbbrev, kArea, kClass, kPartTime, kAttribute, kLesson, kCount, kColumns };

QString Name(const char* code, bool abbreviation) {
    std::array<char, 20> text{};
    if (abbreviation) LookupCodeAbbrev(code, text);
    else LookupCodeName(code, text);
    std::string bytes(text.data(), abbreviation ? 5 : 10);
    const auto last = bytes.find_last_not_of(' ');
    return QString::fromStdString(SjisToUtf8(last == std::string::npos ? std::string() : bytes.substr(0, last + 1)));
}

bool HasMarkedSlot(int t) {
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            const int state = GetFamilySlotState(GRID_TEACHER, t, day, p);
            if (state == CELL_UNDESIRABLE || state == CELL_FORBIDDEN) return true;
        }
    return false;
}

bool HasPiece(int t) {
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (GetTeacherCellPiece(t, day, p) != 0) return true;
    return false;
}

class CSupervisorSearchView : public CScreenView {
public:
    explicit CSupervisorSearchView(IScreenFrame& frame) : CScreenView(frame) {
        auto* layout = new QVBoxLayout(this);
        table_ = new QTableWidget(this);
        table_->setColumnCount(kColumns);
        table_->setHorizontalHeaderLabels({"No.", QString::fromUtf8("先生名"), QString::fromUtf8("略号"),
                                           QString::fromUtf8("教科名"), QString::fromUtf8("クラス名"),
                                           QString::fromUtf8("非常"), QString::fromUtf8("属性"),
                                           QString::fromUtf8("授業"), QString::fromUtf8("実績")});
        table_->verticalHeader()->hide();
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        layout->addWidget(table_);
        connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    }

    void OnInitialUpdate() override { Fill(); }
    QTableWidget* Table() const { return table_; }

private:
    void Fill() {
        const auto& d = g_store;
        const int n = std::min(d.g_teacherCount, int(d.g_teachers.size()));
        table_->setRowCount(n);
        for (int t = 0; t < n; ++t) {
            const TeacherRec& rec = d.g_teachers[std::size_t(t)];
            char count[8];
            std::snprintf(count, sizeof count, "%2d", rec.selfStudyCount);
            const QString cells[kColumns] = {QString::number(t + 1), Name(rec.code, false), Name(rec.code, true),
                                             Name(rec.subjectArea, false), Name(rec.homeroomClass, false),
                                             QString::fromUtf8((rec.flags & TEACHER_FLAG_PART_TIME) ? "○" : ""),
                                             QString::fromUtf8(HasMarkedSlot(t + 1) ? "＊" : "・"),
                                             QString::fromUtf8(HasPiece(t + 1) ? "授" : "・"), QString(count)};
            for (int c = 0; c < kColumns; ++c) table_->setItem(t, c, new QTableWidgetItem(cells[c]));
        }
        table_->resizeColumnsToContents();
    }

    void OnCellClicked(int row, int column) {
        if (row < 0 || row >= g_store.g_teacherCount) return;
        if (column == kAttribute) {
            CSlotAttributeDlg dlg(this);
            dlg.mode = SLOT_MODE_TEACHER_VIEW;
            dlg.entityIndex = row + 1;
            dlg.DoModal();
        } else if (column == kLesson) {
            CSlotAttributeDlg dlg(this);
            dlg.mode = SLOT_MODE_TEACHER_PICK;
            dlg.entityIndex = row + 1;
            if (dlg.DoModal() == QDialog::Accepted && dlg.pickedDay > 0) {
                CFreeTeacherDlg free(this, row + 1, dlg.pickedDay, dlg.pickedPeriod);
                free.exec();
            }
        } else if (column == kCount) {
            CNumberInputDlg keypad(this);
            keypad.lowerLimit = 0;
            keypad.upperLimit = 99;
            if (keypad.DoModal() == IDOK && keypad.value >= 0) SetSelfStudyCount(row, keypad.value);
        }
        Fill();
        table_->selectRow(row);
    }

    QTableWidget* table_ = nullptr;
};

const ScreenViewRegistration kSupervisorSearch{SCREEN_SUPERVISOR_SEARCH, [](IScreenFrame& frame) -> QWidget* {
                                                   return new CSupervisorSearchView(frame);
                                               }};

}  // namespace
