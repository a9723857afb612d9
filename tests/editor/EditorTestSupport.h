#pragma once

#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

// Helpers shared by the editor tests: rendering a component off-screen, reading its pixels,
// and building the mouse events JUCE would deliver to it.
namespace editortest
{
// The colours the controls are described with, spelled out independently of the code.
inline const juce::Colour face { 0xff7fe1f6 };
inline const juce::Colour background { 0xfff4f4f4 };
inline const juce::Colour ringGrey { 0xffbababa };
inline const juce::Colour hoverGrey { 0xffdddddd };
inline const juce::Colour arrowActive { 0xff126a7c };
inline const juce::Colour offGrey { 0xff8a8a8a };
inline const juce::Colour pointerShade { 0xff126a7c };

// The contrast of two opaque colours as the usual accessibility guidelines measure it: the
// ratio of their relative luminances, each plus 0.05; parts of a control want at least 3.
inline double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 component)
        {
            const auto v = component / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// True when each channel differs by at most the tolerance, which absorbs anti-aliasing at the
// edge of a shape but not a wrong colour.
inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, juce::Point<int> at, juce::Colour expected)
{
    const auto actual = image.getPixelAt (at.x, at.y);

    if (closeTo (actual, expected))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel " << at.toString() << " is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Number of pixels in the area that are clearly darker than the background: ink of text or lines.
inline int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int ink = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 128 && c.getBrightness() < 0.5f)
                ++ink;

    return ink;
}

// A mouse event as JUCE delivers it to component's handlers; origin is where it happened,
// which differs from component when component listens to another component's mouse.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = {}, int clicks = 1,
                                 juce::Component* origin = nullptr, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, origin != nullptr ? origin : &component,
             now, downPosition, now, clicks, false };
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

// The plug-in's parameters, with their real ranges and value texts.
class WithParameters : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::Identifier& id)
    {
        return *processor.parameters.getParameter (id.toString());
    }

    void setIndex (const juce::Identifier& id, int index)
    {
        auto& p = parameter (id);
        setPlainValue (p, (float) index);
    }

    int indexOf (const juce::Identifier& id)
    {
        auto& p = parameter (id);
        return juce::roundToInt (plainValueOf (p));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    DRProcessor processor;
};
} // namespace editortest
