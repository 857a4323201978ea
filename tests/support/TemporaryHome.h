#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace hv52test
{
// Points HOME at a fresh temporary folder for the object's life, so that the documents folder,
// and with it the user preset folder that every editor lists, is never the real one.
//
// mkdtemp creates the folder atomically under a name no other folder has, so processes running
// side by side never share one. The name also carries the process id and a count that only
// grows, so within a process no later home ever gets the name of an earlier one, which a late
// callback of an earlier test might still write into.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* home = std::getenv ("HOME"))
            savedHome = home;

        static std::atomic<int> homesMade { 0 };
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        std::string path = temp.getChildFile ("hv52-test-home-" + juce::String ((int) ::getpid()) + "-"
                                              + juce::String (++homesMade) + "-XXXXXX")
                               .getFullPathName()
                               .toStdString();

        if (::mkdtemp (path.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary home from " + path + ": " + std::strerror (errno));

        root = juce::File (path);
        ::setenv ("HOME", path.c_str(), 1);
    }

    ~TemporaryHome()
    {
        if (savedHome.has_value())
            ::setenv ("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        root.deleteRecursively();
    }

    const juce::File& getRoot() const { return root; }

private:
    juce::File root;
    std::optional<std::string> savedHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

} // namespace hv52test
