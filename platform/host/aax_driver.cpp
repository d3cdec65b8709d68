// Drives an AAX deliverable as an AAX host does: registers and loads the bundle, records its
// description, creates the data model of the component that fits the channel counts, sends
// parameter changes as automation would (plain value → normalized through the parameter's
// taper, then GenerateCoefficients) and calls the render callback block by block, answering the
// plug-in's set requests and running its timer between blocks. The editor lives in the GUI object
// (proc pointer 1), on a view container around the host's view: the host hears its set, touch and
// release requests and the clicks and drags it offers, and applies its requests at every idle.
#include <hostview/HostView.h>
#include <strings.h>

#include <cmath>
#include <cstdio>

#include "AAXHost.h"
#include "AAX_IParameter.h"
#include "editor_window.h"
#include "number_text.h"
#include "plugin_driver.h"

namespace tvxhost
{
namespace
{

std::string formatBits(uint32_t bits)
{
    // The modifiers in hex, such as 5 giving "0x5". 16 bytes holds "0x", eight digits and the NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%X", bits);
    return buffer;
}

class AaxDriver : public PluginDriver
{
public:
    AaxDriver(std::unique_ptr<aaxhost::Module> module,
              std::unique_ptr<aaxhost::Collection> collection,
              const aaxhost::EffectDescriptor* effect)
        : mModule(std::move(module)),
          mCollection(std::move(collection)),
          mEffect(effect)
    {
    }

    ~AaxDriver() override
    {
        // Instances go before the package that made them.
        mInstance.reset();
    }

    // Makes a 2-in, 2-out instance at 48 kHz so that parameters can be listed. mChannels stays 0,
    // so render still refuses until prepare succeeds.
    bool open(std::string& error) { return makeInstance(componentFor(2, 2), 48000.0, error); }

    std::string formatName() const override { return "AAX"; }

    std::vector<std::pair<int, int>> channelConfigurations() const override
    {
        std::vector<std::pair<int, int>> result;
        // Only the first process proc's stem formats are read. A component without process procs
        // or without both formats is left out of the list.
        for (const aaxhost::ComponentRecord& component : mEffect->components)
        {
            if (component.processProcs.empty())
                continue;
            const aaxhost::Properties& p = component.processProcs[0].properties;
            const auto in = p.find(AAX_eProperty_InputStemFormat),
                       out = p.find(AAX_eProperty_OutputStemFormat);
            if (in != p.end() && out != p.end())
                result.emplace_back(AAX_STEM_FORMAT_CHANNEL_COUNT(in->second),
                                    AAX_STEM_FORMAT_CHANNEL_COUNT(out->second));
        }
        return result;
    }

    std::vector<ParameterInfo> parameters() override
    {
        std::vector<ParameterInfo> result;
        for (const std::string& id : mInstance->parameterIDs())
        {
            AAX_IParameter* parameter = find(id);
            if (parameter == nullptr)
                continue;
            ParameterInfo info;
            info.id = id;
            info.name = parameter->Name();
            // The parameter's taper at normalized 0 and 1 gives the plain range.
            info.minValue = parameter->GetRealValueFromNormalized(0.0);
            info.maxValue = parameter->GetRealValueFromNormalized(1.0);
            info.defaultValue =
                parameter->GetRealValueFromNormalized(parameter->GetNormalizedDefaultValue());
            info.value = parameter->GetRealValueFromNormalized(parameter->GetNormalizedValue());
            if (parameter->GetType() == AAX_eParameterType_Discrete)
            {
                const uint32_t steps = parameter->GetNumberOfSteps();
                for (uint32_t i = 0; i < steps; ++i)
                {
                    // Steps are spread evenly over 0 to 1; 3 steps give 0, 0.5 and 1. A single
                    // step uses 0, which avoids dividing by zero.
                    const double normalized = steps > 1 ? (double)i / (steps - 1) : 0.0;
                    AAX_CString text;
                    parameter->GetValueStringForNormalized(normalized, &text);
                    info.valueStrings.push_back(text);
                    info.itemValues.push_back(parameter->GetRealValueFromNormalized(normalized));
                }
            }
            result.push_back(info);
        }
        return result;
    }

    std::vector<PresetInfo> presets() override { return {}; }

    bool selectPreset(int number, std::string& error) override
    {
        error =
            "the AAX deliverable has no factory presets (asked for " + std::to_string(number) + ")";
        return false;
    }

    bool setParameter(const std::string& idOrName, double value, std::string& error) override
    {
        // A parameter is found by identifier first, then by name. The instance converts the plain
        // value to normalized, and apply records it in mSets so a later instance receives it
        // again.
        const std::string id = resolve(idOrName, error);
        if (id.empty())
            return false;
        double normalized = 0.0;
        if (!std::isfinite(value) || !mInstance->normalizedFromPlain(id, value, &normalized))
        {
            error = "value for '" + idOrName + "' is not a finite number";
            return false;
        }
        return apply(id, normalized, error);
    }

    bool setBypass(bool on, std::string& error) override
    {
        // Bypass is the parameter "MasterBypassID", with 1.0 for on.
        return apply("MasterBypassID", on ? 1.0 : 0.0, error);
    }

    bool prepare(double sampleRate, int maxFrames, int inChannels, int outChannels,
                 std::string& error) override
    {
        // `!(sampleRate > 0)` also rejects NaN.
        if (!(sampleRate > 0) || !std::isfinite(sampleRate) || maxFrames <= 0)
        {
            error = "bad render settings";
            return false;
        }
        const size_t component = componentFor(inChannels, outChannels);
        if (component == kNone)
        {
            error = "the AAX deliverable has no " + std::to_string(inChannels) + "->" +
                    std::to_string(outChannels) + " component";
            return false;
        }
        // A new instance at the session's rate, with the values set so far.
        if (!makeInstance(component, sampleRate, error) || !applySets(error))
            return false;
        // The session settings change only after the new instance exists and has taken every
        // recorded value.
        mComponent = component;
        mSampleRate = sampleRate;
        mMaxFrames = maxFrames;
        mChannels = inChannels;
        return true;
    }

    bool render(const float* const* in, float* const* out, int frames, std::string& error) override
    {
        // mChannels is set only by a successful prepare, so 0 means unprepared.
        if (mChannels == 0)
        {
            error = "render before prepare";
            return false;
        }
        // Zero frames is allowed; only a negative count or more than the prepared maximum is
        // refused.
        if (frames < 0 || frames > mMaxFrames)
        {
            error = "rendering " + std::to_string(frames) + " frames, more than the " +
                    std::to_string(mMaxFrames) + " prepared for";
            return false;
        }
        mInstance->setAudio(in, out, frames);
        aaxhost::Instance* list[] = {mInstance.get()};
        if (!aaxhost::renderInstances(list, 1))
        {
            error = "the render callback could not be called";
            return false;
        }
        // The tap values are kept after each block so that meters() reads the latest ones.
        for (size_t tap = 0; tap < mTaps.size(); ++tap)
            mTaps[tap] = mInstance->meterTap(tap);
        // The host's main-thread duties between blocks, unless the main thread has them.
        if (!mRenderThread)
            mainThreadIdle();
        return true;
    }

    void useRenderThread(bool on) override { mRenderThread = on; }

    void mainThreadIdle() override
    {
        // Queued set requests are applied before the data model's timer runs. Unlike hostIdle,
        // this never wakes the GUI.
        applyRequests();
        mInstance->dataModel()->TimerWakeup();
    }

    std::vector<std::pair<std::string, double>> meters() override
    {
        std::vector<std::pair<std::string, double>> result;
        // The effect's meter parameters (not automatable), then the host's own meters.
        for (const std::string& id : mInstance->parameterIDs())
        {
            AAX_IParameter* parameter = find(id);
            if (parameter != nullptr && !parameter->Automatable())
                result.emplace_back(parameter->Name(), parameter->GetRealValueFromNormalized(
                                                           parameter->GetNormalizedValue()));
        }
        // Host meters pair with taps by index, up to the shorter list.
        for (size_t i = 0; i < mEffect->meters.size() && i < mTaps.size(); ++i)
            result.emplace_back(mEffect->meters[i].name, mTaps[i]);
        return result;
    }

    bool openEditor(hostview::HostView& view, int& width, int& height, std::string& error) override
    {
        AAX_IEffectGUI* gui = mInstance->gui();
        if (gui == nullptr)
        {
            error = "the AAX deliverable registers no GUI object";
            return false;
        }
        // Detaches any open editor before the container is handed over again.
        closeEditor();
        mContainer.type = AAX_eViewContainer_Type_NSView;
        mContainer.view = view.nativeHandle();
        gui->SetViewContainer(&mContainer);
        // The flag is set before the size is asked for, because closeEditor does nothing unless it
        // is set, and the failure paths below rely on it to detach.
        mEditorOpen = true;
        AAX_Point size{0.0f, 0.0f};
        gui->GetViewSize(&size);
        // A zero size in both directions is taken to mean the deliverable has no editor. bundle()
        // may be null here.
        if (size.horz == 0.0f && size.vert == 0.0f)
        {
            closeEditor();
            error = noEditorMessage(bundle());
            return false;
        }
        if (!showableEditorSize(size.horz, size.vert, error))
        {
            closeEditor();
            return false;
        }
        // Fractions are truncated: 400.7 gives 400.
        width = static_cast<int>(size.horz);
        height = static_cast<int>(size.vert);
        view.setSize(width, height);
        return true;
    }

    void closeEditor() override
    {
        if (!mEditorOpen)
            return;
        if (AAX_IEffectGUI* gui = mInstance->gui())
            gui->SetViewContainer(nullptr);
        mEditorOpen = false;
    }

    bool editorOpen() const override { return mEditorOpen; }

    void hostIdle() override
    {
        applyRequests();
        // Requests are applied first so both timers see them. The GUI timer runs only while the
        // editor is open.
        if (mEditorOpen)
            mInstance->gui()->TimerWakeup();
        mInstance->dataModel()->TimerWakeup();
    }

    bool hostSetParameter(const std::string& idOrName, double plain, std::string& error) override
    {
        const std::string id = resolve(idOrName, error);
        if (id.empty())
            return false;
        double normalized = 0.0;
        if (!std::isfinite(plain) || !mInstance->normalizedFromPlain(id, plain, &normalized))
        {
            error = "value for '" + idOrName + "' is not a finite number";
            return false;
        }
        if (!apply(id, normalized, error))
            return false;
        // Unlike setParameter, this tells an open GUI about the change, as host automation would.
        if (mEditorOpen)
            mInstance->gui()->ParameterUpdated(id.c_str());
        return true;
    }

    bool parameterValue(const std::string& idOrName, std::string& name, double& plain,
                        std::string& error) override
    {
        const std::string id = resolve(idOrName, error);
        if (id.empty())
            return false;
        AAX_IParameter* parameter = find(id);
        name = parameter->Name();
        // The plain value comes from the current normalized value through the parameter's taper.
        plain = parameter->GetRealValueFromNormalized(parameter->GetNormalizedValue());
        return true;
    }

    // Offered clicks and drags, then touches, set requests and releases, each in the order made.
    // The set requests wait for the host's next idle or block, as a host answers them later.
    // The records are let go of once taken, so that a long session holds nothing printed.
    std::vector<std::string> takeEditorEvents() override
    {
        std::vector<std::string> events;
        for (const aaxhost::ViewContainer::MouseCall& call : mContainer.mouseCalls)
            events.push_back(std::string("offer ") + (call.drag ? "drag " : "down ") +
                             nameOf(call.identifier) + " " + formatBits(call.modifiers));
        mContainer.mouseCalls.clear();
        aaxhost::AutomationSink& sink = mInstance->automation();
        for (const std::string& touched : sink.touches)
            events.push_back("begin " + nameOf(touched));
        sink.touches.clear();
        for (const auto& request : sink.takePending())
        {
            if (AAX_IParameter* parameter = find(request.first))
                events.push_back(
                    "set " + nameOf(request.first) + " " +
                    formatNumber(parameter->GetRealValueFromNormalized(request.second)));
            // Every request is queued, even one whose parameter cannot be found for printing.
            queueRequest(request.first, request.second);
        }
        for (const std::string& released : sink.releases)
            events.push_back("end " + nameOf(released));
        sink.releases.clear();
        return events;
    }

    size_t heldEditorEvents() const override
    {
        const aaxhost::AutomationSink& sink = mInstance->automation();
        // Queued set requests are not counted here.
        return mContainer.mouseCalls.size() + sink.touches.size() + sink.releases.size();
    }

    void setMouseHandoffAnswer(int answer) override { mContainer.mouseAnswer = answer; }
    void setContainerModifiers(unsigned modifiers) override { mContainer.modifiers = modifiers; }

    // The normalized value of every parameter, as a session keeps them.
    std::shared_ptr<PluginState> saveState(std::string&) override
    {
        // Parameters that the data model cannot find are skipped.
        auto state = std::make_shared<Values>();
        for (const std::string& id : mInstance->parameterIDs())
            if (AAX_IParameter* parameter = find(id))
                state->values.emplace_back(id, parameter->GetNormalizedValue());
        return state;
    }

    bool restoreState(const PluginState& state, std::string& error) override
    {
        // A state made by another kind of driver is refused.
        const auto* values = dynamic_cast<const Values*>(&state);
        if (!values)
        {
            error = "not an AAX state";
            return false;
        }
        // Stops at the first failure. Values applied before it stay set and recorded in mSets.
        for (const auto& [id, normalized] : values->values)
            if (!apply(id, normalized, error))
                return false;
        return true;
    }

    // A fresh render context at the same settings, with the values set so far.
    bool reset(std::string& error) override
    {
        // Before prepare there is no render context to renew, so this succeeds.
        if (mChannels == 0)
            return true;
        return makeInstance(mComponent, mSampleRate, error) && applySets(error);
    }

private:
    // The largest size_t, which is never a component index.
    static constexpr size_t kNone = ~size_t(0);

    // The package's registered bundle, found as the plug-in finds it; null when none is.
    CFBundleRef bundle() const
    {
        CFStringRef identifier = CFStringCreateWithCString(
            nullptr, mModule->bundleIdentifier().c_str(), kCFStringEncodingUTF8);
        if (!identifier)
            return nullptr;
        CFBundleRef found = CFBundleGetBundleWithIdentifier(identifier);
        // The identifier is created here and so released. The bundle comes from a Get call and is
        // not released.
        CFRelease(identifier);
        return found;
    }

    // The identifier of a parameter given by identifier or name; empty (with error) for none.
    std::string resolve(const std::string& idOrName, std::string& error)
    {
        // Identifiers win over names, and names match without regard to case, so "gain" finds a
        // parameter named "Gain". The identifiers are copied once for both loops.
        const std::vector<std::string> ids = mInstance->parameterIDs();
        for (const std::string& candidate : ids)
            if (candidate == idOrName)
                return candidate;
        for (const std::string& candidate : ids)
            if (strcasecmp(find(candidate)->Name().c_str(), idOrName.c_str()) == 0)
                return candidate;
        error = "unknown parameter '" + idOrName + "'";
        return {};
    }

    std::string nameOf(const std::string& id)
    {
        AAX_IParameter* parameter = find(id);
        // An identifier the data model does not know is printed as it is.
        return parameter != nullptr ? std::string(parameter->Name()) : id;
    }

    // A request taken from the automation sink, to be applied at the host's next idle.
    void queueRequest(const std::string& id, double normalized)
    {
        // A later request for the same identifier replaces the value in place and keeps its
        // position: A, B, A gives A (latest value), then B.
        for (auto& queued : mQueuedRequests)
            if (queued.first == id)
            {
                queued.second = normalized;
                return;
            }
        mQueuedRequests.emplace_back(id, normalized);
    }

    // The host's answer to the plug-in's set requests: stored, handed on, reported to the GUI.
    void applyRequests()
    {
        std::vector<std::pair<std::string, double>> queued;
        // The member is emptied before the loop. A request queued while these are applied goes
        // into the fresh queue for the next idle and does not touch the vector being walked.
        queued.swap(mQueuedRequests);
        for (const auto& request : queued)
        {
            mInstance->setNormalized(request.first, request.second);
            if (AAX_IEffectGUI* gui = mEditorOpen ? mInstance->gui() : nullptr)
                gui->ParameterUpdated(request.first.c_str());
        }
        // Then the instance's own pending requests are applied.
        mInstance->applyPendingRequests();
    }

    struct Values : PluginState
    {
        std::vector<std::pair<std::string, double>> values;
    };

    bool applySets(std::string& error)
    {
        // Replays the values in the order they were first set, stopping at the first failure.
        for (const auto& set : mSets)
            if (mInstance->setNormalized(set.first, set.second) != AAX_SUCCESS)
            {
                error = "setting '" + set.first + "' failed";
                return false;
            }
        return true;
    }

    size_t componentFor(int inChannels, int outChannels) const
    {
        const auto configurations = channelConfigurations();
        // Returns the index of the first configuration that matches exactly.
        for (size_t i = 0; i < configurations.size(); ++i)
            if (configurations[i] == std::make_pair(inChannels, outChannels))
                return i;
        return kNone;
    }

    bool makeInstance(size_t component, double sampleRate, std::string& error)
    {
        if (component == kNone)
        {
            // The message names stereo because open asks for 2 in and 2 out. prepare catches kNone
            // before calling this.
            error = "the AAX deliverable has no stereo component";
            return false;
        }
        // The editor goes with the instance that holds it.
        closeEditor();
        // Requests queued for the old plug-in are dropped. The old instance is destroyed before
        // the new one is created.
        mQueuedRequests.clear();
        mInstance.reset();
        aaxhost::InstanceOptions options;
        options.sampleRate = (float)sampleRate;
        mInstance = aaxhost::Instance::create(*mEffect, component, options, error);
        if (!mInstance)
            return false;
        if (mInstance->initializeResult() != AAX_SUCCESS)
        {
            error = "the data model failed to initialise (" +
                    std::to_string(mInstance->initializeResult()) + ")";
            return false;
        }
        // One tap per meter identifier of the component's meter field, all starting at 0. A
        // component without that field gets none.
        const aaxhost::FieldDecl* meters =
            mInstance->component().findField(aaxhost::FieldDecl::Meters);
        mTaps.assign(meters ? meters->meterIDs.size() : 0, 0.0f);
        return true;
    }

    AAX_IParameter* find(const std::string& id)
    {
        // The pointer starts null, so an identifier that GetParameter does not fill in gives null.
        AAX_IParameter* parameter = nullptr;
        mInstance->dataModel()->GetParameter(id.c_str(), &parameter);
        return parameter;
    }

    bool apply(const std::string& id, double normalized, std::string& error)
    {
        // A value is recorded only after the instance accepts it. A repeat updates its entry in
        // place.
        if (mInstance->setNormalized(id, normalized) != AAX_SUCCESS)
        {
            error = "setting '" + id + "' failed";
            return false;
        }
        for (auto& set : mSets)
            if (set.first == id)
            {
                set.second = normalized;
                return true;
            }
        mSets.emplace_back(id, normalized);
        return true;
    }

    std::unique_ptr<aaxhost::Module> mModule;
    std::unique_ptr<aaxhost::Collection> mCollection;
    const aaxhost::EffectDescriptor* mEffect;
    std::unique_ptr<aaxhost::Instance> mInstance;
    std::vector<std::pair<std::string, double>> mSets; // normalized values, in the order first set
    // The last value read from each meter tap, updated after every rendered block.
    std::vector<float> mTaps;
    size_t mComponent = kNone;
    double mSampleRate = 0;
    int mMaxFrames = 0;
    // Set by a successful prepare; 0 marks the driver unprepared.
    int mChannels = 0;
    // The editor's view container; it outlives every instance's GUI object.
    aaxhost::ViewContainer mContainer;
    bool mEditorOpen = false;
    // Plug-in set requests waiting for the next idle, at most one per identifier.
    std::vector<std::pair<std::string, double>> mQueuedRequests;
    // When true, render leaves the main-thread duties to the caller.
    bool mRenderThread = false;
};

} // namespace

std::unique_ptr<PluginDriver> openAaxBundle(const std::string& bundlePath, std::string& error)
{
    std::unique_ptr<aaxhost::Module> module = aaxhost::Module::load(bundlePath, error);
    if (!module)
        return nullptr;
    auto collection = std::make_unique<aaxhost::Collection>();
    // A failing description or one without effects gives an error that carries the result code.
    const AAX_Result described = module->describe(*collection);
    if (described != AAX_SUCCESS || collection->effects.empty())
    {
        error = "the AAX package describes no effect (" + std::to_string(described) +
                "): " + bundlePath;
        return nullptr;
    }
    // Only the first effect is driven. The collection that holds its descriptor moves into the
    // driver with it, so the pointer stays valid.
    const aaxhost::EffectDescriptor* effect = collection->effects.front().second;
    auto driver = std::make_unique<AaxDriver>(std::move(module), std::move(collection), effect);
    // On failure the driver is destroyed and null is returned, with error set by open.
    if (!driver->open(error))
        return nullptr;
    return driver;
}

} // namespace tvxhost
