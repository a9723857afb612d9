/*
 * Runs lists of parameter changes through a playing processor and expects no heap traffic on the
 * audio thread after any of them. Each sweep is an ordered list of steps, and runs once with
 * values set outside the callback and once with values delivered inside it. The fixture is built
 * anew for each test, but within a sweep the processor keeps its state, so a step also tests the
 * move from the step before.
 */
#include "RealtimeFixture.h"

#include <string>
#include <tuple>

namespace
{
// One step: settings applied together, then blocksPerChange blocks.
using Step = std::vector<Setting>;

struct Sweep
{
    // Becomes part of the test name, so it must be unique among the sweeps and hold only letters
    // and digits.
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo (const Sweep& sweep, std::ostream* os) { *os << sweep.name; }

// Makes one step per value, in the order given: { 0.0f, 1.0f } becomes two steps of one setting
// each. Repeated values are kept, so a list can return to an earlier setting.
std::vector<Step> oneByOne (const char* id, std::initializer_list<float> values)
{
    std::vector<Step> steps;
    for (const float value : values)
        steps.push_back ({ { id, value } });
    return steps;
}

// With every grain taking random steps, the mode and the direction decide every grain's ratio.
std::vector<Step> everyModeAndDirection()
{
    // One opening step and then 5 modes times 3 directions, 16 steps in all. Pitch Rand stays at 1
    // throughout because later steps do not touch it.
    std::vector<Step> steps { { { "Pitch Rand", 1.0f } } };
    for (int mode = 0; mode < 5; ++mode)
        for (int direction = 0; direction < 3; ++direction)
            steps.push_back ({ { "Pitch Mode", (float) mode }, { "Pitch Direction", (float) direction } });
    return steps;
}

std::vector<Step> pitchAcrossItsRange()
{
    // The mode is set once, in a step of its own, and holds while the pitch moves.
    std::vector<Step> steps { { { "Pitch Mode", 0.0f } } };
    for (const float pitch : { -1.0f, -0.5f, 0.0f, 0.3f, 1.0f, 0.0f })
        steps.push_back ({ { "Pitch", pitch } });
    return steps;
}

// The order of values matters, since each step starts from the last. Grain Count, for example,
// ends with 64, 0, 64 to cover the full drop and the full return.
const Sweep sweeps[] = {
    { "PitchModesAndDirections", everyModeAndDirection() },
    { "PitchRand", oneByOne ("Pitch Rand", { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 0.0f }) },
    { "Pitch", pitchAcrossItsRange() },
    { "GrainCount", oneByOne ("Grain Count", { 0.0f, 1.0f, 2.0f, 8.0f, 32.0f, 63.0f, 64.0f, 0.0f, 64.0f }) },
    { "Size", oneByOne ("Size", { 30.0f, 60.0f, 120.0f, 250.0f, 500.0f, 1000.0f, 30.0f }) },
    { "Freeze", oneByOne ("Freeze", { 1.0f, 0.0f, 1.0f, 0.0f }) },
    { "Reverse", oneByOne ("Reverse", { 1.0f, 0.0f, 1.0f, 0.0f }) },
    { "Shape", oneByOne ("Shape", { 0.0f, 1.0f, 2.0f, 3.0f, 2.0f }) },
    { "OutputChain", { { { "Feedback", 0.0f } }, { { "Feedback", 1.0f } }, { { "Space", 0.0f } },
                       { { "Space", 1.0f } }, { { "Mix", 0.0f } }, { { "Mix", 1.0f } } } },
    // Everything moves in one block: the scheduler renews, re-pitches and regroups all grains at once.
    { "EverythingAtOnce",
      { { { "Size", 30.0f }, { "Pitch Mode", 0.0f }, { "Pitch Rand", 1.0f }, { "Reverse", 1.0f },
          { "Freeze", 1.0f }, { "Shape", 0.0f }, { "Grain Count", 64.0f } },
        { { "Size", 1000.0f }, { "Pitch Mode", 3.0f }, { "Pitch Rand", 0.0f }, { "Reverse", 0.0f },
          { "Freeze", 0.0f }, { "Shape", 3.0f }, { "Grain Count", 5.0f } } } },
};

enum class Path
{
    editor,    // set on the message thread, outside the callback
    automation // delivered by the host inside the callback
};

void PrintTo (Path path, std::ostream* os) { *os << (path == Path::editor ? "editor" : "automation"); }

// Labels a failure with its step, for example "Pitch Mode = 3.000000, Pitch Direction = 1.000000".
std::string describe (const Step& step)
{
    std::string text;
    for (const auto& setting : step)
        text += std::string (text.empty() ? "" : ", ") + setting.id + " = " + std::to_string (setting.value);
    return text;
}

using SweepAndPath = std::tuple<Sweep, Path>;

// Joins the two parts without a separator, as in GrainCountFromEditor, because test names may not
// contain spaces or punctuation.
std::string testName (const ::testing::TestParamInfo<SweepAndPath>& info)
{
    const auto& sweep = std::get<Sweep> (info.param);
    return std::string (sweep.name) + (std::get<Path> (info.param) == Path::editor ? "FromEditor" : "FromAutomation");
}

class ParameterSweep : public RealtimeFixture,
                       public ::testing::WithParamInterface<SweepAndPath>
{
};
} // namespace

TEST_P (ParameterSweep, AudioThreadNeitherAllocatesNorFrees)
{
    const auto& [sweep, path] = GetParam();

    for (const auto& step : sweep.steps)
    {
        SCOPED_TRACE (describe (step));
        AllocationCounter::Counts counts;

        if (path == Path::editor)
        {
            // These changes happen while the counter is disarmed, so only what they cause in the
            // following blocks is counted.
            for (const auto& setting : step)
                setFromMessageThread (processor, setting);
            counts = process (blocksPerChange);
        }
        else
        {
            counts = processAutomated (step, blocksPerChange);
        }

        // A non-fatal check, so one failing step does not hide the results of the later ones.
        EXPECT_TRUE (noHeapTraffic (counts));
    }

    EXPECT_TRUE (outputStayedFinite);
}

// Ten sweeps times two paths give 20 tests.
INSTANTIATE_TEST_SUITE_P (Realtime, ParameterSweep,
                          ::testing::Combine (::testing::ValuesIn (sweeps),
                                              ::testing::Values (Path::editor, Path::automation)),
                          testName);
