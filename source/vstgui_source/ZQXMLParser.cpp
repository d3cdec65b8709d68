/*
 * Answers questions about a UI description held as one parsed XML document, and edits it. Every
 * lookup walks the same shape: root elements, then sections of one kind under each root (templates
 * sit directly under a root), then the sections' elements. Name and key lookups go through
 * per-lookup indexes that are built on first use and then kept. Per-element cursors make stepping
 * through views in order cheap. Loading and every edit call forgetIndexes first, so no index or
 * cursor outlives the tree it was built from.
 */
#include "ZQXMLParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr unsigned int kParseOptions = 116; // cdata, escapes, eol, whitespace in attributes
constexpr char kEmptyText[] = "";
constexpr char kNoType[] = "n/a";

constexpr char kRoot[] = "vstgui-ui-description";
constexpr char kTemplate[] = "template";
constexpr char kView[] = "view";

// Turns a null pointer into the shared empty text, so callers can pass null names and compare them
// safely.
const char* orEmpty(const char* p)
{
    return p ? p : kEmptyText;
}

bool textIs(const char* pA, const char* pB)
{
    return std::strcmp(orEmpty(pA), orEmpty(pB)) == 0;
}

// Gives the empty text for a missing attribute or an empty node, so callers can dereference the
// result without checking it.
const char* attributeText(pugi::xml_node node, const char* pName)
{
    return node.attribute(orEmpty(pName)).value();
}

// A missing attribute reads as empty text. With pWanted null, it therefore matches elements that
// lack the key.
bool keyIs(pugi::xml_node node, const char* pKey, const char* pWanted)
{
    return textIs(attributeText(node, pKey), pWanted);
}

// The three-level walk: roots, their sections of one kind (none for templates, which sit
// directly under a root), the sections' elements of one kind. Stops at the first element for
// which visit returns true and gives it; the empty node when the walk ends.
template <class Visit>
pugi::xml_node walk(const pugi::xml_document& doc, const char* pSection, const char* pElement,
                    Visit&& visit)
{
    for (pugi::xml_node root : doc.children(kRoot))
    {
        if (!pSection)
        {
            for (pugi::xml_node element : root.children(pElement))
                if (visit(element))
                    return element;
            continue;
        }
        for (pugi::xml_node section : root.children(pSection))
            for (pugi::xml_node element : section.children(pElement))
                if (visit(element))
                    return element;
    }
    return pugi::xml_node();
}

// Gives the element at a zero-based place, counted across all roots and sections in document
// order. For example, with two roots that each hold two bitmaps, place 3 is the second bitmap of
// the second root.
pugi::xml_node elementAt(const pugi::xml_document& doc, const char* pSection, const char* pElement,
                         int nIndex)
{
    if (nIndex < 0)
        return pugi::xml_node();
    int nPosition = 0;
    return walk(doc, pSection, pElement, [&](pugi::xml_node) { return nPosition++ == nIndex; });
}

// "name" of the element at a position; null past the end.
const char* nameAt(const pugi::xml_document& doc, const char* pSection, const char* pElement,
                   int nIndex)
{
    pugi::xml_node element = elementAt(doc, pSection, pElement, nIndex);
    return element ? attributeText(element, "name") : nullptr;
}

// The first section of that kind over all roots, in document order.
pugi::xml_node firstSection(const pugi::xml_document& doc, const char* pSection)
{
    for (pugi::xml_node root : doc.children(kRoot))
        if (pugi::xml_node section = root.child(pSection))
            return section;
    return pugi::xml_node();
}

pugi::xml_attribute attributeAt(pugi::xml_node node, int nIndex)
{
    if (nIndex < 0)
        return pugi::xml_attribute();
    pugi::xml_attribute attribute = node.first_attribute();
    for (int i = 0; attribute && i < nIndex; ++i)
        attribute = attribute.next_attribute();
    return attribute;
}

// Counts views of pClassName below node, at any depth up to kMaxViewNesting. A CViewContainer's
// children are counted before the container, and the container itself also counts when pClassName
// is "CViewContainer".
int countViews(const char* pClassName, pugi::xml_node node, int nDepth)
{
    int nCount = 0;
    for (pugi::xml_node view : node.children(kView))
    {
        const bool bContainer = keyIs(view, "class", "CViewContainer");
        // Starting at depth 1 means nested containers are entered only while fewer than
        // kMaxViewNesting levels are open, so a deeply nested description cannot make the
        // recursion run without end.
        if (bContainer && nDepth < CZQXMLParser::kMaxViewNesting)
            nCount += countViews(pClassName, view, nDepth + 1);
        if (keyIs(view, "class", pClassName))
            ++nCount;
    }
    return nCount;
}

// The whole of a regular file, when it holds at most nLimit bytes. The size told before reading
// refuses a larger file at once, but is only a hint: a file that grows while it is read, or one
// that tells no size, is read no further than one byte past the limit.
bool readAtMost(const char* pPath, size_t nLimit, std::string& text)
{
    text.clear();
    // Not blocking: should the path have become a FIFO since it was looked at, the open must
    // not wait for a writer.
    const int fd = ::open(pPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // Only a regular file whose stated size fits the limit gets a buffer. Otherwise the loop below
    // never runs and the result is false with an empty text.
    bool bRead = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                 static_cast<unsigned long long>(info.st_size) <= nLimit;
    size_t nUsed = 0;
    if (bRead)
        text.resize(static_cast<size_t>(info.st_size) + 1); // the + 1 sees the end without growing
    while (bRead)
    {
        // The buffer is full. Once it already holds more than nLimit bytes, the file has proved
        // too large. Otherwise it grows by doubling, at least to 4096 bytes and never past nLimit
        // + 1. For example, with a limit of 10000 and 101 bytes used, it grows to 4096.
        if (nUsed == text.size())
        {
            if (nUsed > nLimit)
            {
                bRead = false;
                break;
            }
            text.resize(std::min(nLimit + 1, std::max<size_t>(2 * nUsed, 4096)));
        }
        const ssize_t nGot = ::read(fd, &text[nUsed], text.size() - nUsed);
        if (nGot == 0)
            break;
        if (nGot < 0)
        {
            // An interrupted read is retried. Any other error ends the loop and fails the whole
            // read.
            bRead = errno == EINTR;
            continue;
        }
        nUsed += static_cast<size_t>(nGot);
    }
    ::close(fd);
    // On failure no partial text is left for the caller.
    text.resize(bRead ? nUsed : 0);
    return bRead;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Indexes

const CZQXMLParser::KeyIndex& CZQXMLParser::keyIndex(Lookup lookup) const
{
    // The elements walked for each lookup, and their key attribute.
    struct Walk
    {
        const char* pSection;
        const char* pElement;
        const char* pKey;
    };
    static constexpr Walk kWalks[] = {
        {"bitmaps", "bitmap", "name"},
        {"bitmaps", "bitmap", "path"},
        {"fonts", "font", "name"},
        {"colors", "color", "name"},
        {"control-tags", "control-tag", "name"},
        {"control-tags", "control-tag", "tag"},
        {nullptr, kTemplate, "name"},
        {"gradients", "gradient", "name"},
    };
    static_assert(sizeof kWalks / sizeof kWalks[0] == kLookupCount, "one walk per lookup");

    // Each lookup is built once, on its first call, and reused until forgetIndexes clears its
    // flag. Editing methods must therefore call forgetIndexes before they change the tree.
    KeyIndex& index = m_keyIndexes[lookup];
    if (m_bIndexed[lookup])
        return index;
    m_bIndexed[lookup] = true;
    const Walk& w = kWalks[lookup];
    int nPosition = 0;
    // In document order, so that the first element of each key stays.
    walk(m_document, w.pSection, w.pElement,
         [&](pugi::xml_node element)
         {
             // The position counts every element walked, duplicates included, because the argument
             // is evaluated even when try_emplace keeps an earlier entry. So a position is the
             // same place that nameAt and getNextControlTagName use.
             if (lookup != kGradientStop)
             {
                 index.try_emplace(attributeText(element, w.pKey), KeyEntry{element, nPosition++});
                 return false;
             }
             // The first gradient of a name that has a stop of a "start" gives that stop, as a
             // walk that goes on past gradients without one would find it.
             const std::string name = attributeText(element, w.pKey);
             for (pugi::xml_node stop : element.children("color-stop"))
                 index.try_emplace(name + '\0' + attributeText(stop, "start"), KeyEntry{stop, 0});
             return false;
         });
    return index;
}

const CZQXMLParser::KeyEntry* CZQXMLParser::entryFor(Lookup lookup, const std::string& key) const
{
    const KeyIndex& index = keyIndex(lookup);
    const auto found = index.find(key);
    return found != index.end() ? &found->second : nullptr;
}

pugi::xml_node CZQXMLParser::findByKey(Lookup lookup, const char* pWanted) const
{
    // A null key looks up the empty key, which matches elements whose key attribute is missing or
    // empty.
    const KeyEntry* pEntry = entryFor(lookup, orEmpty(pWanted));
    return pEntry ? pEntry->element : pugi::xml_node();
}

int CZQXMLParser::positionByKey(Lookup lookup, const char* pWanted) const
{
    const KeyEntry* pEntry = entryFor(lookup, orEmpty(pWanted));
    return pEntry ? pEntry->nPosition : -1;
}

const char* CZQXMLParser::gradientRGBA(const char* pGradientName, const char* pStart) const
{
    const KeyEntry* pStop =
        entryFor(kGradientStop, std::string(orEmpty(pGradientName)) + '\0' + pStart);
    return pStop ? attributeText(pStop->element, "rgba") : kEmptyText;
}

// Cursors are cleared along with the indexes because they hold nodes that an edit could remove,
// such as the tags that clearBaseTags deletes.
void CZQXMLParser::forgetIndexes()
{
    for (int i = 0; i < kLookupCount; ++i)
    {
        m_keyIndexes[i].clear();
        m_bIndexed[i] = false;
    }
    m_childCursors.clear();
    m_templateCursorName.clear();
    m_templateCursor = ViewCursor();
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

// The parser keeps what it read before an error; a half document is never answered from.
bool CZQXMLParser::keepOnlyIfParsed(const pugi::xml_parse_result& result)
{
    if (result)
        return true;
    m_document.reset();
    return false;
}

bool CZQXMLParser::loadXMLFile(const char* pPath)
{
    // The old document and indexes are dropped before any check, so a failed load leaves an empty
    // document rather than the previous one.
    m_document.reset();
    forgetIndexes();
    struct stat info;
    // readAtMost checks the file type again on the opened descriptor. This stat only lets a bad
    // path fail early.
    if (!pPath || stat(pPath, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::string text;
    if (!readAtMost(pPath, kMaxDescriptionSize, text))
        return false;
    return loadXMLResource(text.data(), text.size());
}

bool CZQXMLParser::loadXMLResource(const void* pData, size_t nSize)
{
    m_document.reset();
    forgetIndexes();
    // Rejects oversized data before parsing, under the same size limit that loadXMLFile reads
    // with.
    if (!pData || nSize > kMaxDescriptionSize)
        return false;
    return keepOnlyIfParsed(
        m_document.load_buffer(pData, nSize, kParseOptions, pugi::encoding_auto));
}

bool CZQXMLParser::saveXMLFile(const char* pPath) const
{
    if (!pPath)
        return false;
    return m_document.save_file(pPath, "\t", pugi::format_indent, pugi::encoding_auto);
}

// ---------------------------------------------------------------------------------------------
// Lookups by name

const char* CZQXMLParser::getBitmapAttribute(const char* pBitmapName, const char* pAttribute) const
{
    pugi::xml_node bitmap = findByKey(kBitmapByName, pBitmapName);
    return bitmap ? attributeText(bitmap, pAttribute) : kEmptyText;
}

bool CZQXMLParser::hasBitmap(const char* pName) const
{
    return static_cast<bool>(findByKey(kBitmapByName, pName));
}

bool CZQXMLParser::isBitmapTiled(const char* pName) const
{
    pugi::xml_node bitmap = findByKey(kBitmapByName, pName);
    // An empty offsets attribute counts as not tiled, the same as a missing one.
    return bitmap && *attributeText(bitmap, "nineparttiled-offsets") != '\0';
}

const char* CZQXMLParser::getTVXBitmapType(const char* pName) const
{
    pugi::xml_node bitmap = findByKey(kBitmapByName, pName);
    const char* pType = bitmap ? attributeText(bitmap, "tvxtype") : kEmptyText;
    // A bitmap that is not found, or has no type, reports kNoType rather than empty text.
    return *pType ? pType : kNoType;
}

const char* CZQXMLParser::getBitmapNameWithFileName(const char* pPath) const
{
    pugi::xml_node bitmap = findByKey(kBitmapByPath, pPath);
    return bitmap ? attributeText(bitmap, "name") : nullptr;
}

const char* CZQXMLParser::getFontAttribute(const char* pFontName, const char* pAttribute) const
{
    pugi::xml_node font = findByKey(kFontByName, pFontName);
    return font ? attributeText(font, pAttribute) : kEmptyText;
}

pugi::xml_node CZQXMLParser::hasFont(const char* pName) const
{
    return findByKey(kFontByName, pName);
}

const char* CZQXMLParser::getColorAttribute(const char* pColorName, const char* pAttribute) const
{
    pugi::xml_node color = findByKey(kColorByName, pColorName);
    return color ? attributeText(color, pAttribute) : kEmptyText;
}

bool CZQXMLParser::hasColor(const char* pName) const
{
    return static_cast<bool>(findByKey(kColorByName, pName));
}

const char* CZQXMLParser::getGradientStartRGBA(const char* pGradientName) const
{
    return gradientRGBA(pGradientName, "0");
}

const char* CZQXMLParser::getGradientStopRGBA(const char* pGradientName) const
{
    return gradientRGBA(pGradientName, "1");
}

const char* CZQXMLParser::getControlTagAttribute(const char* pTagName, const char* pAttribute) const
{
    pugi::xml_node tag = findByKey(kTagByName, pTagName);
    return tag ? attributeText(tag, pAttribute) : kEmptyText;
}

bool CZQXMLParser::hasTag(const char* pName) const
{
    return static_cast<bool>(findByKey(kTagByName, pName));
}

const char* CZQXMLParser::getTemplateAttribute(const char* pTemplateName,
                                               const char* pAttribute) const
{
    pugi::xml_node node = getTemplateNode(pTemplateName);
    return node ? attributeText(node, pAttribute) : kEmptyText;
}

bool CZQXMLParser::hasTvxTemplate(const char* pName) const
{
    return static_cast<bool>(getTemplateNode(pName));
}

// ---------------------------------------------------------------------------------------------
// Positions and listing

int CZQXMLParser::getTagIndex(int nTag) const
{
    // std::to_string writes plain decimal, so tag 5 finds tag="5" but not tag="05".
    return positionByKey(kTagByNumber, std::to_string(nTag).c_str()); // the "%d" form
}

int CZQXMLParser::getTagIndex(const char* pName) const
{
    return positionByKey(kTagByName, pName);
}

int CZQXMLParser::getTagCount() const
{
    int nCount = 0;
    walk(m_document, "control-tags", "control-tag",
         [&](pugi::xml_node)
         {
             ++nCount;
             return false;
         });
    return nCount;
}

const char* CZQXMLParser::getNextControlTagName(int nIndex) const
{
    return nameAt(m_document, "control-tags", "control-tag", nIndex);
}

const char* CZQXMLParser::getBitmapName(int nIndex) const
{
    return nameAt(m_document, "bitmaps", "bitmap", nIndex);
}

const char* CZQXMLParser::getNextColorName(int nIndex) const
{
    return nameAt(m_document, "colors", "color", nIndex);
}

const char* CZQXMLParser::getNextFontName(int nIndex) const
{
    return nameAt(m_document, "fonts", "font", nIndex);
}

const char* CZQXMLParser::getNextBitmapNameWithType(int& nIndex, const char* pType) const
{
    int nPosition = 0;
    // nIndex is a resume position. Bitmaps before it are skipped, and the first one at or after it
    // with a matching type is returned. For example, with types {"a","knob","knob"} and nIndex 0,
    // the second bitmap is returned and nIndex becomes 2. The next call returns the third bitmap
    // and sets nIndex to 3.
    pugi::xml_node found = walk(m_document, "bitmaps", "bitmap",
                                [&](pugi::xml_node bitmap)
                                {
                                    if (nPosition >= nIndex && keyIs(bitmap, "tvxtype", pType))
                                        return true;
                                    ++nPosition;
                                    return false;
                                });
    if (!found)
        return nullptr;
    // nPosition was not incremented for the match, so it is the match's own place, and + 1 resumes
    // after it.
    nIndex = nPosition + 1;
    return attributeText(found, "name");
}

// ---------------------------------------------------------------------------------------------
// Templates and views

pugi::xml_node CZQXMLParser::getTemplateInfo(const char* pName, int& nViewCount) const
{
    pugi::xml_node node = getTemplateNode(pName);
    nViewCount = getSubViewCount(node);
    return node;
}

pugi::xml_node CZQXMLParser::getTemplateNode(const char* pName) const
{
    return findByKey(kTemplateByName, pName);
}

VIEW_DESC* CZQXMLParser::getTemplateSubViewDesc(const char* pTemplateName, int nIndex) const
{
    pugi::xml_node view;
    // Places asked for in order go on from the last one, inside one template.
    if (m_templateCursor.view && m_templateCursor.nPlace <= nIndex &&
        m_templateCursorName == orEmpty(pTemplateName))
    {
        view = m_templateCursor.view;
        for (int nPlace = m_templateCursor.nPlace; view && nPlace < nIndex; ++nPlace)
            view = view.next_sibling(kView);
    }
    if (!view && nIndex >= 0)
    {
        // The count runs on across templates of the same name.
        int nPlace = 0;
        walk(m_document, nullptr, kTemplate,
             [&](pugi::xml_node node)
             {
                 if (!keyIs(node, "name", pTemplateName))
                     return false;
                 for (pugi::xml_node child : node.children(kView))
                 {
                     // Place numbers continue from one template of this name into the next. With
                     // two "main" templates of three views each, index 4 is the second view of the
                     // second template.
                     if (nPlace++ == nIndex)
                     {
                         view = child;
                         return true;
                     }
                 }
                 return false;
             });
    }
    if (!view)
        return nullptr;
    m_templateCursorName = orEmpty(pTemplateName);
    m_templateCursor.nPlace = nIndex;
    m_templateCursor.view = view;

    // The description is allocated here and kept nowhere, so the caller owns it. Its viewNode
    // points into the document and becomes stale after a reload.
    VIEW_DESC* pDesc = new VIEW_DESC;
    pDesc->viewName = attributeText(view, "name");
    pDesc->viewClass = attributeText(view, "class");
    pDesc->viewTemplate = attributeText(view, "template");
    pDesc->viewOrigin = attributeText(view, "origin");
    pDesc->viewSize = attributeText(view, "size");
    pDesc->hasTemplate = !pDesc->viewTemplate.empty();
    const char* pTransparent = attributeText(view, "transparent");
    pDesc->isTransparent = textIs(pTransparent, "true") || textIs(pTransparent, "TRUE");
    pDesc->viewNode = view;
    return pDesc;
}

int CZQXMLParser::getSubViewCount(pugi::xml_node node) const
{
    int nCount = 0;
    for (pugi::xml_node view : node.children(kView))
    {
        (void)view;
        ++nCount;
    }
    return nCount;
}

pugi::xml_node CZQXMLParser::getViewSubViewNode(pugi::xml_node node, int nIndex) const
{
    if (nIndex < 0 || !node)
        return pugi::xml_node();
    // Places asked for in order go on from the last one asked of this element.
    ViewCursor& cursor = m_childCursors[node.internal_object()];
    int nPlace = 0;
    pugi::xml_node view = node.child(kView);
    if (cursor.view && cursor.nPlace <= nIndex)
    {
        nPlace = cursor.nPlace;
        view = cursor.view;
    }
    for (; view && nPlace < nIndex; ++nPlace)
        view = view.next_sibling(kView);
    // A place past the end leaves the cursor where it was, so a later in-order call can still
    // resume from it.
    if (view)
    {
        cursor.nPlace = nPlace;
        cursor.view = view;
    }
    return view;
}

// Gives the first CViewContainer at or after place nIndex among node's direct views. A negative
// nIndex starts from the first view.
pugi::xml_node CZQXMLParser::getViewSubViewControllerNode(pugi::xml_node node, int nIndex) const
{
    int nPlace = 0;
    for (pugi::xml_node view : node.children(kView))
        if (nPlace++ >= nIndex && keyIs(view, "class", "CViewContainer"))
            return view;
    return pugi::xml_node();
}

pugi::xml_node CZQXMLParser::getTemplateSubViewNode(pugi::xml_node node, const char* pClassName,
                                                    const char* /*pCustomViewName*/,
                                                    const char* /*pSubController*/) const
{
    // Only direct child views are searched. The first one whose class matches is returned.
    for (pugi::xml_node view : node.children(kView))
        if (keyIs(view, "class", pClassName))
            return view;
    return pugi::xml_node();
}

int CZQXMLParser::getControlTypeCount(const char* pClassName, pugi::xml_node node) const
{
    return countViews(pClassName, node, 1);
}

int CZQXMLParser::getControlTypeCount(const char* pClassName) const
{
    int nCount = 0;
    walk(m_document, nullptr, kTemplate,
         [&](pugi::xml_node node)
         {
             nCount += countViews(pClassName, node, 1);
             return false;
         });
    return nCount;
}

pugi::xml_node CZQXMLParser::getVSTGUIDescNode() const
{
    return m_document.child(kRoot);
}

// ---------------------------------------------------------------------------------------------
// Attributes of one element

const char* CZQXMLParser::getAttribute(pugi::xml_node node, const char* pName) const
{
    return attributeText(node, pName);
}

bool CZQXMLParser::setAttribute(pugi::xml_node node, const char* pName, const char* pValue)
{
    // Indexes are dropped even when the call fails, because a changed name, path or tag attribute
    // would leave the lookups pointing at old keys.
    forgetIndexes();
    if (!node || !pName || !*pName)
        return false;
    pugi::xml_attribute attribute = node.attribute(pName);
    // A missing attribute is appended, so it goes after the element's existing attributes.
    if (!attribute)
        attribute = node.append_attribute(pName);
    return attribute.set_value(orEmpty(pValue));
}

int CZQXMLParser::getAttributeCount(pugi::xml_node node) const
{
    int nCount = 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
        ++nCount;
    return nCount;
}

const char* CZQXMLParser::getAttributeName(pugi::xml_node node, int nIndex) const
{
    pugi::xml_attribute attribute = attributeAt(node, nIndex);
    return attribute ? attribute.name() : nullptr;
}

const char* CZQXMLParser::getAttributeValue(pugi::xml_node node, int nIndex) const
{
    pugi::xml_attribute attribute = attributeAt(node, nIndex);
    return attribute ? attribute.value() : nullptr;
}

bool CZQXMLParser::getAttributeValueNamePair(pugi::xml_node node, int nIndex, std::string& name,
                                             std::string& value) const
{
    pugi::xml_attribute attribute = attributeAt(node, nIndex);
    name = attribute ? attribute.name() : kEmptyText;
    value = attribute ? attribute.value() : kEmptyText;
    return static_cast<bool>(attribute);
}

// ---------------------------------------------------------------------------------------------
// The custom section

const char* CZQXMLParser::getCustomAttribute(const char* pName,
                                             pugi::xml_node& attributesNode) const
{
    // An attribute that is present but empty counts as absent, so the walk goes on to later
    // "attributes" elements and later custom sections.
    attributesNode =
        walk(m_document, "custom", "attributes",
             [&](pugi::xml_node attributes) { return *attributeText(attributes, pName) != '\0'; });
    return attributesNode ? attributeText(attributesNode, pName) : nullptr;
}

bool CZQXMLParser::setCustomAttribute(const char* pName, const char* pValue)
{
    forgetIndexes();
    // Only the first custom section over all roots is edited. Without one, nothing is created and
    // the call fails.
    pugi::xml_node custom = firstSection(m_document, "custom");
    if (!custom)
        return false;
    for (pugi::xml_node attributes : custom.children("attributes"))
        if (*attributeText(attributes, pName) != '\0')
            return setAttribute(attributes, pName, pValue);
    // Onto the first "attributes" element, where getCustomAttribute looks.
    pugi::xml_node first = custom.child("attributes");
    if (!first)
        first = custom.append_child("attributes");
    return setAttribute(first, pName, pValue);
}

pugi::xml_node CZQXMLParser::getCustomNode() const
{
    return firstSection(m_document, "custom");
}

// ---------------------------------------------------------------------------------------------
// Editing

bool CZQXMLParser::addBitmap(const char* pName, const char* pPath)
{
    // New elements go at the end of the first section of their kind. A name that already exists is
    // added again, and key lookups keep answering with the earlier element.
    forgetIndexes();
    pugi::xml_node bitmaps = firstSection(m_document, "bitmaps");
    if (!bitmaps)
        return false;
    pugi::xml_node bitmap = bitmaps.append_child("bitmap");
    bitmap.append_attribute("name").set_value(orEmpty(pName));
    bitmap.append_attribute("path").set_value(orEmpty(pPath));
    return true;
}

bool CZQXMLParser::addColor(const char* pName, const char* pRGBA)
{
    forgetIndexes();
    pugi::xml_node colors = firstSection(m_document, "colors");
    if (!colors)
        return false;
    pugi::xml_node color = colors.append_child("color");
    color.append_attribute("name").set_value(orEmpty(pName));
    color.append_attribute("rgba").set_value(orEmpty(pRGBA));
    return true;
}

pugi::xml_node CZQXMLParser::addFont(const char* pName, const char* pSize, const char* pBold,
                                     const char* pItalic)
{
    forgetIndexes();
    pugi::xml_node fonts = firstSection(m_document, "fonts");
    if (!fonts)
        return pugi::xml_node();
    pugi::xml_node font = fonts.append_child("font");
    // The given name is written both as the font's name and as its font-name.
    font.append_attribute("bold").set_value(orEmpty(pBold));
    font.append_attribute("font-name").set_value(orEmpty(pName));
    font.append_attribute("italic").set_value(orEmpty(pItalic));
    font.append_attribute("name").set_value(orEmpty(pName));
    font.append_attribute("size").set_value(orEmpty(pSize));
    return font;
}

bool CZQXMLParser::addTag(std::string name, std::string tag)
{
    // An existing name makes this a success without any change, and before the indexes are
    // dropped, since hasTag itself builds the name index.
    if (hasTag(name.c_str()))
        return true;
    forgetIndexes();
    // The tag is appended to every root that has a control-tags section. If none has one, nothing
    // is added but the call still reports success.
    for (pugi::xml_node root : m_document.children(kRoot))
    {
        pugi::xml_node tags = root.child("control-tags");
        if (!tags)
            continue;
        pugi::xml_node element = tags.append_child("control-tag");
        element.append_attribute("name").set_value(name.c_str());
        element.append_attribute("tag").set_value(tag.c_str());
    }
    return true;
}

bool CZQXMLParser::setBitmapTiled(const char* pName, bool bTiled, const char* pOffsets)
{
    pugi::xml_node bitmap = findByKey(kBitmapByName, pName);
    if (!bitmap)
        return false;
    // Unlike the other setters, this drops the indexes itself, because the removal path does not
    // go through setAttribute.
    forgetIndexes();
    if (bTiled)
        setAttribute(bitmap, "nineparttiled-offsets", pOffsets);
    else
        bitmap.remove_attribute("nineparttiled-offsets");
    return true;
}

bool CZQXMLParser::setTVXBitmapType(const char* pName, const char* pType)
{
    pugi::xml_node bitmap = findByKey(kBitmapByName, pName);
    if (!bitmap)
        return false;
    // setAttribute drops the indexes, and with them the bitmap's index entry. The bitmap node
    // found above stays valid, because it lives in the tree, not in the index.
    setAttribute(bitmap, "tvxtype", pType);
    return true;
}

// Which tags are "base" tags is not settled, so every control-tag goes, whatever its number.
void CZQXMLParser::clearBaseTags()
{
    forgetIndexes();
    for (pugi::xml_node root : m_document.children(kRoot))
        for (pugi::xml_node tags : root.children("control-tags"))
        {
            pugi::xml_node tag = tags.child("control-tag");
            // Only elements named control-tag are removed. Other children of the section stay.
            while (tag)
            {
                // Take the next one before this one goes.
                pugi::xml_node next = tag.next_sibling("control-tag");
                tags.remove_child(tag);
                tag = next;
            }
        }
}
