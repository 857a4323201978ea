#pragma once

// Shared helpers of the editor tests: painting into images and reading pixels, a desktop window
// that receives real mouse events through its peer, a processor fixture and access to the
// editor's private parts. The message loop's helpers are in MessageLoop.h.

#include "HalvorinEditor.h"
#include "HalvorinProcessor.h"

#include "MessageLoop.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hv52
{
// The editor's makers and members, for tests only.
struct EditorTestAccess
{
    using KnobControl = HalvorinEditor::KnobControl;
    using ChoiceControl = HalvorinEditor::ChoiceControl;

    static KnobControl* makeKnob (HalvorinEditor& e, const char* id, const juce::String& caption, juce::Colour accent)
    {
        return e.makeKnob (id, caption, accent);
    }

    static juce::ComboBox* makeChoiceBox (HalvorinEditor& e, const char* id, const juce::StringArray& items)
    {
        return e.makeChoiceBox (id, items);
    }

    static std::vector<std::unique_ptr<KnobControl>>& knobControls (HalvorinEditor& e) { return e.knobControls; }
    static std::vector<std::unique_ptr<ChoiceControl>>& choiceControls (HalvorinEditor& e) { return e.choiceControls; }
    static RadarLnF& lookAndFeel (HalvorinEditor& e) { return e.lnf; }

    // --- children ---
    static EngineButton& engineButton (HalvorinEditor& e, int index) { return *e.engineButtons[(size_t) index]; }
    static ScopeComponent& scope (HalvorinEditor& e) { return e.scope; }
    static EnvGraph& ampEnvGraph (HalvorinEditor& e) { return e.ampEnvGraph; }
    static EnvGraph& filterEnvGraph (HalvorinEditor& e) { return e.filterEnvGraph; }
    static MatrixComponent& matrix (HalvorinEditor& e) { return e.matrix; }
    static XYPad& xyPad (HalvorinEditor& e) { return e.xyPad; }
    static juce::TextButton& prevPresetButton (HalvorinEditor& e) { return e.prevPresetButton; }
    static juce::TextButton& nextPresetButton (HalvorinEditor& e) { return e.nextPresetButton; }
    static juce::TextButton& savePresetButton (HalvorinEditor& e) { return e.savePresetButton; }
    static juce::TextButton& soundPageButton (HalvorinEditor& e) { return e.soundPageButton; }
    static juce::TextButton& matrixPageButton (HalvorinEditor& e) { return e.matrixPageButton; }
    static juce::ToggleButton& springToggle (HalvorinEditor& e) { return e.springToggle; }
    static juce::ToggleButton& monoToggle (HalvorinEditor& e) { return e.monoToggle; }
    static juce::ComboBox& presetBox (HalvorinEditor& e) { return e.presetBox; }
    static juce::MidiKeyboardComponent& keyboard (HalvorinEditor& e) { return e.keyboard; }

    // --- state ---
    static std::vector<juce::Component*>& soundPageComponents (HalvorinEditor& e) { return e.soundPageComponents; }
    static std::vector<juce::Component*>& matrixPageComponents (HalvorinEditor& e) { return e.matrixPageComponents; }
    static int currentPage (HalvorinEditor& e) { return e.currentPage; }
    static int lastEngine (HalvorinEditor& e) { return e.lastEngine; }
    static juce::String lastPresetName (HalvorinEditor& e) { return e.lastPresetName; }
    static juce::Array<juce::File>& userPresetFiles (HalvorinEditor& e) { return e.userPresetFiles; }

    // The knob or box bound to a parameter, through the editor's per-parameter pointer.
    static KnobControl* knob (HalvorinEditor& e, const juce::String& id)
    {
        const std::pair<const char*, KnobControl* HalvorinEditor::*> knobs[] = {
            { "m1", &HalvorinEditor::m1Knob }, { "m2", &HalvorinEditor::m2Knob }, { "m3", &HalvorinEditor::m3Knob },
            { "m4", &HalvorinEditor::m4Knob }, { "volume", &HalvorinEditor::volumeKnob },
            { "cutoff", &HalvorinEditor::cutoffKnob }, { "reso", &HalvorinEditor::resoKnob },
            { "fenvamt", &HalvorinEditor::fenvamtKnob }, { "fkey", &HalvorinEditor::fkeyKnob },
            { "drive", &HalvorinEditor::driveKnob }, { "aa", &HalvorinEditor::aaKnob }, { "ad", &HalvorinEditor::adKnob },
            { "as", &HalvorinEditor::asKnob }, { "ar", &HalvorinEditor::arKnob }, { "fa", &HalvorinEditor::faKnob },
            { "fd", &HalvorinEditor::fdKnob }, { "fs", &HalvorinEditor::fsKnob }, { "fr", &HalvorinEditor::frKnob },
            { "penvamt", &HalvorinEditor::penvamtKnob }, { "penvtime", &HalvorinEditor::penvtimeKnob },
            { "lforate", &HalvorinEditor::lforateKnob }, { "lfodepth", &HalvorinEditor::lfodepthKnob },
            { "fxtime", &HalvorinEditor::fxtimeKnob }, { "tune", &HalvorinEditor::tuneKnob },
            { "glide", &HalvorinEditor::glideKnob }, { "bend", &HalvorinEditor::bendKnob },
            { "velsens", &HalvorinEditor::velsensKnob }, { "spread", &HalvorinEditor::spreadKnob },
            { "chaos", &HalvorinEditor::chaosKnob }, { "lfo2rate", &HalvorinEditor::lfo2rateKnob },
            { "rndrate", &HalvorinEditor::rndrateKnob }, { "xyxamt", &HalvorinEditor::xyxamtKnob },
            { "xyyamt", &HalvorinEditor::xyyamtKnob },
        };

        for (const auto& [name, member] : knobs)
            if (id == name)
                return e.*member;

        return nullptr;
    }

    static juce::ComboBox* box (HalvorinEditor& e, const juce::String& id)
    {
        const std::pair<const char*, juce::ComboBox* HalvorinEditor::*> boxes[] = {
            { "ftype", &HalvorinEditor::ftypeBox },         { "lfoshape", &HalvorinEditor::lfoshapeBox },
            { "lfodest", &HalvorinEditor::lfodestBox },     { "wheeldst", &HalvorinEditor::wheeldstBox },
            { "lfo2shape", &HalvorinEditor::lfo2shapeBox }, { "xyx", &HalvorinEditor::xyxBox },
            { "xyy", &HalvorinEditor::xyyBox },
        };

        for (const auto& [name, member] : boxes)
            if (id == name)
                return e.*member;

        return nullptr;
    }

    // The eleven panel rectangles, in declaration order.
    static std::vector<std::pair<juce::String, juce::Rectangle<int>>> panels (HalvorinEditor& e)
    {
        return { { "filterPanel", e.filterPanel },           { "ampEnvPanel", e.ampEnvPanel },
                 { "filterEnvPanel", e.filterEnvPanel },     { "pitchEnvPanel", e.pitchEnvPanel },
                 { "lfoPanel", e.lfoPanel },                 { "performancePanel", e.performancePanel },
                 { "macroPanel", e.macroPanel },             { "scopePanel", e.scopePanel },
                 { "matrixPanel", e.matrixPanel },           { "lfo2Panel", e.lfo2Panel },
                 { "xyPanel", e.xyPanel } };
    }

    // --- private operations ---
    static void timerCallback (HalvorinEditor& e) { e.timerCallback(); }
    static int timerInterval (HalvorinEditor& e) { return e.getTimerInterval(); }

    // The window's own timers, its tick and the XY pad's, fire whenever the message loop runs
    // late enough, which a busy machine decides. Tests stop them and tick by hand.
    static void stopTimers (HalvorinEditor& e)
    {
        e.stopTimer();
        e.xyPad.stopTimer();
    }
    static void setPage (HalvorinEditor& e, int page) { e.setPage (page); }
    static void rebuildPresetMenu (HalvorinEditor& e) { e.rebuildPresetMenu(); }
    static void onSaveDialogFinished (HalvorinEditor& e, int result, juce::AlertWindow* dialog)
    {
        e.onSaveDialogFinished (result, dialog);
    }
};
} // namespace hv52

namespace hv52test
{
//==============================================================================
// X setup. A plain main() is no JUCE application, so JUCE installs no X error handler of its
// own; without one, a harmless error on a bare Xvfb (no window manager) ends the process.
namespace detail
{
inline int ignoreXError (void*, void*) { return 0; }

inline bool setUpXlib()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;

    if (auto* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using InitThreads = int (*)();
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        if (auto initThreads = reinterpret_cast<InitThreads> (dlsym (xlib, "XInitThreads")))
            initThreads();

        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
            setErrorHandler (&ignoreXError);

        return true;
    }

    return false;
}

// Runs before main(), so before JUCE makes its first Xlib call.
inline const bool xlibReady = setUpXlib();
} // namespace detail

//==============================================================================
// Pixels.

// Paints a component with its children into an image of its size over an opaque background.
inline juce::Image paintToImage (juce::Component& component, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

// Runs a drawing function on an image of the given size over an opaque background.
inline juce::Image drawToImage (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// Source-over of a colour at a coverage onto an opaque colour, as the renderer blends.
inline juce::Colour blendOver (juce::Colour below, juce::Colour top, float coverage = 1.0f)
{
    const float a = top.getFloatAlpha() * coverage;
    auto mix = [a] (juce::uint8 t, juce::uint8 b) { return (juce::uint8) std::lround (t * a + b * (1.0f - a)); };
    return juce::Colour (mix (top.getRed(), below.getRed()), mix (top.getGreen(), below.getGreen()),
                         mix (top.getBlue(), below.getBlue()), (juce::uint8) 0xff);
}

// Passes when every channel of a colour is within the tolerance of the expected colour.
inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour 0x" << actual.toDisplayString (true) << ", expected 0x"
                                         << expected.toDisplayString (true) << " within " << tolerance;
}

// The same for the pixel at (x, y).
inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                             int tolerance = 2)
{
    auto result = colourNear (image.getPixelAt (x, y), expected, tolerance);

    if (! result)
        result << " at pixel (" << x << ", " << y << ")";

    return result;
}

// The brightest pixel (largest r + g + b) inside an area, e.g. a fully covered glyph pixel.
inline juce::Colour brightestPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best;
    int bestSum = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int sum = c.getRed() + c.getGreen() + c.getBlue();

            if (sum > bestSum)
            {
                bestSum = sum;
                best = c;
            }
        }
    }

    return best;
}

// Number of pixels in an area that differ from a colour by more than the tolerance.
inline int countPixelsDifferentFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                     int tolerance = 2)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! pixelNear (image, x, y, colour, tolerance))
                ++count;

    return count;
}

//==============================================================================
// A real window and real mouse events.

// Puts a component on the desktop as its own window (under Xvfb in the tests) for the scope's life.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& componentToShow, juce::Point<int> screenPosition = { 40, 40 })
        : component (componentToShow)
    {
        if (! detail::xlibReady)
            ADD_FAILURE() << "no X display: run the editor tests under xvfb-run";

        component.setTopLeftPosition (screenPosition);
        component.addToDesktop (0);
        component.setVisible (true);
        pumpUntil ([this] { return component.isShowing(); });
    }

    ~DesktopWindow()
    {
        component.removeFromDesktop();
        dispatchPendingMessages();
    }

    juce::ComponentPeer* getPeer() const { return component.getPeer(); }

    // Gives keyboard focus to a component inside the window once the X server has mapped it.
    bool focus (juce::Component& target)
    {
        return pumpUntil ([&target] {
            target.grabKeyboardFocus();
            return target.hasKeyboardFocus (false);
        });
    }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (DesktopWindow)
};

// Sends mouse events into a desktop window through its peer, as the native event loop does, so
// that JUCE's own dispatch decides the target, click counts, drags and the buttons. Positions are
// in the target component's coordinates. Event times come from a private clock that steps 20 ms
// per event and jumps a second after every click, so separate clicks never merge into a double click.
class Mouse
{
public:
    explicit Mouse (juce::Component& windowComponent) : window (windowComponent) {}

    void move (juce::Component& target, juce::Point<float> position) { send (target, position, buttons); }

    void press (juce::Component& target, juce::Point<float> position,
                juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        move (target, position);
        buttons = buttons.withFlags (button.getRawFlags());
        send (target, position, buttons);
    }

    void dragTo (juce::Component& target, juce::Point<float> position) { send (target, position, buttons); }

    void release (juce::Component& target, juce::Point<float> position)
    {
        buttons = buttons.withoutMouseButtons();
        send (target, position, buttons);
    }

    void click (juce::Component& target, juce::Point<float> position,
                juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (target, position, button);
        release (target, position);
        clock += 1000;
    }

    void rightClick (juce::Component& target, juce::Point<float> position)
    {
        click (target, position, juce::ModifierKeys::rightButtonModifier);
    }

    void doubleClick (juce::Component& target, juce::Point<float> position)
    {
        press (target, position);
        release (target, position);
        press (target, position);
        release (target, position);
        clock += 1000;
    }

    // A press, a drag in steps to the end point and a release.
    void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        press (target, from);

        for (int i = 1; i <= steps; ++i)
            dragTo (target, from + (to - from) * ((float) i / (float) steps));

        release (target, to);
        clock += 1000;
    }

private:
    void send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr) << "the window is not on the desktop";

        const auto inWindow = window.getLocalPoint (&target, position);
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                clock);
        clock += 20;
    }

    juce::Component& window;
    juce::ModifierKeys buttons;
    juce::int64 clock = juce::Time::currentTimeMillis();
};

//==============================================================================
// A processor with its parameter tree, and the parameter reads and writes the tests use.
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);

        if (p == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);

        return *p;
    }

    // Writes a value in the parameter's own units, as a host would.
    void setParameter (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float parameterValue (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    TemporaryHome home; // before anything that may open the preset folder
    HalvorinProcessor processor;
};

// A processor and an editor on it, whose timers the test drives; the editor goes first.
class EditorFixture : public ProcessorFixture
{
protected:
    EditorFixture() : editor (std::make_unique<hv52::HalvorinEditor> (processor))
    {
        hv52::EditorTestAccess::stopTimers (*editor);
    }

    std::unique_ptr<hv52::HalvorinEditor> editor;
};
} // namespace hv52test
