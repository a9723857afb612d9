#include "shell/DRProcessor.h"

void DRProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto parameterState = parameters.copyState();

    juce::XmlElement root ("state");
    auto* parameterXml = parameterState.createXml().release();
    root.setAttribute ("stateTag", parameterXml->getTagName());
    root.setAttribute ("editorWidth", editorWidth);
    root.addChildElement (parameterXml);

    copyXmlToBinary (root, destData);
}

void DRProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto root = getXmlFromBinary (data, sizeInBytes);
    if (root == nullptr)
        return;

    editorWidth = root->getIntAttribute ("editorWidth", 550);

    const auto tag = root->getStringAttribute ("stateTag");
    if (tag.isEmpty())
        return;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (tag))
        {
            parameters.replaceState (juce::ValueTree::fromXml (*child));
            return;
        }
    }
}
