#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace hv52test
{
// Points HOME at a fresh temporary folder for the object's life, so that the documents folder,
// and with it the user preset folder that every editor lists, is never the real one.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* home = std::getenv ("HOME"))
            savedHome = home;

        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        root = temp.getNonexistentChildFile ("hv52-test-home", {}, false);
        root.createDirectory();
        ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (savedHome.has_value())
            ::setenv ("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        if (root.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            root.deleteRecursively();
    }

    const juce::File& getRoot() const { return root; }

private:
    juce::File root;
    std::optional<std::string> savedHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

} // namespace hv52test
