/*
 * Selection returns preset paths. setFileSelectorResponse stores one list shared by every
 * selector, and runModal copies it without showing anything. Styles other than kSelectFile keep
 * only the first path, and an empty list reads as cancelled.
 */
#include "vstgui/lib/cfileselector.h"

#include "vstgui/standin.h"

namespace VSTGUI
{

namespace
{
std::vector<std::string>& response()
{
    static std::vector<std::string> paths;
    return paths;
}
} // namespace

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style)
{
    return new CNewFileSelector(parent, style);
}

bool CNewFileSelector::runModal()
{
    selected = response();
    if (style != kSelectFile && selected.size() > 1)
        selected.resize(1);
    return !selected.empty();
}

UTF8StringPtr CNewFileSelector::getSelectedFile(uint32 index) const
{
    return index < selected.size() ? selected[index].c_str() : nullptr;
}

namespace StandIn
{
void setFileSelectorResponse(const std::vector<std::string>& paths)
{
    response() = paths;
}
const std::vector<std::string>& getFileSelectorResponse()
{
    return response();
}
} // namespace StandIn

} // namespace VSTGUI
