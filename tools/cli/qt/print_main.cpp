// kelmor-cli-print: the print command of kelmor-cli in a program of its own, so that kelmor-cli
// links the core alone and only a print loads Qt. kelmor-cli runs it in its own place (exec) with
// the arguments that follow "print".
#include "platform/program_start.h"
#include "tools/cli/print_command.h"

int main(int argc, char** argv) {
    StartProgram();
    return RunPrintCommand(argc - 1, argv + 1);
}
