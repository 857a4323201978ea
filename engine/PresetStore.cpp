// Host state and user preset files.

#include "HalvorinProcessor.h"

namespace
{
const juce::Identifier kPresetNameProperty { "presetName" };
const juce::Identifier kProgramProperty { "program" };
const juce::Identifier kParameterType { "PARAM" };
const juce::Identifier kParameterIdProperty { "id" };
const juce::Identifier kParameterValueProperty { "value" };
const juce::String kPresetExtension { ".hv52preset" };

// Trimmed, stripped of characters that file names may not hold, at most 128 characters.
juce::String cleanPresetName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim());
}

bool hasTreeType (const juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& apvts)
{
    return xml.getTagName().equalsIgnoreCase (apvts.state.getType().toString());
}

// The framework's parser returns an element for a text that stops inside the root's start
// or end tag. A complete document ends with a closing ">", so a text that does not is
// refused as cut short.
bool endsWithClosedTag (const juce::String& xmlText)
{
    return xmlText.trimEnd().endsWithChar ('>');
}

// The XML text of a state block, read as AudioProcessor::getXmlFromBinary reads it: a block of
// more than 8 bytes, the magic number, a positive length (only the bytes present are taken).
// Empty when the block has none.
juce::String stateBlockText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};
    return juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length));
}

// The parameter tree in a text, or nothing when the text does not parse, was cut short or holds
// another root. The text is read once, so the check and the parse see the same bytes.
std::unique_ptr<juce::XmlElement> parseTree (const juce::String& text, const juce::AudioProcessorValueTreeState& apvts)
{
    if (! endsWithClosedTag (text))
        return {};
    auto xml = juce::parseXML (text);
    if (xml == nullptr || ! hasTreeType (*xml, apvts))
        return {};
    return xml;
}

// Installs a restored tree. A parameter that the tree has no element for keeps its current
// value: the framework would add an empty element for it and so reset it to its default,
// so the element is added here first, holding the value the parameter has now.
void replaceStateKeepingUnlistedParameters (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree newState)
{
    for (auto* parameter : apvts.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& id = ranged->getParameterID();
        if (newState.getChildWithProperty (kParameterIdProperty, id).isValid())
            continue;

        if (auto* cell = apvts.getRawParameterValue (id))
        {
            juce::ValueTree element (kParameterType);
            element.setProperty (kParameterIdProperty, id, nullptr);
            element.setProperty (kParameterValueProperty, cell->load(), nullptr);
            newState.appendChild (element, nullptr);
        }
    }

    apvts.replaceState (newState);
}

// The file of that exact name directly inside folder. File::getChildFile is not used: it
// reads a name that starts with "~" as a path in a home folder.
juce::File directChild (const juce::File& folder, const juce::String& fileName)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

// Writes the preset next to its target first and then moves it over the target, as
// XmlElement::writeTo (File) does, so a failed write leaves an existing file as it was.
// The temporary file is named here so that it, too, stays inside the preset folder.
bool writePresetFile (const juce::XmlElement& xml, const juce::File& folder, const juce::String& presetName)
{
    const auto target = directChild (folder, presetName + kPresetExtension);
    if (target.getParentDirectory() != folder) // a cleaned name holds no separator; make sure
        return false;

    juce::Random random;
    juce::File temporary;
    do
        temporary = directChild (folder, presetName + "_temp" + juce::String::toHexString (random.nextInt()) + kPresetExtension);
    while (temporary.exists());

    juce::TemporaryFile writer (target, temporary);
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return false;

        xml.writeTo (out, {});
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return writer.overwriteTargetFileWithTemporary();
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
    auto xml = parseTree (stateBlockText (data, sizeInBytes), apvts);
    if (xml == nullptr)
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    currentPresetName = newState.getProperty (kPresetNameProperty, "INIT").toString();
    currentProgram = (int) newState.getProperty (kProgramProperty, 0);
    replaceStateKeepingUnlistedParameters (apvts, newState);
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

    if (! writePresetFile (*xml, getUserPresetFolder(), cleaned))
        return false;

    currentPresetName = cleaned;
    return true;
}

bool HalvorinProcessor::loadUserPreset (const juce::File& file)
{
    auto xml = parseTree (file.existsAsFile() ? file.loadFileAsString() : juce::String(), apvts);
    if (xml == nullptr)
        return false;

    replaceStateKeepingUnlistedParameters (apvts, juce::ValueTree::fromXml (*xml));
    currentPresetName = file.getFileNameWithoutExtension();
    return true;
}
