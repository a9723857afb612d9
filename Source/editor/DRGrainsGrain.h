#pragma once

#include "editor/DRGrains.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One dot of the grain display. It polls its slot of the feed 40 times a second and moves its
// level there in decibels over three paints, so a changing level glows up and fades smoothly;
// it asks for a paint only while its level moves.
class DRGrains::Grain : public juce::Component,
                        public juce::Timer
{
public:
    Grain (juce::Colour colour, int index, const DRGrainLevelFeed& feed);
    ~Grain() override;

    // Advances the level by one step.
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // The level, -100 (dark) to 0 dB, that a feed value shows: -80 dB to 0 dB for a playing
    // grain, so a silent one still shows a faint core.
    static float displayedDecibels (float feedValue);

    juce::DropShadow glow;
    juce::Colour colour;
    int index;
    const DRGrainLevelFeed* feed;
    juce::SmoothedValue<float> level;

private:
    // The glow and the core at full strength, drawn once per size of the dot and scale of the
    // screen: a paint only blends them in with the alphas of the level. Blurring the glow and
    // filling the shapes on every paint would cost several times everything else the display
    // does. The images have the screen's pixels, so that a dot on a display scaled by 2 is drawn
    // as sharp as on one unscaled, not as an image of half the pixels enlarged.
    void prepareImages (juce::Rectangle<float> square, float scale);
    void drawImage (juce::Graphics&, const juce::Image&, juce::Point<int> position) const;

    juce::Image glowImage, coreImage;
    juce::Point<int> glowPosition, corePosition;
    juce::Rectangle<int> imagesMadeFor;
    float imagesScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Grain)
};
