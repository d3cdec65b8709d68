#pragma once

// CZQXMLParser: holds the editor's GUI description (root "vstgui-ui-description") as one parsed
// document and answers the editor's questions about it: templates and their views, attributes,
// the bitmaps, fonts, colours, gradients and control tags that a name stands for, and the tag
// number and position of a control tag.
//
// Conventions of every operation:
// - Texts returned point into the document and are never freed by the caller. They stay valid
//   until the next load, the destruction of the reader, or a change to that attribute.
// - Keys are compared byte for byte; an absent attribute reads as the empty text, so an empty key
//   matches the first element without that attribute. A null text passed in reads as empty.
// - Lookups walk every root, every section of the wanted kind and every element in document
//   order; the first match wins. Positions count over all roots and sections together, from 0;
//   -1 is none.
// - Lookups by key are answered from an index that one walk makes on first use, and a view asked
//   for by its place continues from the place asked before; so building a window reads each
//   element a bounded number of times. Loading or changing the document drops both.
// Main thread only; no locking.

#include <cstddef>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

// One view element of a template, described by getTemplateSubViewDesc. The caller deletes it.
struct VIEW_DESC
{
    std::string viewName;       // "name"
    std::string viewClass;      // "class"
    std::string viewTemplate;   // "template"
    std::string viewOrigin;     // "origin"
    std::string viewSize;       // "size"
    bool isTransparent = false; // "transparent" is exactly "true" or "TRUE"
    bool hasTemplate = false;   // "template" is not empty
    pugi::xml_node viewNode;    // the element itself, valid until the next load
};

class CZQXMLParser
{
public:
    // Views nested deeper than this below a template (or the node counted from) are not walked:
    // a hostile description must not exhaust the stack.
    static constexpr int kMaxViewNesting = 64;

    CZQXMLParser() = default;
    ~CZQXMLParser() = default;
    CZQXMLParser(const CZQXMLParser&) = delete;
    CZQXMLParser& operator=(const CZQXMLParser&) = delete;

    // ---- Loading and saving. A load replaces the whole document; after a failed one the
    // document is empty. Every node and text from the earlier document becomes invalid.

    // Largest description read, in bytes: far above any real window, far below what would
    // exhaust memory or time.
    static constexpr size_t kMaxDescriptionSize = 16u * 1024u * 1024u;

    // Only a regular file is read (a FIFO or a device would block or never end), and only up to
    // kMaxDescriptionSize: a larger file, or one that grows past it while read, is refused.
    bool loadXMLFile(const char* pPath);
    // The document keeps its own copy of the data; more than kMaxDescriptionSize is refused.
    bool loadXMLResource(const void* pData, size_t nSize);
    // Indented with one tab per level (so the file grows with the square of the nesting depth).
    bool saveXMLFile(const char* pPath) const;

    // ---- Lookups by name in the resource sections.

    // Empty text when the bitmap or the attribute is absent.
    const char* getBitmapAttribute(const char* pBitmapName, const char* pAttribute) const;
    bool hasBitmap(const char* pName) const;
    // Its "nineparttiled-offsets" is not empty.
    bool isBitmapTiled(const char* pName) const;
    // Its "tvxtype", or "n/a" when that is empty or the bitmap is absent.
    const char* getTVXBitmapType(const char* pName) const;
    // The "name" of the first bitmap with that "path"; null when none.
    const char* getBitmapNameWithFileName(const char* pPath) const;

    const char* getFontAttribute(const char* pFontName, const char* pAttribute) const;
    pugi::xml_node hasFont(const char* pName) const;

    const char* getColorAttribute(const char* pColorName, const char* pAttribute) const;
    bool hasColor(const char* pName) const;

    // The "rgba" of the stop whose "start" is exactly "0" (start) or "1" (stop) in the first
    // gradient of that name that has one; empty text when none.
    const char* getGradientStartRGBA(const char* pGradientName) const;
    const char* getGradientStopRGBA(const char* pGradientName) const;

    const char* getControlTagAttribute(const char* pTagName, const char* pAttribute) const;
    bool hasTag(const char* pName) const;

    const char* getTemplateAttribute(const char* pTemplateName, const char* pAttribute) const;
    bool hasTvxTemplate(const char* pName) const;

    // ---- Positions and listing.

    // Position of the first control-tag whose "tag" text is the number as "%d" writes it: the
    // match is textual, so "07" or " 7" is never found for 7.
    int getTagIndex(int nTag) const;
    // Position of the first control-tag of that name.
    int getTagIndex(const char* pName) const;
    int getTagCount() const;

    // "name" of the element at that position; null past the end (or for a negative position).
    const char* getNextControlTagName(int nIndex) const;
    const char* getBitmapName(int nIndex) const;
    const char* getNextColorName(int nIndex) const;
    const char* getNextFontName(int nIndex) const;
    // "name" of the first bitmap at a position not below nIndex whose "tvxtype" is pType; nIndex
    // moves past it. Null, nIndex unchanged, when none.
    const char* getNextBitmapNameWithType(int& nIndex, const char* pType) const;

    // ---- Templates and views.

    // The first template of that name and the number of its "view" children; the empty node and
    // 0 when none.
    pugi::xml_node getTemplateInfo(const char* pName, int& nViewCount) const;
    pugi::xml_node getTemplateNode(const char* pName) const;
    // The view at place nIndex among the "view" children of the templates of that name, counted
    // on across templates of the same name; null when none. The caller deletes it.
    VIEW_DESC* getTemplateSubViewDesc(const char* pTemplateName, int nIndex) const;
    int getSubViewCount(pugi::xml_node node) const;
    pugi::xml_node getViewSubViewNode(pugi::xml_node node, int nIndex) const;
    // The first "view" child at a place not below nIndex whose "class" is "CViewContainer".
    pugi::xml_node getViewSubViewControllerNode(pugi::xml_node node, int nIndex) const;
    // The first "view" child whose "class" is pClassName; the other two arguments are not used
    // in the choice.
    pugi::xml_node getTemplateSubViewNode(pugi::xml_node node, const char* pClassName,
                                          const char* pCustomViewName,
                                          const char* pSubController) const;
    // Views of that class under node, containers' inner views included (before the container
    // itself); templates named by containers are not followed.
    int getControlTypeCount(const char* pClassName, pugi::xml_node node) const;
    // The same over the "view" children of every template.
    int getControlTypeCount(const char* pClassName) const;
    pugi::xml_node getVSTGUIDescNode() const;

    // ---- Attributes of one element.

    // Empty text when absent.
    const char* getAttribute(pugi::xml_node node, const char* pName) const;
    // Replaces the text of the attribute of that name, or appends the attribute. False only for
    // the empty node or an empty name, where nothing can be set.
    bool setAttribute(pugi::xml_node node, const char* pName, const char* pValue);
    int getAttributeCount(pugi::xml_node node) const;
    // Name or text of the attribute at place nIndex; null past the end.
    const char* getAttributeName(pugi::xml_node node, int nIndex) const;
    const char* getAttributeValue(pugi::xml_node node, int nIndex) const;
    // Copies of the name and text of the attribute at place nIndex; false, both cleared, when
    // there is none.
    bool getAttributeValueNamePair(pugi::xml_node node, int nIndex, std::string& name,
                                   std::string& value) const;

    // ---- The custom section.

    // The first non-empty value of that attribute over all custom/attributes elements, and the
    // element in attributesNode; null and the empty node when none.
    const char* getCustomAttribute(const char* pName, pugi::xml_node& attributesNode) const;
    // Sets it where it already has a non-empty value in the first custom section, else on that
    // section's first "attributes" element (made when there is none). False when no root has a
    // custom section.
    bool setCustomAttribute(const char* pName, const char* pValue);
    pugi::xml_node getCustomNode() const;

    // ---- Editing (in memory only). Each adds to the first section of its kind.

    bool addBitmap(const char* pName, const char* pPath);
    bool addColor(const char* pName, const char* pRGBA);
    pugi::xml_node addFont(const char* pName, const char* pSize, const char* pBold,
                           const char* pItalic);
    // Adds the control-tag to the first control-tags section of every root, unless a control-tag
    // of that name exists. Always true.
    bool addTag(std::string name, std::string tag);
    bool setBitmapTiled(const char* pName, bool bTiled, const char* pOffsets);
    bool setTVXBitmapType(const char* pName, const char* pType);
    // Removes every control-tag.
    void clearBaseTags();

private:
    // The first element, and its position, for each text of one key attribute.
    struct KeyEntry
    {
        pugi::xml_node element;
        int nPosition = 0;
    };
    using KeyIndex = std::unordered_map<std::string, KeyEntry>;

    // The lookups answered from an index.
    enum Lookup
    {
        kBitmapByName,
        kBitmapByPath,
        kFontByName,
        kColorByName,
        kTagByName,
        kTagByNumber,
        kTemplateByName,
        kGradientStop, // by the gradient's name, a zero byte and the stop's "start"
        kLookupCount
    };

    bool keepOnlyIfParsed(const pugi::xml_parse_result& result);
    // Made by one walk on first use.
    const KeyIndex& keyIndex(Lookup lookup) const;
    const KeyEntry* entryFor(Lookup lookup, const std::string& key) const;
    pugi::xml_node findByKey(Lookup lookup, const char* pWanted) const;
    int positionByKey(Lookup lookup, const char* pWanted) const;
    const char* gradientRGBA(const char* pGradientName, const char* pStart) const;
    // Called by everything that changes the document.
    void forgetIndexes();

    pugi::xml_document m_document;

    mutable KeyIndex m_keyIndexes[kLookupCount];
    mutable bool m_bIndexed[kLookupCount] = {};
    // Where the last request for a view by its place stopped: per parent element, and for the
    // views of a template name.
    struct ViewCursor
    {
        int nPlace = 0;
        pugi::xml_node view;
    };
    mutable std::unordered_map<const void*, ViewCursor> m_childCursors;
    mutable std::string m_templateCursorName;
    mutable ViewCursor m_templateCursor;
};
