#pragma once
// The save dialog of every output the user names: the PDF file of a print, the CSV, text and XML
// files of 書き出し and ファイリング, a name file. It never lets an output land on a file of the
// school or of the installation: a name that OutputFileRefusal refuses (a data file, a timetable,
// a layout set, a template, a period folder, a settings file ...) is told in a box when the user
// accepts it, before any question whether an existing file may be replaced, and the dialog stays
// open for another name; so is a name holding a control character (CheckOutputFileName). An
// existing file is replaced only when the user says yes
// ("NAME は既に存在します。\n上書きしてよろしいですか。").
//
// The dialog opens outside the data folder: in the last folder an output went to in this run of
// the program, at first in the user's documents folder (else the home folder).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QFileDialog>

class COutputFileDialog : public QFileDialog {
public:
    // A save dialog with the dialog id, the caption ("名前を付けて保存" when empty), the filters and
    // the extension added to a name without one.
    COutputFileDialog(QWidget* owner, int dialogId, const QString& caption, const QStringList& filters,
                      const QString& defaultSuffix);
    // The files that the output writes beside the one named (the style sheets of an XML export);
    // each is checked as the file named is.
    std::function<std::vector<std::filesystem::path>(const std::filesystem::path&)> alsoWritten;
    // Why the output itself may not be written under the name, besides the files it would land on
    // (an XML file named as its own style sheet): told like them, before the question; "" when it may.
    std::function<std::string(const std::filesystem::path&)> refusal;
    // Runs the dialog (the process's current folder kept); true with the file accepted.
    bool Choose(std::filesystem::path& path);
    void accept() override;
};

// Why the file (and the files written beside it) may not be an output of the running program
// (OutputFileRefusal with its data, installation and program folders): "" when it may.
std::string OutputRefusalNow(const std::filesystem::path& path);

// The folder an output dialog opens in (see above), and the folder of an output just chosen, which
// the next dialog opens in.
QString OutputStartFolder();
void RememberOutputFolder(const std::filesystem::path& file);
