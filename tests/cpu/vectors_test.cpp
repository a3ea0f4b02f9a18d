// The single-instruction vectors, where they have been put beside the project, and the runner itself.

#include "cpu/cpu.h"
#include "support/temp_folder.h"
#include "vectors/vector_runner.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace korvo {
namespace {

const Path vectorFolder = Path(KORVO_SOURCE_FOLDER) / "../shared/cpu-vectors";

bool is(u16 opcode, u16 mask, u16 bits) {
    return (opcode & mask) == bits;
}

/// d8(An,Xn) and d8(PC,Xn), whose address times are 2 off the grid.
bool isIndexed(unsigned ea) {
    return ea >> 3 == 6 || ea == 073;
}

/// The chip's count rounded up to 4, but for the places where Korvo's timing is meant to differ.
Cycles expectedCharge(const VectorCase& vector) {
    const u16 op = vector.opcode();
    const unsigned line = op >> 12, ea = op & 077, mode = ea >> 3;
    const Cycles rounded = (vector.cycles + 3) & ~3;
    const bool oddSource = mode == 4 || isIndexed(ea);
    constexpr Cycles addressTimes[] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
    const auto withAddress = [&](Cycles base) {
        return (base + addressTimes[mode + (mode == 7 ? ea % 8 : 0)] + 3) & ~3;
    };

    if (line >= 1 && line <= 3 && oddSource && is(op, 0x01C0, 0x0180))
        return rounded + 4; // MOVE rounds its two operands separately.
    if (line >= 8 && line <= 0xD && line != 0xA && is(op, 0x01C0, 0x0080) && oddSource)
        return rounded + 4; // So do OR, SUB, CMP, AND and ADD.L their operand and their operation.
    if ((is(op, 0xF1C0, 0x41C0) || is(op, 0xB1C0, 0x91C0)) && mode == 6)
        return rounded + 4; // LEA, SUBA.L and ADDA.L from d8(An,Xn)
    if (is(op, 0xF1F8, 0x0180) || is(op, 0xF1FF, 0x013C))
        return 8; // BCLR Dx,Dn and BTST Dx,#data
    if (is(op, 0xFFF8, 0x0880))
        return 12; // BCLR #n,Dn
    if (is(op, 0xF0C0, 0x80C0))
        return withAddress(op & 0x0100 ? 150 : 133); // DIVS and DIVU
    if (is(op, 0xFFC0, 0x4AC0) && mode != 0)
        return withAddress(14); // TAS
    if (is(op, 0xF1C0, 0x4180) && vector.cycles >= 38)
        return withAddress(40); // CHK that traps: the chip is quicker for some operands.
    if (op == 0x4E76 && vector.cycles > 4)
        return 40; // TRAPV that traps
    return rounded;
}

TEST(Vectors, ResultsAndCycleCounts) {
    if (!std::filesystem::is_directory(vectorFolder))
        GTEST_SKIP() << "There are no vectors in " << vectorFolder;
    cpuBuildOpcodeTable();
    int cases = 0;
    std::vector<std::string> faults;
    forEachVectorCase(vectorFolder, [&](const std::string& place, const Result<VectorCase>& vector) {
        ASSERT_TRUE(vector) << place;
        ++cases;
        const auto [differences, charged] = runVectorCase(*vector);
        if (!differences.empty())
            faults.push_back(place + ": " + differences);
        if (charged != expectedCharge(*vector))
            faults.push_back(place + ": charged " + std::to_string(charged) + " for " +
                             std::to_string(vector->cycles));
    });
    EXPECT_GT(cases, 0);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " faults";
}

TEST(Vectors, TheRunnerNoticesWhatIsWrong) {
    const auto line = [](const std::string& sr, const std::string& memory) { // move.w d0,(a0)
        const std::string registers = "5 0 0 0 0 0 0 0 200 0 0 0 0 0 0 0 0 ";
        return "8 | " + registers + "2702 100 | 100=3080 | " + registers + sr + " 102 | " + memory + "\n";
    };
    const TempFolder folder;
    std::ofstream("a.txt") << line("2700", "100=3080 200=5") << line("2702", "100=3080 200=5")
                           << line("2700", "100=3080") << line("2700", "100=3080 200=5 300=1")
                           << line("2700", "100=") << "8 | 1 2\n";
    std::ofstream("notes.md") << "not vectors\n";

    cpuBuildOpcodeTable();
    std::vector<std::string> reports;
    forEachVectorCase(folder.path(), [&](const std::string&, const Result<VectorCase>& vector) {
        reports.push_back(vector ? runVectorCase(*vector).differences : vector.reason());
    });
    EXPECT_THAT(reports, testing::ElementsAre("", "SR is 2700, not 2702", "$000200 is 5, not 0",
                                              "$000300 is 0, not 1", "not a case", "not a case"));
}

} // namespace
} // namespace korvo
