#include "EditorTestSupport.h"
#include "MessagePump.h"

#include "editor/DREditor.h"
#include "editor/DRStandaloneLimits.h"

#include <gtest/gtest.h>

namespace
{
int heightAt (int width) { return juce::roundToInt ((float) width / DREditor::aspectRatio); }
} // namespace

// The Standalone window, editor and all, fits the screen, and at its smallest the banner about
// the muted input shows its whole text.
TEST (StandaloneLimits, TheWindowFitsTheScreenAndTheBannerItsText)
{
    const juce::Rectangle<int> screens[] = {
        { 0, 0, 1920, 1080 }, { 0, 27, 1920, 1053 }, { 0, 0, 1366, 768 }, { 0, 0, 1280, 1024 },
        { 0, 0, 3840, 2160 }, { 1920, 0, 1080, 1920 }, { 0, 0, 800, 600 }, { 0, 0, 320, 240 },
    };
    for (const auto& screen : screens)
    {
        SCOPED_TRACE (screen.toString());
        const auto limits = standaloneLimits (screen);

        EXPECT_GE (limits.minimumWidth, mutedBannerWidth());
        EXPECT_GE (limits.minimumWidth, DREditor::minimumWidth);
        EXPECT_LE (limits.maximumWidth, DREditor::maximumWidth);
        EXPECT_GE (limits.maximumWidth, limits.minimumWidth);
        EXPECT_EQ (limits.minimumHeight, heightAt (limits.minimumWidth));
        EXPECT_EQ (limits.maximumHeight, heightAt (limits.maximumWidth));

        // A screen too small for the smallest window gets the smallest window.
        if (limits.maximumWidth > limits.minimumWidth)
        {
            EXPECT_LE (limits.maximumHeight + standaloneChromeHeight, screen.getHeight());
            EXPECT_LE (limits.maximumWidth + standaloneChromeWidth, screen.getWidth());
            // ... and nothing smaller than it needs to be.
            EXPECT_TRUE (limits.maximumWidth == DREditor::maximumWidth
                         || heightAt (limits.maximumWidth + 1) + standaloneChromeHeight > screen.getHeight()
                         || limits.maximumWidth + 1 + standaloneChromeWidth > screen.getWidth());
        }
    }

    // The 1080-line screen the full-size window did not fit.
    EXPECT_LE (standaloneLimits ({ 0, 0, 1920, 1080 }).maximumHeight + standaloneChromeHeight, 1080);
    EXPECT_EQ (standaloneLimits ({ 0, 0, 3840, 2160 }).maximumWidth, DREditor::maximumWidth);
    // No display known: only the banner's minimum applies.
    EXPECT_EQ (standaloneLimits ({}).maximumWidth, DREditor::maximumWidth);
}

// The editor takes those limits in the Standalone program, and its own in a host.
TEST (StandaloneLimits, OnlyTheStandaloneEditorTakesThem)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto limits = standaloneLimits (display != nullptr ? display->userArea : juce::Rectangle<int>());

    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        const bool standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "Standalone" : "VST3");
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        DRProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        processor.editorWidth = DREditor::minimumWidth;
        {
            DREditor editor (processor);
            EXPECT_EQ (editor.getWidth(), standalone ? limits.minimumWidth : DREditor::minimumWidth);
            EXPECT_EQ (editor.getHeight(), standalone ? limits.minimumHeight : DREditor::minimumHeight);
        }
        processor.editorWidth = DREditor::maximumWidth;
        {
            DREditor editor (processor);
            EXPECT_EQ (editor.getWidth(), standalone ? limits.maximumWidth : DREditor::maximumWidth);
            EXPECT_EQ (editor.getHeight(), standalone ? limits.maximumHeight : DREditor::maximumHeight);
        }
    }
}
