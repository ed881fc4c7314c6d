// kelmor-cli-print: the print command of kelmor-cli in a program of its own, so that kelmor-cli
// links the core alone and only a print loads Qt. kelmor-cli runs it in its own place (exec) with
// the arguments that follow "print".
#include "data/files/file_util.h"
#include "platform/program_start.h"
#include "tools/cli/print_command.h"
#include "tools/cli/terminal_text.h"

int main(int argc, char** argv) {
    // A name or a text of a file echoed to the terminal shows its control characters, never does them.
    static_cast<void>(cli::PlainTerminalOutput());
    StartProgram();
    // The print lists each folder it looks in once, as every command of kelmor-cli does.
    const FolderListingScope listing;
    return RunPrintCommand(argc - 1, argv + 1);
}
