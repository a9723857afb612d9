/*
 * Saves a processor's state, alters or damages the XML inside it, restores it and checks what the
 * processor then holds. The fixture supplies one prepared processor with a fixed seed. Tests take
 * its bytes apart with savedXml, edit the tree, pack it again with bytesOf and pass it to
 * setStateInformation. The results are read from the editor width, the parameters, the engine's
 * capture and its seed. Audio is part of a state only while Freeze is on, so the tests about audio
 * first fill the capture with noise and freeze it. The last tests compare whole stretches of
 * output, since equal seeds must give equal grains.
 */
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Packs an edited tree in the framework's own binary form, so that a test which changes the XML
// still hands over a correct header and length.
juce::MemoryBlock bytesOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

class State : public ::testing::Test
{
protected:
    // The seed is set here because an instance otherwise draws its own; states saved from this
    // processor carry seed 5 unless a test sets another.
    void SetUp() override
    {
        processor.prepareToPlay (rate, block);
        processor.engine->seedRandom (5);
    }

    // Plays whole blocks only: 1.5 seconds is 72000 samples, and 72000 / 512 gives 140 blocks, the
    // remainder being dropped. The noise generator belongs to the fixture, so a second call goes
    // on with new noise instead of repeating the first.
    void runNoise (DRProcessor& p, double seconds)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int b = 0; b < (int) (seconds * rate) / block; ++b)
        {
            // The buffer is filled afresh for each block because processBlock leaves its output in
            // it. The samples lie from -0.5 up to just under 0.5.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, 0.5f * (2.0f * noise.nextFloat() - 1.0f));
            p.processBlock (buffer, midi);
        }
    }

    // A processor whose capture holds a second of noise, frozen.
    void freezeWithNoise()
    {
        runNoise (processor, 1.5);
        setPlainValue (processor.parameters, ParameterIDs::freeze, 1.0f);
        // Nine more blocks run with Freeze on, so the tests look at a capture that has been played
        // from while frozen, not one just switched over.
        runNoise (processor, 0.1);
    }

    // The caller owns the tree and may edit it freely; the processor is not touched until the
    // bytes are given back to it.
    std::unique_ptr<juce::XmlElement> savedXml (DRProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // A valid frozen state with its "audio" element's text and position replaced.
    juce::MemoryBlock stateWithAudio (const juce::String& text, const juce::String& position = "100")
    {
        auto xml = savedXml (processor);
        auto* params = xml->getChildElement (0);
        // Freeze is forced on because a state that restores it off has its audio ignored, and the
        // replaced element would then never be read.
        for (auto* p : params->getChildIterator())
            if (p->getStringAttribute ("id") == "Freeze")
                p->setAttribute ("value", 1.0);
        // A processor that is already frozen saves an audio element of its own, which has to go so
        // that the new one is the only one.
        xml->deleteAllChildElementsWithTagName ("audio");
        auto* audio = xml->createNewChildElement ("audio");
        // An empty position leaves the attribute out altogether, which is how a caller asks for a
        // state without one.
        if (position.isNotEmpty())
            audio->setAttribute ("position", position);
        audio->addTextElement (text);
        return bytesOf (*xml);
    }

    const double rate = 48000.0;
    const int block = 512;
    juce::Random noise { 9 };
    // Declared before the processor, so the framework is started before the processor is built and
    // shut down only after it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};
} // namespace

// The form is a four-byte mark, a four-byte little-endian length, the XML text and one zero byte.
// The length counts the text alone, hence the 9 taken off: 109 bytes in all would carry a length
// of 100.
TEST_F (State, ByteFormHasItsLengthFieldAndTrailingZero)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    ASSERT_GT (bytes.getSize(), 9u);

    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data + 4), (juce::uint32) bytes.getSize() - 9);
    EXPECT_EQ (data[bytes.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) data + 8), bytes.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
}

// Looks at the same processor before and after freezing, so the second child can only come from
// Freeze.
TEST_F (State, AudioIsSavedOnlyWhileFrozen)
{
    auto xml = savedXml (processor);
    EXPECT_EQ (xml->getTagName(), "state");
    EXPECT_EQ (xml->getStringAttribute ("stateTag"), "Drissel");
    EXPECT_EQ (xml->getIntAttribute ("editorWidth"), 550);
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildByName ("audio"), nullptr);

    freezeWithNoise();
    xml = savedXml (processor);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    // The order matters to the other tests here, which reach the parameters as child 0.
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "Drissel");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "audio");
    EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("position"), processor.engine->getCapture().writePosition);
}

// Three instances in a chain: the first is saved and restored into the second, which is saved and
// restored into the third. Parameters must match exactly, while audio may differ by the rounding
// to 24 bits.
TEST_F (State, FrozenStateComesBackSampleForSampleInAFreshInstance)
{
    setPlainValue (processor.parameters, ParameterIDs::size, 700.0f);
    setPlainValue (processor.parameters, ParameterIDs::pitchMode, 4.0f);
    processor.editorWidth = 800;
    freezeWithNoise();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    DRProcessor restored;
    restored.prepareToPlay (rate, block);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (restored.editorWidth, 800);
    for (auto* p : processor.getParameters())
        EXPECT_EQ (restored.getParameters()[p->getParameterIndex()]->getValue(), p->getValue());

    const auto& original = processor.engine->getCapture();
    const auto& copy = restored.engine->getCapture();
    EXPECT_EQ (copy.writePosition, original.writePosition);
    // The loops below index both buffers by the original's length, so a mismatch has to end the
    // test here.
    ASSERT_EQ (copy.buffer.getNumSamples(), original.buffer.getNumSamples());
    ASSERT_EQ (copy.buffer.getNumChannels(), 2);
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < original.buffer.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (copy.buffer.getSample (c, i) - original.buffer.getSample (c, i)));
    EXPECT_LE (worst, 1.0f / 8388608.0f); // one step of 24 bits

    // Restored and saved again: the same bytes.
    juce::MemoryBlock again;
    // Samples already rounded to 24 bits must not move when saved a second time; if they did, a
    // project would drift a little with each save.
    restored.getStateInformation (again);
    juce::MemoryBlock onceMore;
    DRProcessor third;
    third.prepareToPlay (rate, block);
    third.setStateInformation (again.getData(), (int) again.getSize());
    third.getStateInformation (onceMore);
    // Replaces the audio text with its length and hash, so a failure prints something readable
    // instead of a second of encoded audio. It needs a state with an audio element, as both states
    // compared here have.
    auto describe = [] (const juce::MemoryBlock& b)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (b.getData(), (int) b.getSize());
        auto* audio = xml->getChildByName ("audio");
        const auto text = audio->getAllSubText();
        audio->deleteAllTextElements();
        return xml->toString (juce::XmlElement::TextFormat().singleLine()) + " audio chars " + juce::String (text.length()) + " hash " + juce::String (text.hashCode64());
    };
    EXPECT_TRUE (saved == again) << describe (saved) << "\n" << describe (again);
    EXPECT_TRUE (again == onceMore) << describe (again) << "\n" << describe (onceMore);
}

// The root's own name plays no part; its stateTag names the child to read. "other" is passed over,
// "MYTAG" matches "MyTag", and the later "mytag" is ignored because the first match wins: 900, not
// 40.
TEST_F (State, ParameterElementIsFoundByItsTagIgnoringCase)
{
    juce::XmlElement root ("whatever");
    root.setAttribute ("stateTag", "MyTag");
    root.setAttribute ("editorWidth", 600);
    root.createNewChildElement ("other");
    auto* params = root.createNewChildElement ("MYTAG");
    auto* size = params->createNewChildElement ("PARAM");
    size->setAttribute ("id", "Size");
    size->setAttribute ("value", 900.0);
    auto* later = root.createNewChildElement ("mytag");
    auto* ignored = later->createNewChildElement ("PARAM");
    ignored->setAttribute ("id", "Size");
    ignored->setAttribute ("value", 40.0);

    const auto bytes = bytesOf (root);
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_EQ (processor.editorWidth, 600);
    // Read from the engine with no block processed in between, so the restore itself must carry
    // the value that far.
    EXPECT_NEAR (DRGrainEngineProbe (*processor.engine).grainSizeMs.load(), 900.0f, 0.01f);
}

// The valid state holds a width of 640 and the processor is then set to 300, so a damaged copy
// that was read after all would show up as 640.
TEST_F (State, DamagedBytesChangeNothing)
{
    processor.editorWidth = 640;
    juce::MemoryBlock valid;
    processor.getStateInformation (valid);

    // Overwrites the second 32-bit word, the length field, and leaves the text as it was.
    auto withLength = [&] (juce::uint32 length)
    {
        juce::MemoryBlock b (valid);
        static_cast<juce::uint32*> (b.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return b;
    };
    juce::MemoryBlock wrongMagic (valid);
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    juce::MemoryBlock notXml (valid);
    // Byte 8 is the first character of the text, just after the header, so the header stays valid
    // and only the XML is broken.
    static_cast<char*> (notXml.getData())[8] = '#';

    processor.editorWidth = 300;
    // In order: a header with no text, a wrong mark, a length of zero, a length that is negative
    // when read as a signed 32-bit number, text that is not XML, and no bytes at all.
    const juce::MemoryBlock cases[] = { juce::MemoryBlock (valid.getData(), 8), wrongMagic, withLength (0),
                                        withLength (0x80000000u), notXml, juce::MemoryBlock() };
    for (const auto& bytes : cases)
    {
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (processor.editorWidth, 300);
    }
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (processor.editorWidth, 300);
}

// The width and the parameters are restored independently. A missing width gives 550, text without
// a number gives 0, and "777px" gives its leading 777. A stateTag that is absent, empty or matches
// no child leaves the parameters alone, yet the width is still taken.
TEST_F (State, EditorWidthAndTagRules)
{
    struct Case { const char* attributes; int width; bool parametersRestored; };
    const Case cases[] = {
        { "stateTag=\"Drissel\"", 550, true },
        { "stateTag=\"Drissel\" editorWidth=\"abc\"", 0, true },
        { "stateTag=\"Drissel\" editorWidth=\"777px\"", 777, true },
        { "editorWidth=\"700\"", 700, false },
        { "stateTag=\"\" editorWidth=\"710\"", 710, false },
        { "stateTag=\"Missing\" editorWidth=\"720\"", 720, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Set back to 100 in each round, so that 600 afterwards can only come from this round's
        // state.
        setPlainValue (processor.parameters, ParameterIDs::size, 100.0f);
        const auto text = juce::String ("<state ") + c.attributes
                        + "><Drissel><PARAM id=\"Size\" value=\"600\"/></Drissel></state>";
        const auto bytes = bytesOf (*juce::parseXML (text));
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (processor.editorWidth, c.width);
        EXPECT_NEAR (DRGrainEngineProbe (*processor.engine).grainSizeMs.load(), c.parametersRestored ? 600.0f : 100.0f,
                     0.01f);
    }
}

// Damaged captures are refused whole (DamagedCaptureTest.cpp); a good one takes its write
// position from "position", brought into the ring.
TEST_F (State, AudioPositionRules)
{
    freezeWithNoise();
    auto& capture = processor.engine->getCapture();
    const int length = capture.buffer.getNumSamples();
    const auto text = capture.toBase64Wav();

    struct Case { const char* name; juce::String position; int expectedPosition; };
    // Positions wrap both ways: length + 5 lands on 5 and -1 on the last sample. The product in
    // the last case is made in 64 bits because it is too large for an int, and it must still come
    // out as 7.
    const Case cases[] = {
        { "within the ring", "100", 100 },
        { "missing position gives 0", "", 0 },
        { "position beyond the ring wraps", juce::String (length + 5), 5 },
        { "negative position wraps", "-1", length - 1 },
        { "far beyond the ring wraps", juce::String ((juce::int64) length * 1000000 + 7), 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = stateWithAudio (text, c.position);
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());

        EXPECT_EQ (capture.buffer.getNumChannels(), 2);
        EXPECT_EQ (capture.buffer.getNumSamples(), length);
        EXPECT_EQ (capture.writePosition, c.expectedPosition);
        // Plays a few blocks from each restored position, so the audio code also has to work with
        // it before the next case.
        runNoise (processor, 0.05);
    }
}

// The state keeps its audio element but turns Freeze off. Position 4 marks the saved audio: the
// other instance must keep its own write position instead.
TEST_F (State, AudioIsIgnoredWhenFreezeIsRestoredOff)
{
    freezeWithNoise();
    juce::MemoryBlock frozen;
    processor.getStateInformation (frozen);
    auto xml = juce::AudioProcessor::getXmlFromBinary (frozen.getData(), (int) frozen.getSize());
    for (auto* p : xml->getChildElement (0)->getChildIterator())
        if (p->getStringAttribute ("id") == "Freeze")
            p->setAttribute ("value", 0.0);
    xml->getChildByName ("audio")->setAttribute ("position", 4);

    DRProcessor other;
    other.prepareToPlay (rate, block);
    runNoise (other, 0.2);
    const int position = other.engine->getCapture().writePosition;
    const auto bytes = bytesOf (*xml);
    other.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_EQ (other.engine->getCapture().writePosition, position);
    EXPECT_FALSE (other.engine->getCapture().frozen.load());
}

// With Freeze on and no audio element there is nothing to put in the capture, so it freezes what
// it already holds; one sample and the write position stand for the whole.
TEST_F (State, FrozenWithoutAudioKeepsTheCapture)
{
    runNoise (processor, 0.3);
    const auto sample = processor.engine->getCapture().buffer.getSample (0, 1000);
    const int position = processor.engine->getCapture().writePosition;

    const auto text = juce::String ("<state stateTag=\"Drissel\"><Drissel><PARAM id=\"Freeze\" value=\"1\"/></Drissel></state>");
    const auto bytes = bytesOf (*juce::parseXML (text));
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_TRUE (processor.engine->getCapture().frozen.load());
    EXPECT_EQ (processor.engine->getCapture().buffer.getSample (0, 1000), sample);
    EXPECT_EQ (processor.engine->getCapture().writePosition, position);
}

// Each case carries its own width, none of them 420, so a width that slips through also tells
// which text was accepted.
TEST_F (State, TextTheXmlParserCannotTakeChangesNothing)
{
    processor.editorWidth = 420;
    // Builds the binary form by hand, since copyXmlToBinary takes only a parsed element and could
    // not carry broken text.
    auto wrap = [] (const std::string& xml)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) xml.size());
        out.write (xml.data(), xml.size());
        out.writeByte (0);
        // The stream allocates more than it has written; flushing trims the block to its true size
        // before it is returned.
        out.flush();
        return block;
    };

    // Well-formed XML, 40 elements deep inside the root, so its depth is the only ground for
    // refusing it.
    std::string nested = "<state stateTag=\"Drissel\" editorWidth=\"600\">";
    for (int i = 0; i < 40; ++i)
        nested += "<a>";
    for (int i = 0; i < 40; ++i)
        nested += "</a>";
    nested += "</state>";

    const juce::MemoryBlock cases[] = {
        wrap ("<state stateTag=\"Drissel\" editorWidth=\"610\"><x>\xf7.0</x></state>"), // a broken UTF-8 sequence
        wrap (nested),
        wrap ("<?xml version=\"1.0\"?><state stateTag=\"Drissel\" editorWidth=\"620\"><a>x<?y?>z</a></state>"),
        wrap ("<?xml version=\"1.0\" <state stateTag=\"Drissel\" editorWidth=\"640\"/>"), // declaration never closed
    };
    for (const auto& bytes : cases)
    {
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (processor.editorWidth, 420);
    }

    // Nesting as deep as the plug-in's own states, and then some, is still read.
    const auto ordinary = wrap ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <state stateTag=\"Drissel\" editorWidth=\"630\"><Drissel><PARAM id=\"Size\" value=\"600\"/></Drissel></state>");
    // Also shows that the refusals above come from the text and not from the way wrap frames it.
    processor.setStateInformation (ordinary.getData(), (int) ordinary.getSize());
    EXPECT_EQ (processor.editorWidth, 630);
}

// Parsing the saved bytes and writing them again with the framework must give the same bytes,
// audio included, so the plug-in's form and the framework's can stand in for each other.
TEST_F (State, FrozenStateBytesAreTheFrameworksOwnForm)
{
    freezeWithNoise();
    juce::MemoryBlock ours;
    processor.getStateInformation (ours);

    auto xml = juce::AudioProcessor::getXmlFromBinary (ours.getData(), (int) ours.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("audio")->getAllSubText(), processor.engine->getCapture().toBase64Wav());

    juce::MemoryBlock theirs;
    juce::AudioProcessor::copyXmlToBinary (*xml, theirs);
    EXPECT_TRUE (ours == theirs);
}

namespace
{
// What a processor plays for the same two seconds of noise, in blocks as a host sends them.
std::vector<float> playNoise (DRProcessor& p, double rate, int block)
{
    juce::Random source (17);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int b = 0; b < (int) (2.0 * rate) / block; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, 0.5f * (2.0f * source.nextFloat() - 1.0f));
        p.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + block);
    }
    return out;
}
} // namespace

// A seed is accepted only as plain digits in range: a sign, trailing letters, a leading space or
// 22 digits all make it count as absent.
TEST_F (State, SeedComesBackAndStatesWithoutOneKeepTheInstancesOwn)
{
    processor.engine->seedRandom (123456789);
    auto xml = savedXml (processor);
    EXPECT_EQ (xml->getStringAttribute ("seed"), "123456789");

    DRProcessor restored;
    restored.setStateInformation (bytesOf (*xml).getData(), (int) bytesOf (*xml).getSize());
    EXPECT_EQ (restored.engine->getRandomSeed(), 123456789);

    // Saved before seeds were kept, or a seed that is not one: the instance keeps what it drew.
    for (const juce::String seed : { "", "-5", "12x", "9999999999999999999999", " 7" })
    {
        DRProcessor fresh;
        const auto drawn = fresh.engine->getRandomSeed();
        EXPECT_GE (drawn, 0);
        EXPECT_LE (drawn, DRGrainEngine::maximumDrawnSeed);
        if (seed.isEmpty())
            xml->removeAttribute ("seed");
        else
            xml->setAttribute ("seed", seed);
        const auto bytes = bytesOf (*xml);
        fresh.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (fresh.engine->getRandomSeed(), drawn) << seed;
        // The width still arrives, so a seed that is refused does not cost the rest of the state.
        EXPECT_EQ (fresh.editorWidth, 550);
    }
}

// Random pitch makes the grains depend on the seed, and a full mix lets them be heard alone, so
// equal output means equal grains.
TEST_F (State, ARestoredProjectPlaysTheSameGrainsEveryTime)
{
    setPlainValue (processor.parameters, ParameterIDs::pitchRand, 0.6f);
    setPlainValue (processor.parameters, ParameterIDs::mix, 1.0f);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // Opened, prepared, played: as an export in a fresh process.
    DRProcessor first;
    first.setStateInformation (saved.getData(), (int) saved.getSize());
    first.prepareToPlay (rate, block);
    const auto once = playNoise (first, rate, block);

    // Played first, then opened and prepared again, as an export after playing.
    DRProcessor second;
    second.prepareToPlay (rate, block);
    runNoise (second, 1.0);
    second.setStateInformation (saved.getData(), (int) saved.getSize());
    second.prepareToPlay (rate, block);
    const auto twice = playNoise (second, rate, block);
    EXPECT_TRUE (once == twice);

    // Played for a block with the seed it drew before the host restores the project, as
    // Ardour does with an LV2 plug-in: the grains start afresh from the project's seed.
    const auto afterABlock = [&] (juce::int64 drawn)
    {
        DRProcessor p;
        p.engine->seedRandom (drawn);
        p.prepareToPlay (rate, block);
        juce::AudioBuffer<float> silence (2, block);
        silence.clear();
        juce::MidiBuffer midi;
        p.processBlock (silence, midi);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        return playNoise (p, rate, block);
    };
    // Whatever seed it drew: a handful across the range instances draw from.
    const auto fromTheProject = afterABlock (1);
    for (const juce::int64 drawn : { 2, 3, 40, 977, 65536, 123456789, 2147483646 })
        EXPECT_TRUE (afterABlock (drawn) == fromTheProject) << "drawn " << drawn;

    // The same instance prepared again for a second export.
    first.prepareToPlay (rate, block);
    EXPECT_TRUE (playNoise (first, rate, block) == once);

    // A new instance draws its own seed, and so plays other grains.
    DRProcessor other;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    // The restore has just given this instance the project's seed, 5, so it is moved to 6 to stand
    // for an instance with a seed of its own.
    other.engine->seedRandom (processor.engine->getRandomSeed() + 1);
    other.prepareToPlay (rate, block);
    EXPECT_FALSE (playNoise (other, rate, block) == once);
    DRProcessor another;
    EXPECT_NE (another.engine->getRandomSeed(), processor.engine->getRandomSeed());
}
