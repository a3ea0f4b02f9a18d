// korvo-vectors DIR: runs the 68000 test vectors in a folder (see vector_case.h) and reports the differences.

#include "cpu/cpu.h"
#include "vectors/vector_runner.h"

#include <cstdio>
#include <cstdlib>

using namespace korvo;

// Limits only what is printed; later failures are still counted.
constexpr int FAILURES_SHOWN = 20;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: korvo-vectors DIR\n", stderr);
        return EXIT_FAILURE;
    }
    // Must come before the first case runs, as the runner relies on this table.
    cpuBuildOpcodeTable();

    int passed = 0, failed = 0;
    forEachVectorCase(argv[1], [&](const std::string& place, const Result<VectorCase>& vector) {
        // A line that could not be parsed counts as a failed case, with its reason as the fault.
        const std::string fault = vector ? runVectorCase(*vector).differences : vector.reason();
        if (fault.empty())
            ++passed;
        else if (++failed <= FAILURES_SHOWN)
            std::printf("%s: %s\n", place.c_str(), fault.c_str());
    });

    if (passed + failed == 0)
        std::printf("There are no cases in %s.\n", argv[1]);
    std::printf("%d passed, %d failed\n", passed, failed);
    // Finding no case is a failure too, so a mistyped folder cannot pass.
    return passed > 0 && failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
