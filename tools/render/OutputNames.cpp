/*
 * Works out where each input's render goes and refuses the whole set at the first clash, before
 * anything is written. The result runs parallel to the inputs, one output at the same index.
 */
#include "OutputNames.h"

namespace render
{
namespace
{
juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

juce::File outputOf (const juce::File& input, const RenderOptions& options, const juce::File& workingDirectory)
{
    // getChildFile returns an absolute path as it is, so only relative paths are resolved against
    // the working directory.
    if (options.outputPath.isNotEmpty())
        return workingDirectory.getChildFile (options.outputPath);

    const auto name = input == juce::File() ? juce::String ("drissel-demo") : input.getFileNameWithoutExtension();
    return workingDirectory.getChildFile (options.outputFolder).getChildFile (name + fileExtensionOf (formatOf (options)));
}
} // namespace

std::variant<juce::Array<juce::File>, juce::String> outputFilesFor (const juce::Array<juce::File>& inputs,
                                                                    const RenderOptions& options,
                                                                    const juce::File& workingDirectory)
{
    juce::Array<juce::File> outputs;

    for (int i = 0; i < inputs.size(); ++i)
    {
        const auto output = outputOf (inputs[i], options, workingDirectory);

        // Each earlier input added exactly one output, so the index found here is also the index
        // of the input that claimed the file.
        if (const int other = outputs.indexOf (output); other >= 0)
            return "both " + quoted (inputs[other]) + " and " + quoted (inputs[i]) + " would be rendered into "
                 + quoted (output) + "; give them different names or render them in separate calls";
        // Checked against all inputs, not just this one, since a render could otherwise overwrite
        // a file that another render still has to read.
        if (inputs.contains (output))
            return "the render would replace its input " + quoted (output) + "; choose another --out or --out-dir";
        outputs.add (output);
    }
    return outputs;
}
} // namespace render
