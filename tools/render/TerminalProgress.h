#pragma once

#include "ProgressMeter.h"

namespace render
{
// The progress of a call on one line of standard error, redrawn in place, shown only to a
// person watching a terminal: logs and pipes get the summary lines alone.
class TerminalProgress
{
public:
    explicit TerminalProgress (const ProgressMeter& meter);

    void update();

    // Wipes the line so that a message can take its place.
    void clear();

private:
    const ProgressMeter& meter;
    const bool shown;
    const double startMs;
    int width = 0;
};
} // namespace render
