#pragma once

#include <string>
#include <vector>

// A parameter set the engine is measured under: each assignment is a parameter ID and a value
// in the parameter's own units (choices by index, switches as 0 or 1).
struct BenchAssignment
{
    std::string parameterID;
    float value;
};

struct BenchScenario
{
    std::string name;
    std::vector<BenchAssignment> assignments;
};

const std::vector<BenchScenario>& benchScenarios();

// The scenario with this exact name, or nullptr.
const BenchScenario* findBenchScenario (const std::string& name);
