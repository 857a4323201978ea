// What the module's own VST3 interfaces say: the factory's class descriptions and the program
// list that a host reads through IUnitInfo. JUCE's hosting layer hides both, so these tests talk
// to the module's factory directly, as a DAW's scanner and its program browser do.

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
using namespace Steinberg;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The module file itself: the DLL on Windows, the shared object inside the bundle elsewhere.
juce::File moduleFile()
{
    const juce::File path (hv52host::pluginPath());
    if (! path.isDirectory())
        return path;
    for (const auto& file : path.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so"))
        return file;
    return {};
}

juce::String toJuce (const Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// Releases a COM-style interface pointer on scope exit.
template <typename Interface>
struct Owned
{
    Interface* ptr = nullptr;
    ~Owned()
    {
        if (ptr != nullptr)
            ptr->release();
    }
    Interface* operator->() const { return ptr; }
    void** out() { return reinterpret_cast<void**> (&ptr); }
};

class ModuleInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // JUCE's hosting loads and initialises the module first; opening it again here only
        // adds a reference to the same loaded module.
        juce::String error;
        hosted = hv52host::loadPlugin (error, sampleRate, blockSize);
        ASSERT_NE (hosted, nullptr) << error;

        const auto file = moduleFile();
        ASSERT_TRUE (file.existsAsFile()) << "no module file under " << hv52host::pluginPath();
        ASSERT_TRUE (library.open (file.getFullPathName()));
        using GetFactory = IPluginFactory* (PLUGIN_API*) ();
        auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory.ptr = getFactory();
        ASSERT_NE (factory.ptr, nullptr);
    }

    // The class of the given category ("Audio Module Class" or "Component Controller Class").
    bool findClass (const char* category, PClassInfo2& info)
    {
        Owned<IPluginFactory2> factory2;
        if (factory->queryInterface (IPluginFactory2::iid, factory2.out()) != kResultOk)
            return false;
        for (int32 i = 0; i < factory->countClasses(); ++i)
            if (factory2->getClassInfo2 (i, &info) == kResultOk && juce::String (info.category) == category)
                return true;
        return false;
    }

    std::unique_ptr<juce::AudioPluginInstance> hosted;
    juce::DynamicLibrary library;
    Owned<IPluginFactory> factory;
};

TEST_F (ModuleInterfaceTest, FactoryDescribesTheComponentAndItsController)
{
    const struct
    {
        const char* category;
    } classes[] = { { "Audio Module Class" }, { "Component Controller Class" } };

    for (const auto& c : classes)
    {
        PClassInfo2 info {};
        ASSERT_TRUE (findClass (c.category, info)) << c.category;
        EXPECT_STREQ (info.name, "HALVORIN 52") << c.category;
        EXPECT_STREQ (info.subCategories, "Instrument|Synth") << c.category;
        EXPECT_STREQ (info.version, "1.0.0") << c.category;
        EXPECT_TRUE (juce::String (info.sdkVersion).startsWith ("VST 3.")) << info.sdkVersion;
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances) << c.category;
    }

    PClassInfo2 component {};
    ASSERT_TRUE (findClass ("Audio Module Class", component));
    EXPECT_EQ (component.classFlags, 2u) << "an instrument supports simple mode";
}

// A host's program browser: the controller, connected to its component, lists the programs.
TEST_F (ModuleInterfaceTest, ControllerListsTheFactoryProgramsUnderTheirListName)
{
    PClassInfo2 componentInfo {}, controllerInfo {};
    ASSERT_TRUE (findClass ("Audio Module Class", componentInfo));
    ASSERT_TRUE (findClass ("Component Controller Class", controllerInfo));

    Owned<Vst::IComponent> component;
    Owned<Vst::IEditController> controller;
    ASSERT_EQ (factory->createInstance (componentInfo.cid, Vst::IComponent::iid, component.out()), kResultOk);
    ASSERT_EQ (factory->createInstance (controllerInfo.cid, Vst::IEditController::iid, controller.out()), kResultOk);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);

    Owned<Vst::IConnectionPoint> componentPoint, controllerPoint;
    ASSERT_EQ (component->queryInterface (Vst::IConnectionPoint::iid, componentPoint.out()), kResultOk);
    ASSERT_EQ (controller->queryInterface (Vst::IConnectionPoint::iid, controllerPoint.out()), kResultOk);
    componentPoint->connect (controllerPoint.ptr);
    controllerPoint->connect (componentPoint.ptr);

    Owned<Vst::IUnitInfo> units;
    ASSERT_EQ (controller->queryInterface (Vst::IUnitInfo::iid, units.out()), kResultOk);
    ASSERT_EQ (units->getProgramListCount(), 1);

    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (toJuce (list.name), "Factory Presets");
    EXPECT_EQ (list.programCount, 57);

    const struct
    {
        int index;
        const char* name;
    } programs[] = { { 0, "INIT" }, { 3, "Death Ray" }, { 13, "Tension Rise 4s" }, { 31, "R2 Beeps" }, { 56, "Velocity Robot" } };
    for (const auto& p : programs)
    {
        Vst::String128 name {};
        ASSERT_EQ (units->getProgramName (list.id, p.index, name), kResultOk) << p.index;
        EXPECT_EQ (toJuce (name), p.name) << p.index;
    }

    componentPoint->disconnect (controllerPoint.ptr);
    controllerPoint->disconnect (componentPoint.ptr);
    controller->terminate();
    component->terminate();
}
} // namespace
