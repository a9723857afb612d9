/*
 * Prints each line and flushes it at once, so what was reported stays visible if the plug-in
 * crashes later.
 */
#include "Report.h"

#include <cstdio>

bool Report::expect (bool holds, const std::string& what)
{
    std::printf ("%s %s\n", holds ? "ok     " : "FAILED ", what.c_str());
    std::fflush (stdout);
    if (! holds)
        ++failures;
    return holds;
}

void Report::note (const std::string& text) const
{
    std::printf ("        %s\n", text.c_str());
    std::fflush (stdout);
}

std::string narrow (const Steinberg::char16* text)
{
    std::string result;
    // A null pointer gives an empty string; each unit from 0x80 up becomes one '?'.
    for (; text != nullptr && *text != 0; ++text)
        result += *text < 0x80 ? (char) *text : '?';
    return result;
}

std::string quoted (const std::string& text)
{
    return "\"" + text + "\"";
}
