/*
 * Holds an ordered list of menu entries, some of them separators, together with the index of the
 * current entry, and shows the current entry's title in the display it inherits. A press opens the
 * menu by asking a responder, when one is set, or else the host behind the frame; a valid answer
 * becomes the value and is reported to the listener. Indexes can be counted with or without
 * separators, and setCurrent and getCurrentIndex convert between the two ways.
 */
#include "vstgui/lib/controls/coptionmenu.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/standin.h"

#include <cmath>

namespace VSTGUI
{

CMenuItem::CMenuItem(const UTF8String& title_, int32 flags_)
    : title(title_),
      flags(flags_)
{
    // A title of "-" always makes the item a separator.
    if (title == "-")
        flags |= kSeparator;
}

COptionMenu::COptionMenu(const CRect& size_, IControlListener* listener_, int32 tag_,
                         CBitmap* background, CBitmap* bgWhenClick_, int32 style_)
    : CParamDisplay(size_, background, style_),
      bgWhenClick(bgWhenClick_)
{
    // The base display is built with no listener and tag -1, so both are set here.
    listener = listener_;
    tag = tag_;
    if (bgWhenClick)
        bgWhenClick->remember();
}

COptionMenu::~COptionMenu()
{
    // Releases the entries the menu owns.
    removeAllEntry();
    if (bgWhenClick)
        bgWhenClick->forget();
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32 index)
{
    if (!item)
        return nullptr;
    // An index out of range, such as -1, appends the item. The menu then owns it and forgets it on
    // removal.
    if (index < 0 || index > getNbEntries())
        items.push_back(item);
    else
        items.insert(items.begin() + index, item);
    return item;
}

CMenuItem* COptionMenu::addEntry(const UTF8String& title, int32 index, int32 itemFlags)
{
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(int32 index)
{
    return addEntry(new CMenuItem("-", CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry(int32 index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    items[static_cast<size_t>(index)]->forget();
    items.erase(items.begin() + index);
    // Keeps the current entry valid, dropping to the new last entry, or to -1 when the list is
    // empty.
    if (currentIndex >= getNbEntries())
        currentIndex = getNbEntries() - 1;
    return true;
}

bool COptionMenu::removeAllEntry()
{
    for (CMenuItem* item : items)
        item->forget();
    items.clear();
    currentIndex = -1;
    return true;
}

bool COptionMenu::setCurrent(int32 index, bool countSeparator)
{
    int32 actual = -1;
    if (countSeparator)
    {
        actual = index;
    }
    else
    {
        // Without separators, index counts only real entries: in [A, -, B], index 1 selects B at
        // position 2.
        for (int32 i = 0, n = 0; i < getNbEntries(); ++i)
        {
            if (items[static_cast<size_t>(i)]->isSeparator())
                continue;
            if (n++ == index)
            {
                actual = i;
                break;
            }
        }
    }
    // Separators and indexes out of range are rejected, leaving the current entry as it was.
    if (actual < 0 || actual >= getNbEntries() || items[static_cast<size_t>(actual)]->isSeparator())
        return false;
    currentIndex = actual;
    setDirty(true);
    return true;
}

int32 COptionMenu::getCurrentIndex(bool countSeparator) const
{
    // The inverse of setCurrent: counts the real entries before the current one, so B in [A, -, B]
    // gives 1.
    if (countSeparator || currentIndex < 0)
        return currentIndex;
    int32 n = 0;
    for (int32 i = 0; i < currentIndex && i < getNbEntries(); ++i)
        if (!items[static_cast<size_t>(i)]->isSeparator())
            ++n;
    return n;
}

CMenuItem* COptionMenu::getEntry(int32 index) const
{
    return (index >= 0 && index < getNbEntries()) ? items[static_cast<size_t>(index)] : nullptr;
}

CMenuItem* COptionMenu::getCurrent() const
{
    return getEntry(currentIndex);
}

void COptionMenu::setValue(float val)
{
    if (!std::isfinite(val))
        return;
    // The value is rounded to the nearest entry, so 1.6 selects entry 2; indexes out of range are
    // ignored.
    long index = std::lround(val);
    if (index < 0 || index >= getNbEntries())
        return;
    currentIndex = static_cast<int32>(index);
    CParamDisplay::setValue(static_cast<float>(index));
}

bool COptionMenu::popup()
{
    beginEdit();
    lastResult = -1;
    // An in-process responder first (tests), then the host behind the frame's view.
    const auto& responder = StandIn::getOptionMenuResponder();
    // Stays -1 when nobody answers, which getEntry turns into null, so the popup reports false.
    int32 chosen = -1;
    if (responder)
        chosen = responder(this);
    else if (CFrame* pFrame = getFrame())
        pFrame->takeHostMenuAnswer(chosen);
    CMenuItem* item = getEntry(chosen);
    // Only an enabled, normal entry is accepted; separators and titles are refused.
    bool done = item && !item->isSeparator() && item->isEnabled() && !item->isTitle();
    if (done)
    {
        lastResult = chosen;
        setValue(static_cast<float>(chosen));
        valueChanged();
        invalid();
    }
    // The edit is closed on every path, whether or not an entry was chosen.
    endEdit();
    return done;
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Left, right or kApple presses open the menu; other buttons are left to other views.
    if (!(buttons() & (kLButton | kRButton | kApple)))
        return kMouseEventNotHandled;
    remember(); // the listener may release the menu
    popup();
    forget();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::draw(CDrawContext* context)
{
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (CMenuItem* item = getCurrent())
        drawPlatformText(context, item->getTitle());
    setDirty(false);
}

namespace StandIn
{
namespace
{
// A function-local static, so the responder is created on first use and shared by all menus.
OptionMenuResponder& responderSlot()
{
    static OptionMenuResponder responder;
    return responder;
}
} // namespace
void setOptionMenuResponder(OptionMenuResponder responder)
{
    responderSlot() = std::move(responder);
}
const OptionMenuResponder& getOptionMenuResponder()
{
    return responderSlot();
}
} // namespace StandIn

} // namespace VSTGUI
