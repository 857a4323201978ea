#pragma once

// Helpers of the widget tests that EditorTestSupport.h does not cover: a log of one parameter's
// gestures and writes, a repaint counter, a renderer that records the texts it draws, and a bare
// processor around a parameter tree of the test's choosing.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hv52test
{
//==============================================================================
// Everything one parameter reports to its listeners, in order: gesture starts and ends and
// value writes. shape() spells the order out: "(" a gesture start, "=" a write, ")" an end.
class ParameterLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterLog() override { parameter.removeListener (this); }

    std::string shape() const { return events; }
    const std::vector<float>& values() const { return written; }
    int gestureStarts() const { return count ('('); }
    int gestureEnds() const { return count (')'); }

    void clear()
    {
        events.clear();
        written.clear();
    }

private:
    int count (char c) const { return (int) std::count (events.begin(), events.end(), c); }

    void parameterValueChanged (int, float newValue) override
    {
        events += '=';
        written.push_back (newValue);
    }

    void parameterGestureChanged (int, bool starting) override { events += starting ? '(' : ')'; }

    juce::AudioProcessorParameter& parameter;
    std::string events;
    std::vector<float> written;
};

//==============================================================================
// Counts a component's repaint requests. A component's repaint() invalidates its cached image,
// so this stands in as one; it paints the component as usual. Owned by the component.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attachTo (juce::Component& c)
    {
        auto* counter = new RepaintCounter (c);
        c.setCachedComponentImage (counter);   // repaints once itself
        counter->count = 0;
        return *counter;
    }

    int count = 0;

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

private:
    explicit RepaintCounter (juce::Component& c) : component (c) {}

    juce::Component& component;
};

//==============================================================================
// A software renderer that also records every glyph drawn, with the colour and font in use,
// so that a test can read the texts of a painting back.
class TextRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        juce::Colour colour;
        juce::Font font;
        juce::Point<float> position;
    };

    explicit TextRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    // Paints a component into a transparent image of its size and records its texts.
    static std::unique_ptr<TextRecorder> paint (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        auto recorder = std::make_unique<TextRecorder> (image);
        juce::Graphics g (*recorder);
        component.paintEntireComponent (g, true);
        return recorder;
    }

    // The glyphs drawn in a colour and at a font height, in drawing order.
    std::vector<Glyph> glyphsIn (juce::Colour colour, float height) const
    {
        std::vector<Glyph> result;
        for (const auto& glyph : glyphs)
            if (glyph.colour == colour && std::abs (glyph.font.getHeight() - height) < 0.01f)
                result.push_back (glyph);
        return result;
    }

    // The text drawn in a colour and at a font height, without its blanks (the renderer skips
    // whitespace). Glyphs are decoded with the font they were drawn in; '?' marks one that no
    // printable ASCII character produces.
    std::string textIn (juce::Colour colour, float height) const
    {
        std::string text;
        for (const auto& glyph : glyphsIn (colour, height))
            text += decode (glyph);
        return text;
    }

    std::vector<Glyph> glyphs;

private:
    static char decode (const Glyph& glyph)
    {
        for (char c = '!'; c <= '~'; ++c)
        {
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            glyph.font.getGlyphPositions (juce::String::charToString ((juce::juce_wchar) c), numbers, offsets);
            if (numbers.size() == 1 && numbers[0] == glyph.number)
                return c;
        }
        return '?';
    }

    void setFill (const juce::FillType& fill) override
    {
        fillColours.back() = fill.colour;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void saveState() override
    {
        fillColours.push_back (fillColours.back());
        juce::LowLevelGraphicsSoftwareRenderer::saveState();
    }

    void restoreState() override
    {
        if (fillColours.size() > 1)
            fillColours.pop_back();
        juce::LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    void drawGlyph (int number, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ number, fillColours.back(), getFont(), { t.getTranslationX(), t.getTranslationY() } });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (number, t);
    }

    std::vector<juce::Colour> fillColours { juce::Colours::black };
};

// A text as TextRecorder::textIn returns it: without blanks.
inline std::string withoutBlanks (const juce::String& text)
{
    return text.removeCharacters (" ").toStdString();
}

//==============================================================================
// A processor that holds nothing but a parameter tree built from the given layout, for
// widgets facing a tree that lacks some of their parameters.
class TreeOnlyProcessor : public juce::AudioProcessor
{
public:
    explicit TreeOnlyProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : apvts (*this, nullptr, "TREE", std::move (layout))
    {
    }

    const juce::String getName() const override { return "tree only"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};
} // namespace hv52test
