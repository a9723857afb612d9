/*
 * Redraws one status line on standard error by returning to the line's start and overprinting; the
 * stored width of the last text links update() and clear().
 */
#include "TerminalProgress.h"

#include <iostream>
#include <unistd.h>

namespace render
{
TerminalProgress::TerminalProgress (const ProgressMeter& m)
    : meter (m), shown (isatty (STDERR_FILENO) != 0), startMs (juce::Time::getMillisecondCounterHiRes())
{
}

void TerminalProgress::update()
{
    if (! shown)
        return;

    const double elapsed = (juce::Time::getMillisecondCounterHiRes() - startMs) * 0.001;
    const auto text = "drissel-render: " + meter.describe (elapsed);
    // Blanks cover the tail of a longer earlier text: after 40 characters, a text of 36 gets 4.
    std::cerr << "\r" << text << juce::String::repeatedString (" ", juce::jmax (0, width - text.length())) << std::flush;
    width = text.length();
}

void TerminalProgress::clear()
{
    // Width stays 0 when progress is not shown, so nothing reaches a log or pipe.
    if (width > 0)
        std::cerr << "\r" << juce::String::repeatedString (" ", width) << "\r" << std::flush;
    width = 0;
}
} // namespace render
