// Times saving and restoring a project whose capture is frozen: one second of stereo audio at
// 48 kHz, which the state carries as a WAV image. Prints figures; asserts nothing.
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "ToolArguments.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Needs a processor already prepared. 120 blocks of 512 make 61440 samples, 1.28 s at 48 kHz, so
// the noise lasts longer than the one second the state carries.
void fillCapture (DRProcessor& processor)
{
    // The fixed seed gives the same noise on each run, which keeps the figures comparable.
    juce::Random random (1);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 120; ++b)
    {
        // Noise between -0.5 and 0.5: a draw of 0.75 becomes 0.5 * (1.5 - 1) = 0.25.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                block.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        processor.processBlock (block, midi);
    }
    // Freeze goes on only once the noise is in. Four more blocks, about 43 ms, then run with it
    // set.
    setPlainValue (processor.parameters, "Freeze", 1.0f);
    for (int b = 0; b < 4; ++b)
        processor.processBlock (block, midi);
}

struct Figures
{
    double median, worst;
};

// Needs at least one run, since the median and the worst are read from the sorted times. With 50
// runs the median is element 25, the upper of the two middle ones.
template <typename Action>
Figures timeRepeatedly (int runs, Action&& action)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = Clock::now();
        action();
        ms.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
    }
    std::sort (ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}
const toolargs::Program program {
    "drissel-state-bench",
    "usage: drissel-state-bench\n"
    "Times saving and restoring a project whose capture is frozen (one second of stereo audio at\n"
    "48 kHz), 50 times each, and prints the median and the worst. Takes no arguments.\n"
};

int timeSaveAndRestore()
{
    // Declared before both processors, so JUCE is shut down only after they are gone.
    juce::ScopedJuceInitialiser_GUI juce;

    DRProcessor source;
    source.prepareToPlay (48000.0, 512);
    fillCapture (source);

    juce::MemoryBlock state;
    const auto save = timeRepeatedly (50, [&] { source.getStateInformation (state); });

    // A second processor, so the first restore does not land on the one that made the state.
    DRProcessor target;
    target.prepareToPlay (48000.0, 512);
    const auto restore = timeRepeatedly (50, [&] { target.setStateInformation (state.getData(), (int) state.getSize()); });

    std::printf ("frozen one-second capture at 48 kHz, state of %.0f KiB, 50 runs each\n", (double) state.getSize() / 1024.0);
    std::printf ("save     median %6.2f ms   worst %6.2f ms\n", save.median, save.worst);
    std::printf ("restore  median %6.2f ms   worst %6.2f ms\n", restore.median, restore.worst);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        if (! arguments.atEnd())
            toolargs::rejectArgument (arguments.next());
        return timeSaveAndRestore();
    });
}
