// What the selection and order list dialog asks of the print-layout tool while it reorders the
// classes, teachers or rooms of a print-layout screen: the work set saved before the order changes,
// the screen's layout loaded again after it, and the sort-key dialog.
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "platform/modal_dialog.h"
#include "screens/common/sort_key_dialog.h"
#include "ui/selection_dialog.h"

namespace {
class PrintToolSelectionServices : public ISelectionListServices {
public:
    int SavePldMainFile(const fs::path& folder, const std::string& name) override {
        return ::SavePldMainFile(folder, name);
    }
    int SavePldFile(const fs::path& folder, const std::string& name, int kind) override {
        return ::SavePldFile(folder, name, kind);
    }
    fs::path WorkLayoutFolder() override { return WorkLayoutSetFolder(); }
    int IsPrintToolUnsaved(int kind) override {
        return kind >= 1 && kind <= kPrintToolKinds ? g_printTool.g_printToolUnsaved[std::size_t(kind)] : 0;
    }
    void ReloadPrintToolLayout(int code, int argument) override { ::ReloadPrintToolLayout(code, argument); }
    int RunSortKeyDialog(QWidget* parent, int listKind, int* key) override {
        CSortKeyDlg dialog(parent);
        dialog.listKind = listKind;
        const int result = dialog.DoModal();
        if (key) *key = dialog.result;
        return result;
    }
};

struct ServicesRegistration {
    ServicesRegistration() {
        static PrintToolSelectionServices services;
        SetSelectionListServices(&services);
    }
} const kServices;
}  // namespace
