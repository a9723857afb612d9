#include "editor/DRPitchModeButton.h"

#include "editor/DRAccessibility.h"
#include "editor/DRResources.h"

namespace
{
// Further than any list of modes reaches: the owner stops at the ends.
constexpr int toTheEnd = 1000;
// Below this the mode's name would be hard to read in the smallest window.
constexpr float smallestTextHeight = 7.0f;
} // namespace

DRPitchModeButton::DRPitchModeButton()
    : juce::Button ("qwe")
{
    setMouseClickGrabsKeyboardFocus (false);
}

void DRPitchModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The name sits at the bottom of the upper half, the chevron fills the lower half. The
    // small shift right balances the space the kerning leaves after the last character.
    g.setColour (juce::Colours::black);
    g.setFont (regularFont (std::max (0.45f * h, smallestTextHeight), 0.1f));
    g.drawFittedText (getButtonText(),
                      { juce::roundToInt (0.045f * h), 0, juce::roundToInt (w), juce::roundToInt (juce::jmax (0.0f, h - 0.5f * h)) },
                      juce::Justification::centredBottom, 1, 1.0f);

    chevronIcon()->drawWithin (g, { 0.46f * w, 0.5f * h, juce::jmax (0.0f, w - 0.92f * w), juce::jmax (0.0f, h - 0.5f * h) },
                               juce::RectanglePlacement::centred, 1.0f);
}

bool DRPitchModeButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled() || key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
    {
        triggerClick();
        return true;
    }

    const auto step = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey      ? -1
                    : code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey   ? 1
                    : code == juce::KeyPress::homeKey                                       ? -toTheEnd
                    : code == juce::KeyPress::endKey                                        ? toTheEnd
                                                                                            : 0;
    if (step == 0)
        return false;

    if (onStep)
        onStep (step);

    return true;
}

std::unique_ptr<juce::AccessibilityHandler> DRPitchModeButton::createAccessibilityHandler()
{
    return choiceAccessibility (
        *this, [this] { return getButtonText(); }, [this] { triggerClick(); },
        [this] (const juce::String& name)
        {
            if (onChooseByName)
                onChooseByName (name);
        });
}
