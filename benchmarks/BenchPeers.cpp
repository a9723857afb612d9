/*
 * Builds the set of external engines to time, and times them. The constructor settles which peers
 * exist and writes the input file that the score peers share; measure then runs each peer in turn,
 * and the destructor removes the files.
 */
#include "BenchPeers.h"
#include "BenchSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace
{
constexpr double peerInputSeconds = 30.0;

bool writeStereoWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // A FileOutputStream on an existing file writes after its present content, so old data has to
    // go first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    // Released only once the writer exists: when createWriterFor fails, the stream is still ours
    // to delete.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace

BenchPeers::BenchPeers (const std::string& csdPath, const std::string& scoreDirectory)
{
    if (! csdPath.empty())
        peers.push_back (csoundPeer (csdPath));

    if (scoreDirectory.empty() || ! juce::File (scoreDirectory).isDirectory())
        return;

    // Absolute paths: the server runs in the scores' folder, where it finds their window.
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto input = temporary.getNonexistentChildFile ("drissel-bench-peer-in", ".wav");
    const auto output = temporary.getNonexistentChildFile ("drissel-bench-peer-out", ".wav");
    constexpr double rate = 48000.0;
    if (! writeStereoWav (input, makeBenchSignal (rate, (int) (rate * peerInputSeconds)), rate))
        return;

    // Stored only after the input is written; while these stay empty the destructor has nothing to
    // delete.
    inputFile = input.getFullPathName().toStdString();
    outputFile = output.getFullPathName().toStdString();
    for (const bool cheapestVariant : { false, true })
        peers.push_back (superColliderPeer (scoreDirectory, cheapestVariant, inputFile, outputFile));
}

BenchPeers::~BenchPeers()
{
    for (const auto& path : { inputFile, outputFile })
        if (! path.empty())
            juce::File (path).deleteFile();
}

// Results keep the order of engines(), with an empty entry for a peer that failed, so indices
// match. A failed run does not spoil the others: 12.0, failure, 11.0 gives 11.0.
std::vector<std::optional<double>> BenchPeers::measure (int runsEach) const
{
    std::vector<std::optional<double>> shares;
    for (const auto& peer : peers)
    {
        std::optional<double> best;
        for (int run = 0; run < runsEach; ++run)
            if (const auto percent = measurePeerCorePercent (peer))
                best = best ? std::min (*best, *percent) : *percent;
        shares.push_back (best);
    }
    return shares;
}
