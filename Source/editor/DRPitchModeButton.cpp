#include "editor/DRPitchModeButton.h"

#include "editor/DRResources.h"

DRPitchModeButton::DRPitchModeButton()
    : juce::Button ("qwe")
{
}

void DRPitchModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The name sits at the bottom of the upper half, the chevron fills the lower half. The
    // small shift right balances the space the kerning leaves after the last character.
    g.setColour (juce::Colours::black);
    g.setFont (regularFont (0.45f * h, 0.1f));
    g.drawFittedText (getButtonText(),
                      { juce::roundToInt (0.045f * h), 0, juce::roundToInt (w), juce::roundToInt (juce::jmax (0.0f, h - 0.5f * h)) },
                      juce::Justification::centredBottom, 1, 1.0f);

    chevronIcon()->drawWithin (g, { 0.46f * w, 0.5f * h, juce::jmax (0.0f, w - 0.92f * w), juce::jmax (0.0f, h - 0.5f * h) },
                               juce::RectanglePlacement::centred, 1.0f);
}
