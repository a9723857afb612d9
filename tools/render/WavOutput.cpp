/*
 * Writes a stereo 24-bit WAV through a temporary file, so the target is replaced only once the
 * samples are complete. create() opens the temporary file and its writer, write() appends blocks,
 * and commit() closes the writer and moves the result into place. commit() comes last, since it
 * leaves no writer for a further write().
 */
#include "WavOutput.h"

namespace render
{
namespace
{
constexpr int bitsPerSample = 24;
constexpr unsigned int channels = 2;
} // namespace

WavOutput::WavOutput (const juce::File& t, std::unique_ptr<juce::AudioFormatWriter> w)
    : target (t), temporary (t), writer (std::move (w))
{
}

std::variant<std::unique_ptr<WavOutput>, juce::String> WavOutput::create (const juce::File& target, double sampleRate)
{
    const auto cannotWrite = "cannot write \"" + target.getFullPathName() + "\": ";

    if (target.isDirectory())
        return cannotWrite + "it is a folder";
    if (const auto folder = target.getParentDirectory(); ! folder.isDirectory() && ! folder.createDirectory())
        return cannotWrite + "cannot create the folder \"" + folder.getFullPathName() + "\"";

    // Made without a writer at first, because the stream needs the path of the temporary file that
    // this object holds.
    std::unique_ptr<WavOutput> output (new WavOutput (target, nullptr));

    auto stream = std::make_unique<juce::FileOutputStream> (output->temporary.getFile());
    if (! stream->openedOk())
        return cannotWrite + stream->getStatus().getErrorMessage();

    juce::WavAudioFormat wav;
    // The writer takes the stream over only when it is created; on a null result the unique_ptr
    // still owns and closes it.
    output->writer.reset (wav.createWriterFor (stream.get(), sampleRate, channels, bitsPerSample, {}, 0));
    if (output->writer == nullptr)
        return cannotWrite + "no WAV writer for " + juce::String (sampleRate) + " Hz";

    stream.release(); // the writer owns the stream now
    return output;
}

bool WavOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

bool WavOutput::commit (juce::String& error)
{
    writer.reset(); // closes the file and completes its header

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write \"" + target.getFullPathName() + "\": moving the finished file into place failed";
        return false;
    }
    return true;
}
} // namespace render
