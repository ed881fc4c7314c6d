#pragma once
// Where the program's own outputs may go: a PDF, CSV, text or XML file (and the style sheets an
// XML export writes beside it) that the user names in a print, export, filing or name-file dialog,
// or on kelmor-cli's command line. An output never lands on a file of the school or of the
// installation: every dialog and command asks this one check before it writes, before any question
// whether an existing file may be replaced.
#include <filesystem>
#include <string>

// The folders whose files the program keeps. A relative data folder is taken from the installation
// folder, as the program started there takes it; an empty folder is none.
struct ProgramFolders {
    std::filesystem::path data;          // the school's data folder (its period folders below it)
    std::filesystem::path installation;  // where klmdefs8.env and Kelmor.ini are read
    std::filesystem::path program;       // the program's own files (templates, style sheets)
};

// The folders of the running program: the data folder and the installation folder of the settings,
// and the program folder given.
[[nodiscard]] ProgramFolders CurrentProgramFolders(const std::filesystem::path& programFolder);

// The data folder made whole (a relative one taken from the installation folder); empty when none.
[[nodiscard]] std::filesystem::path WholeDataFolder(const ProgramFolders& folders);

// Why output may not be written at path (UTF-8, for a message box or standard error); "" when it
// may. Refused, links followed:
// - a file in a folder below the data folder (a period folder, the import's work folders);
// - in the data folder itself, anything but a file of an output's kind (.pdf, .csv, .txt, .xml,
//   .xsl, .css): the data files, timetables, layout sets, templates, backups, the period list and
//   every name of their kinds, and a folder;
// - a settings file of an installation (klmdefs8.env, Kelmor.ini, their backups and temporary
//   files), wherever it lies;
// - an existing file of the program folder or below it.
[[nodiscard]] std::string OutputFileRefusal(const std::filesystem::path& path, const ProgramFolders& folders);

