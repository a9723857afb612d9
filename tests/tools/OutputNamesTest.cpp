/*
 * Checks render::outputFilesFor, which turns inputs and options into either an array of output
 * files or a text saying why it refuses. The two come back in one variant, so the tests look at
 * which one it holds. Relative names resolve against the folder passed as third argument, and the
 * optional fourth is the seed that {seed} prints. The last test needs a file already in place, so
 * it builds a real folder and deletes it at the end; the others work on names alone.
 */
#include "OutputNames.h"

#include <gtest/gtest.h>

namespace
{
// Any folder does: the names are worked out, nothing is written.
const juce::File here = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("here");

// Callers fill one of the two paths and leave the other default-made, since a single output file
// and an output folder are alternatives.
render::RenderOptions optionsFor (juce::String out, juce::String outDir, std::optional<render::OutputFormat> format = {})
{
    render::RenderOptions options;
    options.outputPath = out;
    options.outputFolder = outDir;
    options.format = format;
    return options;
}

// Pattern tests all render into "out", which is why their expected names begin with out/.
render::RenderOptions withName (juce::String pattern)
{
    auto options = optionsFor ({}, "out");
    options.namePattern = pattern;
    return options;
}

juce::Array<juce::File> files (std::initializer_list<const char*> paths)
{
    juce::Array<juce::File> result;
    // An empty path becomes a default juce::File, because getChildFile would turn it into the
    // folder itself. The tests expect such an input to be named drissel-demo. Absolute paths such
    // as /tmp/r/a.flac pass through getChildFile unchanged.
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
    // Only the input's base name survives: in/a.aiff with folder "renders" becomes renders/a.wav.
    // Without a format the extension is wav; flac16 and flac24 both give flac.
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
        // The streamed std::get runs only when the assertion fails, and then the variant does hold
        // the text. The assertion also has to come before the next line, where std::get would
        // throw on a refusal.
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
    // Clashes are judged on the resolved file, not on the text: one/a.wav and two/a.aiff both end
    // at out/a.wav, and ./a.wav is the input a.wav itself. {preset} alone names every input alike,
    // so two inputs collide. A backslash in a pattern counts as a folder separator just as a slash
    // does.
    const Case cases[] = {
        { files ({ "one/a.wav", "two/a.aiff" }), optionsFor ({}, "out"), "would be rendered into" },
        { files ({ "a.wav", "b.wav" }), optionsFor ({}, "."), "would replace its input" },
        { files ({ "a.wav" }), optionsFor ("./a.wav", {}), "would replace its input" },
        { files ({ "a.wav", "b.wav" }), withName ("{preset}"), "would be rendered into" },
        { files ({ "a.wav" }), withName ("{input}/{preset}"), "and no folder" },
        { files ({ "a.wav" }), withName ("..\\{input}"), "and no folder" },
        { files ({ "a.wav" }), withName ("{inpt}"), "the fields {input}, {preset}" },
        { files ({ "a.wav" }), withName (""), "gives no file name" },
        { files ({ "a.wav" }), withName (".."), "gives no file name" },
    };

    for (const auto& c : cases)
    {
        auto result = render::outputFilesFor (c.inputs, c.options, here);
        ASSERT_TRUE (std::holds_alternative<juce::String> (result)) << c.reasonContains;
        EXPECT_TRUE (std::get<juce::String> (result).contains (c.reasonContains)) << std::get<juce::String> (result);
    }
}

TEST (OutputNames, APatternNamesEachRenderByItsSettings)
{
    auto options = withName ("{input}-{preset}-{state}-{seed}");
    options.preset = 1;
    options.statePath = "../states/fifths.state";
    // Preset 1 reads Shimmer, the state contributes its file name without folder or extension, and
    // 7 is the seed argument.
    EXPECT_EQ (std::get<juce::Array<juce::File>> (render::outputFilesFor (files ({ "in/a.wav", "" }), options, here, 7)),
               files ({ "out/a-Shimmer-fifths-7.wav", "out/drissel-demo-Shimmer-fifths-7.wav" }));

    auto settings = withName ("{input} {settings}");
    // Settings are joined by a bare comma in the order given. The comma inside the Shape value
    // stays as it is.
    settings.assignments = { "Size=500ms", "Pitch Mode=fifths", "Pitch=+7", "Mix=50%", "Shape=no attack, exp decay" };
    auto slashed = withName ("{settings}");
    // The value is a/b\c once the escape is read. Separators that come from a value turn into
    // underscores, whereas those written in the pattern itself are refused.
    slashed.assignments = { "Shape=a/b\\c" };
    EXPECT_EQ (std::get<juce::Array<juce::File>> (render::outputFilesFor (files ({ "a.wav" }), slashed, here)),
               files ({ "out/Shape=a_b_c.wav" }));
    EXPECT_EQ (std::get<juce::Array<juce::File>> (render::outputFilesFor (files ({ "a.wav" }), settings, here)),
               files ({ "out/a Size=500ms,Pitch Mode=fifths,Pitch=+7,Mix=50%,Shape=no attack, exp decay.wav" }));

    // Nothing given reads "none", so the names still line up.
    EXPECT_EQ (std::get<juce::Array<juce::File>> (render::outputFilesFor (files ({ "a.wav" }), withName ("{input}-{preset}-{settings}"), here)),
               files ({ "out/a-none-none.wav" }));
}

// A second batch into the same folder keeps the first one's files unless told otherwise.
TEST (OutputNames, AFileAlreadyInTheFolderIsReplacedOnlyWhenAsked)
{
    // createTempFile only picks an unused name; creating "out" beneath it creates the folder as
    // well.
    const auto folder = juce::File::createTempFile ("drissel-names");
    ASSERT_TRUE (folder.getChildFile ("out").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("out/a.wav").replaceWithText ("first batch"));
    // Neither input exists on disk. Only a.wav has an output in the way, and that one clash is
    // enough to refuse the whole batch.
    const auto inputs = juce::Array<juce::File> { folder.getChildFile ("a.wav"), folder.getChildFile ("b.wav") };

    auto options = optionsFor ({}, "out");
    const auto refused = render::outputFilesFor (inputs, options, folder);
    ASSERT_TRUE (std::holds_alternative<juce::String> (refused));
    EXPECT_TRUE (std::get<juce::String> (refused).contains ("is there already; --overwrite replaces it"))
        << std::get<juce::String> (refused);

    options.overwrite = true;
    EXPECT_TRUE (std::holds_alternative<juce::Array<juce::File>> (render::outputFilesFor (inputs, options, folder)));

    // With seed 3 the names are a-3.wav and b-3.wav, which miss the existing a.wav, so no
    // overwrite is needed.
    options.overwrite = false;
    options.namePattern = "{input}-{seed}";
    EXPECT_TRUE (std::holds_alternative<juce::Array<juce::File>> (render::outputFilesFor (inputs, options, folder, 3)));

    // --out names its file itself: that has always replaced it, and still does.
    EXPECT_TRUE (std::holds_alternative<juce::Array<juce::File>> (
        render::outputFilesFor ({ inputs[0] }, optionsFor ("out/a.wav", {}), folder)));
    folder.deleteRecursively();
}
