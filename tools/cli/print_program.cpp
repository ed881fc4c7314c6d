/*
 * Finds kelmor-cli-print through the link to its own executable and replaces the process image
 * with it, so on success the exit status the shell sees is that program's own.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "tools/cli/cli_common.h"
#include "tools/cli/print_command.h"

namespace fs = std::filesystem;

int RunPrintProgram(int argc, char** argv) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path program = ec ? fs::path("kelmor-cli-print") : self.parent_path() / "kelmor-cli-print";
    if (!fs::exists(program, ec)) {
        std::fprintf(stderr, "kelmor-cli: print needs the build with Qt (PDF output)\n");
        return cli::kExitUsage;
    }
    // The argument list keeps a pointer into this string, so it must live until execv.
    const std::string path = program.string();
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(path.c_str()));
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    // execv finds the end of the list by this null pointer.
    arguments.push_back(nullptr);
    // Text still in stdio buffers would be lost when the process image is replaced.
    std::fflush(nullptr);
    execv(path.c_str(), arguments.data());
    std::fprintf(stderr, "kelmor-cli: %s cannot be run: %s\n", path.c_str(), std::strerror(errno));
    return cli::kExitUsage;
}
