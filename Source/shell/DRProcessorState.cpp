#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"
#include "engine/DRRingResampler.h"
#include "shell/DRStateNumbers.h"

#include <cmath>


namespace
{
// Far deeper than any state this plug-in writes (three levels), and shallow enough for the
// framework's recursive XML parser, which a hostile file could otherwise drive into a stack
// overflow.
constexpr int maximumElementDepth = 32;

// Whether the framework's XML parser can be trusted with this text: nesting within the limit,
// and no processing instruction ("<?") after the declaration at the start, on which the parser
// loops for ever. The plug-in's own states have neither.
bool hasSafeStructure (const char* text, int length)
{
    int i = 0;
    while (i < length && juce::CharacterFunctions::isWhitespace (text[i]))
        ++i;

    if (i + 1 < length && text[i] == '<' && text[i + 1] == '?')
    {
        // The text need not end in a zero byte within length: search within it only.
        int end = i + 2;
        while (end + 1 < length && ! (text[end] == '?' && text[end + 1] == '>'))
            ++end;
        if (end + 1 >= length)
            return false;
        i = end + 2;
    }

    int depth = 0;
    for (; i + 1 < length; ++i)
    {
        if (text[i] == '<')
        {
            const char next = text[i + 1];
            if (next == '?')
                return false;
            if (next == '/')
                --depth;
            else if (next != '!' && ++depth > maximumElementDepth)
                return false;
        }
        else if (text[i] == '/' && text[i + 1] == '>')
        {
            --depth;
        }
    }
    return true;
}

// The framework's getXmlFromBinary, with checks in front of the parser: it reads past the end
// of text that is not valid UTF-8, recurses once per level of nesting, and loops for ever on a
// processing instruction inside an element.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const int length = juce::jmin (sizeInBytes - 8, declaredLength);

    if (! juce::CharPointer_UTF8::isValidString (text, length) || ! hasSafeStructure (text, length))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, length));
}

juce::XmlElement* firstChildNamedIgnoringCase (const juce::XmlElement& parent, const juce::String& name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}
// Stands in for the capture's text while the document is written: the framework's XML writer
// goes through a text node one character at a time, which for a few hundred kilobytes of
// base-64 costs more than everything else in a save together.
constexpr const char* audioPlaceholder = "@";

// The byte form of copyXmlToBinary, with the capture's text put in place of the placeholder.
// The text needs no escaping (its alphabet holds no XML markup), so the bytes are exactly what
// copyXmlToBinary would write for the whole document.
void writeWithAudioText (const juce::XmlElement& root, const juce::String& audioText, juce::MemoryBlock& destData)
{
    const auto document = root.toString (juce::XmlElement::TextFormat().singleLine());
    const auto marker = juce::String (">") + audioPlaceholder + "</audio>";
    const int at = document.lastIndexOf (marker) + 1;
    jassert (at > 0);

    const auto head = document.substring (0, at);
    const auto tail = document.substring (at + 1);
    const auto headBytes = head.getNumBytesAsUTF8();
    const auto textBytes = audioText.getNumBytesAsUTF8();
    const auto tailBytes = tail.getNumBytesAsUTF8();
    const auto length = headBytes + textBytes + tailBytes;

    destData.setSize (8 + length + 1, false);
    auto* out = static_cast<char*> (destData.getData());
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                    juce::ByteOrder::swapIfBigEndian ((juce::uint32) length) };
    std::memcpy (out, header, sizeof (header));
    std::memcpy (out + 8, head.toRawUTF8(), headBytes);
    std::memcpy (out + 8 + headBytes, audioText.toRawUTF8(), textBytes);
    std::memcpy (out + 8 + headBytes + textBytes, tail.toRawUTF8(), tailBytes);
    out[8 + length] = 0;
}
// A ring recorded at another rate than the one the engine runs at (a project opened at another
// sample rate) becomes one second at the running rate, here rather than at the next prepare,
// which may not come before the audio plays. Nothing to do before the first prepare: that
// converts it.
void matchRunningRate (DRCaptureWav::Decoded& decoded, juce::int64& position, double runningRate)
{
    const int length = decoded.samples.getNumSamples();
    if (decoded.outcome != DRCaptureWav::Outcome::decoded || runningRate <= 0.0 || length == 0
        || length == juce::roundToInt (runningRate))
        return;

    int writePosition = (int) (((position % length) + length) % length);
    convertRing (decoded.samples, writePosition, decoded.sampleRate, runningRate);
    decoded.sampleRate = runningRate;
    position = writePosition;
}

// The tree's child that sets a parameter: the framework takes the last child of any type
// whose "id" names it.
juce::ValueTree childSetting (const juce::ValueTree& tree, const juce::String& parameterID)
{
    juce::ValueTree found;
    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == parameterID)
            found = child;
    return found;
}

// A value the framework would read as NaN or an infinity ("nan", "inf") would reach the host
// and be saved back as such: the parameter takes its default instead, as the host shows it.
// Every child counts, not only the last for each parameter: the framework sets the parameter
// from each in turn.
void replaceNonFiniteValues (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (! child.hasProperty ("value"))
            continue;

        // A text the framework's reader would overflow on becomes the number it stands for.
        const auto text = child.getProperty ("value").toString();
        if (DRStateNumbers::frameworkOverflowsOn (text))
            child.setProperty ("value", DRStateNumbers::number (text), nullptr);

        auto* parameter = parameters.getParameter (child.getProperty ("id").toString());
        if (parameter != nullptr && ! std::isfinite ((float) child.getProperty ("value")))
            child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    }
}

// An integer attribute as XmlElement::getIntAttribute reads it, without its overflow.
int intAttribute (const juce::XmlElement& element, const char* name, int fallback)
{
    return element.hasAttribute (name) ? DRStateNumbers::leadingInt (element.getStringAttribute (name)) : fallback;
}
} // namespace

// The grains' random choices follow the seed, so a project that keeps it plays, bounces and
// exports the same grains every time it is opened. A state without one (saved before it was
// kept) leaves the seed this instance drew.
void DRProcessor::restoreSeed (const juce::XmlElement& root)
{
    const auto text = root.getStringAttribute ("seed");
    if (text.isEmpty() || text.length() > 18 || ! text.containsOnly ("0123456789"))
        return;

    const auto seed = text.getLargeIntValue();
    if (seed == engine->getRandomSeed())
        return;

    // The voices' random sources are restarted, which the audio thread must not see halfway.
    const juce::ScopedLock noBlockRuns (getCallbackLock());
    engine->reseed (seed);
}

bool DRProcessor::isFreezeOn() const
{
    return parameters.getParameter (ParameterIDs::freeze.toString())->getValue() > 0.5f;
}

void DRProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The tree learns a program's values when they are announced; a save may come first.
    announceProgramValues();
    const auto parameterState = parameters.copyState();

    juce::XmlElement root ("state");
    auto* parameterXml = parameterState.createXml().release();
    root.setAttribute ("stateTag", parameterXml->getTagName());
    root.setAttribute ("editorWidth", editorWidth);
    root.setAttribute ("seed", juce::String (engine->getRandomSeed()));
    root.setAttribute ("program", getCurrentProgram());
    root.addChildElement (parameterXml);

    if (! isFreezeOn())
    {
        copyXmlToBinary (root, destData);
        return;
    }

    auto& capture = engine->getCapture();

    // Copied while no block runs: within the freeze fade the audio thread still writes the
    // ring. Sized beforehand so that the audio thread waits for a copy, not an allocation.
    juce::AudioBuffer<float> ring (2, juce::jmax (1, capture.buffer.getNumSamples()));
    int position;
    double rate;
    {
        const juce::ScopedLock noBlockRuns (getCallbackLock());
        ring.makeCopyOf (capture.buffer, true);
        position = capture.writePosition;
        rate = capture.sampleRate;
    }

    auto* audio = root.createNewChildElement ("audio");
    audio->setAttribute ("position", position);
    audio->addTextElement (audioPlaceholder);

    writeWithAudioText (root, DRCaptureWav::encode (ring, rate), destData);
}

void DRProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto root = readStateXml (data, sizeInBytes);
    if (root == nullptr)
        return;

    const int width = intAttribute (*root, "editorWidth", 550);
    const auto tag = root->getStringAttribute ("stateTag");
    const auto* parameterXml = tag.isEmpty() ? nullptr : firstChildNamedIgnoringCase (*root, tag);
    if (parameterXml == nullptr)
    {
        editorWidth = width;
        restoreSeed (*root);
        return;
    }

    auto restored = juce::ValueTree::fromXml (*parameterXml);
    replaceNonFiniteValues (restored, parameters);

    // The capture is checked, and decoded here on the caller's thread, before anything
    // changes: a state whose capture is damaged is refused whole, and leaves nothing behind.
    const auto* audio = firstChildNamedIgnoringCase (*root, "audio");
    DRCaptureWav::Decoded decoded;
    juce::int64 position = 0;
    if (audio != nullptr && restoresFrozen (restored))
    {
        decoded = DRCaptureWav::decode (audio->getAllSubText());
        if (decoded.outcome != DRCaptureWav::Outcome::decoded && decoded.outcome != DRCaptureWav::Outcome::empty)
            return;
        position = DRStateNumbers::leadingInt64 (audio->getStringAttribute ("position", "0"));
        matchRunningRate (decoded, position, engine->getSampleRate());
    }

    editorWidth = width;
    restoreSeed (*root);

    // The tree sets only the parameters whose value differs from what it last heard of, so it
    // must hear of a program's values before it compares.
    announceProgramValues();
    const auto values = storedValues (restored);
    parameters.replaceState (restored);
    holdRestoredValues (values);
    restoreProgramIndex (intAttribute (*root, "program", 0));

    if (! isFreezeOn())
        return;

    {
        const juce::ScopedLock noBlockRuns (getCallbackLock());
        auto& capture = engine->getCapture();
        if (decoded.outcome == DRCaptureWav::Outcome::decoded)
        {
            capture.install (decoded);
            capture.setWritePositionWrapped (position);
        }
        // A project saved frozen opens frozen: the first block must not fade the freeze in
        // again and record over the restored second, whether it comes before or after prepare.
        capture.holdFrozen();
    }
    // The previous ring, if it was replaced, is freed here, outside the lock.
}

bool DRProcessor::restoresFrozen (const juce::ValueTree& restored) const
{
    auto& freeze = *parameters.getParameter (ParameterIDs::freeze.toString());
    const auto child = childSetting (restored, freeze.paramID);
    if (! child.isValid())
        return isFreezeOn();

    const auto value = (float) child.getProperty ("value", freeze.convertFrom0to1 (freeze.getDefaultValue()));
    // The tree leaves a parameter alone when the value is the one it holds.
    if (value == parameters.getRawParameterValue (freeze.paramID)->load())
        return isFreezeOn();
    return freeze.convertTo0to1 (value) > 0.5f;
}

// The tree holds a restored value as the parameter gives it back, which for a value it had to
// change is the stored one taken to the parameter's 0-to-1 scale and back: a step of the last
// digit off, or none, depending on what it held before. A value that is the parameter's own to
// within that is held exactly as stored, in the tree and in the engine, so that a state always
// restores to itself. The stored values are read before the tree is replaced, which writes its
// own into the same tree.
std::vector<DRProcessor::StoredValue> DRProcessor::storedValues (const juce::ValueTree& restored)
{
    std::vector<StoredValue> values;
    for (auto* parameter : getParameters())
    {
        auto& ranged = *static_cast<juce::RangedAudioParameter*> (parameter);
        const auto child = childSetting (restored, ranged.paramID);
        if (child.isValid() && child.hasProperty ("value"))
            values.push_back ({ &ranged, child, (float) child.getProperty ("value") });
    }
    return values;
}

void DRProcessor::holdRestoredValues (const std::vector<StoredValue>& values)
{
    for (const auto& [parameter, child, stored] : values)
    {
        auto* held = parameters.getRawParameterValue (parameter->paramID);
        const auto& range = parameter->getNormalisableRange();
        const bool withinRange = stored >= range.start && stored <= range.end;
        if (withinRange && std::abs (parameter->convertTo0to1 (stored) - parameter->getValue()) <= 1.0e-6f)
        {
            // The held value first: the tree, told of its own value, then changes nothing.
            held->store (stored);
            juce::ValueTree (child).setProperty ("value", stored, nullptr);
        }
        parameterChanged (parameter->paramID, held->load());
    }
}
