/*
 * Tests saving and loading user preset files in a per-user folder under a temporary home. The
 * UserPresets fixture points HOME and the working directory into a fresh temporary tree and checks
 * that getUserPresetFolder creates the expected path under Documents. It also gives helpers that
 * build preset paths and list what exists on disk. The tests call saveUserPreset and
 * loadUserPreset, then check the file text and the cleaned names. They also check that a failure
 * leaves the processor's name and values alone, and that nothing is written outside the preset
 * folder.
 */
#include "HalvorinProcessor.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <string>

using namespace testing_support;

namespace
{
// Appended to each cleaned preset name to form its file name.
const juce::String kExtension { ".hv52preset" };

// A file directly inside folder, taking the name literally (no "~" or ".." handling).
juce::File directChild (const juce::File& folder, const juce::String& fileName)
{
    // Joins the strings with the separator instead of calling getChildFile, so a name such as
    // "..hv52preset" is kept as written and not resolved.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

// Every test runs with HOME pointing at a fresh temporary folder, and with the working
// directory inside it, so presets never touch the real documents folder and a path that
// escapes to "relative to the current directory" is caught too.
class UserPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created first, so the temporary home is in place before the documents location is looked
        // up.
        home = std::make_unique<hv52test::TemporaryHome>();
        root = home->getRoot();
        // Saved before the change, so TearDown can restore it.
        savedWorkingDirectory = juce::File::getCurrentWorkingDirectory();

        workingDirectory = root.getChildFile ("cwd");
        ASSERT_TRUE (workingDirectory.createDirectory());
        ASSERT_TRUE (workingDirectory.setAsCurrentWorkingDirectory());

        // Check where the documents folder lands before anything is created there.
        documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        // Confirms that the documents location follows the temporary home, so nothing below can
        // reach a real user folder.
        ASSERT_EQ (documents, root.getChildFile ("Documents"));
        // The folder must not exist yet, so the check after getUserPresetFolder shows that the
        // call creates it.
        ASSERT_FALSE (documents.exists());

        folder = HalvorinProcessor::getUserPresetFolder();
        ASSERT_EQ (folder, documents.getChildFile ("HALVORIN 52").getChildFile ("Presets"));
        ASSERT_TRUE (folder.isDirectory());
    }

    void TearDown() override
    {
        // Restoring the working directory first moves it out of the temporary tree before
        // home.reset removes that tree.
        savedWorkingDirectory.setAsCurrentWorkingDirectory();
        home.reset();
    }

    // Builds the expected path of a preset. The name must already be in its cleaned form.
    juce::File presetFile (const juce::String& name) const { return directChild (folder, name + kExtension); }

    // Every file and folder under the temporary home, except the preset folder's own path.
    juce::Array<juce::File> everythingUnderRoot() const
    {
        auto found = root.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
        // Drops the working directory, the preset folder, its ancestors such as Documents and the
        // product folder, and everything inside the preset folder. Whatever is left was written
        // where it should not be.
        found.removeIf ([this] (const juce::File& f)
                        { return f == workingDirectory || f == folder || folder.isAChildOf (f) || f.isAChildOf (folder); });
        return found;
    }

    juce::Array<juce::File> filesInFolder() const
    {
        // Not recursive: lists only the direct entries of the preset folder.
        return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    }

    std::unique_ptr<hv52test::TemporaryHome> home;
    juce::File root, workingDirectory, documents, folder, savedWorkingDirectory;
};

std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    // Returns null when the file is missing or is not parseable XML.
    return juce::XmlDocument (file).getDocumentElement();
}
} // namespace

TEST_F (UserPresets, SaveAndLoadRoundTrip)
{
    HalvorinProcessor source;
    source.setCurrentProgram (44);
    moveAwayFromDefaults (source, 4);

    // Saving renames the current sound but keeps program 44.
    ASSERT_TRUE (source.saveUserPreset ("Round Trip"));
    EXPECT_EQ (source.getCurrentPresetName(), "Round Trip");
    EXPECT_EQ (source.getCurrentProgram(), 44);

    const auto file = presetFile ("Round Trip");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (filesInFolder().size(), 1);

    const auto text = file.loadFileAsString();
    // Preset files use CRLF line ends and two-space indented PARAM children, unlike the
    // single-line host state block.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n  <PARAM "));
    auto xml = readXml (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HALVORIN52");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Round Trip");
    // A processor that never restored a host state writes no program attribute.
    EXPECT_FALSE (xml->hasAttribute ("program"));

    HalvorinProcessor loaded;
    loaded.setCurrentProgram (9);
    ASSERT_TRUE (loaded.loadUserPreset (file));
    EXPECT_TRUE (sameValues (normalisedValues (source), normalisedValues (loaded)));
    EXPECT_EQ (loaded.getCurrentPresetName(), "Round Trip");
    // Loading a preset leaves the program index at 9, unlike a host restore.
    EXPECT_EQ (loaded.getCurrentProgram(), 9);
}

// Loading puts every parameter exactly where the file says, whatever it held before: also a
// switch or a choice that a host had left at a fraction between two of its steps.
TEST_F (UserPresets, LoadSetsEveryParameterExactlyWhateverItHeldBefore)
{
    juce::Random random (53);
    HalvorinProcessor source;
    setRandomFractions (source, random);
    ASSERT_TRUE (source.saveUserPreset ("Exact"));

    HalvorinProcessor first, second;
    setRandomFractions (first, random);
    setRandomFractions (second, random);
    // Both loads must succeed and leave the two targets identical, although they start from
    // different fractions.
    for (auto* target : { &first, &second })
    {
        ASSERT_TRUE (target->loadUserPreset (presetFile ("Exact")));
    }

    EXPECT_EQ (normalisedValues (first), normalisedValues (second));
    // The file holds the source's fractions snapped to their steps.
    EXPECT_TRUE (sameValues (valuesOnTheirSteps (source), normalisedValues (first)));
}

TEST_F (UserPresets, NamesAreCleaned)
{
    const juce::String longName = juce::String::repeatedString ("x", 200);

    // Cleaning trims surrounding whitespace, including tab, CR and LF. It drops ? : * | < > and
    // double quotes, keeps non-ASCII letters, and cuts the name to 128 characters, so 200 x's
    // become 128.
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Big Boom?  ", "Big Boom" },
        { "\tKick\r\n", "Kick" },
        { "a:b*c|d<e>f\"g", "abcdefg" },
        { juce::String::fromUTF8 ("Z\xc3\xbcrich Zap"), juce::String::fromUTF8 ("Z\xc3\xbcrich Zap") },
        { longName, longName.substring (0, 128) },
    };

    for (const auto& [name, cleaned] : cases)
    {
        HalvorinProcessor processor;
        ASSERT_TRUE (processor.saveUserPreset (name)) << name;
        EXPECT_EQ (processor.getCurrentPresetName(), cleaned);

        const auto file = presetFile (cleaned);
        ASSERT_TRUE (file.existsAsFile()) << cleaned;
        auto xml = readXml (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("presetName"), cleaned);
    }

    // No two cases clean to the same name, so there is one file per case.
    EXPECT_EQ (filesInFolder().size(), (int) std::size (cases));
}

TEST_F (UserPresets, NamesThatCleanToNothingAreRefused)
{
    HalvorinProcessor processor;
    ProcessorTestAccess::setCurrentPresetName (processor, "Before");

    // Each name is empty, or becomes empty after trimming and dropping forbidden characters. The
    // save returns false and the name stays "Before".
    for (const char* name : { "", "   ", "?*/", "\"<>|:\\", " \t? " })
    {
        EXPECT_FALSE (processor.saveUserPreset (name)) << name;
        EXPECT_EQ (processor.getCurrentPresetName(), "Before");
    }

    // A refused name creates no file at all.
    EXPECT_TRUE (filesInFolder().isEmpty());
}

TEST_F (UserPresets, DangerousNamesStayInsideTheFolder)
{
    // Slashes and backslashes are dropped while dots and tildes stay, so "a/../../b" becomes
    // "a....b" and "~/evil" becomes "~evil". Each result is a plain file name directly inside the
    // folder.
    const std::pair<const char*, const char*> cases[] = {
        { "../x", "..x" },
        { "/etc/x", "etcx" },
        { "..", ".." },
        { ".", "." },
        { "a/../../b", "a....b" },
        { "../../../../../../tmp/escape", "............tmpescape" },
        { "..\\..\\up", "....up" },
        { "~", "~" },
        { "~root", "~root" },
        { "~/evil", "~evil" },
    };

    for (const auto& [name, cleaned] : cases)
    {
        HalvorinProcessor processor;
        EXPECT_TRUE (processor.saveUserPreset (name)) << name;
        EXPECT_EQ (processor.getCurrentPresetName(), juce::String (cleaned)) << name;
        EXPECT_TRUE (presetFile (cleaned).existsAsFile()) << name;
    }

    // Ten distinct cleaned names give ten files.
    EXPECT_EQ (filesInFolder().size(), (int) std::size (cases));

    // Each file sits directly in the preset folder, not in a subfolder.
    for (const auto& file : filesInFolder())
        EXPECT_EQ (file.getParentDirectory(), folder) << file.getFullPathName();

    // Nothing anywhere else under the temporary home, the working directory included.
    for (const auto& file : everythingUnderRoot())
        ADD_FAILURE() << "written outside the preset folder: " << file.getFullPathName();
}

TEST_F (UserPresets, SavingAnExistingNameReplacesTheFile)
{
    HalvorinProcessor processor;
    processor.setCurrentProgram (3);
    ASSERT_TRUE (processor.saveUserPreset ("Same"));

    processor.setCurrentProgram (40);
    const auto second = normalisedValues (processor);
    // A second save under the same name replaces the file instead of adding another one.
    ASSERT_TRUE (processor.saveUserPreset ("Same"));
    EXPECT_EQ (filesInFolder().size(), 1);

    HalvorinProcessor loaded;
    ASSERT_TRUE (loaded.loadUserPreset (presetFile ("Same")));
    // The loaded values come from the second save, made on program 40.
    EXPECT_TRUE (sameValues (second, normalisedValues (loaded)));
}

TEST_F (UserPresets, FailedWriteKeepsTheTargetAndTheName)
{
    HalvorinProcessor processor;
    processor.setCurrentProgram (6);
    ProcessorTestAccess::setCurrentPresetName (processor, "Before");

    // The target name is taken by a folder: the final move cannot replace it.
    const auto blocked = presetFile ("Blocked");
    ASSERT_TRUE (blocked.createDirectory());
    // The file inside makes the folder non-empty; the checks below confirm that both survive the
    // failed save.
    ASSERT_TRUE (blocked.getChildFile ("inside.txt").replaceWithText ("keep"));

    EXPECT_FALSE (processor.saveUserPreset ("Blocked"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Before");
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_EQ (blocked.getChildFile ("inside.txt").loadFileAsString(), "keep");
    // Only the blocking folder remains.
    EXPECT_EQ (filesInFolder().size(), 1); // no temporary file left behind

    // An existing preset whose name leaves no room for the temporary file's longer name:
    // the write fails before the target is touched.
    const auto longName = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 120); // 240 bytes
    // 240 bytes plus the 11-byte extension gives 251 bytes, within a 255-byte limit. A name six
    // bytes longer, at 257 bytes, is past that limit.
    const auto existing = presetFile (longName);
    ASSERT_TRUE (existing.appendText ("original contents")); // written in place: no temporary
    // Probes with the six-byte-longer name. If the file system accepts it, the temporary file
    // could be made and this case cannot be tested, so the test is skipped.
    if (directChild (folder, longName + "_temp0" + kExtension).create().wasOk())
        GTEST_SKIP() << "this file system allows names longer than 255 bytes";

    EXPECT_FALSE (processor.saveUserPreset (longName));
    EXPECT_EQ (processor.getCurrentPresetName(), "Before");
    EXPECT_EQ (existing.loadFileAsString(), "original contents");
    // The existing long-named file and the Blocked folder.
    EXPECT_EQ (filesInFolder().size(), 2);
}

TEST_F (UserPresets, UncreatableFolderFailsTheSave)
{
    // A plain file where the product folder should be: the preset folder cannot be made.
    ASSERT_TRUE (documents.getChildFile ("HALVORIN 52").deleteRecursively());
    // SetUp created the product folder with the preset folder inside it. A plain file in its place
    // makes the preset folder impossible to create.
    ASSERT_TRUE (documents.getChildFile ("HALVORIN 52").replaceWithText ("not a folder"));

    HalvorinProcessor processor;
    ProcessorTestAccess::setCurrentPresetName (processor, "Before");
    EXPECT_FALSE (processor.saveUserPreset ("Anything"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Before");
    // The blocking file keeps its text.
    EXPECT_EQ (documents.getChildFile ("HALVORIN 52").loadFileAsString(), "not a folder");
}

TEST_F (UserPresets, RefusedFilesChangeNothing)
{
    HalvorinProcessor other;
    other.setCurrentProgram (20);
    ASSERT_TRUE (other.saveUserPreset ("Valid"));
    const auto validText = presetFile ("Valid").loadFileAsString();

    auto wrongRoot = readXml (presetFile ("Valid"));
    wrongRoot->setTagName ("SOMETHINGELSE");

    struct Case
    {
        const char* name;
        juce::String contents;
        bool create; // false: the file does not exist
    };

    // Empty contents go through create and give a zero-length file. "Cut In Start Tag" ends just
    // after the presetName attribute, inside the root start tag. "Cut In End Tag" drops the last
    // ">" and anything after it.
    const Case cases[] = {
        { "Missing", {}, false },
        { "Empty", {}, true },
        { "Not Xml", "just some text", true },
        { "Truncated", validText.substring (0, validText.length() / 2), true },
        // The XML parser alone would return an element for these two.
        { "Cut In Start Tag", validText.upToFirstOccurrenceOf ("presetName=\"Valid\"", true, false), true },
        { "Cut In End Tag", validText.upToLastOccurrenceOf (">", false, false), true },
        { "Wrong Root", wrongRoot->toString(), true },
    };

    HalvorinProcessor processor;
    processor.setCurrentProgram (12);
    moveAwayFromDefaults (processor, 5);
    ProcessorTestAccess::setCurrentPresetName (processor, "Before");
    const auto before = normalisedValues (processor);

    // Each refused load must return false and leave the values, the name and program 12 as they
    // were.
    auto check = [&] (const juce::File& file, const char* what)
    {
        EXPECT_FALSE (processor.loadUserPreset (file)) << what;
        EXPECT_TRUE (sameValues (before, normalisedValues (processor))) << what;
        EXPECT_EQ (processor.getCurrentPresetName(), "Before") << what;
        EXPECT_EQ (processor.getCurrentProgram(), 12) << what;
    };

    for (const auto& c : cases)
    {
        const auto file = presetFile (c.name);
        if (c.create)
            ASSERT_TRUE (c.contents.isEmpty() ? file.create().wasOk() : file.replaceWithText (c.contents));
        check (file, c.name);
    }

    // A folder whose name looks like a preset file must also be refused.
    const auto directory = presetFile ("A Folder");
    ASSERT_TRUE (directory.createDirectory());
    check (directory, "a folder");
}

TEST_F (UserPresets, LoadNamesTheSoundAfterTheFile)
{
    HalvorinProcessor source;
    source.setCurrentProgram (17);
    ASSERT_TRUE (source.saveUserPreset ("Snare"));

    // The attribute says "Snare", the file is called "Kick", and its root tag is in another case.
    auto xml = readXml (presetFile ("Snare"));
    ASSERT_NE (xml, nullptr);
    // A mixed-case root tag, which the load is expected to accept.
    xml->setTagName ("Halvorin52");
    const auto kick = presetFile ("Kick");
    ASSERT_TRUE (xml->writeTo (kick));

    HalvorinProcessor loaded;
    loaded.setCurrentProgram (5);
    ASSERT_TRUE (loaded.loadUserPreset (kick));
    // The sound takes the file's name, not the presetName attribute inside the file.
    EXPECT_EQ (loaded.getCurrentPresetName(), "Kick");
    EXPECT_EQ (loaded.getCurrentProgram(), 5);
    EXPECT_TRUE (sameValues (normalisedValues (source), normalisedValues (loaded)));
}

TEST_F (UserPresets, RestoredProgramTravelsWithASavedPreset)
{
    HalvorinProcessor source;
    source.setCurrentProgram (12);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    HalvorinProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    // A processor that restored a host state carries its program index into the file it saves.
    ASSERT_TRUE (restored.saveUserPreset ("After Restore"));

    auto xml = readXml (presetFile ("After Restore"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("program"), "12");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "After Restore");

    HalvorinProcessor loaded;
    loaded.setCurrentProgram (3);
    ASSERT_TRUE (loaded.loadUserPreset (presetFile ("After Restore")));
    // Even with a program attribute in the file, the loader keeps its own index.
    EXPECT_EQ (loaded.getCurrentProgram(), 3);
}
