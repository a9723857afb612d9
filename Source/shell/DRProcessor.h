#pragma once

#include "engine/DRGrainEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class DRProcessor : public juce::AudioProcessor,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    DRProcessor();
    ~DRProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // LV2 hosts print a value with the unit the parameter's label names; the other formats show
    // the parameters' own value texts, which carry their unit already, so there the labels stay
    // empty.
    enum class ParameterUnits { unlabelled, labelled };
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterUnits);

    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<DRGrainEngine> engine;
    int editorWidth = 550;

private:
    bool isFreezeOn() const;
    void restoreSeed (const juce::XmlElement& root);
    // Whether "Freeze" will be on once the given tree replaces the parameters'.
    bool restoresFrozen (const juce::ValueTree& restored) const;
    struct StoredValue
    {
        juce::RangedAudioParameter* parameter;
        juce::ValueTree child;
        float value;
    };
    std::vector<StoredValue> storedValues (const juce::ValueTree& restored);
    void holdRestoredValues (const std::vector<StoredValue>& values);
    // The program a saved state was made from, without its values: the state holds those.
    void restoreProgramIndex (int index);

    // Tells the parameters' listeners (the host, the tree, the editor) about the values the
    // last program set, if that has not happened yet. Called on the message thread, and before
    // anything reads or replaces the tree.
    void announceProgramValues();

    struct ProgramAnnouncer final : juce::Timer
    {
        explicit ProgramAnnouncer (DRProcessor& p) : processor (p) {}
        void timerCallback() override { processor.announceProgramValues(); }
        DRProcessor& processor;
    };

    std::atomic<int> currentProgram { 0 };
    std::atomic<bool> programValuesUnannounced { false };
    // Last, so that it stops before anything it reaches goes.
    ProgramAnnouncer programAnnouncer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRProcessor)
};
