// tvx-host: loads a deliverable bundle and drives it as a host would.
//   tvx-host info BUNDLE
//   tvx-host render BUNDLE [--preset N] [--set ID=VALUE]... [--rate HZ] [--block N]
//                          [--channels 1|2] [--in IN.wav] OUT.wav
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor_command.h"
#include "error_line.h"
#include "number_text.h"
#include "output_file.h"
#include "parameter_range.h"
#include "plugin_driver.h"
#include "wav_stream.h"

namespace
{

using tvxhost::fail;
using tvxhost::formatNumber;
using tvxhost::parseLong;
using tvxhost::parseNumber;

// Printed as is to stdout when any argument is --help or -h, whatever the command.
const char* kUsage =
    "usage: tvx-host info BUNDLE\n"
    "       tvx-host render BUNDLE [--preset N] [--set ID=VALUE]... [--bypass] [--rate HZ]\n"
    "                              [--block N] [--channels 1|2] [--in IN.wav] OUT.wav\n"
    "       tvx-host editor BUNDLE [--script FILE | --do \"CMD; CMD; ...\"] [--png OUT.png]\n"
    "\n"
    "BUNDLE is a deliverable folder: NAME.component (Audio Unit) or NAME.aaxplugin (AAX).\n"
    "info    prints the channel configurations, every parameter (id, name, unit, minimum,\n"
    "        maximum, default, value strings) and the factory presets.\n"
    "render  renders IN.wav (or a two-second test signal) through the plug-in in blocks of N\n"
    "        frames (default 512) and writes OUT.wav as 32-bit float with the input's length,\n"
    "        then prints the meters. --set takes a parameter's id or name and a plain value\n"
    "        within its range;\n"
    "        --bypass turns the plug-in's bypass on;\n"
    "        --rate sets the test signal's rate (default 48000; with --in it must match the\n"
    "        file); --channels sets the output channel count (default: the input's).\n"
    "editor  opens the plug-in's editor on an offscreen view and runs a script in driven time\n"
    "        (without one: open, tick 4, the picture with --png, close). Commands, one a line\n"
    "        or separated by ';' ('#' starts a comment):\n"
    "          open | close | tick [N]   (N x 50 ms, then the host's idle and a redraw)\n"
    "          down|move|up|click X Y [MODS] | drag X0 Y0 X1 Y1 [STEPS] [MODS]\n"
    "              in window pixels; MODS from shift cmd alt ctrl right double\n"
    "          set ID=VALUE (a host change, announced) | get ID\n"
    "          render OUT.wav [FRAMES] | pixel X Y | png PATH\n"
    "          menu INDEX (answers the next popup) | type TEXT (into the focused field, Return)\n"
    "          handoff ANSWER | modifiers BITS   (AAX: the host's answer to offered clicks and\n"
    "              drags, 0 takes them; the container's own modifier keys)\n"
    "        What the editor sends the host prints as 'begin NAME', 'set NAME PLAIN', 'end "
    "NAME',\n"
    "        and in AAX 'offer down NAME MODBITS', 'offer drag NAME MODBITS'.\n";

// A suffix longer than s is refused first, so the compare never starts before the string.
bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::unique_ptr<tvxhost::PluginDriver> tvxhost::openBundle(std::string path, std::string& error)
{
    // Trailing slashes are dropped so the extension test sees the folder's name: "x.component//"
    // becomes "x.component". A lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // Only the extension picks the format; any other name is refused with error set and a null
    // result.
    if (endsWith(path, ".component"))
        return tvxhost::openAudioUnitBundle(path, error);
    if (endsWith(path, ".aaxplugin"))
        return tvxhost::openAaxBundle(path, error);
    error = "unknown bundle kind (expected .component or .aaxplugin): " + path;
    return nullptr;
}

namespace
{

// Opens the bundle and prints its format, channel pairs, a parameter table and the factory presets
// to stdout. A failed open returns through fail with the driver's message.
int runInfo(const std::string& bundlePath)
{
    std::string error;
    auto driver = tvxhost::openBundle(bundlePath, error);
    if (!driver)
        return fail(error);
    std::printf("%s (%s)\n", bundlePath.c_str(), driver->formatName().c_str());
    std::printf("Channel configurations (in -> out):");
    for (auto [in, out] : driver->channelConfigurations())
        std::printf(" %d->%d", in, out);
    std::printf("\nParameters:\n");
    std::printf("  %-4s %-14s %-8s %10s %10s %10s  %s\n", "id", "name", "unit", "min", "max",
                "default", "value strings");
    for (const tvxhost::ParameterInfo& p : driver->parameters())
    {
        std::string strings;
        // Value strings are joined with ", "; a parameter without any prints an empty last column.
        for (size_t i = 0; i < p.valueStrings.size(); ++i)
            strings += (i ? ", " : "") + p.valueStrings[i];
        // An empty unit prints as "-" so the columns stay aligned; numbers go through
        // formatNumber's %g.
        std::printf("  %-4s %-14s %-8s %10s %10s %10s  %s\n", p.id.c_str(), p.name.c_str(),
                    p.unit.empty() ? "-" : p.unit.c_str(), formatNumber(p.minValue).c_str(),
                    formatNumber(p.maxValue).c_str(), formatNumber(p.defaultValue).c_str(),
                    strings.c_str());
    }
    std::printf("Factory presets:\n");
    for (const tvxhost::PresetInfo& p : driver->presets())
        std::printf("  %2d  %s\n", p.number, p.name.c_str());
    return 0;
}

// Parses the render options, builds the audio source and configures the driver. It then streams
// source to driver to output file one block at a time and prints the meters. Usage errors return 2
// before anything is opened.
int runRender(const std::vector<std::string>& args)
{
    std::string bundlePath, inPath, outPath;
    // -1 means no preset and 0 channels means follow the input; blocks default to 512 frames.
    long preset = -1, block = 512, channels = 0;
    bool bypass = false;
    // 0 means not given: the test signal then uses 48000 Hz and a file keeps its own rate.
    double rate = 0;
    std::vector<std::pair<std::string, double>> sets;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and advances i past it, so the outer loop
        // never reads it as an option. False when the option ends the list.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--preset")
        {
            // Preset numbers from 0 to 1048576 (1 << 20) pass here; whether the plug-in has that
            // preset is the driver's check.
            if (!value(v) || !parseLong(v, 0, 1 << 20, preset))
                return fail("--preset needs a preset number", 2);
        }
        else if (a == "--set")
        {
            // Splits at the first '=': "gain=-6" gives id "gain" and -6, while "=3" (empty id) and
            // "a=b=1" (value "b=1") are refused. A missing value leaves eq at npos.
            const size_t eq = value(v) ? v.find('=') : std::string::npos;
            double x;
            if (eq == std::string::npos || eq == 0 || !parseNumber(v.substr(eq + 1), x))
                return fail("--set needs ID=VALUE with a finite number", 2);
            // Settings keep their command-line order and are applied after any preset, so a later
            // --set for the same parameter wins.
            sets.emplace_back(v.substr(0, eq), x);
        }
        else if (a == "--bypass")
        {
            bypass = true;
        }
        else if (a == "--rate")
        {
            // The rate must also be whole: 44100.5 is refused even though it lies in range.
            if (!value(v) || !parseNumber(v, rate) || rate < tvxhost::kMinSampleRate ||
                rate > tvxhost::kMaxSampleRate || rate != std::floor(rate))
                return fail("--rate needs a whole sample rate between 1000 and 768000", 2);
        }
        else if (a == "--block")
        {
            if (!value(v) || !parseLong(v, 1, 65536, block))
                return fail("--block needs a frame count between 1 and 65536", 2);
        }
        else if (a == "--channels")
        {
            if (!value(v) || !parseLong(v, 1, 2, channels))
                return fail("--channels needs 1 or 2", 2);
        }
        else if (a == "--in")
        {
            if (!value(inPath) || inPath.empty())
                return fail("--in needs a file", 2);
        }
        else if (a.size() > 1 && a[0] == '-')
        {
            // Any other word starting with '-' is an unknown option; a lone "-" falls through as a
            // positional argument.
            return fail("unknown option " + a, 2);
        }
        else if (bundlePath.empty())
        {
            // The first positional argument is the bundle and the second the output; a third is
            // refused.
            bundlePath = a;
        }
        else if (outPath.empty())
        {
            outPath = a;
        }
        else
        {
            return fail("unexpected argument " + a, 2);
        }
    }
    if (bundlePath.empty() || outPath.empty())
        return fail("render needs a bundle and an output file (see --help)", 2);

    std::string error;
    // Read, rendered and written block by block: memory stays the same for any length.
    std::unique_ptr<tvxhost::AudioSource> source;
    if (!inPath.empty())
    {
        auto file = std::make_unique<tvxhost::FileSource>();
        if (!file->open(inPath, error))
            return fail(error);
        // An explicit --rate only has to agree with the file; the render always runs at the
        // source's own rate.
        if (rate > 0 && rate != file->rate())
            return fail("--rate " + formatNumber(rate) + " differs from the input's rate " +
                            formatNumber(file->rate()),
                        2);
        source = std::move(file);
    }
    else
    {
        // The test signal has two channels unless --channels says otherwise, so --channels 1 gives
        // a mono input as well as a mono output.
        source = std::make_unique<tvxhost::TestSignalSource>(
            rate > 0 ? rate : 48000.0, channels ? static_cast<int>(channels) : 2);
    }
    const double signalRate = source->rate();
    const int inChannels = source->channels();
    // Without --channels the output has as many channels as the input.
    const int outChannels = channels ? static_cast<int>(channels) : inChannels;
    const size_t frames = static_cast<size_t>(source->frames());

    // The driver opens only after the input is known good, and the output only after the driver is
    // configured, so a bad bundle or setting creates no output file.
    auto driver = tvxhost::openBundle(bundlePath, error);
    if (!driver)
        return fail(error);
    // The preset comes first, then each --set is range-checked by the host and applied, then
    // bypass. prepare comes last with the final rate, block size and channel counts.
    if (preset >= 0 && !driver->selectPreset(static_cast<int>(preset), error))
        return fail(error);
    for (const auto& [name, x] : sets)
        if (!tvxhost::checkParameterRange(*driver, name, x, error) ||
            !driver->setParameter(name, x, error))
            return fail(error);
    if (bypass && !driver->setBypass(true, error))
        return fail(error);
    if (!driver->prepare(signalRate, static_cast<int>(block), inChannels, outChannels, error))
        return fail(error);

    tvxhost::OutputFile output;
    if (!output.open(outPath, outChannels, static_cast<int>(signalRate),
                     static_cast<int64_t>(frames), error))
        return fail(error);
    // Two channel buffers of one block each are made even for mono, so the pointer arrays below
    // can always be built; they are reused for every block.
    std::vector<std::vector<float>> inBlock(2, std::vector<float>(static_cast<size_t>(block))),
        outBlock(2, std::vector<float>(static_cast<size_t>(block)));
    // The percentage shows only on a terminal and only for inputs longer than five seconds: at
    // 48000 Hz, more than 240000 frames.
    const bool progress = isatty(STDERR_FILENO) && frames > static_cast<size_t>(5 * signalRate);
    // -1 until the first percentage is printed. After that, the error and end paths know that a
    // line ending in a carriage return needs a newline.
    int shown = -1;
    for (size_t done = 0; done < frames;)
    {
        // The last block is shortened to what remains: 1000 frames in blocks of 512 give 512, then
        // 488.
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - done));
        float* inWrite[2] = {inBlock[0].data(), inBlock[1].data()};
        // The driver sees a null second pointer for mono input or output, while the source always
        // gets both buffers to fill.
        const float* in[2] = {inBlock[0].data(), inChannels > 1 ? inBlock[1].data() : nullptr};
        float* out[2] = {outBlock[0].data(), outChannels > 1 ? outBlock[1].data() : nullptr};
        // Read, render and write run in this order for each block, and the first failure stops the
        // render. For a regular file, the output's destructor then removes the unfinished
        // temporary.
        if (!source->read(inWrite, n, error) || !driver->render(in, out, n, error) ||
            !output.write(out, n, error))
        {
            if (shown >= 0)
                std::fputc('\n', stderr);
            return fail(error);
        }
        done += static_cast<size_t>(n);
        // Percent of frames done, truncated: 1000 of 96000 frames is 1%. It is printed only when
        // it changes.
        const int percent =
            static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(frames));
        if (progress && percent != shown)
        {
            shown = percent;
            std::fprintf(stderr, "\rrendering %s: %3d%%", outPath.c_str(), percent);
        }
    }
    if (shown >= 0)
        std::fputc('\n', stderr);
    // finish checks that every announced frame arrived, closes the file and moves it into place;
    // until then an existing target is untouched.
    if (!output.finish(error))
        return fail(error);
    std::printf("wrote %s: %zu frames, %d channel%s, %s Hz\n", outPath.c_str(), frames, outChannels,
                outChannels == 1 ? "" : "s", formatNumber(signalRate).c_str());
    // Meters are read after the last block, so they report the state at the end of the render.
    for (const auto& [name, v] : driver->meters())
        std::printf("meter %s: %s\n", name.c_str(), formatNumber(v).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is dropped; args holds the command and its arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail("missing command (see --help)", 2);
    // --help or -h anywhere, even after a command or as an option's value, prints the usage and
    // exits 0.
    for (const std::string& a : args)
    {
        if (a == "--help" || a == "-h")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // A copy, so erasing the first element below does not disturb it.
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "info")
    {
        if (args.size() != 1)
            return fail("info needs exactly one bundle", 2);
        return runInfo(args[0]);
    }
    if (command == "render")
        return runRender(args);
    if (command == "editor")
        return tvxhost::runEditorCommand(args);
    // Unknown commands exit with 2, like every usage error.
    return fail("unknown command " + command + " (see --help)", 2);
}
