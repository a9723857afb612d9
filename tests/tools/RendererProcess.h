#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Runs the built drissel-render as a user would.
struct RendererRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

RendererRun runRenderer (const juce::StringArray& arguments);

// Any program, its output and exit status, the same way.
RendererRun runProgram (const juce::String& executable, const juce::StringArray& arguments);

// The same through a pseudo-terminal (util-linux's script), as a person at a terminal sees it;
// nothing when that is not available.
std::optional<RendererRun> runRendererOnATerminal (const juce::StringArray& arguments);

// A folder of its own for each test.
class EndToEnd : public ::testing::Test
{
protected:
    juce::File fileNamed (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File folder = juce::File::createTempFile ("drissel-render-test");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }
};
