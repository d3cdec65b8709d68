// What the GUI description's texts stand for: colours and fonts by name, pair texts as points and
// rectangles, bitmaps from bitmap entries, and the items of enumeration lists.

#include "TvxVSTEditor.h"

#include <cctype>
#include <cstring>

#include "GUIViewAttributes.h"
#include "TvxVSTEditorHelpers.h"
#include "TvxVSTEditorNumbers.h"

namespace VSTGUI
{

namespace
{

// Pairs a name written in the GUI description with a toolkit colour; isBuiltInColor scans the
// table for an exact match.
struct BuiltInColor
{
    const char* pName;
    CColor color;
};

// Every name here begins with '~', so isBuiltInColor rejects any other name before scanning.
const BuiltInColor kBuiltInColors[] = {
    {"~ TransparentCColor", kTransparentCColor},
    {"~ BlackCColor", kBlackCColor},
    {"~ WhiteCColor", kWhiteCColor},
    {"~ GreyCColor", kGreyCColor},
    {"~ RedCColor", kRedCColor},
    {"~ GreenCColor", kGreenCColor},
    {"~ BlueCColor", kBlueCColor},
    {"~ YellowCColor", kYellowCColor},
    {"~ CyanCColor", kCyanCColor},
    {"~ MagentaCColor", kMagentaCColor},
};

// Holds the address of the font reference rather than its value, so each lookup reads the font the
// global currently refers to instead of a copy taken when the table was initialised.
struct BuiltInFont
{
    const char* pName;
    CFontRef const* pFont;
};

const BuiltInFont kBuiltInFonts[] = {
    {"~ SystemFont", &kSystemFont},
    {"~ NormalFontVeryBig", &kNormalFontVeryBig},
    {"~ NormalFontBig", &kNormalFontBig},
    {"~ NormalFont", &kNormalFont},
    {"~ NormalFontSmall", &kNormalFontSmall},
    {"~ NormalFontSmaller", &kNormalFontSmaller},
    {"~ NormalFontVerySmall", &kNormalFontVerySmall},
    {"~ SymbolFont", &kSymbolFont},
};

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One colour field at a 0-based position, read the way a stream in hexadecimal mode reads an int
// (white space, sign, digits). A field beyond the end of the text, or of white space only, writes
// nothing.
void readColourField(const std::string& text, size_t position, int& value)
{
    if (position >= text.size())
        return;
    // Takes at most two characters; substr stops at the end of the text, so for "#ABC" the field
    // at position 3 is just "C".
    const std::string field = text.substr(position, 2);
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    // Only white space: the stream ends before any number and leaves the value as it was.
    if (i >= field.size())
        return;
    bool bNegative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
    {
        bNegative = field[i] == '-';
        ++i;
    }
    // A sign with no digit after it, or a first character that is no hex digit, writes 0: both "-"
    // and "zz" give 0.
    if (i >= field.size() || hexDigit(field[i]) < 0)
    {
        value = 0;
        return;
    }
    int v = 0;
    for (; i < field.size() && hexDigit(field[i]) >= 0; ++i)
        v = v * 16 + hexDigit(field[i]);
    // A sign is kept, so "-F" gives -15; colourOf later masks it to 241.
    value = bNegative ? -v : v;
}

// Keeps only the low 8 bits of each channel: -15 becomes 241, while two hex digits never exceed
// 255.
CColor colourOf(int red, int green, int blue, int alpha)
{
    return CColor(static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                  static_cast<uint8_t>(blue & 0xFF), static_cast<uint8_t>(alpha & 0xFF));
}

// Only the exact lowercase text "true" counts; "TRUE", "1" and null are false.
bool isTrue(const char* pText)
{
    return pText && std::strcmp(pText, "true") == 0;
}

// The copy comes from new[], so the caller must release it with delete[], as takeText does.
char* newText(const std::string& s)
{
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// The six characters isspace accepts in the C locale, tested without depending on the current
// locale.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colours and fonts

bool CTvxVSTEditor::isBuiltInColor(const std::string& name, CColor& color)
{
    // The prefix check lets any name without '~' skip the table scan.
    if (name.empty() || name[0] != '~')
        return false;
    for (const BuiltInColor& entry : kBuiltInColors)
    {
        if (name == entry.pName)
        {
            color = entry.color;
            return true;
        }
    }
    return false;
}

bool CTvxVSTEditor::getRGBAFromString(const std::string& rgba, int& red, int& green, int& blue,
                                      int& alpha)
{
    // An empty text returns false and writes nothing; any other text returns true, even when its
    // fields are malformed.
    if (rgba.empty())
        return false;
    // Position 0 is skipped, then two characters per channel: "#FF8000" gives red 255, green 128
    // and blue 0, while alpha at position 7 lies past the end and keeps the caller's value.
    readColourField(rgba, 7, alpha);
    readColourField(rgba, 1, red);
    readColourField(rgba, 3, green);
    readColourField(rgba, 5, blue);
    return true;
}

CColor CTvxVSTEditor::getCColor(const char* pName)
{
    // An empty name gives this colour with alpha 1, which differs from the default-constructed
    // colour returned for an unknown name.
    if (tvxtext::isEmpty(pName))
        return CColor(0, 0, 0, 1);
    CColor color;
    if (isBuiltInColor(pName, color))
        return color;
    if (m_XMLParser.hasColor(pName))
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        // Alpha starts at 255, so an entry with only six digits is opaque.
        int alpha = 255;
        getRGBAFromString(m_XMLParser.getColorAttribute(pName, "rgba"), red, green, blue, alpha);
        return colourOf(red, green, blue, alpha);
    }
    return CColor();
}

CColor CTvxVSTEditor::getCColorFromRGBA(const char* pRGBA)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    // A null text reads as empty, so getRGBAFromString writes nothing and the result is opaque
    // black.
    getRGBAFromString(pRGBA ? pRGBA : "", red, green, blue, alpha);
    return colourOf(red, green, blue, alpha);
}

CFontDesc* CTvxVSTEditor::getBuiltInFont(const std::string& name)
{
    if (name.empty() || name[0] != '~')
        return nullptr;
    for (const BuiltInFont& entry : kBuiltInFonts)
        if (name == entry.pName)
            return *entry.pFont;
    return nullptr;
}

bool CTvxVSTEditor::isBuiltInFontObject(const CFontDesc* pFont)
{
    for (const BuiltInFont& entry : kBuiltInFonts)
        if (pFont == *entry.pFont)
            return true;
    return false;
}

CFontDesc* CTvxVSTEditor::createFontDesc(pugi::xml_node node)
{
    // Without a font attribute, the result is a new nameless font of size 0.
    const std::string fontName = m_XMLParser.getAttribute(node, "font");
    if (fontName.empty())
        return new CFontDesc("", 0, 0);

    const char* pEntry = fontName.c_str();
    const std::string systemName = m_XMLParser.getFontAttribute(pEntry, "font-name");
    // The built-in font is used only when the entry gives no font-name, so a font-name wins even
    // under a '~' name; an unknown name with no font-name becomes a font with an empty name.
    if (systemName.empty())
        if (CFontDesc* pBuiltIn = getBuiltInFont(fontName))
            return pBuiltIn;

    CFontDesc* pFont = new CFontDesc(systemName, 0, 0);
    double dSize = 0.0;
    // A size that is no finite number, is negative or is beyond any real font counts as absent.
    if (tvxtext::parseFiniteNumber(m_XMLParser.getFontAttribute(pEntry, "size"), dSize) &&
        dSize >= 0.0 && dSize <= kTvxMaxFontSize)
        pFont->setSize(dSize);
    // Each style flag that reads "true" adds its bit, so an absent attribute adds nothing.
    int32 style = 0;
    if (isTrue(m_XMLParser.getFontAttribute(pEntry, "bold")))
        style |= kBoldFace;
    if (isTrue(m_XMLParser.getFontAttribute(pEntry, "italic")))
        style |= kItalicFace;
    if (isTrue(m_XMLParser.getFontAttribute(pEntry, "strike-through")))
        style |= kStrikethroughFace;
    if (isTrue(m_XMLParser.getFontAttribute(pEntry, "underline")))
        style |= kUnderlineFace;
    pFont->setStyle(style);
    return pFont;
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool CTvxVSTEditor::getXYFromString(const std::string& text, int& x, int& y)
{
    if (text.empty())
        return false;
    // There must be a comma that is not the first character: ",5" and "12" fail, while "10,abc"
    // gives 10 and 0.
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0)
        return false;
    x = tvxtext::parseInt(text.substr(0, comma).c_str());
    // Only the first comma splits the text, and the integer reading stops at the next comma:
    // "1,2,3" gives x 1 and y 2.
    y = tvxtext::parseInt(text.c_str() + comma + 1);
    return true;
}

CPoint CTvxVSTEditor::getCPointFromString(const std::string& text)
{
    int x = 0;
    int y = 0;
    // When the text fails to parse, the point is (0,0).
    getXYFromString(text, x, y);
    return CPoint(x, y);
}

CRect CTvxVSTEditor::getRectFromNode(pugi::xml_node node)
{
    return getRectFromOriginSizeStrings(m_XMLParser.getAttribute(node, "origin"),
                                        m_XMLParser.getAttribute(node, "size"));
}

CRect CTvxVSTEditor::getRectFromOriginSizeStrings(const std::string& origin,
                                                  const std::string& size)
{
    int x = 0;
    int y = 0;
    if (!getXYFromString(origin, x, y))
        return CRect(0, 0, 0, 0);
    int w = 0;
    int h = 0;
    if (!getXYFromString(size, w, h))
        return CRect(0, 0, 0, 0);
    // Origin "10,20" with size "30,40" gives left 10, top 20, right 40, bottom 60; the sums
    // saturate instead of overflowing.
    return CRect(x, y, tvxtext::saturatingAdd(x, w), tvxtext::saturatingAdd(y, h));
}

void CTvxVSTEditor::updateViewSize(CView* pView, const std::string& size)
{
    if (!pView || size.empty())
        return;
    const CRect current = pView->getViewSize();
    const CPoint extent = getCPointFromString(size);
    // Keeps the top-left corner: a view at (5,5) given size "100,50" becomes (5,5,105,55), and a
    // size without a comma gives a zero extent.
    const CRect rect(current.left, current.top, current.left + extent.x, current.top + extent.y);
    pView->setViewSize(rect, true);
    // The mouseable area gets the same rectangle, so clicks match the new bounds.
    pView->setMouseableArea(rect);
    pView->invalid();
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

CBitmap* CTvxVSTEditor::loadBitmap(const CResourceDescription& desc)
{
    return new CBitmap(desc);
}

CBitmap* CTvxVSTEditor::loadTiledBitmap(const CResourceDescription& desc, double left, double top,
                                        double right, double bottom)
{
    return new CNinePartTiledBitmap(desc, CNinePartTiledDescription(left, top, right, bottom));
}

bool CTvxVSTEditor::getTiledOffsets(const std::string& text, double& left, double& top,
                                    double& right, double& bottom)
{
    // The outputs are zeroed first, so any failure leaves all four edges at 0.
    left = top = right = bottom = 0.0;
    if (text.empty())
        return false;
    std::string parts[4];
    std::string rest = text;
    // Needs three commas, none of them leading the remaining text: "1,,2,3" fails, and in
    // "1,2,3,4,5" the last part is "4,5", which reads as 4.
    for (int i = 0; i < 3; ++i)
    {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos || comma == 0)
            return false;
        parts[i] = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
    }
    parts[3] = rest;
    double* results[4] = {&left, &top, &right, &bottom};
    for (int i = 0; i < 4; ++i)
    {
        // An edge that is no finite number, or is negative, reads as 0.
        double v = 0.0;
        // Zero, negative and unreadable edges all stay 0.
        if (tvxtext::parseFiniteNumber(parts[i].c_str(), v) && v > 0.0)
            *results[i] = v;
    }
    return true;
}

CBitmap* CTvxVSTEditor::makeBitmapForEntry(const char* pBitmapName)
{
    const char* pPath = m_XMLParser.getBitmapAttribute(pBitmapName, "path");
    // Only a bundle resource may be opened: no absolute path, no "..", no overlong name.
    if (tvxtext::isEmpty(pPath) || !isAcceptableBitmapName(pPath))
        return nullptr;
    if (!m_XMLParser.isBitmapTiled(pBitmapName))
        return loadBitmap(CResourceDescription(pPath));
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // The result is not checked, so malformed offsets give a tiled bitmap with all edges at 0.
    getTiledOffsets(m_XMLParser.getBitmapAttribute(pBitmapName, "nineparttiled-offsets"), left, top,
                    right, bottom);
    return loadTiledBitmap(CResourceDescription(pPath), left, top, right, bottom);
}

CBitmap* CTvxVSTEditor::getLoadBitmap(pugi::xml_node node, const char* pAttributeName)
{
    const char* pName = m_XMLParser.getAttribute(node, pAttributeName);
    if (tvxtext::isEmpty(pName))
        return nullptr;
    return makeBitmapForEntry(pName);
}

bool CTvxVSTEditor::setCurrentBackBitmap(const char* pBitmapName, CFrame* pFrame)
{
    // With no frame given, the editor's own frame is used.
    if (!pFrame)
        pFrame = frame;
    if (!pFrame || !pBitmapName)
        return false;
    // "none" clears the background and repaints at once through invalid and idle.
    if (std::strcmp(pBitmapName, "none") == 0)
    {
        pFrame->setBackground(nullptr);
        pFrame->invalid();
        pFrame->idle();
        return true;
    }
    // An unknown name returns false and leaves the background alone; a known entry whose path is
    // rejected sets a null background and still returns true.
    if (!m_XMLParser.hasBitmap(pBitmapName))
        return false;
    CBitmap* pBitmap = makeBitmapForEntry(pBitmapName);
    pFrame->setBackground(pBitmap);
    if (pBitmap)
        pBitmap->forget();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text values

std::string& CTvxVSTEditor::ltrim(std::string& s)
{
    size_t i = 0;
    while (i < s.size() && isCSpace(s[i]))
        ++i;
    s.erase(0, i);
    return s;
}

std::string& CTvxVSTEditor::rtrim(std::string& s)
{
    size_t n = s.size();
    while (n > 0 && isCSpace(s[n - 1]))
        --n;
    s.erase(n);
    return s;
}

std::string& CTvxVSTEditor::trim(std::string& s)
{
    // Trims in place and returns the same string, so the caller's argument changes.
    return rtrim(ltrim(s));
}

char* CTvxVSTEditor::getEnumString(const char* pEnumList, int nIndex)
{
    // A negative index gives null without walking the list.
    if (nIndex < 0)
        return nullptr;
    char* pText = nullptr;
    tvxeditor::forEachEnumItem(pEnumList,
                               [&](int nItem, std::string_view text)
                               {
                                   // Items before the wanted index are skipped, and the item found
                                   // is copied after display mapping, so "SWITCH_ON" comes back as
                                   // "ON"; an index past the end gives null.
                                   if (nItem < nIndex)
                                       return true;
                                   pText = newText(std::string(text));
                                   return false;
                               });
    return pText;
}

int CTvxVSTEditor::getNumEnums(const char* pEnumList)
{
    if (tvxtext::isEmpty(pEnumList))
        return 0;
    // Counts commas plus one, so "a,,b" has 3 items and any non-empty list has at least 1.
    int n = 1;
    for (const char* p = pEnumList; *p; ++p)
        if (*p == ',')
            ++n;
    return n;
}

int CTvxVSTEditor::getEnumStringIndex(const char* pEnumList, const char* pItem)
{
    // Compares raw items, not display text: "ON" does not match "SWITCH_ON".
    std::string rest = pEnumList ? pEnumList : "";
    const std::string item = pItem ? pItem : "";
    int index = 0;
    for (;;)
    {
        const size_t comma = rest.find(',');
        // With no comma left, or one at the start of the remaining text, the whole remainder must
        // equal the item: in "LOW,MID,HIGH", "HIGH" is found here as index 2, and "MID" is found
        // as index 1 below.
        if (comma == std::string::npos || comma == 0)
            return rest == item ? index : -1;
        if (rest.compare(0, comma, item) == 0 && comma == item.size())
            return index;
        ++index;
        rest = rest.substr(comma + 1);
    }
}

const char* CTvxVSTEditor::getEnumString(const char* pControlTagName)
{
    if (!m_pPlugIn || !m_pControlMap || !pControlTagName)
        return nullptr;
    // The tag name gives a position in the control map, and the map gives the record's index in
    // m_UIControlList.
    const int nPosition = m_XMLParser.getTagIndex(pControlTagName);
    if (nPosition < 0 || nPosition >= m_nControlMapCount)
        return nullptr;
    const uint32_t uListIndex = m_pControlMap[nPosition];
    // Map values above the int range are rejected before the cast to int.
    if (uListIndex > static_cast<uint32_t>(INT32_MAX))
        return nullptr;
    CUICtrl* pCtrl = m_UIControlList.getAt(static_cast<int>(uListIndex));
    // Returns the record's own list text, which the caller must not release, unlike the text from
    // the two-argument overload.
    return pCtrl ? pCtrl->pEnumList : nullptr;
}

} // namespace VSTGUI
