// Writes the fuzzer's seed states into a folder, after a change of the state format:
//   drissel-state-seeds tests/fuzz/corpus
// A live state, a state frozen on a second of noise, and two frozen ones with tiny rings that
// keep the fuzzer fast where the WAV reader is concerned.
#include "engine/DRCaptureWav.h"
#include "shell/DRParameterValues.h"
#include "shell/DRProcessor.h"
#include "ToolArguments.h"

#include <cstdio>

namespace
{
void runNoise (DRProcessor& p, int blocks)
{
    juce::Random random (3);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        p.processBlock (block, midi);
    }
}

bool write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    const auto file = folder.getChildFile (name);
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        std::fprintf (stderr, "drissel-state-seeds: cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return true;
}

bool save (DRProcessor& p, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    return write (folder, name, bytes);
}

// The frozen state with its capture replaced by a short ramp, the left rising and the right falling.
juce::MemoryBlock withSmallRing (DRProcessor& frozen, int length)
{
    juce::MemoryBlock bytes;
    frozen.getStateInformation (bytes);
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    auto* audio = xml->getChildByName ("audio");
    juce::AudioBuffer<float> ring (2, length);
    for (int i = 0; i < length; ++i)
    {
        ring.setSample (0, i, (float) i / (float) length);
        ring.setSample (1, i, -(float) i / (float) length);
    }
    audio->deleteAllTextElements();
    audio->addTextElement (DRCaptureWav::encode (ring, 48000.0));
    audio->setAttribute ("position", length / 2);
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    return bytes;
}

const toolargs::Program program {
    "drissel-state-seeds",
    "usage: drissel-state-seeds FOLDER\n"
    "Writes the fuzzer's seed states into FOLDER (created if needed): a live state, a state frozen\n"
    "on a second of noise, and two frozen ones with tiny rings. The same build writes the same bytes.\n"
};

int writeSeeds (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "drissel-state-seeds: cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    // States keep their instance's seed: a fixed one, so that the bytes are the same every run.
    DRProcessor live;
    live.engine->seedRandom (1);
    live.prepareToPlay (48000.0, 512);
    setPlainValue (live.parameters, "Size", 400.0f);
    setPlainValue (live.parameters, "Pitch Mode", 0.0f);
    bool written = save (live, folder, "seed-live");

    // Without feedback the recording holds the noise alone, so its bytes depend neither on the
    // grains' random choices nor on which vector loops this processor runs.
    DRProcessor frozen;
    frozen.engine->seedRandom (1);
    setPlainValue (frozen.parameters, "Feedback", 0.0f);
    frozen.prepareToPlay (48000.0, 512);
    runNoise (frozen, 100);
    setPlainValue (frozen.parameters, "Freeze", 1.0f);
    runNoise (frozen, 2);
    written = save (frozen, folder, "seed-frozen-one-second") && written;

    for (int length : { 64, 7 })
        written = write (folder, "seed-frozen-" + juce::String (length) + "-samples", withSmallRing (frozen, length)) && written;

    return written ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        const auto path = arguments.requiredPath ("the folder to write the seeds into");
        return writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str())));
    });
}
