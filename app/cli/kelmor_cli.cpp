// kelmor-cli: the data store without the window, for scripts, tests and benchmarks.
#include <cstdio>
#include <cstring>
#include <string>

static int Usage() {
    std::fprintf(stderr, "usage: kelmor-cli <command> [arguments]\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    (void)command;
    return Usage();
}
