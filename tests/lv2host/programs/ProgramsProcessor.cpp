// A processor with three programs over a switch, a menu and a percentage, built as an LV2 bundle
// through the same patched client as the plug-in, so that the presets the client writes can be
// checked program by program. Its state is plain text: the program and the three values (the
// percentage in whole percent).
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
struct Program
{
    const char* name;
    bool on;
    int mode;
    float amount;
};

constexpr Program programs[] {
    { "First", false, 0, 0.1f },
    { "Second", true, 2, 0.25f },
    { "Third", true, 1, 0.9f },
};

class ProgramsProcessor final : public juce::AudioProcessor
{
public:
    ProgramsProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        addParameter (on = new juce::AudioParameterBool ({ "On", 1 }, "On", false));
        addParameter (mode = new juce::AudioParameterChoice ({ "Mode", 1 }, "Mode", { "low", "middle", "high" }, 1));
        addParameter (amount = new juce::AudioParameterFloat ({ "Amount", 1 }, "Amount", { 0.0f, 1.0f }, 0.5f,
                                                              juce::AudioParameterFloatAttributes().withLabel ("%")));
    }

    const juce::String getName() const override { return "Programs"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return (int) std::size (programs); }
    int getCurrentProgram() override { return current; }
    const juce::String getProgramName (int index) override { return programs[index].name; }
    void changeProgramName (int, const juce::String&) override {}

    void setCurrentProgram (int index) override
    {
        current = index;
        *on = programs[index].on;
        *mode = programs[index].mode;
        *amount = programs[index].amount;
    }

    void getStateInformation (juce::MemoryBlock& data) override
    {
        const auto text = "program=" + juce::String (current) + " On=" + juce::String ((int) on->get())
                          + " Mode=" + juce::String (mode->getIndex()) + " Amount=" + juce::String (juce::roundToInt (amount->get() * 100.0f));
        data.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    void setStateInformation (const void*, int) override {}

private:
    juce::AudioParameterBool* on = nullptr;
    juce::AudioParameterChoice* mode = nullptr;
    juce::AudioParameterFloat* amount = nullptr;
    int current = 0;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ProgramsProcessor();
}
