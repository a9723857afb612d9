/*
 * Checks how render::outputFilesFor works out where each input is rendered to. It returns a
 * variant: the output files in the order of the inputs, or a string with the reason for refusing.
 * Each test first asserts which of the two it holds and then compares the content. The inputs and
 * the expected outputs are built on one base folder, which is also passed in as the folder that
 * relative paths start from.
 */
#include "OutputNames.h"

#include <gtest/gtest.h>

namespace
{
// Any folder does: the names are worked out, nothing is written.
const juce::File here = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("here");

// Each case gives one of the two paths and leaves the other empty. The format stays unset unless
// it is passed.
render::RenderOptions optionsFor (juce::String out, juce::String outDir, std::optional<render::OutputFormat> format = {})
{
    render::RenderOptions options;
    options.outputPath = out;
    options.outputFolder = outDir;
    options.format = format;
    return options;
}

// An empty path becomes a File without a path, the input that is named "drissel-demo.wav" below.
// An absolute path such as "/tmp/r/a.flac" is kept as it is by getChildFile.
juce::Array<juce::File> files (std::initializer_list<const char*> paths)
{
    juce::Array<juce::File> result;
    for (auto* path : paths)
        result.add (*path == 0 ? juce::File() : here.getChildFile (path));
    return result;
}
} // namespace

TEST (OutputNames, EachInputIsNamedAfterItselfInTheFolder)
{
    struct Case
    {
        juce::Array<juce::File> inputs;
        render::RenderOptions options;
        juce::Array<juce::File> outputs;
    };
    // An input keeps only its bare name: "in/a.aiff" into "renders" gives "renders/a.wav", without
    // "in" and with the ending of the output format.
    const Case cases[] = {
        { files ({ "a.wav" }), optionsFor ("x/out.wav", {}), files ({ "x/out.wav" }) },
        { files ({ "in/a.aiff", "b.flac" }), optionsFor ({}, "renders"), files ({ "renders/a.wav", "renders/b.wav" }) },
        { files ({ "a.wav", "b.wav" }), optionsFor ({}, "/tmp/r", render::OutputFormat::flac16), files ({ "/tmp/r/a.flac", "/tmp/r/b.flac" }) },
        { files ({ "" }), optionsFor ({}, "."), files ({ "drissel-demo.wav" }) },
        // The same name in another format is another file.
        { files ({ "a.wav" }), optionsFor ({}, ".", render::OutputFormat::flac24), files ({ "a.flac" }) },
    };

    for (const auto& c : cases)
    {
        auto result = render::outputFilesFor (c.inputs, c.options, here);
        // The streamed std::get runs only when the assertion fails, which is when the variant
        // holds the string.
        ASSERT_TRUE (std::holds_alternative<juce::Array<juce::File>> (result)) << std::get<juce::String> (result);
        EXPECT_EQ (std::get<juce::Array<juce::File>> (result), c.outputs);
    }
}

TEST (OutputNames, RefusesToWriteOneFileTwiceOrOverAnInput)
{
    struct Case
    {
        juce::Array<juce::File> inputs;
        render::RenderOptions options;
        const char* reasonContains;
    };
    // "one/a.wav" and "two/a.aiff" both come to "out/a.wav". "./a.wav" is the input "a.wav"
    // written differently, so the comparison has to be made on resolved files and not on the text
    // given.
    const Case cases[] = {
        { files ({ "one/a.wav", "two/a.aiff" }), optionsFor ({}, "out"), "would be rendered into" },
        { files ({ "a.wav", "b.wav" }), optionsFor ({}, "."), "would replace its input" },
        { files ({ "a.wav" }), optionsFor ("./a.wav", {}), "would replace its input" },
    };

    for (const auto& c : cases)
    {
        auto result = render::outputFilesFor (c.inputs, c.options, here);
        ASSERT_TRUE (std::holds_alternative<juce::String> (result)) << c.reasonContains;
        EXPECT_TRUE (std::get<juce::String> (result).contains (c.reasonContains)) << std::get<juce::String> (result);
    }
}
