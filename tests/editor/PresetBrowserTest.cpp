// The preset row of the editor: the menu of factory programs and user files, stepping, picking,
// the save dialog, and the box following the processor's preset name on the timer.

#include "EditorTestSupport.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"
#include "StateBlocks.h"

#include <atomic>
#include <thread>

using namespace hv52;
using namespace hv52test;
using testing_support::moveAwayFromDefaults;
using testing_support::normalisedValues;
using testing_support::restore;
using testing_support::sameValues;
using testing_support::stateOf;

namespace
{
using Access = EditorTestAccess;

// Every preset file the tests write or look up ends in this extension; presetFile appends it to a
// bare name.
const juce::String kExtension { ".hv52preset" };

// One line of the menu: a section heading (id 0) or an item.
struct MenuEntry
{
    juce::String text;
    int id;

    // Compares text and id, so a heading matches any heading of the same text, since both carry id
    // 0.
    bool operator== (const MenuEntry& other) const { return text == other.text && id == other.id; }
};

std::ostream& operator<< (std::ostream& out, const MenuEntry& e)
{
    // Lets gtest print entries in failure messages; an item shows its id and a heading shows none.
    return out << (e.id == 0 ? "[heading " : "[item ") << e.text << (e.id == 0 ? "" : " " + juce::String (e.id)) << "]";
}

MenuEntry heading (const juce::String& text) { return { text, 0 }; }

std::vector<MenuEntry> menuEntries (juce::ComboBox& box)
{
    std::vector<MenuEntry> entries;

    // Walks the box's root menu in order, headings included.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        // Section headers are recorded with id 0 whatever their own item id, so they compare equal
        // to heading() entries.
        entries.push_back ({ item.text, item.isSectionHeader ? 0 : item.itemID });
    }

    return entries;
}

// The entries after the last factory program.
std::vector<MenuEntry> userEntries (juce::ComboBox& box)
{
    auto entries = menuEntries (box);
    // Factory items carry ids 1000 + program index over programs 0 to 56, so 1056 is the last. If
    // it is absent, the whole menu is returned.
    const auto lastFactory = std::find_if (entries.begin(), entries.end(), [] (const MenuEntry& e) { return e.id == 1056; });
    return lastFactory == entries.end() ? entries : std::vector<MenuEntry> (lastFactory + 1, entries.end());
}

// A file directly inside folder, taking the name literally.
juce::File directChild (const juce::File& folder, const juce::String& fileName)
{
    // Joins the path by hand, so the name reaches the file system as written.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

juce::Array<juce::File> filesIn (const juce::File& folder)
{
    // Searches recursively for files and folders alike, so the count includes planted subfolders
    // and their contents.
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
}
} // namespace

// Runs the editor against the fixture's processor, with the user preset folder under the fixture's
// temporary home.
class PresetBrowser : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        folder = HalvorinProcessor::getUserPresetFolder();
        // The assertion stops a test before it can write into a preset folder outside the
        // temporary home.
        ASSERT_TRUE (folder.isAChildOf (home.getRoot())) << "the preset folder is not under the temporary home";
    }

    void TearDown() override
    {
        // Modal dialogs are dismissed both before and after the editor is destroyed, so none stays
        // open into the next test.
        dismissDialogs();
        editor.reset();
        dismissDialogs();
    }

    // A window whose ticks come only from tick(), so that running the message loop never shows
    // a change early.
    void openEditor()
    {
        editor = std::make_unique<HalvorinEditor> (processor);
        Access::stopTimers (*editor);
    }

    void tick() { Access::timerCallback (*editor); }

    juce::ComboBox& box() { return Access::presetBox (*editor); }

    juce::File presetFile (const juce::String& name) const { return directChild (folder, name + kExtension); }

    // A preset file holding the processor's present state.
    juce::File writePreset (const juce::String& name)
    {
        const auto file = presetFile (name);
        auto xml = processor.apvts.copyState().createXml();
        EXPECT_TRUE (xml != nullptr && xml->writeTo (file));
        return file;
    }

    // Picks an entry as the box's popup menu does: the id is set, the change arrives asynchronously.
    void pick (int id)
    {
        // The async notification only queues the change; dispatching runs the editor's handler
        // before pick returns.
        box().setSelectedId (id, juce::sendNotificationAsync);
        dispatchPendingMessages();
    }

    // A dialog like the editor's, whose text field holds a name.
    static std::unique_ptr<juce::AlertWindow> dialogWithName (const juce::String& name)
    {
        auto dialog = std::make_unique<juce::AlertWindow> ("Save preset", "Preset name:", juce::MessageBoxIconType::NoIcon);
        // The field is named "name", as in the editor's real dialog below.
        dialog->addTextEditor ("name", name, {}, false);
        return dialog;
    }

    // Returns null when nothing is modal or the modal component is not an AlertWindow.
    static juce::AlertWindow* openDialog() { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()); }

    static juce::TextButton* dialogButton (juce::AlertWindow& dialog, const juce::String& text)
    {
        // Finds a direct child button by its text, or returns null if there is none.
        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;

        return nullptr;
    }

    // Waits until the dialog has run its completion callback and been deleted (both come
    // asynchronously after its modal state ends).
    static bool waitUntilDeleted (juce::AlertWindow* dialog)
    {
        juce::Component::SafePointer<juce::Component> alive (dialog);
        // The SafePointer turns null once the dialog is deleted, and the result tells whether
        // pumpUntil saw that happen.
        return pumpUntil ([&alive] { return alive == nullptr; });
    }

    static void dismissDialogs()
    {
        // Ends modal components in turn, at most ten, dispatching messages after each so their
        // callbacks and deletion run.
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
        {
            juce::Component::getCurrentlyModalComponent()->exitModalState (0);
            dispatchPendingMessages();
        }
    }

    // Clicks "SAVE" in the window and waits for the dialog.
    juce::AlertWindow* clickSave (Mouse& mouse)
    {
        auto& save = Access::savePresetButton (*editor);
        mouse.click (save, save.getLocalBounds().getCentre().toFloat());
        // Waits until a modal AlertWindow exists and is showing.
        pumpUntil ([] { return openDialog() != nullptr && openDialog()->isShowing(); });
        // Lets the dialog settle: its text field applies its initial text asynchronously too,
        // which would overwrite anything typed before.
        dispatchPendingMessages();
        return openDialog();
    }

    // Fetched in SetUp.
    juce::File folder;
    // Created by openEditor, and reset to close the window.
    std::unique_ptr<HalvorinEditor> editor;
};

//==============================================================================
// The menu

TEST_F (PresetBrowser, MenuListsTheFactoryGroupsAndNoUserHeadingWithoutFiles)
{
    openEditor();

    // Headings come with inclusive program ranges. All 57 programs, 0 to 56, appear once, each
    // with id 1000 + index.
    const std::pair<const char*, std::pair<int, int>> groups[] = {
        { "INIT", { 0, 0 } },           { "LASERS", { 1, 12 } },         { "RISERS+IMPACTS", { 13, 24 } },
        { "SCI-FI", { 25, 36 } },       { "GLITCH+NATURE", { 37, 48 } }, { "MATRIX", { 49, 56 } },
    };

    std::vector<MenuEntry> expected;
    for (const auto& [group, range] : groups)
    {
        expected.push_back (heading (group));
        for (int i = range.first; i <= range.second; ++i)
            expected.push_back ({ processor.getProgramName (i), 1000 + i });
    }

    EXPECT_EQ (menuEntries (box()), expected);
    // getNumItems counts items only, so the six headings leave 57.
    EXPECT_EQ (box().getNumItems(), 57);
    // With no files the list is empty, and as the expected menu shows, no user heading follows.
    EXPECT_TRUE (Access::userPresetFiles (*editor).isEmpty());

    EXPECT_EQ (processor.getProgramName (3), "Death Ray");
    EXPECT_EQ (processor.getProgramName (56), "Velocity Robot");
}

// User files follow the last factory item under one heading, with ids 5000 + position in the
// sorted list. The order matches comparing whole file names, extension included, while ignoring
// case. ' ' sorts before '-', which sorts before '.' and then '_', so "a b" and "a-c" precede "a"
// and "a_b", and "Gamma" follows "delta".
TEST_F (PresetBrowser, UserFilesFollowSortedIgnoringCaseWithTheirOwnIds)
{
    const struct
    {
        std::vector<const char*> files;
        std::vector<const char*> listed;
    } cases[] = {
        { { "beta", "Alpha", "gamma" }, { "Alpha", "beta", "gamma" } },
        { { "a", "a b" }, { "a b", "a" } },
        { { "beta", "Alpha", "Gamma", "delta" }, { "Alpha", "beta", "delta", "Gamma" } },
        { { "a", "a_b", "a-c", "a b" }, { "a b", "a-c", "a", "a_b" } },
        { { "Solo" }, { "Solo" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::StringArray (c.files.data(), (int) c.files.size()).joinIntoString (", "));
        // Each case starts from an empty folder.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());

        for (const auto* name : c.files)
            writePreset (name);

        // Neither a subfolder's file, a folder with the extension nor another extension is listed.
        const auto sub = folder.getChildFile ("sub");
        ASSERT_TRUE (sub.createDirectory());
        ASSERT_TRUE (directChild (sub, "inner" + kExtension).replaceWithText ("<HALVORIN52/>"));
        ASSERT_TRUE (directChild (folder, "folder" + kExtension).createDirectory());
        ASSERT_TRUE (directChild (folder, "notes.txt").replaceWithText ("x"));

        // The editor lists the folder when it opens, as the "Added Meanwhile" tests show, so it is
        // opened after the files exist.
        openEditor();

        std::vector<MenuEntry> expected { heading ("MY PRESETS") };
        for (size_t j = 0; j < c.listed.size(); ++j)
            expected.push_back ({ c.listed[j], 5000 + (int) j });

        EXPECT_EQ (userEntries (box()), expected);

        // The editor's file list follows the menu order, item j being file j.
        const auto& files = Access::userPresetFiles (*editor);
        ASSERT_EQ ((size_t) files.size(), c.listed.size());
        for (int j = 0; j < files.size(); ++j)
            EXPECT_EQ (files[j], presetFile (c.listed[(size_t) j]));

        // Closed so the next case opens on a fresh listing.
        editor.reset();
    }
}

//==============================================================================
// Picking and stepping

TEST_F (PresetBrowser, PickingAFactoryProgramAppliesItAndTheBoxFollowsOnTheTick)
{
    openEditor();

    const struct
    {
        int id;
        const char* name;
    } cases[] = { { 1003, "Death Ray" }, { 1056, "Velocity Robot" }, { 1000, "INIT" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before each pick, so a changed value afterwards shows the program was applied.
        setParameter ("cutoff", 321.0f);

        pick (c.id);
        // A factory id minus 1000 is the program index.
        EXPECT_EQ (processor.getCurrentProgram(), c.id - 1000);
        EXPECT_EQ (processor.getCurrentPresetName(), c.name);
        EXPECT_NE (parameterValue ("cutoff"), 321.0f) << "the program was not applied";

        // The box changes only on the tick.
        tick();
        EXPECT_EQ (box().getSelectedId(), c.id);
        EXPECT_EQ (box().getText(), c.name);
    }
}

TEST_F (PresetBrowser, StepButtonsWrapAroundTheFactoryPrograms)
{
    openEditor();
    DesktopWindow window (*editor);
    Mouse mouse (*editor);

    auto click = [&] (juce::TextButton& button) { mouse.click (button, button.getLocalBounds().getCentre().toFloat()); };
    auto& prev = Access::prevPresetButton (*editor);
    auto& next = Access::nextPresetButton (*editor);

    ASSERT_EQ (processor.getCurrentProgram(), 0);
    // Prev from program 0 wraps to the last program, 56; next from 56 wraps back to 0.
    click (prev);
    EXPECT_EQ (processor.getCurrentProgram(), 56);
    EXPECT_EQ (processor.getCurrentPresetName(), "Velocity Robot");
    EXPECT_EQ (box().getSelectedId(), 1000) << "the box follows on the tick, not on the click";
    tick();
    EXPECT_EQ (box().getSelectedId(), 1056);

    click (next);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    tick();
    EXPECT_EQ (box().getSelectedId(), 1000);

    click (next);
    EXPECT_EQ (processor.getCurrentProgram(), 1);

    // Loading a user file keeps the factory index that the steps start from.
    ASSERT_TRUE (processor.loadUserPreset (writePreset ("Mine")));
    EXPECT_EQ (processor.getCurrentPresetName(), "Mine");
    click (next);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    click (prev);
    click (prev);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

// A restored host state may carry any program number; stepping from the largest still lands
// on a factory program instead of overflowing.
TEST_F (PresetBrowser, StepsFromAnyRestoredProgramNumberLandOnAProgram)
{
    juce::MemoryBlock state;
    // The state is edited as XML to carry the largest int as its program number, then restored.
    processor.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("program", std::numeric_limits<int>::max());
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_EQ (processor.getCurrentProgram(), std::numeric_limits<int>::max());

    openEditor();
    DesktopWindow window (*editor);
    Mouse mouse (*editor);
    auto& next = Access::nextPresetButton (*editor);
    mouse.click (next, next.getLocalBounds().getCentre().toFloat());

    // Computed in 64 bits. INT_MAX leaves 40 modulo 57, so (40 + 57 + 1) % 57 = 41, the program
    // after 40.
    const auto expected = (int) (((juce::int64) std::numeric_limits<int>::max() + 57 + 1) % 57);
    EXPECT_EQ (processor.getCurrentProgram(), expected);
    EXPECT_EQ (processor.getCurrentPresetName(), processor.getProgramName (expected));
}

TEST_F (PresetBrowser, UnloadablePickedFileChangesNothing)
{
    // Program 5 is made current so the checks can show it stays current.
    processor.setCurrentProgram (5);
    writePreset ("Gone");
    ASSERT_TRUE (presetFile ("Broken").replaceWithText ("this is not xml"));
    // "Broken" is not XML, and "Alien" is XML whose root and layout differ from a written preset.
    ASSERT_TRUE (presetFile ("Alien").replaceWithText ("<?xml version=\"1.0\"?>\n<OTHER><PARAM id=\"cutoff\" value=\"99\"/></OTHER>\n"));
    openEditor();
    // "Gone" is listed when the editor opens, then deleted before it is picked.
    ASSERT_TRUE (presetFile ("Gone").deleteFile());

    setParameter ("cutoff", 777.0f);
    // Snapshot taken after the cutoff change, which no failed pick may undo.
    const auto values = normalisedValues (processor);
    const auto name5 = processor.getProgramName (5);

    for (const char* name : { "Gone", "Broken", "Alien" })
    {
        SCOPED_TRACE (name);
        // A file's position in the editor's list gives its item id, 5000 + index.
        const int index = Access::userPresetFiles (*editor).indexOf (presetFile (name));
        ASSERT_GE (index, 0);

        pick (5000 + index);
        EXPECT_TRUE (sameValues (values, normalisedValues (processor)));
        EXPECT_EQ (processor.getCurrentPresetName(), name5);
        EXPECT_EQ (processor.getCurrentProgram(), 5);

        // The box goes on showing the pick until the preset name changes.
        tick();
        EXPECT_EQ (box().getSelectedId(), 5000 + index);
    }
}

//==============================================================================
// Saving

TEST_F (PresetBrowser, SavedPresetIsListedSelectedAndLoadsBack)
{
    openEditor();
    moveAwayFromDefaults (processor, 2);
    const auto saved = normalisedValues (processor);

    // Leading and trailing blanks are trimmed and the "?" is dropped, so the file is named "Big
    // Boom".
    auto dialog = dialogWithName ("  Big Boom?  ");
    // Result 1 takes the save path of the dialog's completion handler, as pressing Save would.
    Access::onSaveDialogFinished (*editor, 1, dialog.get());

    EXPECT_TRUE (presetFile ("Big Boom").existsAsFile());
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Boom");
    EXPECT_EQ (userEntries (box()), (std::vector<MenuEntry> { heading ("MY PRESETS"), { "Big Boom", 5000 } }));
    // The editor's record of the shown name updates only on the tick.
    EXPECT_EQ (Access::lastPresetName (*editor), "");

    tick();
    EXPECT_EQ (box().getSelectedId(), 5000);
    EXPECT_EQ (Access::lastPresetName (*editor), "Big Boom");

    // Back to INIT, then the user item restores the saved sound.
    pick (1000);
    tick();
    EXPECT_EQ (box().getSelectedId(), 1000);

    pick (5000);
    EXPECT_TRUE (sameValues (saved, normalisedValues (processor)));
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Boom");
    tick();
    EXPECT_EQ (box().getSelectedId(), 5000);

    // Saving under that name again replaces the file: one item still.
    setParameter ("cutoff", 1234.0f);
    dialog = dialogWithName ("Big Boom");
    Access::onSaveDialogFinished (*editor, 1, dialog.get());
    // A heading plus one item shows the file was overwritten, not added.
    EXPECT_EQ (userEntries (box()).size(), 2u);
    pick (1000);
    pick (5000);
    // Reloading from INIT shows the overwritten file holds the new cutoff.
    EXPECT_NEAR (parameterValue ("cutoff"), 1234.0f, 0.5f);
}

TEST_F (PresetBrowser, NamesThatCleanToNothingSaveNothingButTheMenuIsRebuilt)
{
    openEditor();
    writePreset ("Added Meanwhile"); // appears only when the menu is rebuilt
    ASSERT_TRUE (userEntries (box()).empty());

    // An empty name, blanks only, and names made only of characters dropped from file names, with
    // or without blanks, all clean to nothing.
    for (const char* name : { "", "    ", "?*/", " \t<>|\" " })
    {
        SCOPED_TRACE ("name \"" + std::string (name) + "\"");
        auto dialog = dialogWithName (name);
        Access::onSaveDialogFinished (*editor, 1, dialog.get());

        // Only "Added Meanwhile" is in the folder.
        EXPECT_EQ (filesIn (folder).size(), 1);
        EXPECT_EQ (processor.getCurrentPresetName(), "INIT");
        // The rebuilt menu lists the file written after the editor opened, even though nothing was
        // saved.
        EXPECT_EQ (userEntries (box()), (std::vector<MenuEntry> { heading ("MY PRESETS"), { "Added Meanwhile", 5000 } }));

        tick();
        // The preset name stays INIT, so after the tick the box shows id 1000.
        EXPECT_EQ (box().getSelectedId(), 1000);
    }
}

TEST_F (PresetBrowser, CancelWritesNothingAndKeepsTheMenu)
{
    openEditor();
    writePreset ("Added Meanwhile");

    auto dialog = dialogWithName ("Should Not Exist");
    // Result 0 takes the cancel path. Nothing is written, and unlike the cleaned-name case, the
    // menu is not rebuilt.
    Access::onSaveDialogFinished (*editor, 0, dialog.get());
    EXPECT_FALSE (presetFile ("Should Not Exist").exists());
    EXPECT_TRUE (userEntries (box()).empty()) << "a cancelled dialog rebuilt the menu";

    // The real dialog, dismissed with Escape and with its "Cancel" button.
    DesktopWindow window (*editor);
    Mouse mouse (*editor);

    for (bool useEscape : { true, false })
    {
        SCOPED_TRACE (useEscape ? "Escape" : "Cancel");
        auto* open = clickSave (mouse);
        ASSERT_NE (open, nullptr);
        // A name is typed, so a dismissal that saved anyway would leave a file.
        open->getTextEditor ("name")->setText ("Should Not Exist");

        if (useEscape)
        {
            ASSERT_NE (open->getPeer(), nullptr);
            // Escape goes straight to the dialog's peer, as a key press from the system would.
            open->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            auto* cancel = dialogButton (*open, "Cancel");
            ASSERT_NE (cancel, nullptr);
            Mouse dialogMouse (*open);
            dialogMouse.click (*cancel, cancel->getLocalBounds().getCentre().toFloat());
        }

        // Waits for the completion callback and deletion before the folder is checked.
        EXPECT_TRUE (waitUntilDeleted (open));
        EXPECT_FALSE (presetFile ("Should Not Exist").exists());
        // The folder still holds only the file written earlier.
        EXPECT_EQ (filesIn (folder).size(), 1);
        EXPECT_TRUE (userEntries (box()).empty());
        EXPECT_EQ (processor.getCurrentPresetName(), "INIT");
    }
}

TEST_F (PresetBrowser, RealSaveDialogSavesTheTypedName)
{
    openEditor();
    DesktopWindow window (*editor);
    Mouse mouse (*editor);

    auto* dialog = clickSave (mouse);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save preset");
    EXPECT_EQ (dialog->getParentComponent(), nullptr) << "the dialog is a window of its own";
    // The dialog does not use the editor's look and feel.
    EXPECT_NE (&dialog->getLookAndFeel(), &Access::lookAndFeel (*editor));

    auto* field = dialog->getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    // The field starts with the current preset name and shows plain text.
    EXPECT_EQ (field->getText(), "INIT");
    EXPECT_EQ (field->getPasswordCharacter(), 0);
    ASSERT_NE (dialogButton (*dialog, "Save"), nullptr);
    ASSERT_NE (dialogButton (*dialog, "Cancel"), nullptr);

    // Type over the selected name, then press Return.
    auto* peer = dialog->getPeer();
    ASSERT_NE (peer, nullptr);
    // Focus is retried while messages are pumped until the field holds it, because the key presses
    // below go to the focused component.
    ASSERT_TRUE (pumpUntil ([field] {
        field->grabKeyboardFocus();
        return field->hasKeyboardFocus (false);
    })) << "the name field cannot take the keyboard focus";

    // Command-A selects the whole initial text, so the typing replaces it.
    peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    for (auto c : juce::String ("Kick One"))
        peer->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    EXPECT_EQ (field->getText(), "Kick One");

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    // Return ends the dialog with a save, as the file and name checks below show.
    EXPECT_TRUE (waitUntilDeleted (dialog));

    EXPECT_TRUE (presetFile ("Kick One").existsAsFile());
    EXPECT_EQ (processor.getCurrentPresetName(), "Kick One");
    EXPECT_EQ (userEntries (box()), (std::vector<MenuEntry> { heading ("MY PRESETS"), { "Kick One", 5000 } }));
    tick();
    EXPECT_EQ (box().getSelectedId(), 5000);
}

TEST_F (PresetBrowser, SaveAfterTheEditorClosedWritesNothing)
{
    openEditor();
    juce::AlertWindow* dialog = nullptr;
    {
        DesktopWindow window (*editor);
        Mouse mouse (*editor);
        dialog = clickSave (mouse);
        ASSERT_NE (dialog, nullptr);
        // When this scope ends, the desktop window and mouse go away, leaving only the dialog.
        dialog->getTextEditor ("name")->setText ("Orphan");
    }

    // The editor is destroyed while its dialog is still modal.
    editor.reset();
    ASSERT_EQ (openDialog(), dialog) << "the dialog stays open";

    auto* save = dialogButton (*dialog, "Save");
    ASSERT_NE (save, nullptr);
    Mouse dialogMouse (*dialog);
    // Save now reaches a dialog whose editor is gone, so nothing is written and the preset name
    // stays INIT.
    dialogMouse.click (*save, save->getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (waitUntilDeleted (dialog));
    EXPECT_FALSE (presetFile ("Orphan").exists());
    EXPECT_EQ (filesIn (folder).size(), 0);
    EXPECT_EQ (processor.getCurrentPresetName(), "INIT");
}

TEST_F (PresetBrowser, FactoryNameWinsOverAUserFileOfTheSameName)
{
    openEditor();

    // Names a user file after factory program 3.
    auto dialog = dialogWithName ("Death Ray");
    Access::onSaveDialogFinished (*editor, 1, dialog.get());

    ASSERT_TRUE (presetFile ("Death Ray").existsAsFile());
    EXPECT_EQ (userEntries (box()), (std::vector<MenuEntry> { heading ("MY PRESETS"), { "Death Ray", 5000 } }));

    tick();
    // On the tick the name resolves to the factory item, id 1003, not the user item 5000.
    EXPECT_EQ (box().getSelectedId(), 1003);

    // The same in a new window.
    editor.reset();
    openEditor();
    // A new editor selects the same item at construction, before any tick.
    EXPECT_EQ (box().getSelectedId(), 1003);
}

//==============================================================================
// Following the processor

TEST_F (PresetBrowser, ProgramChangesStateRestoresAndNamesShowOnTheNextTick)
{
    openEditor();

    // A host program change.
    processor.setCurrentProgram (20);
    // The box lags until the tick.
    EXPECT_EQ (box().getSelectedId(), 1000);
    tick();
    EXPECT_EQ (box().getSelectedId(), 1020);

    // A host state restore of another program, and of a name that no item has.
    HalvorinProcessor other;
    other.setCurrentProgram (30);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    // The state restored from the other processor carries its program, 30.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (box().getSelectedId(), 1020);
    tick();
    EXPECT_EQ (box().getSelectedId(), 1030);
    EXPECT_EQ (box().getText(), other.getProgramName (30));

    // For a name with no item, the box selects id 0 after the tick and shows the name as its text.
    ProcessorTestAccess::setCurrentPresetName (other, "Deleted Preset");
    other.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    tick();
    EXPECT_EQ (box().getSelectedId(), 0);
    EXPECT_EQ (box().getText(), "Deleted Preset");

    // Host automation of the engine, from the audio thread.
    auto& engine = parameter ("engine");
    // The parameter is set from a thread other than the message thread.
    std::thread host ([&engine] { engine.setValueNotifyingHost (engine.convertTo0to1 (10.0f)); });
    host.join();
    dispatchPendingMessages(); // the automation's own notifications, no tick
    auto& m1 = Access::knob (*editor, "m1")->caption;
    const auto captionBefore = m1.getText();
    // Before the tick, macro 1's caption does not yet show engine 10's first macro name.
    EXPECT_NE (captionBefore, kEngineInfo[10].macroNames[0]);
    tick();
    EXPECT_EQ (m1.getText(), kEngineInfo[10].macroNames[0]);
    EXPECT_TRUE (Access::engineButton (*editor, 10).getToggleState());

    // A window left to its own running timer does the same.
    editor = std::make_unique<HalvorinEditor> (processor);
    processor.setCurrentProgram (44);
    EXPECT_TRUE (pumpUntil ([this] { return box().getSelectedId() == 1044; }));
}

// A host may restore states and select programs on a thread of its own while the window is open:
// the window's ticks and the controls' updates run beside it, and in the end show the last sound.
TEST_F (PresetBrowser, FollowsRestoresAndProgramChangesMadeOnAnotherThread)
{
    openEditor();

    HalvorinProcessor other;
    other.setCurrentProgram (30);
    moveAwayFromDefaults (other, 2);
    ProcessorTestAccess::setCurrentPresetName (other, "Background Sound");
    // The target state has program 30, moved parameters and a name that no item has.
    const auto state = stateOf (other);

    std::atomic<bool> hostDone { false };
    // Forty rounds of restores, program changes over 20 to 24 and state reads run first, then one
    // last restore of the target.
    std::thread host ([&] {
        for (int i = 0; i < 40; ++i)
        {
            restore (processor, state);
            processor.setCurrentProgram (20 + i % 5);
            stateOf (processor);
        }
        restore (processor, state);
        hostDone = true;
    });

    // The message thread goes on with the window's ticks and queued updates meanwhile.
    EXPECT_TRUE (pumpUntil ([&] {
        // Ticks run on the message thread while the host thread works.
        tick();
        return hostDone.load();
    }));
    host.join();
    // Once the host has finished, queued updates and one more tick settle the window.
    dispatchPendingMessages();
    tick();

    // The last restore wins: id 0 with its name as text, program 30, and knobs equal to the
    // parameters.
    EXPECT_EQ (box().getSelectedId(), 0);
    EXPECT_EQ (box().getText(), "Background Sound");
    EXPECT_EQ (processor.getCurrentProgram(), 30);
    for (const char* id : { "cutoff", "reso", "drive", "aa", "chaos" })
        EXPECT_FLOAT_EQ ((float) Access::knob (*editor, id)->slider.getValue(), parameterValue (id)) << id;
    EXPECT_TRUE (sameValues (normalisedValues (other), normalisedValues (processor)));
}
