#include "editor/DRPitchRandomRing.h"
#include "shell/DRParameterValues.h"

#include "editor/DRKnobLayout.h"
#include "editor/DRResources.h"

#include <cmath>

namespace
{
const juce::Colour ringColour { 0xffbababa };

// Radians either side of twelve o'clock that the ring and a full arc span.
constexpr float arcExtent = 2.2f;
// An arc that has any length reaches this far past the top, so it joins the top without a gap.
constexpr float topOverlap = 0.01f;
// The knob above covers the inner half.
constexpr float innerProportion = 0.5f;
// Past zero, how far (in control heights) a drag in the shrinking direction has to go before
// the randomisation moves to the other side.
constexpr double flipDistance = 0.5;

void fillArc (juce::Graphics& g, juce::Rectangle<float> bounds, float from, float to)
{
    juce::Path arc;
    arc.addPieSegment (bounds, from, to, innerProportion);
    g.fillPath (arc);
}
} // namespace

DRPitchRandomRing::DRPitchRandomRing (juce::RangedAudioParameter& pitchDirectionParameter)
    : DRAccessibleSlider (juce::Slider::LinearVertical, juce::Slider::NoTextBox),
      pitchDirection (pitchDirectionParameter)
{
    // The attachment gives the same range; this keeps the control whole without one.
    setRange (0.0, 1.0);
    setLookAndFeel (this);
    pitchDirection.addListener (this);
}

DRPitchRandomRing::~DRPitchRandomRing()
{
    pitchDirection.removeListener (this);
    setLookAndFeel (nullptr);
}

DRPitchDirection DRPitchRandomRing::direction() const
{
    return pitchDirectionFromIndex (juce::roundToInt (plainValueOf (pitchDirection))).value_or (DRPitchDirection::both);
}

void DRPitchRandomRing::setDirection (DRPitchDirection newDirection)
{
    setPlainValue (pitchDirection, (float) newDirection);
}

void DRPitchRandomRing::flipTo (DRPitchDirection newDirection, const juce::MouseEvent& e)
{
    // The drag goes on from here, on the new side, from zero.
    mouseDown (e);
    setDirection (newDirection);
    setValue (0.0, juce::sendNotification);
}

void DRPitchRandomRing::mouseDown (const juce::MouseEvent& e)
{
    // The slider's own press handling is left out: it would jump to the pressed position and
    // report drag gestures.
    dragStartValue = getValue();
    dragStartY = e.y;
}

void DRPitchRandomRing::mouseDrag (const juce::MouseEvent& e)
{
    const auto dy = e.y - dragStartY;
    const auto h = getHeight();

    switch (direction())
    {
        case DRPitchDirection::both:
            setValue (juce::jlimit (0.0, 1.0, dragStartValue - (double) ((float) dy / (float) h)),
                      juce::sendNotification);
            break;

        case DRPitchDirection::down:
        {
            const auto attempted = dragStartValue + (double) dy / h;

            if (getValue() == 0.0 && attempted < -flipDistance)
                flipTo (DRPitchDirection::up, e);
            else
                setValue (juce::jlimit (0.0, 1.0, attempted), juce::sendNotificationSync);

            break;
        }

        case DRPitchDirection::up:
        {
            const auto attempted = dragStartValue - (double) dy / h;

            if (getValue() == 0.0 && attempted < -flipDistance)
                flipTo (DRPitchDirection::down, e);
            else
                setValue (juce::jlimit (0.0, 1.0, attempted), juce::sendNotificationSync);

            break;
        }
    }
}

void DRPitchRandomRing::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

bool DRPitchRandomRing::hitTest (int x, int y)
{
    const auto ring = getSliderLayout (*this).sliderBounds;
    const auto r = ring.getWidth() / 2;
    const auto dx = (double) (x - (ring.getX() + r));
    const auto dy = (double) (y - (ring.getY() + ring.getHeight() / 2));
    return (int) std::sqrt (dx * dx + dy * dy) < r;
}

juce::Path DRPitchRandomRing::focusOutline (float thickness)
{
    juce::Path outline;
    outline.addEllipse (getSliderLayout (*this).sliderBounds.toFloat().expanded (thickness));
    return outline;
}

void DRPitchRandomRing::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                      juce::Slider::SliderStyle, juce::Slider&)
{
    const auto ring = getSliderLayout (*this).sliderBounds.toFloat();
    const auto value = (float) getValue();
    const auto dir = direction();
    const auto overlap = value > 0.0f ? topOverlap : 0.0f;

    g.setColour (ringColour);
    fillArc (g, ring, -arcExtent, arcExtent);

    g.setColour (accentColour);

    if (dir == DRPitchDirection::both || dir == DRPitchDirection::up)
        fillArc (g, ring, -overlap, value * arcExtent);

    if (dir == DRPitchDirection::both || dir == DRPitchDirection::down)
        fillArc (g, ring, value * -arcExtent, overlap);
}

juce::Slider::SliderLayout DRPitchRandomRing::getSliderLayout (juce::Slider&)
{
    // Concentric with the pitch knob above, which has the same bounds.
    return knobLayout ((float) getWidth(), (float) getHeight());
}

void DRPitchRandomRing::parameterValueChanged (int, float)
{
    repaintRequest.request();
}

void DRPitchRandomRing::parameterGestureChanged (int, bool)
{
    repaintRequest.request();
}
