// make-demo: writes the demo data folders samples/demo-jhs and samples/demo-shs from the school
// data written out in demo_jhs.cpp and demo_shs.cpp, through the program's own savers.
//
//   make-demo SAMPLES_DIR
//
// Each folder is made anew (a folder that holds files but no Kelmor.ini is left alone).
#include <cstdio>

#include "platform/program_start.h"
#include "samples/make_demo/make_demo.h"

int main(int argc, char** argv) {
    StartProgram();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo SAMPLES_DIR\n");
        return 2;
    }
    const fs::path samples = argv[1];
    std::printf("%s\n", (samples / "demo-jhs").string().c_str());
    demo::MakeJuniorHighDemo(samples / "demo-jhs");
    std::printf("%s\n", (samples / "demo-shs").string().c_str());
    demo::MakeSeniorHighDemo(samples / "demo-shs");
    return 0;
}
