#pragma once

#include "editor/DRResources.h"

// A flat button in one colour, square cornered, with its text in the Regular face. The argument
// is a percentage: the text height as a share of the button height, and how much darker the
// button is while pressed. Hovering changes nothing.
template <int percent>
class DRButtonLAF : public juce::LookAndFeel_V4
{
public:
    DRButtonLAF() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                               bool, bool shouldDrawButtonAsDown) override
    {
        g.fillAll (shouldDrawButtonAsDown ? buttonColour.darker (proportion) : buttonColour);

        const auto w = (float) button.getWidth();
        const auto h = (float) button.getHeight();
        const auto fontHeight = h * (float) percent * 0.01f;
        // The kerning leaves a space after the last letter too; moving the box right by a fifth
        // of the font height puts the ink itself in the middle.
        const auto indent = 0.2f * fontHeight;

        g.setColour (juce::Colours::black);
        g.setFont (regularFont (fontHeight, 0.2f));
        g.drawFittedText (button.getButtonText(),
                          { juce::roundToInt (indent), 0, juce::roundToInt (std::max (0.0f, w - indent)),
                            juce::roundToInt (h) },
                          juce::Justification::centred, 1, 1.0f);
    }

    // The text is drawn with the background, so that both use the same geometry.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    juce::Colour buttonColour = accentColour;

private:
    static constexpr float proportion = (float) percent * 0.01f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRButtonLAF)
};
