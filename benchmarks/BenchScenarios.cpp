#include "BenchScenarios.h"

const std::vector<BenchScenario>& benchScenarios()
{
    // Chromatic steps with every grain random and free to go either way spread the grains over
    // the most distinct ratios, so the most resampling groups are busy at once.
    static const std::vector<BenchScenario> scenarios {
        { "defaults", {} },
        { "64 grains chromatic, Pitch Rand 1, direction both",
          { { "Grain Count", 64.0f }, { "Pitch Mode", 0.0f }, { "Pitch Rand", 1.0f }, { "Pitch Direction", 0.0f } } },
        { "Size 30 ms", { { "Size", 30.0f } } },
        { "Freeze on", { { "Freeze", 1.0f } } },
    };
    return scenarios;
}

const BenchScenario* findBenchScenario (const std::string& name)
{
    for (const auto& scenario : benchScenarios())
        if (scenario.name == name)
            return &scenario;

    return nullptr;
}
