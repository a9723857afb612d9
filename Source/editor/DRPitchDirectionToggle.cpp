/*
 * Keeps the direction as a choice index and changes it by two different orders. A click, Space and
 * Return advance through the indices, while the arrow keys, Home and End move through the places
 * on screen, with onScreen translating between the two. Both routes, and the accessibility
 * callbacks, end in choose, which stores, repaints and reports.
 */
#include "editor/DRPitchDirectionToggle.h"

#include "editor/DRAccessibility.h"
#include "editor/DRResources.h"

namespace
{
constexpr int both = 0, left = 1, right = 2, numDirections = 3;

// The directions in the order their arrows stand: left, both (the two together), right.
constexpr int onScreen[] { left, both, right };

// The inverse of onScreen: both is index 0 but stands at place 1. An index that is not in the
// table also gives the middle place.
int placeOnScreen (int direction)
{
    for (int place = 0; place < numDirections; ++place)
        if (onScreen[place] == direction)
            return place;

    return 1;
}
} // namespace

DRPitchDirectionToggle::DRPitchDirectionToggle()
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void DRPitchDirectionToggle::choose (int newDirection)
{
    // Stored before onChange runs, so an owner that reads the field in its callback sees the new
    // value.
    direction = newDirection;
    repaint();

    if (onChange)
        onChange (direction);
}

void DRPitchDirectionToggle::mouseUp (const juce::MouseEvent&)
{
    // Wraps by index: both (0), left (1), right (2), then (2 + 1) % 3 is both again.
    choose ((direction + 1) % numDirections);
}

bool DRPitchDirectionToggle::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();
    auto place = placeOnScreen (direction);

    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
    {
        choose ((direction + 1) % numDirections);
        return true;
    }

    // Right and up lead towards upward steps, left and down towards downward ones.
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        place = std::max (0, place - 1);
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        place = std::min (numDirections - 1, place + 1);
    else if (code == juce::KeyPress::homeKey)
        place = 0;
    else if (code == juce::KeyPress::endKey)
        place = numDirections - 1;
    else
        return false;

    // At either end the clamp leaves the place as it was, so onChange stays quiet, yet the key
    // still counts as handled. From both, Right goes from place 1 to 2 and chooses index 2.
    if (onScreen[place] != direction)
        choose (onScreen[place]);

    return true;
}

std::unique_ptr<juce::AccessibilityHandler> DRPitchDirectionToggle::createAccessibilityHandler()
{
    return choiceAccessibility (
        *this, [this] { return directionNames[direction]; }, [this] { choose ((direction + 1) % numDirections); },
        [this] (const juce::String& name)
        {
            // The position in directionNames is used as the direction, so the names must be in
            // index order. Case is ignored, and an unknown name gives -1 and changes nothing.
            if (const auto index = directionNames.indexOf (name.trim(), true); index >= 0 && index != direction)
                choose (index);
        });
}

void DRPitchDirectionToggle::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // In a width of 100 the arrows take 10 to 45 and 55 to 90, and both of them are active for the
    // direction both.
    leftArrowIcon (direction == both || direction == left)
        ->drawWithin (g, { 0.1f * w, 0.0f, 0.35f * w, h }, juce::RectanglePlacement::centred, 1.0f);
    rightArrowIcon (direction == both || direction == right)
        ->drawWithin (g, { 0.55f * w, 0.0f, 0.35f * w, h }, juce::RectanglePlacement::centred, 1.0f);
}
