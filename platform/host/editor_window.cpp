#include "editor_window.h"

#include <fcntl.h>
#include <hostview/HostView.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <pugixml.hpp>

#include "number_text.h"

namespace tvxhost
{
namespace
{

// Every deliverable of the framework opens its editor from this resource.
const char kDescriptionFile[] = "Contents/Resources/Tavrix.uidesc";
// Read only to explain a failure: a description beyond this is not read for a reason.
constexpr off_t kLargestExplainedDescription = 16 << 20;
// The editor's own reading: CDATA, escapes, line ends, whitespace in attributes.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;

bool showableSide(double v)
{
    return std::isfinite(v) && v >= 1.0 && v <= hostview::HostView::kMaxSize && v == std::floor(v);
}

// Why the description gives no editor, as far as reading it tells; empty when it reads well.
std::string explainDescription(CFBundleRef bundle)
{
    CFURLRef url = CFBundleCopyResourceURL(bundle, CFSTR("Tavrix"), CFSTR("uidesc"), nullptr);
    if (!url)
        return std::string(kDescriptionFile) + " is missing";
    char path[4096];
    const bool named =
        CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof(path));
    CFRelease(url);
    // Non-blocking, so that a FIFO is refused by fstat instead of waited on.
    const int fd = named ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0)
        return std::string(kDescriptionFile) + " cannot be read";
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return std::string(kDescriptionFile) + " is not a regular file";
    }
    std::string text;
    if (st.st_size <= kLargestExplainedDescription)
    {
        text.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        for (ssize_t n; got < text.size() && (n = read(fd, &text[got], text.size() - got)) > 0;)
            got += static_cast<size_t>(n);
        text.resize(got);
    }
    close(fd);
    if (text.empty())
        return {};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    if (parsed)
        return {};
    return std::string(kDescriptionFile) + " does not parse: " + parsed.description() +
           " at offset " + std::to_string(parsed.offset);
}

} // namespace

bool showableEditorSize(double width, double height, std::string& error)
{
    if (showableSide(width) && showableSide(height))
        return true;
    error = "the editor reported a size the host cannot show (" + formatNumber(width) + " x " +
            formatNumber(height) + ")";
    return false;
}

std::string noEditorMessage(CFBundleRef bundle, long code)
{
    const std::string why = bundle ? explainDescription(bundle) : std::string();
    if (!why.empty())
        return "the plug-in opened no editor: " + why;
    if (code != 0)
        return "the plug-in opened no editor (error " + std::to_string(code) + ")";
    return "the plug-in opened no editor";
}

} // namespace tvxhost
