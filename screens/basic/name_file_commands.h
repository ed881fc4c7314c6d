#pragma once
// The name-file commands of the subject names and the master lists: 名称読込 reads a CSV file of
// names into new records, 名称書出 writes the names of the list into one. The file dialogs run by
// their dialog ids (kNameOpenDialogId, kNameSaveDialogId), so that tests and pictures answer them;
// the save dialog takes a new file name and asks before it replaces an existing file.
#include <filesystem>

class QWidget;

namespace fs = std::filesystem;

inline constexpr int kNameOpenDialogId = 1536;
inline constexpr int kNameSaveDialogId = 1537;

// The file chosen in the open (an existing file) or the save dialog; false when cancelled. The save
// dialog is the output dialog (COutputFileDialog): it refuses a file of the school or of the
// installation and asks "...は既に存在します。\n上書きしてよろしいですか。" for an existing file.
bool ChooseNameFileToRead(QWidget* owner, fs::path& path);
bool ChooseNameFileToWrite(QWidget* owner, fs::path& path);

// 名称読込 of a screen (101, 202, 204 to 208, 605): the period test, the file, the check of its
// lines, the import with a progress box. True when names were imported (the host refills).
bool ImportNameFile(QWidget* owner, int screen);
// 名称書出 of a screen: the period test, the names, the file, the write with a progress box.
void ExportNameFile(QWidget* owner, int screen);
