#pragma once
// The stand-in host's view of a loaded deliverable, whatever its format. The command line
// (info, render, editor) speaks only to this interface; one driver per plug-in format
// implements it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hostview
{
class HostView;
}

namespace tvxhost
{

struct ParameterInfo
{
    std::string id; // the host identifier: Audio Unit parameter number, AAX identifier text
    std::string name;
    std::string unit; // empty when the format has none
    double minValue = 0, maxValue = 0, defaultValue = 0, value = 0; // plain (display) values
    std::vector<std::string> valueStrings;                          // enumerated parameters only
    std::vector<double> itemValues; // the plain value of each value string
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

    // ---- the plug-in's editor, on the host's main thread ----
    // Opens the editor inside view and sizes the view to the size the plug-in reports (width,
    // height). False, with nothing left open, when the plug-in opens no window or reports a
    // size the view cannot take. The view must outlive the driver.
    virtual bool openEditor(hostview::HostView& view, int& width, int& height,
                            std::string& error) = 0;
    // Closes the editor; nothing when none is open.
    virtual void closeEditor() = 0;
    virtual bool editorOpen() const = 0;
    // The host's own work between two ticks of the run loop (pending requests, timers).
    virtual void hostIdle() = 0;
    // A host change of a plain value, announced to the plug-in's listeners (its editor) as
    // automation or a host's own control would.
    virtual bool hostSetParameter(const std::string& idOrName, double plain,
                                  std::string& error) = 0;
    // The parameter's name and current plain value.
    virtual bool parameterValue(const std::string& idOrName, std::string& name, double& plain,
                                std::string& error) = 0;
    // What the editor sent to the host since the last call, in order: "begin NAME",
    // "set NAME PLAIN" and "end NAME"; in AAX also the clicks and drags the editor offered the
    // host, "offer down NAME MODBITS" and "offer drag NAME MODBITS".
    virtual std::vector<std::string> takeEditorEvents() = 0;
    // How many of the editor's events (and offers) the driver holds now: none once taken.
    virtual size_t heldEditorEvents() const = 0;
    // AAX: the host's answer to offered clicks and drags (0 takes them, anything else passes
    // them on to the plug-in), and the modifier keys its view container reports as held.
    // Formats that offer the host nothing ignore both.
    virtual void setMouseHandoffAnswer(int answer) { (void)answer; }
    virtual void setContainerModifiers(unsigned modifiers) { (void)modifiers; }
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
// Either of the two, by the bundle's extension (.component or .aaxplugin).
std::unique_ptr<PluginDriver> openBundle(std::string bundlePath, std::string& error);

} // namespace tvxhost
