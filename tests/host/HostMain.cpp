// Entry point of the host-level tests.
//
// Usage: HostTests [gtest options] <plug-in path>
// The path may also come from the environment variable HV52_VST3_PATH. On Linux it is the
// .vst3 bundle folder; on Windows (JUCE 7.0.5) the DLL inside the bundle, see PluginHost.h.

#include "PluginHost.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
 #include "TemporaryHome.h"
#endif

#if JUCE_LINUX
 #include <X11/Xlib.h>

namespace
{
// Under a bare Xvfb (no window manager) some harmless requests fail with BadAtom; Xlib's
// default handler would end the process.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace
#endif

int main (int argc, char** argv)
{
   #if JUCE_LINUX
    // A plain main() is not a JUCEApplication, so JUCE leaves this to us. The hosted editor
    // talks to X from the plug-in's side as well, so Xlib must be thread-safe before any call.
    XInitThreads();
    XSetErrorHandler (ignoreXError);
   #endif

    ::testing::InitGoogleTest (&argc, argv);

   #if JUCE_LINUX || JUCE_BSD
    // The hosted editor lists the user preset folder under the documents folder, which JUCE finds
    // through HOME: each run gets a home of its own, never the user's or another run's.
    hv52test::TemporaryHome home;
   #endif

    if (argc > 1)
        hv52host::pluginPath() = juce::String::fromUTF8 (argv[1]);
    else if (const auto* fromEnvironment = std::getenv ("HV52_VST3_PATH"))
        hv52host::pluginPath() = juce::String::fromUTF8 (fromEnvironment);

    // The hosting side must run on a message thread, which this thread becomes for the whole run.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
