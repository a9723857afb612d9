#include "editor/DRStandaloneLimits.h"
#include "editor/DREditor.h"

#include <cmath>

int mutedBannerWidth()
{
    // The framework's banner: its text in a label of the default font, 5 pixels of margin
    // inside the banner and beside the label's text on each side, and a 70-pixel button.
    const juce::String text ("Audio input is muted to avoid feedback loop");
    const auto textWidth = juce::Font (15.0f).getStringWidthFloat (text);
    return (int) std::ceil (textWidth) + 2 * 5 + 2 * 5 + 70;
}

DRStandaloneLimits standaloneLimits (juce::Rectangle<int> screen)
{
    const auto heightOf = [] (int width) { return juce::roundToInt ((float) width / DREditor::aspectRatio); };

    const int minimumWidth = juce::jlimit (DREditor::minimumWidth, DREditor::maximumWidth, mutedBannerWidth());

    int maximumWidth = DREditor::maximumWidth;
    if (! screen.isEmpty())
    {
        // The widest window whose height, at the editor's rounding, still fits.
        maximumWidth = juce::jlimit (minimumWidth, DREditor::maximumWidth, screen.getWidth() - standaloneChromeWidth);
        while (maximumWidth > minimumWidth && heightOf (maximumWidth) + standaloneChromeHeight > screen.getHeight())
            --maximumWidth;
    }

    return { minimumWidth, heightOf (minimumWidth), maximumWidth, heightOf (maximumWidth) };
}
