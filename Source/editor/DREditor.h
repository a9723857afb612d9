#pragma once

#include "editor/DRAbout.h"
#include "editor/DRAccessibleButton.h"
#include "editor/DRAccessibleSlider.h"
#include "editor/DRGrainCountSliderLAF.h"
#include "editor/DRGrains.h"
#include "editor/DRMessageThreadCall.h"
#include "editor/DRPitchModeButton.h"
#include "editor/DRPitchDirectionToggle.h"
#include "editor/DRPitchRandomRing.h"
#include "editor/DRPitchTypeMenuOverlay.h"
#include "editor/DRSlider.h"
#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"

#include <memory>

// The plug-in window. Every control that stands for a parameter is bound to it by an
// attachment; the pitch-mode box and the direction toggle are not, so the editor writes their
// parameters itself and follows them with its own listener. The window scales as one picture
// at a fixed aspect ratio, and its width is kept in the processor for the next window and the
// saved state.
class DREditor : public juce::AudioProcessorEditor,
                 public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit DREditor (DRProcessor&);
    ~DREditor() override;

    void paint (juce::Graphics&) override;
    // The focus ring, over whatever control has the keyboard focus.
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // Tab with nothing focused goes to the first control (Shift+Tab to the last); Escape closes
    // an open overlay, whether the focus is in it (the overlay passes the key on) or not (it
    // was opened with the mouse).
    bool keyPressed (const juce::KeyPress&) override;
    void focusOfChildComponentChanged (juce::Component::FocusChangeType) override;
    std::unique_ptr<juce::ComponentTraverser> createFocusTraverser() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    // Called on whichever thread changed the parameter; what it shows changes on the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Width divided by height: the float nearest to 550 / 525.
    static constexpr float aspectRatio = 1.0476191f;
    static constexpr int minimumWidth = 275, minimumHeight = 262;
    static constexpr int maximumWidth = 1100, maximumHeight = 1050;

    // Members are destroyed in the reverse of this order, which is what it is for: the
    // attachments (declared after the controls they bind) are destroyed before them, the
    // look-and-feel (declared before the slider that draws with it) after it, and the two
    // controls the pitch knob listens to (declared after the knob) before it, since the knob
    // does not unregister from them.
    DRProcessor& processor;
    std::unique_ptr<DRGrainCountSliderLAF> grainCountLookAndFeel;
    DRAccessibleButton<juce::TextButton> iconButton;
    DRAccessibleButton<juce::TextButton> logoButton;
    std::unique_ptr<DRAccessibleButton<juce::DrawableButton>> freezeButton;
    std::unique_ptr<DRAccessibleButton<juce::DrawableButton>> reverseButton;
    std::unique_ptr<DRGrains> grainDisplay;
    std::unique_ptr<DRAccessibleSlider> grainCountSlider;
    std::unique_ptr<DRSlider> sizeSlider;
    std::unique_ptr<DRSlider> pitchSlider;
    std::unique_ptr<DRPitchRandomRing> pitchRandomRing;
    std::unique_ptr<DRPitchDirectionToggle> pitchDirectionToggle;
    std::unique_ptr<DRPitchModeButton> pitchModeButton;
    std::unique_ptr<DRSlider> shapeSlider;
    std::unique_ptr<DRSlider> feedbackSlider;
    std::unique_ptr<DRSlider> spaceSlider;
    std::unique_ptr<DRSlider> mixSlider;
    std::unique_ptr<DRPitchTypeMenuOverlay> pitchModeMenu;
    std::unique_ptr<DRAbout> about;
    juce::ButtonParameterAttachment freezeAttachment, reverseAttachment;
    juce::SliderParameterAttachment grainCountAttachment, sizeAttachment, pitchAttachment, pitchRandAttachment,
        shapeAttachment, feedbackAttachment, spaceAttachment, mixAttachment;

private:
    juce::RangedAudioParameter& parameter (const juce::Identifier& id) const;
    float plainValue (const juce::Identifier& id) const;
    void writeIndex (const juce::Identifier& id, int index);
    // The next or previous pitch mode, from the keyboard.
    void stepPitchMode (int steps);
    void describeControls();
    // The overlay that has the window to itself while it is open, if any.
    juce::Component* openOverlay() const;

    void showPitchMode (int index);
    void showPitchDirection (int index);

    // Host automation arrives on the audio thread; these bring it to the message thread.
    // Declared last, so they stop before anything they touch is destroyed.
    DRMessageThreadCall pitchModeFollower { [this] { showPitchMode (juce::roundToInt (plainValue (ParameterIDs::pitchMode))); } };
    DRMessageThreadCall pitchDirectionFollower { [this] { showPitchDirection (juce::roundToInt (plainValue (ParameterIDs::pitchDirection))); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DREditor)
};
