#pragma once
// kelmor-cli run by the tests of its commands.
#include <string>

#include "tests/support/test_support.h"

// A path in double quotes, for a command line.
std::string Quoted(const fs::path& p);
// kelmor-cli with the arguments as given (quote paths with Quoted); its standard error is dropped.
ProgramRun RunCli(const std::string& arguments);
// The same with its standard error after its standard output.
ProgramRun RunCliWithErrors(const std::string& arguments);
