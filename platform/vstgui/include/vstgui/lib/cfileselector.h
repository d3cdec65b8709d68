#pragma once

#include "cstring.h"
#include "vstguibase.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CFrame;

// The platform's file dialog. Here no dialog opens: runModal answers with the response set
// through StandIn::setFileSelectorResponse.
class CNewFileSelector : public CBaseObject
{
public:
    enum Style
    {
        kSelectFile = 0,
        kSelectSaveFile = 1,
        kSelectDirectory = 2
    };

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    // True when a file was chosen.
    bool runModal();
    uint32 getNumSelectedFiles() const { return static_cast<uint32>(selected.size()); }
    // Null beyond the selection; valid while the selector lives.
    UTF8StringPtr getSelectedFile(uint32 index) const;
    Style getStyle() const { return style; }
    CFrame* getFrame() const { return frame; }

protected:
    CNewFileSelector(CFrame* parent, Style inStyle)
        : frame(parent),
          style(inStyle)
    {
    }

private:
    CFrame* frame;
    Style style;
    std::vector<std::string> selected;
};

} // namespace VSTGUI
