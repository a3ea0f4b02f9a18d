// Runs test vectors on Korvo's CPU.

#pragma once

#include "vectors/vector_case.h"

namespace korvo {

struct VectorOutcome {
    std::string differences; ///< Empty if the registers and memory are as the case expects.
    Cycles charged = 0;
};

/// Takes over the CPU, whose opcode table must have been built.
VectorOutcome runVectorCase(const VectorCase& vector);

} // namespace korvo
