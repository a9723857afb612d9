#pragma once

#include "engine/DRInstructionSet.h"

#include <gtest/gtest.h>

#include <string>

// Tests of the hot loops' copies run once for each instruction set, on the given fixture; those
// the processor does not run are skipped.
template <typename Fixture = testing::Test>
class EachInstructionSetOf : public Fixture, public testing::WithParamInterface<DRInstructionSet>
{
protected:
    void SetUp() override
    {
        if (! processorRuns (this->GetParam()))
            GTEST_SKIP() << "this processor does not run this instruction set";
        Fixture::SetUp();
    }
};

using EachInstructionSet = EachInstructionSetOf<>;

inline std::string instructionSetName (const testing::TestParamInfo<DRInstructionSet>& info)
{
    switch (info.param)
    {
        case DRInstructionSet::portable: return "Portable";
        case DRInstructionSet::avx2: return "Avx2";
        case DRInstructionSet::avx512: return "Avx512";
    }
    return "Unknown";
}

#define DRISSEL_FOR_EACH_INSTRUCTION_SET(suite, fixture)                                                               \
 INSTANTIATE_TEST_SUITE_P (                                                                                            \
     suite, fixture, testing::Values (DRInstructionSet::portable, DRInstructionSet::avx2, DRInstructionSet::avx512),   \
     instructionSetName)
