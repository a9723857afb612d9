// Loads the built VST3 bundle from its file through JUCE's VST3 hosting, as a host does.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ExpectedParameter
{
    const char* name;
    const char* defaultText;
};

// In the order the host sees, since the test compares by index; the texts are those a new instance
// shows before anything is changed.
const ExpectedParameter expectedParameters[] = {
    { "Freeze", "Off" }, { "Reverse", "Off" }, { "Grain Count", "64" }, { "Size", "250ms" },
    { "Pitch Mode", "octaves" }, { "Pitch", "0" }, { "Pitch Direction", "both" }, { "Pitch Rand", "0%" },
    { "Shape", "smoothed triangle" }, { "Feedback", "50%" }, { "Space", "20%" }, { "Mix", "20%" },
};

// Each test gets its own fixture, and with it a newly scanned bundle and a new instance at its
// defaults. An ASSERT that fails in SetUp keeps the test body from running, so the tests use
// instance and types[0] without checking them.
class Vst3Bundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        format.findAllTypesForFile (types, DRISSEL_VST3_BUNDLE);
        ASSERT_EQ (types.size(), 1);
        instance = create();
        ASSERT_NE (instance, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        juce::String error;
        auto created = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The pointer may be null, so callers check it.
        EXPECT_TRUE (error.isEmpty()) << error;
        return created;
    }

    // Takes the plug-in as an argument so that the same lookup serves a second instance. Gives
    // nullptr when no parameter has exactly this name.
    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    // Members are destroyed in reverse order of declaration: the instance first, JUCE's
    // initialiser last, after everything that needs it.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (Vst3Bundle, DescribesItselfAsAStereoEffectByPellwick)
{
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "Drissel");
    EXPECT_EQ (description.manufacturerName, "Pellwick");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (instance->getName(), "Drissel");
}

TEST_F (Vst3Bundle, ShowsTheTwelveParametersInHostOrder)
{
    const auto& parameters = instance->getParameters();
    // Stops here if there are fewer than twelve, as the loop below would index past the end.
    ASSERT_GE (parameters.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (100), expectedParameters[i].name) << i;
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), expectedParameters[i].defaultText) << i;
    }

    // Anything beyond the twelve is the host-side bypass that the wrapper adds.
    for (int i = 12; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i], instance->getBypassParameter()) << parameters[i]->getName (100);
}

TEST_F (Vst3Bundle, AcceptsStereoAndRefusesMono)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (stereo);
    layout.outputBuses.add (stereo);
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout));

    layout.inputBuses.getReference (0) = mono;
    layout.outputBuses.getReference (0) = mono;
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout));

    // The output is still mono, so this asks for stereo in and mono out.
    layout.inputBuses.getReference (0) = stereo;
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout));
}

TEST_F (Vst3Bundle, ProcessesABlock)
{
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, 0.5f * std::sin ((float) i * 0.05f));

    juce::MidiBuffer midi;
    // processBlock works in place, so each block's output is the next one's input. The 20 blocks
    // make 10240 samples, about 0.21 s, and only the last output is checked.
    for (int block = 0; block < 20; ++block)
        instance->processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    instance->releaseResources();
}

TEST_F (Vst3Bundle, StateRestoresIntoAFreshInstance)
{
    // Each text differs from the default in expectedParameters, so a fresh instance that ignored
    // the state would fail.
    struct { const char* name; const char* text; } changes[] = {
        { "Size", "500ms" }, { "Pitch Mode", "fifths" }, { "Shape", "rectangle" }, { "Mix", "75%" }, { "Freeze", "On" },
    };
    for (const auto& c : changes)
    {
        auto* p = parameterNamed (*instance, c.name);
        ASSERT_NE (p, nullptr) << c.name;
        // Typed as the parameter shows it.
        p->setValueNotifyingHost (p->getValueForText (c.text));
    }

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto fresh = create();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (state.getData(), (int) state.getSize());

    // Comparing the shown text leaves out differences too small to be displayed.
    for (const auto& c : changes)
        EXPECT_EQ (parameterNamed (*fresh, c.name)->getCurrentValueAsText(), c.text) << c.name;
}
