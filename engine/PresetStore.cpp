// Host state and user preset files.

#include "HalvorinProcessor.h"

namespace
{
const juce::Identifier kPresetNameProperty { "presetName" };
const juce::Identifier kProgramProperty { "program" };
const juce::String kPresetExtension { ".hv52preset" };

// Trimmed, stripped of characters that file names may not hold, at most 128 characters.
juce::String cleanPresetName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim());
}
} // namespace

void HalvorinProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty (kPresetNameProperty, currentPresetName, nullptr);
    state.setProperty (kProgramProperty, currentProgram, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void HalvorinProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    currentPresetName = newState.getProperty (kPresetNameProperty, "INIT").toString();
    currentProgram = (int) newState.getProperty (kProgramProperty, 0);
    apvts.replaceState (newState);
}

juce::File HalvorinProcessor::getUserPresetFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                      .getChildFile ("HALVORIN 52")
                      .getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}

bool HalvorinProcessor::saveUserPreset (const juce::String& name)
{
    const auto cleaned = cleanPresetName (name);
    if (cleaned.isEmpty())
        return false;

    auto state = apvts.copyState();
    state.setProperty (kPresetNameProperty, cleaned, nullptr);
    auto xml = state.createXml();
    if (xml == nullptr)
        return false;

    // The cleaned name holds no separator, but make sure that what we write stays a
    // direct child of the preset folder whatever the platform makes of the name.
    const auto folder = getUserPresetFolder();
    const auto file = folder.getChildFile (cleaned + kPresetExtension);
    if (file.getParentDirectory() != folder)
        return false;

    if (! xml->writeTo (file))
        return false;

    currentPresetName = cleaned;
    return true;
}

bool HalvorinProcessor::loadUserPreset (const juce::File& file)
{
    auto xml = juce::XmlDocument (file).getDocumentElement();
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return false;

    apvts.replaceState (juce::ValueTree::fromXml (*xml));
    currentPresetName = file.getFileNameWithoutExtension();
    return true;
}
