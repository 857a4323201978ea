#include "XmlNesting.h"

#include <cstring>

namespace
{
using Text = juce::String::CharPointerType;

bool startsWith (Text p, const char* prefix)
{
    // A mismatch, the text's end included, stops before p could move past the end.
    for (; *prefix != 0; ++prefix, ++p)
        if (*p != (juce::juce_wchar) (unsigned char) *prefix)
            return false;
    return true;
}

// Moves p just past the next occurrence of terminator; false when there is none.
bool skipPast (Text& p, const char* terminator)
{
    const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (index < 0)
        return false;
    p += index + (int) std::strlen (terminator);
    return true;
}

// The characters the reader takes into tag and attribute names.
bool isNameCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Moves p, which is at a '&', past an entity that the reader ends at the same ';'. The reader
// takes any other name up to the next ';' wherever that is, which could hide tags from one of us.
bool skipEntity (Text& p)
{
    ++p;
    for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        if (startsWith (p, named))
        {
            p += (int) std::strlen (named);
            return true;
        }
    }

    if (*p != '#')
        return false;
    ++p;

    const bool hexadecimal = *p == 'x' || *p == 'X';
    if (hexadecimal)
        ++p;

    int digits = 0;
    for (; hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'); ++p)
        if (++digits > 7)   // more than any character number needs
            return false;

    if (digits == 0 || *p != ';')
        return false;
    ++p;
    return true;
}

// The framework steps through UTF-8 in ways that agree with each other, and with this reading,
// only on well-formed text: its ++ skips a lead byte's continuation bytes unchecked, while
// reading a character stops at the first byte that is not one, and stepping back walks over any.
// A stray byte could thus shift where the reader and this reading see a quote or a "]]>".
bool isWellFormedUtf8 (const juce::String& text)
{
    for (auto* s = reinterpret_cast<const juce::uint8*> (text.toRawUTF8()); *s != 0;)
    {
        const auto lead = *s++;
        if (lead < 0x80)
            continue;

        int continuationBytes = 0;
        juce::uint32 c = 0;
        if (lead >= 0xc2 && lead <= 0xdf)
            continuationBytes = 1, c = lead & 0x1fu;
        else if (lead >= 0xe0 && lead <= 0xef)
            continuationBytes = 2, c = lead & 0x0fu;
        else if (lead >= 0xf0 && lead <= 0xf4)
            continuationBytes = 3, c = lead & 0x07u;
        else
            return false;   // a stray continuation byte, or a lead byte that is never valid

        for (int i = 0; i < continuationBytes; ++i, ++s)
        {
            if ((*s & 0xc0) != 0x80)   // the terminator too: never steps past it
                return false;
            c = (c << 6) | (*s & 0x3fu);
        }

        const bool overlong = (continuationBytes == 2 && c < 0x800) || (continuationBytes == 3 && c < 0x10000);
        if (overlong || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
    }
    return true;
}

// Moves p, which is just past a start tag's '<', past the tag. Sets selfClosing for "<name ... />".
bool skipStartTag (Text& p, bool& selfClosing)
{
    if (! isNameCharacter (*p))
        return false;
    while (isNameCharacter (*p))
        ++p;

    for (;;)
    {
        p = p.findEndOfWhitespace();

        if (*p == '/' && p[1] == '>')
        {
            p += 2;
            selfClosing = true;
            return true;
        }

        if (*p == '>')
        {
            ++p;
            selfClosing = false;
            return true;
        }

        // An attribute: name = "value" or name = 'value'.
        if (! isNameCharacter (*p))
            return false;
        while (isNameCharacter (*p))
            ++p;

        p = p.findEndOfWhitespace();
        if (*p != '=')
            return false;
        ++p;

        p = p.findEndOfWhitespace();
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;

        while (*p != quote)
        {
            if (*p == 0)
                return false;
            if (*p != '&')
                ++p;
            else if (! skipEntity (p))
                return false;
        }
        ++p;
    }
}
} // namespace

bool nestsNoDeeperThan (const juce::String& xmlText, int maxDepth)
{
    if (! isWellFormedUtf8 (xmlText))
        return false;

    auto p = xmlText.getCharPointer();
    int depth = 0;

    for (;;)
    {
        const auto c = *p;

        if (c == 0)
            return true;

        if (c == '&')
        {
            if (! skipEntity (p))
                return false;
            continue;
        }

        if (c != '<')
        {
            ++p;
            continue;
        }

        ++p;

        if (startsWith (p, "!--"))
        {
            p += 3;
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "![CDATA["))
        {
            p += 8;
            if (! skipPast (p, "]]>"))
                return false;
        }
        else if (*p == '!')
        {
            return false;   // a DTD or another declaration
        }
        else if (*p == '?')
        {
            // Inside an element the reader skips a processing instruction, then takes it up again
            // as text that ends at once at its '<': with text after it, the reader never stops.
            if (depth > 0)
                return false;
            ++p;
            if (! skipPast (p, "?>"))
                return false;
        }
        else if (*p == '/')
        {
            // The reader closes the element it is in, whatever the name says.
            if (! skipPast (p, ">"))
                return false;
            depth = juce::jmax (0, depth - 1);
        }
        else
        {
            bool selfClosing = false;
            if (! skipStartTag (p, selfClosing))
                return false;
            if (! selfClosing && ++depth > maxDepth)
                return false;
        }
    }
}
