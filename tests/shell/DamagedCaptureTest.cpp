// Frozen states whose capture has been damaged field by field, as a crafted or corrupted
// project holds them: each is refused whole, quickly, and leaves nothing behind, while every
// form the recorder writes or wrote comes back.
#include "engine/DRCaptureWav.h"
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include "SavedState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

using Image = std::vector<unsigned char>;

Image imageOf (const juce::String& text)
{
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (text);
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    return { data, data + bytes.getSize() };
}

juce::String textOf (const Image& image)
{
    return juce::MemoryBlock (image.data(), image.size()).toBase64Encoding();
}

void put16 (Image& image, size_t at, unsigned value)
{
    image[at] = (unsigned char) (value & 0xff);
    image[at + 1] = (unsigned char) ((value >> 8) & 0xff);
}

void put32 (Image& image, size_t at, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        image[at + i] = (unsigned char) ((value >> (8 * i)) & 0xff);
}

// Where the recorder's writer puts the fields of its header.
constexpr size_t riffSize = 4, formatTag = 80, channels = 82, sampleRate = 84, bytesPerSecond = 88,
                 blockAlign = 92, bits = 94, dataSize = 100, headerBytes = 104;

// A second of a tone the way the recorder stores it, at the given rate.
juce::String recordedText (double recordedRate, int frames = -1, float amplitude = 0.5f)
{
    const int length = frames >= 0 ? frames : juce::roundToInt (recordedRate);
    juce::AudioBuffer<float> ring (2, length);
    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
            ring.setSample (c, i, amplitude * (float) std::sin (0.031 * i + c));
    return DRCaptureWav::encode (ring, recordedRate);
}

// A WAV the framework's writer makes of the given samples, in a format the recorder never used.
juce::String writtenText (const juce::AudioBuffer<float>& samples, int bitsPerSample, double writtenRate = rate)
{
    juce::MemoryBlock image;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            new juce::MemoryOutputStream (image, false), writtenRate, (unsigned) samples.getNumChannels(), bitsPerSample, {}, 0));
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }
    return image.toBase64Encoding();
}

juce::String floatCapture (float value)
{
    juce::AudioBuffer<float> samples (2, 48000);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            samples.setSample (c, i, (i % 2 == 0 ? value : -value));
    return writtenText (samples, 32);
}

// The recorder's image of a second at 48 kHz with some fields changed.
juce::String damaged (std::function<void (Image&)> change)
{
    auto image = imageOf (recordedText (rate));
    change (image);
    return textOf (image);
}

// A frozen state with this capture text, built as the plug-in writes one.
juce::MemoryBlock frozenState (const juce::String& audioText, int position = 100)
{
    juce::XmlElement root ("state");
    root.setAttribute ("stateTag", "Drissel");
    root.setAttribute ("editorWidth", 640);
    auto* parameters = root.createNewChildElement ("Drissel");
    for (auto [id, value] : { std::pair { "Freeze", 1.0 }, std::pair { "Size", 123.0 }, std::pair { "Mix", 0.9 } })
    {
        auto* parameter = parameters->createNewChildElement ("PARAM");
        parameter->setAttribute ("id", id);
        parameter->setAttribute ("value", value);
    }
    auto* audio = root.createNewChildElement ("audio");
    audio->setAttribute ("position", position);
    audio->addTextElement (audioText);
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    return bytes;
}

// Plays noise through the processor; returns false if any output sample is not finite.
bool playNoise (DRProcessor& p, int blocks, juce::Random& noise, juce::AudioBuffer<float>* output = nullptr)
{
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    bool finite = true;
    if (output != nullptr)
        output->setSize (2, blocks * block);
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, 0.5f * (2.0f * noise.nextFloat() - 1.0f));
        p.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < block; ++i)
                finite = finite && std::isfinite (buffer.getSample (c, i));
            if (output != nullptr)
                output->copyFrom (c, b * block, buffer, c, 0, block);
        }
    }
    return finite;
}

class DamagedCapture : public ::testing::Test
{
protected:
    // Two running instances away from their defaults, recording the same noise, so that any
    // part of a refused state that got through into one would show in what it saves or plays.
    void SetUp() override
    {
        for (auto* p : { &processor, &twin })
        {
            p->prepareToPlay (rate, block);
            p->engine->seedRandom (3);
            p->editorWidth = 700;
            setPlainValue (p->parameters, ParameterIDs::size, 400.0f);
        }
        playBoth (20);
    }

    // The same noise into both; false if either gave a sample that is not finite.
    bool playBoth (int blocks, juce::AudioBuffer<float>* output = nullptr, juce::AudioBuffer<float>* twinOutput = nullptr)
    {
        auto seed = noise.nextInt64();
        juce::Random first (seed), second (seed);
        const bool finite = playNoise (processor, blocks, first, output);
        return playNoise (twin, blocks, second, twinOutput) && finite;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor, twin;
    juce::Random noise { 4 };
};
} // namespace

TEST_F (DamagedCapture, EveryDamagedFieldIsRefusedWholeAndLeavesNothingBehind)
{
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        // Read as 32,770 channels of 8,216 bits, the framework's reader copied past its buffers.
        { "32770 channels of 8216 bits", damaged ([] (Image& i) { put16 (i, channels, 32770); put16 (i, bits, 8216); }) },
        // Frames wider than the reader's 5,760-byte buffer: it looped for ever.
        { "1921 channels at 24 bits", damaged ([] (Image& i) { put16 (i, channels, 1921); put16 (i, blockAlign, 1921 * 3); }) },
        { "2881 channels at 16 bits", damaged ([] (Image& i) { put16 (i, channels, 2881); put16 (i, bits, 16); put16 (i, blockAlign, 2881 * 2); }) },
        { "1441 channels at 32 bits", damaged ([] (Image& i) { put16 (i, channels, 1441); put16 (i, bits, 32); put16 (i, blockAlign, 1441 * 4); }) },
        // The 24-bit samples taken for floats: NaN that stayed in the filters and the room.
        { "format tag 3", damaged ([] (Image& i) { put16 (i, formatTag, 3); }) },
        { "format tag 0xfffe", damaged ([] (Image& i) { put16 (i, formatTag, 0xfffe); }) },
        { "float capture of 1e35", floatCapture (1.0e35f) },
        { "float capture of 1e37", floatCapture (1.0e37f) },
        { "float capture of 3e38", floatCapture (3.0e38f) },
        { "float capture of 0.5", floatCapture (0.5f) },
        { "one channel", [] { juce::AudioBuffer<float> mono (1, 48000); mono.clear(); return writtenText (mono, 24); }() },
        { "16 bits", [] { juce::AudioBuffer<float> s (2, 48000); s.clear(); return writtenText (s, 16); }() },
        // 1.19 s and 46 MB for a header declaring 4,194,304 Hz and as many frames.
        { "4194304 Hz and frames", textOf ([] { auto i = imageOf (recordedText (4194304.0, 4194304)); return i; }()) },
        { "2 GHz", damaged ([] (Image& i) { put32 (i, sampleRate, 2000000000u); put32 (i, bytesPerSecond, 0); }) },
        { "rate below the lowest", damaged ([] (Image& i) { put32 (i, sampleRate, 7999); put32 (i, bytesPerSecond, 7999 * 6); }) },
        { "rate above the highest", damaged ([] (Image& i) { put32 (i, sampleRate, 768001); put32 (i, bytesPerSecond, 768001 * 6); }) },
        { "bytes per second not the rate's", damaged ([] (Image& i) { put32 (i, bytesPerSecond, 1); }) },
        { "frames beyond a second at the highest rate", textOf (imageOf (recordedText (rate, 768002))) },
        { "block align 5", damaged ([] (Image& i) { put16 (i, blockAlign, 5); }) },
        { "data size past the image", damaged ([] (Image& i) { put32 (i, dataSize, 0xfffffffau); }) },
        { "data size short of the image", damaged ([] (Image& i) { put32 (i, dataSize, 6 * 1000); }) },
        { "data size not whole frames", damaged ([] (Image& i) { put32 (i, dataSize, 48000 * 6 - 1); }) },
        { "RIFF size wrong", damaged ([] (Image& i) { put32 (i, riffSize, 12); }) },
        { "cut short", damaged ([] (Image& i) { i.resize (i.size() / 2); }) },
        { "header only", damaged ([] (Image& i) { i.resize (headerBytes - 1); }) },
        { "no data chunk name", damaged ([] (Image& i) { i[96] = 'D'; }) },
        { "text shorter than its byte count", recordedText (rate).dropLastCharacters (1000) },
        { "byte count above the text", "9" + recordedText (rate) },
        { "byte count not digits", "-5.AAAA" },
        { "byte count beyond reach", "99999999999.AAAA" },
        { "not a WAV", "12.ABCDEFGHIJKLMNOP" },
        { "no full stop", "AAAA" },
        { "empty text", "" },
    };

    const auto good = frozenState (recordedText (rate));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = saved (processor);
        // A header that once hung the loader shows as a test that never ends: ctest's timeout
        // catches it, where a clock here would only measure the machine.
        restore (processor, frozenState (c.text));

        EXPECT_TRUE (saved (processor) == before);
        EXPECT_TRUE (playBoth (4));
    }

    // No residue: a valid state now restores exactly as into the twin, which never saw the
    // damaged ones, and both play the same samples.
    for (auto* p : { &processor, &twin })
        restore (*p, good);
    EXPECT_TRUE (saved (processor) == saved (twin));

    juce::AudioBuffer<float> played, expected;
    EXPECT_TRUE (playBoth (100, &played, &expected));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < played.getNumSamples(); ++i)
            ASSERT_EQ (played.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
}

// Every form the recorder writes, and wrote in earlier versions, comes back: the rates of real
// hosts, a fractional rate, rate 0 from an instance never prepared, and the empty ring of an
// instance saved before it was ever prepared, which restores the settings and keeps the ring.
TEST_F (DamagedCapture, EveryFormTheRecorderWritesIsRestored)
{
    struct Case { const char* name; double recordedRate; int frames; };
    const Case cases[] = {
        { "44.1 kHz", 44100.0, -1 },        { "48 kHz", 48000.0, -1 },          { "96 kHz", 96000.0, -1 },
        { "192 kHz", 192000.0, -1 },        { "768 kHz", 768000.0, -1 },        { "8 kHz", 8000.0, -1 },
        { "44100.5 Hz", 44100.5, 44101 },   { "rate 0", 0.0, 48000 },           { "48 kHz ring at 44.1 kHz", 44100.0, 48000 },
        { "never prepared", 0.0, 0 },
    };

    float amplitude = 0.2f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& capture = processor.engine->getCapture();
        const float before = capture.buffer.getSample (0, 5);
        amplitude += 0.05f; // a sound of its own for each case
        restore (processor, frozenState (recordedText (c.recordedRate, c.frames, amplitude), 17));

        EXPECT_GT (processor.parameters.getParameter ("Freeze")->getValue(), 0.5f);
        EXPECT_EQ (processor.editorWidth, 640);
        EXPECT_EQ (capture.buffer.getNumSamples(), 48000);
        if (c.frames != 0)
            EXPECT_NE (capture.buffer.getSample (0, 5), before);
        else
            EXPECT_EQ (capture.buffer.getSample (0, 5), before);
        EXPECT_TRUE (playBoth (4));

        // Back to recording for the next case.
        setPlainValue (processor.parameters, ParameterIDs::freeze, 0.0f);
        playBoth (4);
    }
}
