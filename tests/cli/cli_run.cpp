/*
 * Builds the shell command lines that run kelmor-cli through RunProgram.
 */
#include "tests/cli/cli_run.h"

// Double quotes keep a path with spaces one argument.
std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

ProgramRun RunCli(const std::string& arguments) {
    return RunProgram(Quoted(KELMOR_CLI_PATH) + " " + arguments + " 2>/dev/null");
}

ProgramRun RunCliWithErrors(const std::string& arguments) {
    return RunProgram(Quoted(KELMOR_CLI_PATH) + " " + arguments + " 2>&1");
}
