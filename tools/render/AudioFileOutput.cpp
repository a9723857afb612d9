/*
 * Writes a stereo file by way of a temporary one. create() makes the checks that can fail before
 * any audio exists and returns either an output ready for write() or the reason as text. commit()
 * comes last and only once, since it destroys the writer that write() uses. Without a commit,
 * destruction closes the writer first, being the last member, and the TemporaryFile then deletes
 * its file.
 */
#include "AudioFileOutput.h"

namespace render
{
namespace
{
constexpr unsigned int channels = 2;
} // namespace

AudioFileOutput::AudioFileOutput (const juce::File& t) : target (t), temporary (t) {}

std::variant<std::unique_ptr<AudioFileOutput>, juce::String> AudioFileOutput::create (const juce::File& target,
                                                                                      OutputFormat format,
                                                                                      double sampleRate)
{
    const auto cannotWrite = "cannot write \"" + target.getFullPathName() + "\": ";

    if (target.isDirectory())
        return cannotWrite + "it is a folder";
    // Missing parent folders are created along the way.
    if (const auto folder = target.getParentDirectory(); ! folder.isDirectory() && ! folder.createDirectory())
        return cannotWrite + "cannot create the folder \"" + folder.getFullPathName() + "\"";

    std::unique_ptr<AudioFileOutput> output (new AudioFileOutput (target));

    auto stream = std::make_unique<juce::FileOutputStream> (output->temporary.getFile());
    if (! stream->openedOk())
        return cannotWrite + stream->getStatus().getErrorMessage();

    const auto audioFormat = makeAudioFormat (format);
    output->writer.reset (audioFormat->createWriterFor (stream.get(), sampleRate, channels, bitsPerSampleOf (format), {}, 0));
    // A failed createWriterFor() has not taken the stream, so the unique_ptr still owns and closes
    // it on this return.
    if (output->writer == nullptr)
        return cannotWrite + "no " + describe (format) + " writer for " + juce::String (sampleRate) + " Hz";

    stream.release(); // the writer owns the stream now
    return output;
}

bool AudioFileOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

bool AudioFileOutput::commit (juce::String& error)
{
    writer.reset(); // closes the file and completes its header

    // Moving has to wait for the close above: until then the header is incomplete, and Windows
    // does not replace files with one still open.
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write \"" + target.getFullPathName() + "\": moving the finished file into place failed";
        return false;
    }
    return true;
}
} // namespace render
