// Prints how much of the message thread an open editor takes while every grain plays and
// changes its level every block. It asserts nothing.
//
// The processor runs in real time on an audio thread of its own. The main thread runs JUCE's
// message loop with the editor's own timers, and paints the editor into an image whenever
// something asked for a repaint, at most 60 times a second, the way a window would be redrawn:
// a stand-in for the window collects the areas the components invalidate, and the paint is
// clipped to them. The figure is the message thread's CPU time over wall-clock time.

#include "BenchSignal.h"
#include "ToolArguments.h"

#include "editor/DREditor.h"
#include "editor/DRGrainsGrain.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double warmUpSeconds = 2.0;
constexpr int frameIntervalMs = 16;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// Stands in for the window: collects what the editor's components invalidate.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> dirty;

private:
    juce::Component& owner;
};

// The host's side: blocks of the test signal through the processor, paced to real time.
class AudioThread
{
public:
    AudioThread (DRProcessor& p, double seconds)
        : processor (p), input (makeBenchSignal (sampleRate, (int) (seconds * sampleRate) + blockSize))
    {
    }

    ~AudioThread() { stop(); }

    void processFor (double seconds)
    {
        for (auto blocks = (int) (seconds * sampleRate / blockSize); --blocks >= 0;)
            processNextBlock();
    }

    void start()
    {
        thread = std::thread ([this]
        {
            const auto period = std::chrono::duration<double> (blockSize / sampleRate);
            auto due = std::chrono::steady_clock::now();
            while (! stopping.load())
            {
                processNextBlock();
                due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
                std::this_thread::sleep_until (due);
            }
        });
    }

    void stop()
    {
        stopping.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<long long> grainLevelSum { 0 }, blocks { 0 };

private:
    void processNextBlock()
    {
        const auto start = (position + blockSize <= input.getNumSamples()) ? position : 0;
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);
        position = start + blockSize;

        processor.processBlock (block, midi);
        grainLevelSum += processor.engine->grainLevels().size();
        ++blocks;
    }

    DRProcessor& processor;
    juce::AudioBuffer<float> input;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    int position = 0;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

struct Figures
{
    double wallSeconds = 0.0, cpuSeconds = 0.0, paintCpuSeconds = 0.0;
    int paints = 0;
    double paintedPixels = 0.0;
};

// Redraws what was invalidated, at the frame rate of a screen, and ends the loop in time.
class Painter : private juce::Timer
{
public:
    Painter (DREditor& e, RepaintRecorder& r, double seconds, bool wholeWindow)
        : editor (e), recorder (r), image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true),
          measuredSeconds (seconds), paintWholeWindow (wholeWindow)
    {
        startCpu = threadCpuSeconds();
        startWall = juce::Time::getMillisecondCounterHiRes();
        startTimer (frameIntervalMs);
    }

    Figures figures;

private:
    void timerCallback() override
    {
        if (paintWholeWindow)
            recorder.dirty = editor.getLocalBounds();

        if (! recorder.dirty.isEmpty())
        {
            const auto before = threadCpuSeconds();
            {
                juce::Graphics g (image);
                g.reduceClipRegion (recorder.dirty);
                editor.paintEntireComponent (g, true);
            }
            figures.paintCpuSeconds += threadCpuSeconds() - before;
            ++figures.paints;
            for (const auto& area : recorder.dirty)
                figures.paintedPixels += (double) area.getWidth() * area.getHeight();
            recorder.dirty.clear();
        }

        figures.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - startWall) * 0.001;
        if (figures.wallSeconds >= measuredSeconds)
        {
            figures.cpuSeconds = threadCpuSeconds() - startCpu;
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    DREditor& editor;
    RepaintRecorder& recorder;
    juce::Image image;
    double measuredSeconds;
    bool paintWholeWindow;
    double startCpu = 0.0, startWall = 0.0;
};

const toolargs::Program program {
    "drissel-editor-bench",
    "usage: drissel-editor-bench [--seconds N] [--width W] [--whole-window]\n"
    "Prints the message thread's share of one core while the editor is open and 64 grains play.\n"
    "  --seconds N      measured time, in seconds, 1 to 600 (default 10)\n"
    "  --width W        editor width in pixels, 275 to 1100 (default 550)\n"
    "  --whole-window   repaint the whole window every frame, not only what changed\n"
};

struct Choices
{
    double seconds = 10.0;
    int width = 550;
    bool wholeWindow = false;
};

Choices readArguments (toolargs::ArgumentList& arguments)
{
    Choices choices;
    while (! arguments.atEnd())
    {
        const auto argument = arguments.next();
        if (argument == "--seconds")
            choices.seconds = arguments.numberOf (argument, 1.0, 600.0);
        else if (argument == "--width")
            choices.width = arguments.wholeNumberOf (argument, 275, 1100);
        else if (argument == "--whole-window")
            choices.wholeWindow = true;
        else
            toolargs::rejectArgument (argument);
    }
    return choices;
}

int measure (const Choices& choices)
{
    const auto seconds = choices.seconds;
    const auto width = choices.width;
    const auto wholeWindow = choices.wholeWindow;

    juce::ScopedJuceInitialiser_GUI gui;

    DRProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    processor.editorWidth = width;

    // All grains start and play before the window opens.
    AudioThread audio (processor, warmUpSeconds + seconds + 2.0);
    audio.processFor (warmUpSeconds);
    audio.grainLevelSum = 0;
    audio.blocks = 0;

    DREditor editor (processor);
    editor.setVisible (true);
    auto* recorder = new RepaintRecorder (editor);
    editor.setCachedComponentImage (recorder);

    audio.start();
    Painter painter (editor, *recorder, seconds, wholeWindow);
    juce::MessageManager::getInstance()->runDispatchLoop();
    audio.stop();

    const auto& f = painter.figures;
    const auto paints = juce::jmax (1, f.paints);
    std::printf ("drissel-editor-bench: editor %d by %d, %s, %.1f s\n", editor.getWidth(), editor.getHeight(),
                 wholeWindow ? "whole window every frame" : "invalidated areas only", f.wallSeconds);
    std::printf ("grains playing (mean per block)   %8.1f\n",
                 (double) audio.grainLevelSum.load() / (double) juce::jmax (1LL, audio.blocks.load()));
    std::printf ("message thread, share of one core %8.2f %%\n", 100.0 * f.cpuSeconds / f.wallSeconds);
    std::printf ("  of which painting               %8.2f %%\n", 100.0 * f.paintCpuSeconds / f.wallSeconds);
    std::printf ("paints per second                 %8.1f\n", f.paints / f.wallSeconds);
    std::printf ("mean time per paint               %8.1f us\n", 1.0e6 * f.paintCpuSeconds / paints);
    std::printf ("mean pixels per paint             %8.0f\n", f.paintedPixels / paints);

    editor.setCachedComponentImage (nullptr);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        return measure (readArguments (arguments));
    });
}
