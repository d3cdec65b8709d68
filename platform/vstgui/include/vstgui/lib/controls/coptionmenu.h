#pragma once

#include "cparamdisplay.h"

#include <vector>

namespace VSTGUI
{

class CMenuItem : public CBaseObject
{
public:
    enum Flags
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3
    };

    explicit CMenuItem(const UTF8String& title, int32 flags = kNoFlags);

    const UTF8String& getTitle() const { return title; }
    void setTitle(const UTF8String& t) { title = t; }
    int32 getFlags() const { return flags; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isEnabled() const { return (flags & kDisabled) == 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    void setChecked(bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }
    void setEnabled(bool state) { flags = state ? (flags & ~kDisabled) : (flags | kDisabled); }

private:
    UTF8String title;
    int32 flags;
};

// A popup menu shown as the title of its current entry. Its value is the entry index:
// minimum 0, maximum entries - 1.
class COptionMenu : public CParamDisplay
{
public:
    COptionMenu(const CRect& size, IControlListener* listener, int32 tag,
                CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr, int32 style = 0);
    ~COptionMenu() override;

    // A title of "-" adds a separator. An index below 0 or past the end appends.
    virtual CMenuItem* addEntry(const UTF8String& title, int32 index = -1,
                                int32 itemFlags = CMenuItem::kNoFlags);
    virtual CMenuItem* addEntry(CMenuItem* item, int32 index = -1);
    virtual CMenuItem* addSeparator(int32 index = -1);
    virtual bool removeEntry(int32 index);
    virtual bool removeAllEntry();
    virtual int32 getNbEntries() const { return static_cast<int32>(items.size()); }

    // False for a separator or an index out of range. The control value is left as it is.
    virtual bool setCurrent(int32 index, bool countSeparator = true);
    virtual int32 getCurrentIndex(bool countSeparator = false) const;
    virtual CMenuItem* getCurrent() const;
    virtual CMenuItem* getEntry(int32 index) const;
    // Index of the entry last chosen in a popup, -1 when cancelled.
    int32 getLastResult() const { return lastResult; }

    // Rounded; ignored outside 0 .. entries - 1.
    void setValue(float val) override;
    void setMin(float) override {}
    void setMax(float) override {}
    float getMin() const override { return 0.f; }
    float getMax() const override { return static_cast<float>(getNbEntries() - 1); }

    // Pops the menu: the answer comes from StandIn::setOptionMenuResponder.
    virtual bool popup();

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void draw(CDrawContext* context) override;

protected:
    std::vector<CMenuItem*> items;
    int32 currentIndex = -1;
    int32 lastResult = -1;
    CBitmap* bgWhenClick = nullptr;
};

} // namespace VSTGUI
