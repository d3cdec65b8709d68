#pragma once
// The stand-in host's view of a loaded deliverable, whatever its format. The command line
// (info, render) speaks only to this interface; one driver per plug-in format implements it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvxhost
{

struct ParameterInfo
{
    std::string id; // the host identifier: Audio Unit parameter number, AAX identifier text
    std::string name;
    std::string unit; // empty when the format has none
    double minValue = 0, maxValue = 0, defaultValue = 0, value = 0; // plain (display) values
    std::vector<std::string> valueStrings;                          // enumerated parameters only
};

struct PresetInfo
{
    int number = 0;
    std::string name;
};

// A saved plug-in state, restorable into another instance of the same deliverable.
class PluginState
{
public:
    virtual ~PluginState() = default;
};

class PluginDriver
{
public:
    virtual ~PluginDriver() = default;
    virtual std::string formatName() const = 0;
    // (inputs, outputs) pairs as the format declares them.
    virtual std::vector<std::pair<int, int>> channelConfigurations() const = 0;
    virtual std::vector<ParameterInfo> parameters() = 0;
    virtual std::vector<PresetInfo> presets() = 0;
    // Each returns false with a one-line message in error.
    virtual bool selectPreset(int number, std::string& error) = 0;
    // idOrName: the parameter's host identifier or its name; value: plain (display) value.
    virtual bool setParameter(const std::string& idOrName, double value, std::string& error) = 0;
    virtual bool setBypass(bool on, std::string& error) = 0;
    virtual bool prepare(double sampleRate, int maxFrames, int inChannels, int outChannels,
                         std::string& error) = 0;
    // Non-interleaved channel pointers; frames <= maxFrames of prepare.
    virtual bool render(const float* const* in, float* const* out, int frames,
                        std::string& error) = 0;
    // Final meter readings, by name.
    virtual std::vector<std::pair<std::string, double>> meters() = 0;

    // The state as the format saves it with a session (null with error when it cannot).
    virtual std::shared_ptr<PluginState> saveState(std::string& error)
    {
        error = formatName() + " state is not supported by this driver";
        return nullptr;
    }
    virtual bool restoreState(const PluginState&, std::string& error)
    {
        error = formatName() + " state is not supported by this driver";
        return false;
    }
    // For a host that renders on a thread of its own: render() then renders only, and the host's
    // main-thread work between blocks (the plug-in's pending requests, its timer) is left to
    // mainThreadIdle(), called on the main thread.
    virtual void useRenderThread(bool) {}
    virtual void mainThreadIdle() {}
    // Clears what the plug-in carries from one block to the next, keeping its values, as a host
    // does when playback jumps.
    virtual bool reset(std::string& error)
    {
        error = formatName() + " reset is not supported by this driver";
        return false;
    }
};

std::unique_ptr<PluginDriver> openAudioUnitBundle(const std::string& bundlePath,
                                                  std::string& error);
std::unique_ptr<PluginDriver> openAaxBundle(const std::string& bundlePath, std::string& error);

} // namespace tvxhost
