// Host state and user preset files.

#include "HalvorinProcessor.h"
#include "XmlNesting.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// Compared with the constant, not with the live tree: a restore on another thread may be
// replacing that tree.
bool hasTreeType (const juce::XmlElement& xml)
{
    return xml.getTagName().equalsIgnoreCase (HalvorinProcessor::stateTreeType);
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

// Our documents nest two deep (the tree, its parameters); the rest is room for what a later
// version may add. The framework's XML reader recurses once per level, so a document nested
// thousands deep would overflow the stack of the host's thread.
constexpr int kMaxDocumentDepth = 8;

// The parameter tree in a text, or nothing when the text does not parse, was cut short, nests
// too deep or holds another root. The text is read once, so the checks and the parse see the
// same bytes.
std::unique_ptr<juce::XmlElement> parseTree (const juce::String& text)
{
    if (! endsWithClosedTag (text) || ! nestsNoDeeperThan (text, kMaxDocumentDepth))
        return {};
    auto xml = juce::parseXML (text);
    if (xml == nullptr || ! hasTreeType (*xml))
        return {};
    return xml;
}

// A parameter's value in its own units as the sound uses it: a non-finite value, which a host
// can leave in a parameter, counts as the default.
float actualValue (juce::AudioProcessorValueTreeState& apvts, const juce::RangedAudioParameter& parameter)
{
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    const auto* cell = apvts.getRawParameterValue (parameter.getParameterID());
    return cell != nullptr ? finiteOr (cell->load(), defaultValue) : defaultValue;
}

// Writes each parameter's actual value into its element of a copy of the tree, so that what is
// saved is what sounds: never "nan", never a text that merely came in. The live tree is left to
// the value tree state, which writes it only under its own lock.
void storeActualValues (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree)
{
    for (auto element : tree)
        if (element.hasType (kParameterType))
            if (auto* parameter = apvts.getParameter (element[kParameterIdProperty].toString()))
                element.setProperty (kParameterValueProperty, actualValue (apvts, *parameter), nullptr);
}

// The value an element gives its parameter, as the framework reads the text, or nothing when
// that is not a finite number a float can hold ("nan", "inf", "1e40").
std::optional<float> restoredValue (const juce::ValueTree& element, const juce::RangedAudioParameter& parameter)
{
    if (! element.hasProperty (kParameterValueProperty))
        return parameter.convertFrom0to1 (parameter.getDefaultValue());   // the framework's rule

    const double value = element[kParameterValueProperty];
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;
    return (float) value;
}

// The element of each parameter in tree. The framework binds a parameter to the last element
// with its identifier; earlier ones are removed, so that they are not saved back unread.
std::map<juce::String, juce::ValueTree> parameterElements (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree)
{
    std::map<juce::String, juce::ValueTree> elements;
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);
        const auto id = child[kParameterIdProperty].toString();
        if (! child.hasType (kParameterType) || apvts.getParameter (id) == nullptr)
            continue;
        if (elements.count (id) != 0)
            tree.removeChild (i, nullptr);
        else
            elements.emplace (id, child);
    }
    return elements;
}

// Installs a restored tree so that afterwards every parameter stands exactly where the tree
// puts it:
// - a parameter whose element is missing, or whose value is not a finite number, keeps its
//   current value: it gets an element holding that value (the framework would reset a missing
//   one to its default and store the non-finite text as it is);
// - the framework skips a parameter whose value in its own units already equals the restored
//   one, which leaves a switch or choice at whatever fraction between two steps a host set it
//   to; each restored parameter is therefore set once more on its normalised scale.
// The tree is completed before it is installed. Afterwards the live tree is left to the value
// tree state, which writes it only under its own lock: a host may be saving on another thread.
void restoreTree (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree newState)
{
    std::vector<std::pair<juce::RangedAudioParameter*, float>> restored;
    const auto elements = parameterElements (apvts, newState);

    for (auto* parameter : apvts.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& id = ranged->getParameterID();
        const auto found = elements.find (id);
        auto element = found != elements.end() ? found->second : juce::ValueTree();
        if (element.isValid())
        {
            if (const auto value = restoredValue (element, *ranged))
            {
                restored.emplace_back (ranged, *value);
                continue;
            }
        }
        else
        {
            element = juce::ValueTree (kParameterType);
            element.setProperty (kParameterIdProperty, id, nullptr);
            newState.appendChild (element, nullptr);
        }
        element.setProperty (kParameterValueProperty, actualValue (apvts, *ranged), nullptr);
    }

    apvts.replaceState (newState);

    for (const auto& [parameter, value] : restored)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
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
    juce::ValueTree state;
    {
        const juce::ScopedLock lock (presetLock);
        state = apvts.copyState();
        storeActualValues (apvts, state);
        state.setProperty (kPresetNameProperty, getCurrentPresetName(), nullptr);
        state.setProperty (kProgramProperty, currentProgram.load(), nullptr);
    }

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void HalvorinProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = parseTree (stateBlockText (data, sizeInBytes));
    if (xml == nullptr)
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    const juce::ScopedLock lock (presetLock);
    setCurrentPresetName (newState.getProperty (kPresetNameProperty, "INIT").toString());
    currentProgram = (int) newState.getProperty (kProgramProperty, 0);
    restoreTree (apvts, newState);
}

juce::String HalvorinProcessor::getCurrentPresetName() const
{
    const juce::SpinLock::ScopedLockType lock (presetNameLock);
    return currentPresetName;
}

// The old name ends with the argument, after the lock is released.
void HalvorinProcessor::setCurrentPresetName (juce::String name)
{
    const juce::SpinLock::ScopedLockType lock (presetNameLock);
    std::swap (currentPresetName, name);
}

juce::File HalvorinProcessor::getUserPresetFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                      .getChildFile ("HALVORIN 52")
                      .getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}

// The file is written under the lock, so that the name it gives the sound can never land on
// the values of a restore that came in meanwhile.
bool HalvorinProcessor::saveUserPreset (const juce::String& name)
{
    const auto cleaned = cleanPresetName (name);
    if (cleaned.isEmpty())
        return false;

    const juce::ScopedLock lock (presetLock);
    auto state = apvts.copyState();
    storeActualValues (apvts, state);
    state.setProperty (kPresetNameProperty, cleaned, nullptr);
    auto xml = state.createXml();
    if (xml == nullptr)
        return false;

    if (! writePresetFile (*xml, getUserPresetFolder(), cleaned))
        return false;

    setCurrentPresetName (cleaned);
    return true;
}

bool HalvorinProcessor::loadUserPreset (const juce::File& file)
{
    auto xml = parseTree (file.existsAsFile() ? file.loadFileAsString() : juce::String());
    if (xml == nullptr)
        return false;

    const auto newState = juce::ValueTree::fromXml (*xml);
    const juce::ScopedLock lock (presetLock);
    restoreTree (apvts, newState);
    setCurrentPresetName (file.getFileNameWithoutExtension());
    return true;
}
