/*
 * Checks the host state block that HalvorinProcessor writes and reads back. The block is an 8-byte
 * header of four fixed bytes and a little-endian text length, then the XML text, then one trailing
 * zero byte. The helpers in the anonymous namespace cut the XML out of a block, or build blocks
 * with header fields set by hand. Each test can then pass setStateInformation a good, edited or
 * broken block and compare parameter values, preset name and program index before and after. A
 * refused block must leave the processor exactly as it was, and an accepted variant must restore
 * the source's sound.
 */
#include "HalvorinProcessor.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"
#include "StateBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace testing_support;

namespace
{
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes and drops the trailing zero byte, so a 20-byte block gives 11
    // characters of text. Blocks shorter than 9 bytes are not handled here.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::parseXML (xmlTextOf (block));
}

juce::uint32 readLittleEndian (const juce::MemoryBlock& block, size_t offset)
{
    // Reads the four bytes at offset in little-endian order, whatever the host's byte order, to
    // match the header layout.
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

void writeLittleEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    // Stores value in little-endian order over four bytes at offset. The block must already hold
    // at least offset plus 4 bytes.
    const auto bytes = juce::ByteOrder::swapIfBigEndian (value);
    block.copyFrom (&bytes, (int) offset, 4);
}

// A block with the given header fields around arbitrary text.
juce::MemoryBlock rawBlock (juce::uint32 magic, juce::uint32 length, const std::string& text)
{
    // The block is zero-filled, so its last byte is always the terminating zero. For "hello world"
    // it is 8 + 11 + 1 = 20 bytes. The length field is whatever the caller passes, so a test can
    // write one that disagrees with the text.
    juce::MemoryBlock block (8 + text.size() + 1, true);
    writeLittleEndian (block, 0, magic);
    writeLittleEndian (block, 4, length);
    block.copyFrom (text.data(), 8, text.size());
    return block;
}

// Written into the first four header bytes of hand-built blocks, so they differ from a good block
// only where a test means them to.
constexpr juce::uint32 kMagic = 0x21324356;

// A processor that holds a sound far from the defaults: program 31 with every parameter edited.
void makeEditedSound (HalvorinProcessor& processor, const juce::String& name)
{
    processor.setCurrentProgram (31);
    moveAwayFromDefaults (processor, 1);
    ProcessorTestAccess::setCurrentPresetName (processor, name);
}
} // namespace

// A block taken from an edited sound restores its values, name and program. Saving again gives the
// same bytes, so nothing is lost or reordered in the round trip.
TEST (HostState, RoundTripRestoresParametersNameAndProgram)
{
    HalvorinProcessor source;
    makeEditedSound (source, "My Sound");
    const auto block = stateOf (source);

    HalvorinProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_TRUE (sameValues (normalisedValues (source), normalisedValues (restored)));
    EXPECT_EQ (restored.getCurrentPresetName(), "My Sound");
    EXPECT_EQ (restored.getCurrentProgram(), 31);

    // The restored state writes back the same block.
    EXPECT_EQ (stateOf (restored), block);
}

// A restore puts every parameter exactly where the block says, whatever it held before: also a
// switch or a choice that a host had left at a fraction between two of its steps.
TEST (HostState, RestoreSetsEveryParameterExactlyWhateverItHeldBefore)
{
    // A fixed seed gives the same random fractions on every run.
    juce::Random random (52);
    HalvorinProcessor source;
    setRandomFractions (source, random);
    const auto block = stateOf (source);

    HalvorinProcessor first, second;
    setRandomFractions (first, random);
    setRandomFractions (second, random);
    // The two targets start from different random fractions and must end identical, so the result
    // depends only on the block.
    for (auto* target : { &first, &second })
        target->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (normalisedValues (first), normalisedValues (second));
    // The source still holds raw fractions, so it is compared after snapping each value to the
    // steps its parameter allows.
    EXPECT_TRUE (sameValues (valuesOnTheirSteps (source), normalisedValues (first)));
}

TEST (HostState, BlockLayout)
{
    HalvorinProcessor processor;
    processor.setCurrentProgram (13);
    const auto block = stateOf (processor);
    // At least one byte of text beyond the header and the trailing zero is needed before the
    // checks below read them.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    // The length field counts only the XML text: the block size minus the 8 header bytes and the
    // trailing zero.
    EXPECT_EQ (readLittleEndian (block, 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = xmlTextOf (block);
    // The host block's text holds no carriage return or line feed, unlike a saved preset file.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<?xml"));

    auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HALVORIN52");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Tension Rise 4s");
    EXPECT_EQ (xml->getStringAttribute ("program"), "13");
    // The root holds one child element per parameter.
    EXPECT_EQ (xml->getNumChildElements(), kNumParameters);

    // Writing the state only copies the tree: the live tree gains no properties.
    EXPECT_FALSE (processor.apvts.state.hasProperty ("presetName"));
    EXPECT_FALSE (processor.apvts.state.hasProperty ("program"));
}

TEST (HostState, RefusedBlocksChangeNothing)
{
    HalvorinProcessor source;
    source.setCurrentProgram (31);
    const auto good = stateOf (source);
    // The text of a good block, reused below to build blocks whose header disagrees with it.
    const auto goodText = xmlTextOf (good).toStdString();

    auto withMagicByte = good;
    // Only the first magic byte changes; the rest stays a valid block.
    static_cast<char*> (withMagicByte.getData())[0] = 'X';

    auto wrongRoot = xmlOf (good);
    ASSERT_NE (wrongRoot, nullptr);
    wrongRoot->setTagName ("OTHERSYNTH");

    // Cut inside the children: the root element never closes.
    const auto halfText = goodText.substr (0, goodText.size() / 2);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    // Every case goes to the same target in turn, so a block wrongly accepted also shows up as a
    // failure in later cases. The negative length sets the top bit, so read as a signed 32-bit
    // value it is below zero. The cutting length covers half the text, which leaves the root
    // unclosed.
    const Case cases[] = {
        { "empty", {} },
        { "one byte", juce::MemoryBlock (1, true) },
        { "header only", juce::MemoryBlock (good.getData(), 8) },
        { "header and one byte", juce::MemoryBlock (good.getData(), 9) },
        { "wrong magic", withMagicByte },
        { "zero length", rawBlock (kMagic, 0, goodText) },
        { "negative length", rawBlock (kMagic, 0x80000000u | (juce::uint32) goodText.size(), goodText) },
        { "all-ones length", rawBlock (kMagic, 0xffffffffu, goodText) },
        { "length cuts the text", rawBlock (kMagic, (juce::uint32) halfText.size(), goodText) },
        { "not XML", rawBlock (kMagic, 11, "hello world") },
        { "empty element text", rawBlock (kMagic, 1, " ") },
        { "wrong root tag", blockFrom (*wrongRoot) },
    };

    HalvorinProcessor target;
    target.setCurrentProgram (7);
    moveAwayFromDefaults (target, 2);
    ProcessorTestAccess::setCurrentPresetName (target, "Before");
    const auto before = normalisedValues (target);
    // The whole tree text is compared as well, so a refused block that only adds properties or
    // changes children is still caught.
    const auto stateBefore = target.apvts.copyState().toXmlString();

    for (const auto& c : cases)
    {
        target.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_TRUE (sameValues (before, normalisedValues (target))) << c.what;
        EXPECT_EQ (target.getCurrentPresetName(), "Before") << c.what;
        EXPECT_EQ (target.getCurrentProgram(), 7) << c.what;
        EXPECT_EQ (target.apvts.copyState().toXmlString(), stateBefore) << c.what;
    }
}

TEST (HostState, AcceptedVariants)
{
    HalvorinProcessor source;
    source.setCurrentProgram (31);
    const auto good = stateOf (source);
    const auto sourceValues = normalisedValues (source);

    auto lowerCaseRoot = xmlOf (good);
    // A lower-case root tag is expected to be accepted.
    lowerCaseRoot->setTagName ("halvorin52");

    auto longLength = good;
    // A length field 1000 bytes beyond the block's own size is still accepted, because the text
    // itself is whole.
    writeLittleEndian (longLength, 4, (juce::uint32) good.getSize() + 1000);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    const Case cases[] = {
        { "root tag in another case", blockFrom (*lowerCaseRoot) },
        { "length field larger than the data", longLength },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh target, so an earlier case cannot leave values that make a later
        // one look right.
        HalvorinProcessor target;
        moveAwayFromDefaults (target);
        target.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_TRUE (sameValues (sourceValues, normalisedValues (target))) << c.what;
        // "R2 Beeps" is program 31's name, carried by the source block.
        EXPECT_EQ (target.getCurrentPresetName(), "R2 Beeps") << c.what;
        EXPECT_EQ (target.getCurrentProgram(), 31) << c.what;
    }
}

// Without the presetName and program attributes, the restore falls back to "INIT" and program 0.
// The parameter values still come from the child elements.
TEST (HostState, MissingRootPropertiesFallBack)
{
    HalvorinProcessor source;
    source.setCurrentProgram (20);
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);
    xml->removeAttribute ("presetName");
    xml->removeAttribute ("program");
    const auto block = blockFrom (*xml);

    HalvorinProcessor target;
    target.setCurrentProgram (5);
    target.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (target.getCurrentPresetName(), "INIT");
    EXPECT_EQ (target.getCurrentProgram(), 0);
    EXPECT_TRUE (sameValues (normalisedValues (source), normalisedValues (target)));
}

TEST (HostState, ProgramIndexIsOnlyStored)
{
    HalvorinProcessor source;
    source.setCurrentProgram (2);
    auto xml = xmlOf (stateOf (source));
    // The index 99 is stored and reported as it stands. The name and the values still come from
    // the block, not from any program 99.
    xml->setAttribute ("program", 99);
    const auto block = blockFrom (*xml);

    HalvorinProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.getCurrentProgram(), 99);
    EXPECT_EQ (target.getCurrentPresetName(), "Blaster Burst");
    EXPECT_TRUE (sameValues (normalisedValues (source), normalisedValues (target)));
}

TEST (HostState, MissingParameterElementsKeepCurrentValues)
{
    HalvorinProcessor source;
    source.setCurrentProgram (51);
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);

    // Each id is looked up by its id attribute and removed along with its element.
    const juce::StringArray dropped { "cutoff", "m1", "engine", "mx0_4" };
    for (const auto& id : dropped)
    {
        auto* element = xml->getChildByAttribute ("id", id);
        ASSERT_NE (element, nullptr) << id;
        xml->removeChildElement (element, true);
    }
    const auto block = blockFrom (*xml);

    HalvorinProcessor target;
    moveAwayFromDefaults (target, 3);
    const auto targetBefore = normalisedValues (target);
    const auto sourceValues = normalisedValues (source);

    target.setStateInformation (block.getData(), (int) block.getSize());
    const auto after = normalisedValues (target);

    const auto& parameters = target.getParameters();
    // Parameters are compared by position, so the order of getParameters must match the order used
    // by normalisedValues. A dropped id must keep the value the target held before the restore.
    for (int i = 0; i < parameters.size(); ++i)
    {
        // Every parameter is taken to be a RangedAudioParameter, so that its ID can be read.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->getParameterID();
        const auto expected = dropped.contains (id) ? targetBefore[(size_t) i] : sourceValues[(size_t) i];
        EXPECT_NEAR (after[(size_t) i], expected, 1.0e-6f) << id;
    }
}

// A block cut short at any point is refused, also inside the root's start or end tag,
// where the XML parser on its own still returns an element.
TEST (HostState, BlockCutAnywhereChangesNothing)
{
    HalvorinProcessor source;
    source.setCurrentProgram (31);
    const auto text = xmlTextOf (stateOf (source)).toStdString();

    HalvorinProcessor target;
    target.setCurrentProgram (7);
    moveAwayFromDefaults (target, 2);
    ProcessorTestAccess::setCurrentPresetName (target, "Before");
    const auto before = normalisedValues (target);

    int accepted = 0;
    // Tries every cut from 1 byte up to one byte short of the full text. The length field always
    // matches the cut text, so only the incomplete XML can make the reader refuse it.
    for (size_t length = 1; length < text.size(); ++length)
    {
        const auto block = rawBlock (kMagic, (juce::uint32) length, text.substr (0, length));
        target.setStateInformation (block.getData(), (int) block.getSize());

        if (target.getCurrentPresetName() != "Before" || target.getCurrentProgram() != 7
            || ! sameValues (before, normalisedValues (target)))
        {
            // Shows up to 30 bytes before the cut. At length 10 that is substr(0, 10); at length
            // 100 it is bytes 70 to 99.
            ADD_FAILURE() << "accepted when cut after " << length << " bytes: ..."
                          << text.substr (length > 30 ? length - 30 : 0, std::min<size_t> (length, 30));
            // Stops after five accepted cuts to keep the failure output short.
            if (++accepted == 5)
                break;
        }
    }
}
