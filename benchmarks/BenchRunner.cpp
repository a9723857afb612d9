#include "BenchRunner.h"
#include "shell/DRParameterValues.h"
#include "BenchSignal.h"
#include "ResidentMemory.h"

#include "shell/DRProcessor.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
// Sets each parameter the way an editor gesture does, so the processor's listener runs as usual.
std::string applyAssignments (DRProcessor& processor, const std::vector<BenchAssignment>& assignments)
{
    for (const auto& assignment : assignments)
    {
        auto* parameter = processor.parameters.getParameter (assignment.parameterID);
        if (parameter == nullptr)
            return "unknown parameter \"" + assignment.parameterID + "\"";

        setPlainValue (*parameter, assignment.value);
    }
    return {};
}

// Plays the input on a loop, one block at a time.
class LoopedInput
{
public:
    explicit LoopedInput (juce::AudioBuffer<float> loopToPlay) : loop (std::move (loopToPlay)) {}

    void fill (juce::AudioBuffer<float>& block)
    {
        const int length = loop.getNumSamples();
        for (int done = 0; done < block.getNumSamples();)
        {
            const int chunk = juce::jmin (block.getNumSamples() - done, length - position);
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.copyFrom (channel, done, loop, channel, position, chunk);

            done += chunk;
            position = (position + chunk) % length;
        }
    }

private:
    juce::AudioBuffer<float> loop;
    int position = 0;
};

// CPU time of the calling thread: unlike wall-clock time it leaves out the time the thread
// waits while other programs have the core, which on a shared machine is most of the noise.
double threadCpuMicros()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1.0e6 + (double) now.tv_nsec * 1.0e-3;
}

// What reading the thread's CPU time adds to the time between two reads: a system call, which
// in a virtual machine can take more than a microsecond, several percent of a light block. The
// peers are timed once for their whole run, so it is taken off every block: the median of many
// brackets around nothing.
double clockReadMicros()
{
    std::vector<double> brackets (2001);
    for (auto& bracket : brackets)
    {
        const double start = threadCpuMicros();
        bracket = threadCpuMicros() - start;
    }
    return summariseBlocks (std::move (brackets), 1.0).medianMicros;
}

// A fixed chain of arithmetic, the same every time it runs.
float constantWork (int steps, float from)
{
    float value = from;
    for (int i = 0; i < steps; ++i)
        value = value * 0.999f + 1.0f;
    return value;
}

// The machine's own spread of block times: work that never changes, as long as a median block,
// timed as often and in the same way as the blocks. On a shared virtual machine its p99 alone
// can come near twice its median; what a scenario's p99 adds to this is the engine's.
double constantWorkSpread (double medianMicros, int blocks, double clockMicros)
{
    volatile float sink = 0.0f;
    const auto timed = [&] (int steps)
    {
        const double start = threadCpuMicros();
        sink = constantWork (steps, sink);
        return threadCpuMicros() - start - clockMicros;
    };

    // As many steps as take a median block, from the median of a few trials.
    int steps = 1000;
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::vector<double> trials (9);
        for (auto& trial : trials)
            trial = timed (steps);
        const double typical = summariseBlocks (std::move (trials), 1.0).medianMicros;
        if (typical <= 0.0)
            break;
        steps = juce::jlimit (1, 100000000, (int) std::lround (steps * medianMicros / typical));
    }

    std::vector<double> times ((size_t) blocks);
    for (auto& time : times)
        time = juce::jmax (0.0, timed (steps));
    return summariseBlocks (std::move (times), 1.0).p99OverMedian();
}

int blocksFor (double seconds, const BenchSettings& settings)
{
    return juce::jmax (1, (int) std::ceil (seconds * settings.sampleRate / settings.blockSize));
}
} // namespace

BenchResult runBenchScenario (const BenchScenario& scenario, const BenchSettings& settings)
{
    BenchResult result;
    DRProcessor processor;
    processor.engine->seedRandom (settings.grainSeed);
    processor.engine->useInstructionSet (settings.instructionSet);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);

    // One arpeggio cycle loops without a seam, and keeps the signal's own cost out of profiles.
    LoopedInput input (makeBenchSignal (settings.sampleRate, juce::roundToInt (benchSignalCycleSeconds * settings.sampleRate)));
    juce::AudioBuffer<float> block (2, settings.blockSize);
    juce::MidiBuffer midi;

    auto play = [&] (int numBlocks)
    {
        for (int i = 0; i < numBlocks; ++i)
        {
            input.fill (block);
            processor.processBlock (block, midi);
        }
    };

    play (blocksFor (settings.fillSeconds, settings));

    result.error = applyAssignments (processor, scenario.assignments);
    if (! result.error.empty())
        return result;

    play (blocksFor (settings.warmUpSeconds, settings));

    result.clockReadMicros = clockReadMicros();
    const int measuredBlocks = blocksFor (settings.measuredSeconds, settings);
    std::vector<double> blockMicros;
    blockMicros.reserve ((size_t) measuredBlocks);
    double sumOfSquares = 0.0;

    for (int i = 0; i < measuredBlocks; ++i)
    {
        input.fill (block);

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMicros();
        processor.processBlock (block, midi);
        const double cpuEnd = threadCpuMicros();
        const auto end = std::chrono::steady_clock::now();

        blockMicros.push_back (juce::jmax (0.0, cpuEnd - cpuStart - result.clockReadMicros));
        result.maxWallMicros = juce::jmax (result.maxWallMicros, std::chrono::duration<double, std::micro> (end - start).count());

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            const float* samples = block.getReadPointer (channel);
            for (int s = 0; s < block.getNumSamples(); ++s)
                sumOfSquares += (double) samples[s] * samples[s];
        }
    }

    const double audioSeconds = measuredBlocks * settings.blockSize / settings.sampleRate;
    result.stats = summariseBlocks (std::move (blockMicros), audioSeconds);
    result.constantWorkSpread =
        constantWorkSpread (result.stats.medianMicros, juce::jmin (measuredBlocks, 4000), result.clockReadMicros);

    const double meanSquare = sumOfSquares / (2.0 * measuredBlocks * settings.blockSize);
    result.outputRmsDb = juce::Decibels::gainToDecibels (std::sqrt (meanSquare), -200.0);
    return result;
}

MemoryFigures measureInstanceMemory (const BenchScenario& scenario, const BenchSettings& settings)
{
    MemoryFigures figures;
    figures.beforeMegabytes = residentMegabytes();

    auto processor = std::make_unique<DRProcessor>();
    processor->prepareToPlay (settings.sampleRate, settings.blockSize);
    figures.afterPrepareMegabytes = residentMegabytes();

    LoopedInput input (makeBenchSignal (settings.sampleRate, juce::roundToInt (benchSignalCycleSeconds * settings.sampleRate)));
    juce::AudioBuffer<float> block (2, settings.blockSize);
    juce::MidiBuffer midi;
    applyAssignments (*processor, scenario.assignments);

    for (int i = blocksFor (settings.fillSeconds + settings.warmUpSeconds, settings); --i >= 0;)
    {
        input.fill (block);
        processor->processBlock (block, midi);
    }

    figures.afterPlayingMegabytes = residentMegabytes();
    return figures;
}
