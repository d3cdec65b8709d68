#pragma once

// Additions of this platform's toolkit that the real toolkit does not have: they let hosts and
// tests drive what a person would do on screen (popups, typing, file dialogs), point bitmaps at
// a resource folder and step the run loop's clock.

#include "vstgui/lib/cstring.h"
#include "vstgui/lib/vstguibase.h"

#include <CoreFoundation/CoreFoundation.h>

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI
{

class COptionMenu;
class CTextEdit;

namespace StandIn
{

// Bitmaps resolve their names in this folder when set (tests); otherwise in the Resources
// folder of the bundle taken by CreateVSTGUIBundleRef. Empty clears it.
void setResourceDirectory(const std::string& folder);
const std::string& getResourceDirectory();
// The bundle bitmaps are loaded from (null when none is taken). Set explicitly, it wins over
// the bundle found by CreateVSTGUIBundleRef; null clears that choice.
void setResourceBundle(CFBundleRef bundle);
CFBundleRef getResourceBundle();
// Open count of CreateVSTGUIBundleRef minus ReleaseVSTGUIBundleRef.
int getBundleRefCount();
// The full path a resource name resolves to, or "" when it cannot be loaded.
std::string resolveResource(UTF8StringPtr name);
// Names accepted as resources: relative, no ".." component, shorter than 1024 bytes.
bool isAcceptableResourceName(UTF8StringPtr name);
// The most pixels a bitmap's image may declare: 64 Mi (256 MiB decoded, 4 bytes a pixel). A
// larger image is refused from its header, before anything is decoded, and its bitmap is empty.
constexpr uint64_t kMaxImagePixels = uint64_t(64) << 20;

// The largest font size, in pixels, that text draws at; text of a larger font draws and
// measures nothing. FreeType takes no size from 65536 on, and cairo then stops the whole context.
constexpr CCoord kMaxFontSize = 16384;

// Milliseconds on the calling thread's run-loop clock (the clock starts above 0).
uint32 getTicks();
// Runs the calling thread's run loop for that many milliseconds of driven time: every timer
// due in between fires in time order.
bool advance(double milliseconds);

// Answers option-menu popups: the index chosen, or -1 for "cancelled". Without a responder a
// popup is cancelled.
using OptionMenuResponder = std::function<int32(COptionMenu*)>;
void setOptionMenuResponder(OptionMenuResponder responder);
const OptionMenuResponder& getOptionMenuResponder();

// Types `text` into the edit field and commits it as losing focus would.
void commitText(CTextEdit* edit, const UTF8String& text);

// Answers CNewFileSelector::runModal: the paths chosen; an empty list is "cancelled".
void setFileSelectorResponse(const std::vector<std::string>& paths);
const std::vector<std::string>& getFileSelectorResponse();

} // namespace StandIn
} // namespace VSTGUI
