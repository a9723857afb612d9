#include "editor/DRPitchTypeMenuOverlayItem.h"

#include "editor/DRResources.h"

DRPitchTypeMenuOverlay::Item::Item (const juce::String& itemName)
    : name (itemName)
{
}

void DRPitchTypeMenuOverlay::Item::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DRPitchTypeMenuOverlay::Item::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DRPitchTypeMenuOverlay::Item::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The selection wins over the hover, so the current mode always reads as current.
    g.fillAll (selected ? accentColour : hovered ? backgroundColour.darker (0.1f) : backgroundColour);

    g.setColour (juce::Colours::black);
    g.setFont (regularFont (0.6f * (float) h, 0.2f));
    // Shifted right to balance the space the kerning leaves after the last character.
    g.drawFittedText (name, { juce::roundToInt (0.06f * (float) h), 0, w, h }, juce::Justification::centred, 1, 1.0f);
}
