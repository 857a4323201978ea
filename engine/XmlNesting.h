#pragma once

#include <juce_core/juce_core.h>

// True when the XML text nests its elements no deeper than maxDepth.
//
// The framework's XML reader recurses once per level, so a document must be measured before it
// reads it. This reading walks the text without recursion, token by token as that reader will,
// so that both agree on where every tag, quoted value, comment and entity ends. Anything that
// could make the reader nest deeper than this reading sees, or never finish, gives false as
// well: text that is not well-formed UTF-8, a DTD (its entities can expand into elements), an
// entity other than the five named ones or a character number, a processing instruction inside
// an element, and tags this reading does not take exactly as the reader does. None of these occur
// in the documents the instrument writes.
bool nestsNoDeeperThan (const juce::String& xmlText, int maxDepth);
