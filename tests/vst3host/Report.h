// What one check found: every expectation is printed, and any failed one fails the check.
#pragma once

#include <pluginterfaces/base/ftypes.h>

#include <string>

class Report
{
public:
    // Prints the expectation with its outcome and remembers a failure.
    bool expect (bool holds, const std::string& what);
    void note (const std::string& text) const;
    bool passed() const { return failures == 0; }

private:
    int failures = 0;
};

// VST3 strings are UTF-16; the plug-in's names and texts are plain ASCII.
std::string narrow (const Steinberg::char16* text);
std::string quoted (const std::string& text);
