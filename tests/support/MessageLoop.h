#pragma once

// Driving JUCE's message loop from a test, step by step. No test waits for time to pass: a test
// dispatches what is queued, or waits for an event that is sure to come.

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The message loop's single step (defined in juce_events). runDispatchLoopUntil needs
// JUCE_MODAL_LOOPS_PERMITTED, which the plug-in's code is not built with.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hv52test
{
// Dispatches every message already queued (bounded, so a self-renewing message cannot hang it).
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Runs the message loop until the condition holds; returns the condition. For things that are
// sure to come but not at a known moment, such as the X server's answers. The time limit only
// ends a test that would otherwise hang.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 60000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
} // namespace hv52test
