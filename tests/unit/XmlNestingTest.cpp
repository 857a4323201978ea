// Documents nested deeper than the instrument's own never reach the framework's recursive XML
// reader, whose stack a crafted preset file or a corrupted project could otherwise overflow.

#include "HalvorinProcessor.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"
#include "TemporaryHome.h"
#include "XmlNesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace testing_support;

namespace
{
std::string repeated (const std::string& text, int times)
{
    std::string result;
    result.reserve (text.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// A chain of `depth` nested elements.
std::string nested (int depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); }

// Runs work on a thread with a 1 MB stack, the main thread's stack on Windows, and waits for it.
void onSmallStack (std::function<void()> work)
{
    struct SmallStackThread : juce::Thread
    {
        explicit SmallStackThread (std::function<void()> w) : juce::Thread ("small stack", 1024 * 1024), work (std::move (w)) {}
        void run() override { work(); }
        std::function<void()> work;
    } thread (std::move (work));

    ASSERT_TRUE (thread.startThread());
    thread.waitForThreadToExit (-1);
}
} // namespace

TEST (XmlNesting, MeasuresTheDepthTheReaderWillRecurseTo)
{
    const struct
    {
        std::string text;
        int maxDepth;
        bool accepted;
    } cases[] = {
        { "<?xml version=\"1.0\"?>\n<R a=\"1\"><P id=\"m1\" value=\"0.5\"/><P id=\"m2\"/></R>", 2, true },
        { "<R><P/></R>", 1, true },                          // self-closing elements add no level
        { "<R><P></P></R>", 1, false },
        { nested (8), 8, true },
        { nested (9), 8, false },
        { "<a>" + nested (7) + nested (7) + "</a>", 8, true },   // siblings do not add up
        { "<a b=\"&lt;c&gt;&amp;&quot;&apos;&#233;&#x1F600;\"><c/></a>", 1, true },
        { "<a b='x&quot;y\"z'/>", 0, true },                  // the other quote is plain text inside
        { "<a b=\"<a><a>\"/>", 0, true },                    // quoted text is no markup
        { "<a b=\"/>\"><c/></a>", 0, false },                // a quoted "/>" does not close the tag
        { "<a><!-- <a><a> --></a>", 1, true },
        { "<a><![CDATA[ <a><a> ]]></a>", 1, true },
        { "<?pi <a><a> ?><a></a>", 1, true },
        { "<a></b><a></a></a>", 1, true },                   // a close tag closes whatever is open
        { "<!DOCTYPE a [<!ENTITY e \"<a>&e;</a>\">]><a>&e;</a>", 8, false },
        { "<a>&e;</a>", 8, false },                          // an entity the reader would look up
        { "<a b=\"&e\"/>;\"><a>", 8, false },                 // ... which in a value hides the "/>"
        { "<a>&#1234567890;</a>", 8, false },
        { "<a b=\"1\" c></a>", 8, false },                    // an attribute without a value
        { "<a b=1></a>", 8, false },
        { "< a></a>", 8, false },
        { "<a b=\"unterminated></a>", 8, false },
        { "<a><!-- unterminated </a>", 8, false },
        { "<r><?p?>x</r>", 8, false },                       // the reader would never finish
        { "<?xml version=\"1.0\"?><!-- c --><?p?><r/>", 8, true },
        { "<r a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"/>", 0, true },   // well-formed UTF-8
        { "<r><b x=\"\x81<a><a>\"/></r>", 8, false },         // a stray continuation byte
        { "<r><![CDATA[\xe1xy]]><a></r>", 8, false },         // a lead byte without its followers
        { "<r>\xc0\xbc</r>", 8, false },                      // an overlong '<'
        { "<r>\xed\xa0\x80</r>", 8, false },                  // a surrogate
        { "<r>\xf1>", 8, false },                              // cut inside a character
        { "plain text", 8, true },
        { "", 8, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (nestsNoDeeperThan (juce::String::fromUTF8 (c.text.c_str()), c.maxDepth), c.accepted)
            << c.text << " within " << c.maxDepth;
}

// Deep documents as a host state block and as a preset file, read on a thread whose stack a
// few thousand recursions would overflow: refused, and nothing changes.
TEST (XmlNesting, DeepDocumentsAreRefusedOnASmallStack)
{
    hv52test::TemporaryHome home;
    HalvorinProcessor processor;
    processor.setCurrentProgram (9);
    moveAwayFromDefaults (processor, 1);
    ProcessorTestAccess::setCurrentPresetName (processor, "Before");
    const auto before = normalisedValues (processor);

    for (const int depth : { 4000, 400000 })
    {
        SCOPED_TRACE (depth);
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HALVORIN52 presetName=\"Deep\" program=\"3\">"
                          "<PARAM id=\"m1\" value=\"0.01\"/>" + nested (depth) + "</HALVORIN52>";
        // The state block's layout: magic number, text length, the text and a zero byte.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        const auto block = out.getMemoryBlock();

        const auto file = home.getRoot().getChildFile ("Deep.hv52preset");
        ASSERT_TRUE (file.replaceWithText (juce::String::fromUTF8 (text.c_str())));

        bool loaded = true;
        onSmallStack ([&]
                      {
                          processor.setStateInformation (block.getData(), (int) block.getSize());
                          loaded = processor.loadUserPreset (file);
                      });

        EXPECT_FALSE (loaded);
        EXPECT_EQ (processor.getCurrentPresetName(), "Before");
        EXPECT_EQ (processor.getCurrentProgram(), 9);
        EXPECT_TRUE (sameValues (before, normalisedValues (processor)));
    }
}

// Elements the instrument does not know are kept and saved back, as deep as the limit allows;
// one level more and the whole document is refused, so nothing deeper can be saved either.
TEST (XmlNesting, UnknownElementsAreKeptUpToTheLimit)
{
    HalvorinProcessor source;
    juce::MemoryBlock state;
    source.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);

    for (const int chain : { 7, 8 })   // below the root: the document is chain + 1 deep
    {
        SCOPED_TRACE (chain);
        juce::XmlElement document (*xml);
        auto* parent = &document;
        for (int i = 0; i < chain; ++i)
            parent = parent->createNewChildElement ("FUTURE");
        parent->addTextElement ("later");   // so that the innermost is not a self-closing tag
        document.getChildByAttribute ("id", "m1")->setAttribute ("value", 0.125);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (document, block);
        HalvorinProcessor target;
        target.setStateInformation (block.getData(), (int) block.getSize());

        const bool accepted = chain < 8;
        EXPECT_EQ (target.apvts.getParameter ("m1")->getValue() == 0.125f, accepted);

        juce::MemoryBlock saved;
        target.getStateInformation (saved);
        auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (savedXml, nullptr);
        int depth = 0;
        for (auto* e = savedXml->getChildByName ("FUTURE"); e != nullptr; e = e->getChildByName ("FUTURE"))
            ++depth;
        EXPECT_EQ (depth, accepted ? chain : 0);
    }
}
