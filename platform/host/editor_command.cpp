/*
 * Implements the "editor" subcommand: it reads its options, builds a ScriptLines reader over the
 * inline --do text, a script file or the default "open" and "tick 4", and loads the bundle into an
 * EditorSession, whose driver is prepared once. Each script line is read only when the previous
 * one has run, split by parseLine into Commands and passed to EditorSession::run. Every command
 * ends by printing the editor events the driver collected to stdout. The session's offscreen view,
 * its driver and the mask of held mouse buttons persist across commands, so a gesture or a render
 * can span several lines. Once loading succeeds, every return goes through closeAndReturn, so the
 * editor is closed before the driver goes.
 */
#include "editor_command.h"

#include <CoreFoundation/CoreFoundation.h>
#include <fcntl.h>
#include <hostview/HostView.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "error_line.h"
#include "number_text.h"
#include "output_file.h"
#include "parameter_range.h"
#include "plugin_driver.h"
#include "wav_stream.h"

namespace tvxhost
{
namespace
{

// Each tick advances the current run loop by this many milliseconds and then idles the driver, so
// the default script's four ticks cover 200 ms.
constexpr double kTickMilliseconds = 50.0;
// Used both to prepare the driver in load and by render, so a render's default of 2 * 48000 =
// 96000 frames is two seconds.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockFrames = 512;
constexpr int kChannels = 2;
// A pointer this far outside the window is no pointer a host reports: farther ones are held at
// this distance, so that a release out there still ends its gesture.
constexpr double kFarthestPointer = 65536.0;
// The longest script line: far above any real command, and an endless one (a device without
// line ends) stops here instead of filling the memory.
constexpr size_t kMaxScriptLine = 1 << 20;

// One command of a script line; line is kept so that a failure can be reported as "line N: ...".
struct Command
{
    int line = 0;
    std::vector<std::string> words;
    std::string rest; // the text after the first word, as written (for type)
};

// Strips spaces, tabs and carriage returns at both ends, so scripts with CRLF line ends parse the
// same; an all-blank text gives an empty string.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The commands of one script line, separated by ';'; a command starting with '#' is a comment.
std::vector<Command> parseLine(const std::string& line, int number)
{
    std::vector<Command> commands;
    std::istringstream parts(line);
    std::string part;
    // Splitting on ';' comes before anything else, so a ';' can never be part of a command: "type
    // a;b" becomes "type a" and a command named "b".
    while (std::getline(parts, part, ';'))
    {
        part = trim(part);
        // '#' counts only at the start of a trimmed part, so "tick; # note" runs tick and skips
        // the rest. Because blank parts are skipped, every Command has at least one word, which
        // run relies on.
        if (part.empty() || part[0] == '#')
            continue;
        Command c;
        c.line = number;
        std::istringstream words(part);
        for (std::string w; words >> w;)
            c.words.push_back(w);
        const size_t space = part.find_first_of(" \t");
        // rest keeps the inner spacing that words loses: for "type  hi  there" words holds "hi"
        // and "there", while rest is "hi  there".
        c.rest = space == std::string::npos ? std::string() : trim(part.substr(space));
        commands.push_back(std::move(c));
    }
    return commands;
}

// A script's lines one at a time, from a text or from a file (a pipe or a FIFO too), read as
// the script runs.
class ScriptLines
{
public:
    // Text mode: mFile stays -1, so refill always reports the end and the whole script is the
    // buffer. For a file the caller passes an empty text, so the first next refills.
    explicit ScriptLines(std::string text)
        : mBuffer(std::move(text))
    {
    }
    ~ScriptLines()
    {
        if (mFile >= 0)
            close(mFile);
    }
    ScriptLines(const ScriptLines&) = delete;
    ScriptLines& operator=(const ScriptLines&) = delete;

    // Reads the script from the file instead; false with a message when it cannot.
    bool open(const std::string& path, std::string& error)
    {
        mPath = path;
        // The path is kept for read errors. If open succeeds but fstat fails, the descriptor stays
        // in mFile and the destructor closes it.
        mFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (mFile < 0 || fstat(mFile, &st) != 0)
        {
            error = "cannot read the script " + path + ": " + std::strerror(errno);
            return false;
        }
        // Only folders are refused; pipes and FIFOs pass, since next reads them chunk by chunk
        // with blocking reads.
        if (S_ISDIR(st.st_mode))
        {
            error = "cannot read the script " + path + ": it is a folder";
            return false;
        }
        return true;
    }

    // The next line, without its end, and its number. False at the end of the script, or with a
    // message when the line is longer than the limit or cannot be read.
    bool next(std::string& line, int& number, std::string& error)
    {
        // Appends pieces of the buffer until a '\n' appears, refilling as needed, so a line can
        // span several 64 KiB chunks. any records whether the call found any input at all.
        line.clear();
        bool any = false;
        for (;;)
        {
            if (mAt == mBuffer.size() && !refill(error))
            {
                // End of input with nothing taken ends the script. End after some text returns
                // that text as a last line without a '\n'. A read error always stops, even
                // mid-line.
                if (!error.empty() || !any)
                    return false;
                break;
            }
            any = true;
            const size_t end = mBuffer.find('\n', mAt);
            const size_t stop = end == std::string::npos ? mBuffer.size() : end;
            // The limit counts the whole line across chunks: 1 << 20 = 1048576 bytes. mNumber + 1
            // names the line being read.
            if (line.size() + (stop - mAt) > kMaxScriptLine)
            {
                error = "line " + std::to_string(mNumber + 1) + ": longer than " +
                        std::to_string(kMaxScriptLine) + " bytes";
                return false;
            }
            line.append(mBuffer, mAt, stop - mAt);
            mAt = stop;
            if (end != std::string::npos)
            {
                // Steps over the '\n'. A '\r' before it stays in the line and is removed later by
                // trim.
                ++mAt;
                break;
            }
        }
        // Blank lines are counted too, so reported numbers match the file's lines.
        number = ++mNumber;
        return true;
    }

private:
    // Replaces the buffer with the next chunk of up to 65536 bytes and retries reads interrupted
    // by signals. A read of 0 is the end, with error left empty.
    bool refill(std::string& error)
    {
        if (mFile < 0)
            return false;
        char chunk[65536];
        ssize_t n;
        do
            n = read(mFile, chunk, sizeof(chunk));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            error = "cannot read the script " + mPath + ": " + std::strerror(errno);
        if (n <= 0)
            return false;
        mBuffer.assign(chunk, static_cast<size_t>(n));
        mAt = 0;
        return true;
    }

    std::string mBuffer;
    size_t mAt = 0;
    int mFile = -1;
    std::string mPath;
    // Number of lines returned so far.
    int mNumber = 0;
};

// Code points of a UTF-8 text; a malformed byte stands for itself.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> points;
    for (size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80         ? 1
                           : (b >> 5) == 6  ? 2
                           : (b >> 4) == 14 ? 3
                           : (b >> 3) == 30 ? 4
                                            : 1;
        int cp = length == 1 ? b : b & (0x7F >> length);
        bool ok = i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k)
        {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        points.push_back(ok ? cp : b);
        i += ok ? static_cast<size_t>(length) : 1;
    }
    return points;
}

// A script's running state: the driver loaded from the bundle, the offscreen view its editor draws
// into and the buttons held between mouse commands.
class EditorSession
{
public:
    bool load(const std::string& bundlePath, std::string& error)
    {
        // Prepared with 48000 Hz, 512-frame blocks and two channels in and out.
        mDriver = openBundle(bundlePath, error);
        if (!mDriver)
            return false;
        // Prepared once, so renders between commands continue the same session.
        return mDriver->prepare(kSampleRate, kBlockFrames, kChannels, kChannels, error);
    }

    // Runs one command; false with a message (without the line) in error.
    bool run(const Command& c, std::string& error)
    {
        const std::string& name = c.words[0];
        const size_t n = c.words.size() - 1;
        // Checked before dispatch, so "click" before "open" fails with this message; open, tick,
        // set, get, render, handoff and modifiers work without a window.
        if (needsEditor(name) && !mDriver->editorOpen())
        {
            error = "'" + name + "' needs an open editor (open first)";
            return false;
        }
        bool ok = false;
        // Commands that read fixed word positions are guarded by expectArguments first. mouse and
        // drag count their own words through point, and type only needs some text after its name.
        if (name == "open")
            ok = expectArguments(c, 0, 0, error) && open(error);
        else if (name == "close")
            ok = expectArguments(c, 0, 0, error) && (mDriver->closeEditor(), true);
        else if (name == "tick")
            ok = expectArguments(c, 0, 1, error) && tick(c, error);
        else if (name == "down" || name == "move" || name == "up" || name == "click")
            ok = mouse(c, error);
        else if (name == "drag")
            ok = drag(c, error);
        else if (name == "set")
            ok = expectArguments(c, 1, 1, error) && set(c.words[1], error);
        else if (name == "get")
            ok = expectArguments(c, 1, 1, error) && get(c.words[1], error);
        else if (name == "render")
            ok = expectArguments(c, 1, 2, error) && render(c, error);
        else if (name == "pixel")
            ok = expectArguments(c, 2, 2, error) && pixel(c, error);
        else if (name == "png")
            ok = expectArguments(c, 1, 1, error) && png(c.words[1], error);
        else if (name == "menu")
            ok = expectArguments(c, 1, 1, error) && menu(c.words[1], error);
        else if (name == "type")
            ok = n >= 1 && type(c.rest);
        else if (name == "handoff")
            ok = expectArguments(c, 1, 1, error) && handoff(c.words[1], error);
        else if (name == "modifiers")
            ok = expectArguments(c, 1, 1, error) && containerModifiers(c.words[1], error);
        else
            error = "unknown command '" + name + "'";
        // Gives the failures that set no message, such as a bare "type", a generic line.
        if (!ok && error.empty())
            error = "'" + name + "' needs more arguments";
        // Runs even when the command failed, so events raised before the failure still print.
        printEvents();
        return ok;
    }

    bool editorOpen() const { return mDriver->editorOpen(); }
    // As a host closes its window: what the editor sends on the way (the end of a gesture still
    // held) prints as any other event.
    void closeEditor()
    {
        mDriver->closeEditor();
        printEvents();
    }
    // Public path for --png into the same writer as the png command.
    bool writePicture(const std::string& path, std::string& error) { return png(path, error); }

private:
    static bool needsEditor(const std::string& name)
    {
        return name == "close" || name == "down" || name == "move" || name == "up" ||
               name == "click" || name == "drag" || name == "pixel" || name == "png" ||
               name == "menu" || name == "type";
    }

    // Builds messages such as "'render' takes 1 to 2 arguments, not 3" or "'set' takes 1 argument,
    // not 0"; the plural is dropped only when hi is 1.
    static bool expectArguments(const Command& c, size_t lo, size_t hi, std::string& error)
    {
        const size_t n = c.words.size() - 1;
        if (n >= lo && n <= hi)
            return true;
        error = "'" + c.words[0] + "' takes " +
                (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                " argument" + (hi == 1 ? "" : "s") + ", not " + std::to_string(n);
        return false;
    }

    static void print(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        // Flushed per line so that a reader on a pipe sees each event as it happens, interleaved
        // correctly with the errors on stderr.
        std::fflush(stdout);
    }

    void printEvents()
    {
        for (const std::string& e : mDriver->takeEditorEvents())
            print(e);
    }

    bool open(std::string& error)
    {
        int w = 0, h = 0;
        if (!mDriver->openEditor(mView, w, h, error))
            return false;
        // A newly opened window starts with no buttons held, so a press left over from before the
        // last close cannot leak into it.
        mHeldButtons = 0;
        print("size " + std::to_string(w) + " " + std::to_string(h));
        return true;
    }

    bool tick(const Command& c, std::string& error)
    {
        long count = 1;
        if (c.words.size() > 1 && !parseLong(c.words[1], 1, 1000000, count))
        {
            error = "bad tick count '" + c.words[1] + "' (1 to 1000000)";
            return false;
        }
        // Events are printed after every tick rather than once at the end, so each one is output
        // right after the tick that raised it.
        for (long i = 0; i < count; ++i)
        {
            TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), kTickMilliseconds);
            mDriver->hostIdle();
            mView.update();
            printEvents();
        }
        return true;
    }

    // Reads the optional modifier words from index first on.
    static bool modifiers(const Command& c, size_t first, int& mods, bool& right, bool& dbl,
                          std::string& error)
    {
        mods = 0;
        right = dbl = false;
        for (size_t i = first; i < c.words.size(); ++i)
        {
            const std::string& m = c.words[i];
            if (m == "shift")
                mods |= hostview::kModifierShift;
            else if (m == "cmd")
                mods |= hostview::kModifierCommand;
            else if (m == "alt")
                mods |= hostview::kModifierAlt;
            else if (m == "ctrl")
                mods |= hostview::kModifierControl;
            else if (m == "right")
                right = true;
            else if (m == "double")
                dbl = true;
            else
            {
                error = "unknown modifier '" + m + "' (shift, cmd, alt, ctrl, right, double)";
                return false;
            }
        }
        return true;
    }

    static bool point(const Command& c, size_t at, double& x, double& y, std::string& error)
    {
        // X and Y must sit at positions at and at + 1; mouse uses 1 and 2, drag also uses 3 and 4
        // for the end point.
        if (c.words.size() < at + 2)
        {
            error = "'" + c.words[0] + "' needs X and Y";
            return false;
        }
        if (!parseNumber(c.words[at], x) || !parseNumber(c.words[at + 1], y))
        {
            error = "bad coordinates '" + c.words[at] + " " + c.words[at + 1] + "'";
            return false;
        }
        return true;
    }

    void inject(hostview::MouseEvent::Type type, double x, double y, int button, int mods, bool dbl)
    {
        hostview::MouseEvent e;
        e.type = type;
        // A point of 1e9 reaches the view as 65536, with the same sign kept.
        e.x = std::clamp(x, -kFarthestPointer, kFarthestPointer);
        e.y = std::clamp(y, -kFarthestPointer, kFarthestPointer);
        e.modifiers = mods;
        // Down adds the button to the held mask and reports all held buttons. Up removes it but
        // reports only the released one. A move reports whatever is held, which is 0 for a move
        // with nothing pressed.
        if (type == hostview::MouseEvent::Type::Down)
        {
            mHeldButtons |= button;
            e.buttons = mHeldButtons;
            e.doubleClick = dbl;
        }
        else if (type == hostview::MouseEvent::Type::Up)
        {
            mHeldButtons &= ~button;
            e.buttons = button;
        }
        else
        {
            e.buttons = mHeldButtons;
        }
        mView.injectMouse(e);
        printEvents();
    }

    bool mouse(const Command& c, std::string& error)
    {
        double x = 0, y = 0;
        int mods = 0;
        bool right = false, dbl = false;
        if (!point(c, 1, x, y, error) || !modifiers(c, 3, mods, right, dbl, error))
            return false;
        const int button = right ? hostview::kButtonRight : hostview::kButtonLeft;
        using Type = hostview::MouseEvent::Type;
        const std::string& name = c.words[0];
        // click is a Down then an Up at the same point; "double" only marks the Down. move ignores
        // button and carries the held mask.
        if (name == "down" || name == "click")
            inject(Type::Down, x, y, button, mods, dbl);
        if (name == "move")
            inject(Type::Moved, x, y, button, mods, false);
        if (name == "up" || name == "click")
            inject(Type::Up, x, y, button, mods, false);
        return true;
    }

    bool drag(const Command& c, std::string& error)
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!point(c, 1, x0, y0, error) || !point(c, 3, x1, y1, error))
            return false;
        // The word after the end point is the step count when it starts as a number does,
        // otherwise the first modifier.
        long steps = 10;
        size_t next = 5;
        if (c.words.size() > next && std::strchr("0123456789+-.", c.words[next][0]))
        {
            if (!parseLong(c.words[next], 1, 100000, steps))
            {
                error = "bad step count '" + c.words[next] + "' (1 to 100000)";
                return false;
            }
            ++next;
        }
        int mods = 0;
        bool right = false, dbl = false;
        if (!modifiers(c, next, mods, right, dbl, error))
            return false;
        const int button = right ? hostview::kButtonRight : hostview::kButtonLeft;
        using Type = hostview::MouseEvent::Type;
        inject(Type::Down, x0, y0, button, mods, dbl);
        // The moves sit at t = i / steps for i from 1 to steps, so the last one lands on the end
        // point. "drag 0 0 100 0 4" moves to x 25, 50, 75 and 100, then releases at 100.
        for (long i = 1; i <= steps; ++i)
        {
            const double t = static_cast<double>(i) / static_cast<double>(steps);
            inject(Type::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, button, mods, false);
        }
        inject(Type::Up, x1, y1, button, mods, false);
        return true;
    }

    bool set(const std::string& assignment, std::string& error)
    {
        const size_t eq = assignment.find('=');
        double value = 0;
        // eq == 0 refuses an empty ID. The value is everything after the first '='.
        if (eq == std::string::npos || eq == 0 || !parseNumber(assignment.substr(eq + 1), value))
        {
            error = "'set' needs ID=VALUE with a finite number, not '" + assignment + "'";
            return false;
        }
        const std::string id = assignment.substr(0, eq);
        // The same range check as render --set, for every format.
        return checkParameterRange(*mDriver, id, value, error) &&
               mDriver->hostSetParameter(id, value, error);
    }

    bool get(const std::string& id, std::string& error)
    {
        std::string name;
        double value = 0;
        if (!mDriver->parameterValue(id, name, value, error))
            return false;
        // Prints "value NAME NUMBER" with the name the driver reports for the ID.
        print("value " + name + " " + formatNumber(value));
        return true;
    }

    bool render(const Command& c, std::string& error)
    {
        // Default 96000 frames; an explicit count may be 1 to 600 * 48000 = 28800000.
        long frames = static_cast<long>(2 * kSampleRate);
        if (c.words.size() > 2 &&
            !parseLong(c.words[2], 1, static_cast<long>(600 * kSampleRate), frames))
        {
            error = "bad frame count '" + c.words[2] + "'";
            return false;
        }
        // Streamed block by block into the output, as the render command does.
        TestSignalSource source(kSampleRate, kChannels, frames);
        OutputFile output;
        if (!output.open(c.words[1], kChannels, static_cast<int>(kSampleRate), frames, error))
            return false;
        std::vector<float> inBlock(kChannels * kBlockFrames), outBlock(kChannels * kBlockFrames);
        // Planar buffers: channel 0 is the first kBlockFrames floats of each vector, channel 1 the
        // rest.
        float* in[kChannels] = {inBlock.data(), inBlock.data() + kBlockFrames};
        float* out[kChannels] = {outBlock.data(), outBlock.data() + kBlockFrames};
        for (long done = 0; done < frames;)
        {
            // The last block is short: 1000 frames go as 512 and 488. The driver keeps the state
            // of earlier renders, since it is prepared only in load.
            const int count = static_cast<int>(std::min<long>(kBlockFrames, frames - done));
            if (!source.read(in, count, error) || !mDriver->render(in, out, count, error) ||
                !output.write(out, count, error))
                return false;
            done += count;
        }
        return output.finish(error);
    }

    bool pixel(const Command& c, std::string& error)
    {
        long x = 0, y = 0;
        if (!parseLong(c.words[1], -1000000, 1000000, x) ||
            !parseLong(c.words[2], -1000000, 1000000, y))
        {
            error = "bad pixel position '" + c.words[1] + " " + c.words[2] + "'";
            return false;
        }
        // Updated first, so whatever the editor drew since the last tick is in the pixel read.
        mView.update();
        const uint32_t argb = mView.pixel(static_cast<int>(x), static_cast<int>(y));
        // Stored premultiplied; shown as the straight colour.
        const uint32_t a = argb >> 24;
        auto straight = [a](uint32_t v)
        { return a == 0 ? 0u : std::min(255u, (v * 255 + a / 2) / a); };
        char text[16];
        std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", straight((argb >> 16) & 0xFF),
                      straight((argb >> 8) & 0xFF), straight(argb & 0xFF), a);
        print("pixel " + std::to_string(x) + " " + std::to_string(y) + " " + text);
        return true;
    }

    // Through the host's output rules: links followed, devices and FIFOs written in place,
    // read-only files refused, nothing partial left behind.
    bool png(const std::string& path, std::string& error)
    {
        std::vector<unsigned char> picture;
        if (!mView.encodePng(picture))
        {
            error = "cannot write " + path + ": the picture cannot be encoded";
            return false;
        }
        OutputFile output;
        return output.open(path, error) &&
               output.writeBytes(picture.data(), picture.size(), error) && output.finish(error);
    }

    bool menu(const std::string& index, std::string& error)
    {
        long i = 0;
        // Accepts -1 to 1000000; the value is only stored in the view for the next menu it shows.
        if (!parseLong(index, -1, 1000000, i))
        {
            error = "bad menu index '" + index + "'";
            return false;
        }
        mView.answerNextMenu(static_cast<int>(i));
        return true;
    }

    bool type(const std::string& text)
    {
        std::vector<int> keys = codePoints(text);
        // Each typed text ends with a return key. Every code point is sent as a key down followed
        // by a key up, and events print after each key.
        keys.push_back('\r');
        for (int key : keys)
        {
            hostview::KeyEvent e;
            e.character = key;
            e.down = true;
            mView.injectKey(e);
            e.down = false;
            mView.injectKey(e);
            printEvents();
        }
        return true;
    }

    bool handoff(const std::string& answer, std::string& error)
    {
        long value = 0;
        // Any 32-bit signed value is accepted and handed to the driver unchanged.
        if (!parseLong(answer, INT32_MIN, INT32_MAX, value))
        {
            error = "bad hand-off answer '" + answer + "'";
            return false;
        }
        mDriver->setMouseHandoffAnswer(static_cast<int>(value));
        return true;
    }

    // BITS in decimal or 0x hexadecimal.
    bool containerModifiers(const std::string& bits, std::string& error)
    {
        char* end = nullptr;
        errno = 0;
        // Base 0: "0x" reads as hexadecimal, and a leading 0 as octal, so "010" is 8.
        const unsigned long value = std::strtoul(bits.c_str(), &end, 0);
        // '-' is refused up front because strtoul would accept a negative number and wrap it to a
        // large unsigned value. A trailing character, a range error or a value above 32 bits is
        // refused too.
        if (bits.empty() || bits[0] == '-' || !end || *end != '\0' || errno != 0 ||
            value > UINT32_MAX)
        {
            error = "bad modifier bits '" + bits + "'";
            return false;
        }
        mDriver->setContainerModifiers(static_cast<unsigned>(value));
        return true;
    }

    // The view goes after the driver, so that a plug-in still holding it can let go of it.
    hostview::HostView mView{1, 1};
    std::unique_ptr<PluginDriver> mDriver;
    // Mask of the buttons pressed by Down and not yet released by Up; it is cleared on open.
    int mHeldButtons = 0;
};

} // namespace

int runEditorCommand(const std::vector<std::string>& args)
{
    std::string bundlePath, scriptPath, pngPath, inlineScript;
    bool haveScript = false, haveInline = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and skips it; false when the option is
        // last. --do may be empty, which runs nothing, while --script and --png need a non-empty
        // value.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        if (a == "--script")
        {
            if (!value(scriptPath) || scriptPath.empty())
                return fail("--script needs a file", 2);
            haveScript = true;
        }
        else if (a == "--do")
        {
            if (!value(inlineScript))
                return fail("--do needs commands", 2);
            haveInline = true;
        }
        else if (a == "--png")
        {
            if (!value(pngPath) || pngPath.empty())
                return fail("--png needs a file", 2);
        }
        else if (a.size() > 1 && a[0] == '-')
            return fail("unknown option " + a, 2);
        else if (bundlePath.empty())
            bundlePath = a;
        else
            return fail("unexpected argument " + a, 2);
    }
    if (bundlePath.empty())
        return fail("editor needs a bundle (see --help)", 2);
    if (haveScript && haveInline)
        return fail("give either --script or --do, not both", 2);

    // Without a script: open, four ticks, the picture, close.
    ScriptLines lines(haveInline ? inlineScript : haveScript ? std::string() : "open\ntick 4");
    std::string error;
    // Opened before the bundle loads, so a bad script path fails with code 2 and the plug-in is
    // never loaded.
    if (haveScript && !lines.open(scriptPath, error))
        return fail(error, 2);

    EditorSession session;
    if (!session.load(bundlePath, error))
        return fail(error, 1);
    // A host closes its window before it lets go of the plug-in, on every way out.
    auto closeAndReturn = [&](int code)
    {
        session.closeEditor();
        return code;
    };
    std::string line;
    int number = 0;
    // The reader's own message: it tells a failed read from the end of the script by it.
    std::string readError;
    // The first failing command stops the whole script, and its line number prefixes the message.
    while (lines.next(line, number, readError))
        for (const Command& c : parseLine(line, number))
            if (!session.run(c, error))
                return closeAndReturn(fail("line " + std::to_string(c.line) + ": " + error, 1));
    // next returns false both at the end and on a read failure; a non-empty readError is what
    // marks the failure.
    if (!readError.empty())
        return closeAndReturn(fail(readError, 1));
    if (!pngPath.empty())
    {
        // As png is refused after close: the picture is of the window the script leaves open.
        if (!session.editorOpen())
            return closeAndReturn(fail("--png needs an open editor at the end of the script", 1));
        if (!session.writePicture(pngPath, error))
            return closeAndReturn(fail(error, 1));
    }
    // Success: the editor is closed and its closing events print before the exit code 0 is
    // returned.
    return closeAndReturn(0);
}

} // namespace tvxhost
