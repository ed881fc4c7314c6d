/*
 * Keeps what other parts of the program register: view factories by screen code, dialog handlers
 * by command, and one function slot for each further dialog. The containers are made on first use.
 * Look-ups in the two maps hand out copies, so a factory or handler in the caller's hands outlives
 * a change of its entry, while the single slots are given by reference, to be installed and called
 * through it.
 */
#include "shell/screen_views.h"

#include <map>

namespace {
// Being local to the function, the map is made on the first call, so a static registration in
// another file finds it ready in whatever order the files' statics are made.
std::map<int, ScreenViewFactory>& ScreenViews() {
    // Filled by the static registrations of the screens' files, before main() runs.
    static std::map<int, ScreenViewFactory> views;
    return views;
}
}  // namespace

// An empty factory erases the entry instead of being stored, so IsScreenBuilt can go by the key
// alone.
void RegisterScreenView(int screen, ScreenViewFactory factory) {
    if (factory)
        ScreenViews()[screen] = std::move(factory);
    else
        UnregisterScreenView(screen);
}
void UnregisterScreenView(int screen) { ScreenViews().erase(screen); }
bool IsScreenBuilt(int screen) { return ScreenViews().count(screen) != 0; }

ScreenViewFactory RegisteredScreenView(int screen) {
    auto it = ScreenViews().find(screen);
    return it == ScreenViews().end() ? ScreenViewFactory{} : it->second;
}

ScopedScreenView::ScopedScreenView(std::initializer_list<int> screens, const ScreenViewFactory& factory)
    : ScopedScreenView(std::vector<int>(screens), factory) {}

ScopedScreenView::ScopedScreenView(const std::vector<int>& screens, const ScreenViewFactory& factory) {
    for (int screen : screens) {
        kept_.emplace_back(screen, RegisteredScreenView(screen));
        RegisterScreenView(screen, factory);
    }
}

ScopedScreenView::~ScopedScreenView() {
    // Backwards, so that a code given twice ends with its original factory: for {101, 101} the
    // second entry kept is already the new factory, the first the original.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->second)
            RegisterScreenView(it->first, it->second);
        else
            UnregisterScreenView(it->first);
    }
}

// Assigning to the reference installs the dialog. Calling an empty std::function throws, so
// callers test it first.
std::function<bool(QWidget* owner)>& RegisteredEnvironmentSettingsDialog() {
    static std::function<bool(QWidget*)> dialog;
    return dialog;
}

std::function<void(QWidget* owner)>& RegisteredSchoolInfoDialog() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

std::function<bool(QWidget* owner, int index)>& RegisteredPeriodEditor() {
    static std::function<bool(QWidget*, int)> editor;
    return editor;
}

std::function<bool(QWidget* owner, int& kind, int& autoPieces)>& RegisteredNewDataDialog() {
    static std::function<bool(QWidget*, int&, int&)> dialog;
    return dialog;
}

std::function<bool(QWidget* owner)>& RegisteredStandardClassDialog() {
    static std::function<bool(QWidget*)> dialog;
    return dialog;
}

std::function<bool(QWidget* owner)>& RegisteredNewSchoolInfoDialog() {
    static std::function<bool(QWidget*)> dialog;
    return dialog;
}

std::function<void(QWidget* owner)>& RegisteredPeriodSplitDialog() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

std::function<void(QWidget* owner)>& RegisteredImportExportDialog() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

std::function<bool(QWidget* owner, const PrintContentEditRequest& request)>& RegisteredPrintContentEditor() {
    static std::function<bool(QWidget*, const PrintContentEditRequest&)> editor;
    return editor;
}

namespace {
std::map<int, DialogCommandHandler>& DialogCommands() {
    // Filled by the static registrations of the subsystems' files, before main() runs.
    static std::map<int, DialogCommandHandler> commands;
    return commands;
}
}  // namespace

// An empty handler removes the command, so a stored one can be called without a test.
void RegisterDialogCommand(int command, DialogCommandHandler handler) {
    if (handler) DialogCommands()[command] = std::move(handler);
    else DialogCommands().erase(command);
}

DialogCommandHandler RegisteredDialogCommand(int command) {
    auto found = DialogCommands().find(command);
    return found == DialogCommands().end() ? DialogCommandHandler() : found->second;
}
