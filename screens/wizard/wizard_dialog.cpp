/*
 * Builds the wizard, draws its pages and drives it from step to step. The registered command
 * creates the single instance and stands it in a dock bar when the owner is a main window. Every
 * change of page goes through ShowStep, which closes the steps' screens, redraws the two cached
 * pictures, resets the scroll state and then has the new step's screen opened later from the event
 * loop. paintEvent only copies the cached pictures, the explanation from row offset_, which
 * follows the scroll bar. g_app.g_wizardOpen is set on construction and cleared in OnEnd and the
 * destructor.
 */
#include "screens/wizard/wizard_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "data/files/settings_file.h"
#include "data/host/draw_context.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "models/files/timetable_files.h"
#include "models/wizard/wizard_steps.h"
#include "platform/dialog_items.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_views.h"
#include "shell/shell.h"

namespace {

constexpr int kTitleTop = 0;
// 72 + 8 = 80: the explanation area starts 8 pixels under the title band, and the constructor,
// ShowStep and paintEvent all measure from here.
constexpr int kAreaTop = CWizardDlg::kTitleHeight + 8;

QPointer<CWizardDlg>& Wizard() {
    static QPointer<CWizardDlg> wizard;
    return wizard;
}

// The screens that the steps open; a step closes them before it opens its own.
const std::vector<int> kStepScreens = {101, 201, 202, 205, 206, 208, 209, 302, 303, 304,
                                       308, 309, 310, 405, 409, 410, 503};

// In the main window the wizard stands in a bar on its right, beside the screens its steps open,
// so that it never hides the screen the user is to fill; the bar goes with the wizard.
void ShowBesideScreens(CWizardDlg* wizard, QWidget* owner) {
    auto* frame = qobject_cast<QMainWindow*>(owner);
    if (!frame) {
        wizard->show();
        return;
    }
    auto* bar = new QDockWidget(wizard->windowTitle(), frame);
    bar->setObjectName(QStringLiteral("wizardBar"));
    // Without features the bar has no close button and cannot float, so the user leaves the wizard
    // through OnEnd.
    bar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    bar->setWidget(wizard);
    // The frame is the bar's parent and would keep it, empty, after the wizard is gone.
    QObject::connect(wizard, &QObject::destroyed, bar, &QObject::deleteLater);
    frame->addDockWidget(Qt::RightDockWidgetArea, bar);
    wizard->show();
    bar->show();
}

const DialogCommandRegistration kWizardCommand{CMD_WIZARD, [](QWidget* owner) {
                                                   // A new wizard takes the place of the one shown.
                                                   delete Wizard().data();
                                                   // The old wizard has to be deleted first: its
                                                   // destructor sets g_wizardOpen to 0 and would wipe
                                                   // out the 1 set by the new constructor.
                                                   Wizard() = new CWizardDlg(owner);
                                                   ShowBesideScreens(Wizard(), owner);
                                               }};

QFont PictureFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A small timetable grid drawn at (x, y): the picture of the steps.
void DrawGrid(QPainter& p, int x, int y, int columns, int rows, int filledUpTo) {
    const int cell = 16;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QRect rect(x + c * cell, y + r * cell, cell, cell);
            // 7 and 11 share no factor, so 11 cells in a row give each remainder 0 to 10 once, and
            // filledUpTo of them are coloured. Cell 5 gives 35 % 11 = 2 and is coloured from 3
            // upwards; a higher value only adds cells.
            const bool filled = (r * columns + c) * 7 % 11 < filledUpTo;
            p.fillRect(rect, filled ? QColor(255, 236, 160) : Qt::white);
            p.setPen(QColor(120, 120, 120));
            p.drawRect(rect);
        }
}

}  // namespace

// Null while the constructor runs its first ShowStep, as the pointer is stored afterwards, and
// null again once OnEnd has cleared it.
CWizardDlg* CurrentWizard() { return Wizard().data(); }

QImage CWizardDlg::TitlePicture(int step) {
    QImage image(kPictureWidth, kTitleHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient band(0, 0, kPictureWidth, 0);
    band.setColorAt(0, QColor(30, 80, 160));
    band.setColorAt(1, QColor(120, 180, 240));
    p.fillRect(image.rect(), band);
    // The mark of the steps: a circle with the step number (a star on the start page).
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(40, kTitleHeight / 2), 24, 24);
    p.setPen(QColor(30, 80, 160));
    p.setFont(PictureFont(22, true));
    p.drawText(QRect(16, kTitleHeight / 2 - 24, 48, 48), Qt::AlignCenter,
               step == kWizardStartPage ? QStringLiteral("★") : QString::number(step));
    p.setPen(Qt::white);
    p.setFont(PictureFont(22, true));
    p.drawText(QRect(76, 0, kPictureWidth - 80, kTitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(WizardStepOf(step, false).title));
    return image;
}

QImage CWizardDlg::ExplanationPicture(int step, bool seniorHigh) {
    const QStringList paragraphs =
        QString::fromUtf8(WizardStepOf(step, seniorHigh).explanation).split(QLatin1Char('\n'));
    const QFont font = PictureFont(15, false);
    // Has to measure the font the painter uses below, or lines wrapped to 328 pixels could run
    // past the edge.
    const QFontMetrics metrics(font);
    const int lineHeight = 22;
    const int textWidth = kPictureWidth - 32;
    // Each paragraph in lines that fit the picture, broken as Japanese is broken.
    QStringList lines;
    for (const QString& paragraph : paragraphs)
        for (const std::string& line : WrapWizardParagraph(paragraph.toStdString(), textWidth, [&](const std::string& text) {
                 return metrics.horizontalAdvance(QString::fromStdString(text));
             }))
            lines.append(QString::fromStdString(line));
    // The wrapping comes before the image because its line count sets the height: 5 lines on a
    // numbered step give 24 + 110, plus 120 for the grid, 254 in all.
    const int textHeight = 24 + int(lines.size()) * lineHeight;
    // The start page shows the steps as a list under its text: taller than the area, it scrolls.
    const int listHeight = step == kWizardStartPage ? 24 + kWizardLastStep * lineHeight : 0;
    const int gridHeight = step == kWizardStartPage ? 0 : 6 * 16 + 24;
    QImage image(kPictureWidth, textHeight + listHeight + gridHeight, QImage::Format_RGB32);
    image.fill(QColor(GetRValue(kWizardGroundColor), GetGValue(kWizardGroundColor), GetBValue(kWizardGroundColor)));
    QPainter p(&image);
    p.setPen(QColor(20, 20, 20));
    p.setFont(font);
    int y = 16;
    for (const QString& line : lines) {
        p.drawText(QRect(16, y, kPictureWidth - 16, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, line);
        y += lineHeight;
    }
    if (step == kWizardStartPage) {
        y += 12;
        for (int s = 1; s <= kWizardLastStep; ++s) {
            p.setPen(QColor(30, 80, 160));
            p.drawText(QRect(32, y, kPictureWidth - 48, lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(WizardStepOf(s, seniorHigh).title));
            y += lineHeight;
        }
    } else {
        DrawGrid(p, 16, y + 8, 6, 6, step);
    }
    return image;
}

CWizardDlg::CWizardDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("ウィザード"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    g_app.g_wizardOpen = 1;
    scroll_ = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(scroll_, kScrollId);
    scroll_->setGeometry(kPictureWidth + 8, kAreaTop, 16, kAreaHeight);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        offset_ = value;
        update(QRect(0, kAreaTop, kPictureWidth, kAreaHeight));
    });
    atStart_ = new QCheckBox(QStringLiteral("常にウィザードを起動する"), this);
    SetDlgCtrlID(atStart_, kAtStartId);
    atStart_->move(8, kAreaTop + kAreaHeight + 12);
    atStart_->adjustSize();
    connect(atStart_, &QCheckBox::clicked, this, [this](bool checked) {
        g_settings.g_wizardAtStart = checked ? 1 : 0;
    });
    back_ = new QPushButton(this);
    SetDlgCtrlID(back_, kBackId);
    next_ = new QPushButton(this);
    SetDlgCtrlID(next_, kNextId);
    auto* end = new QPushButton(QStringLiteral("終了(&X)"), this);
    SetDlgCtrlID(end, kEndId);
    const int buttonsY = kAreaTop + kAreaHeight + 44;
    const int w = 110;
    // With w = 110 the buttons start at x 30, 148 and 266, and the last ends at 376 of the 392
    // pixel width.
    back_->setGeometry(kPictureWidth + 24 - 3 * (w + 8), buttonsY, w, 28);
    next_->setGeometry(kPictureWidth + 24 - 2 * (w + 8), buttonsY, w, 28);
    end->setGeometry(kPictureWidth + 24 - (w + 8), buttonsY, w, 28);
    setFixedSize(kPictureWidth + 32, buttonsY + 40);
    connect(back_, &QPushButton::clicked, this, &CWizardDlg::OnBack);
    connect(next_, &QPushButton::clicked, this, &CWizardDlg::OnNext);
    connect(end, &QPushButton::clicked, this, &CWizardDlg::OnEnd);
    // Stays last: ShowStep uses the scroll bar, check box and buttons, whose pointers have no
    // value before they are created above.
    ShowStep(kWizardStartPage);
}

CWizardDlg::~CWizardDlg() {
    // OnEnd may have cleared the entry already; one naming another wizard is left alone.
    if (Wizard() == this) Wizard() = nullptr;
    g_app.g_wizardOpen = 0;
}

void CWizardDlg::ShowStep(int step) {
    step_ = std::clamp(step, kWizardStartPage, kWizardLastStep);
    offset_ = 0;
    if (IShell* shell = Shell()) static_cast<void>(shell->CloseScreens(kStepScreens));
    const bool startPage = step_ == kWizardStartPage;
    atStart_->setVisible(startPage);
    // setChecked does not emit clicked, so showing the stored choice does not write
    // g_wizardAtStart again.
    atStart_->setChecked(g_settings.g_wizardAtStart == 1);
    back_->setText(startPage ? QStringLiteral("最初から") : QStringLiteral("戻る"));
    next_->setText(startPage ? QStringLiteral("続きから") : QStringLiteral("次へ"));
    back_->setVisible(true);
    next_->setVisible(step_ != kWizardLastStep);
    title_ = TitlePicture(step_);
    explanation_ = ExplanationPicture(step_, g_settings.g_edition == EDITION_SENIOR_HIGH);
    const WizardScroll scroll = WizardScrollOf(explanation_.height(), kAreaTop, kAreaHeight);
    drawY_ = scroll.drawY;
    // Blocked because a new range can clamp the old value and fire valueChanged while the page is
    // half set up; offset_ was therefore zeroed by hand above.
    scroll_->blockSignals(true);
    scroll_->setRange(0, scroll.maximum);
    scroll_->setPageStep(10);
    scroll_->setValue(0);
    scroll_->blockSignals(false);
    scroll_->setEnabled(scroll.maximum > 0);
    update();
    const int command = WizardStepOf(step_, false).command;
    // The step's screen opens once the wizard has been drawn, as a posted menu command does.
    if (command > 0) {
        if (IShell* shell = Shell()) shell->PostCommand(command);
    } else if (command == kWizardSaveTimetable) {
        // Passing this as context drops the call if the wizard is deleted before the timer fires.
        QTimer::singleShot(0, this, [this] {
            if (IShell* shell = Shell()) static_cast<void>(shell->RunTimetableFileDialog(this, TFM_SAVE, false));
        });
    }
}

void CWizardDlg::OnBack() { ShowStep(WizardBack(step_)); }

void CWizardDlg::OnNext() { ShowStep(WizardNext(step_, g_settings.g_wizardResumeStep)); }

void CWizardDlg::OnEnd() {
    if (ShowMessage("ウィザード機能を終了してよろしいですか。\nウイザード機能はメニューより選択できます。", "ウィザード",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    g_app.g_wizardOpen = 0;
    g_settings.g_wizardResumeStep = step_;
    // A failed write only warns: the wizard still closes and g_settings keeps the step in memory.
    if (WriteSettingsFile(kSettingsBaseName) == SETTINGS_NOT_WRITTEN)
        ShowMessage("klmdefs8.envに書き込めませんでした。", "ウィザード", MB_OK | MB_ICONWARNING);
    // Calls the base done, since reject leads back here and would ask again.
    QDialog::done(0);
    // In its bar of the main window the wizard is no window of its own: it goes with its bar.
    if (Wizard() == this) Wizard() = nullptr;
    // Deferred so that the click or key handler that led here returns first; the destruction then
    // removes the bar through the connection made in ShowBesideScreens.
    if (!isWindow()) deleteLater();
}

// Escape and the window's close button arrive here and get the same question; answering no leaves
// the wizard open.
void CWizardDlg::reject() { OnEnd(); }

int CWizardDlg::ScrollMaximum() const { return scroll_->maximum(); }

// Moves the bar, not offset_: valueChanged then updates offset_ and repaints the area, and an
// unchanged value does neither.
void CWizardDlg::Scroll(int kind, int thumb) {
    scroll_->setValue(WizardScrollOffset(offset_, kind, thumb, scroll_->maximum()));
}

void CWizardDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(rect(), QColor(GetRValue(kWizardGroundColor), GetGValue(kWizardGroundColor), GetBValue(kWizardGroundColor)));
    p.drawImage(0, kTitleTop, title_);
    // The title is painted before the clip is set; from here the explanation cannot spill onto the
    // title or the buttons. At offset_ 40 the copy starts at picture row 40.
    p.setClipRect(QRect(0, kAreaTop, kPictureWidth, kAreaHeight));
    p.drawImage(QPoint(0, drawY_), explanation_, QRect(0, offset_, explanation_.width(), kAreaHeight));
}
