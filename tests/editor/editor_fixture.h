#pragma once

// Shared pieces of the editor tests: a probe plug-in that records its GUI messages and can
// supply custom views, descriptions written into a temporary folder, bitmaps made on the fly,
// and an editor opened on an offscreen host view over a parameter store.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <vstgui/standin.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TVXSwitchView.h"
#include "TvxVSTEditor.h"
#include "editor_bundle.h"
#include "image_folder.h"
#include "parameter_store.h"
#include "plugin.h"

namespace editor_test
{

using namespace VSTGUI;

// A view that counts the live instances of its kind, so a test sees when it is released.
class LiveView : public CView
{
public:
    explicit LiveView(const CRect& r)
        : CView(r)
    {
        ++alive;
    }
    ~LiveView() override { --alive; }
    static inline int alive = 0;
};

class LiveContainer : public CViewContainer
{
public:
    explicit LiveContainer(const CRect& r)
        : CViewContainer(r)
    {
        ++alive;
    }
    ~LiveContainer() override { --alive; }
    static inline int alive = 0;
};

// What a custom-view request carried, copied.
struct Request
{
    std::string name, bitmap, handleBitmap, offBitmap, orientation;
    int32_t tag = 0;
    VSTGUIRECT rect{};
    int32_t offsetX = 0, offsetY = 0;
    bool hasBackColor = false;
    CColor backColor;
    int32_t frameWidth = 0, heightOfOneImage = 0, subPixmaps = 0;
    bool roundRect = false, noFrame = false;
    void* editor = nullptr;
    void* parent = nullptr;
};

// A plug-in with a few float controls that records every showGUI message and answers custom
// view requests from a table of makers.
class ProbePlugIn : public CPlugIn
{
public:
    explicit ProbePlugIn(int nControls = 3)
    {
        m_fValues.assign(static_cast<size_t>(nControls), 0.0f);
        for (int i = 0; i < nControls; ++i)
        {
            CUICtrl c;
            c.uControlID = static_cast<uint32_t>(100 + i);
            c.uCtrlType = kCtrlContinuous;
            c.uDataType = kDataFloat;
            c.fDisplayMax = 1.0f;
            c.nListIndex = i;
            c.pFloatVariable = &m_fValues[static_cast<size_t>(i)];
            m_UIControlList.append(c);
        }
        createControlTables();
    }

    void* showGUI(VSTGUI_VIEW_INFO* pInfo) override
    {
        if (!pInfo)
            return nullptr;
        messages.push_back(pInfo->uMessage);
        if (pInfo->uMessage != kGUITimerPing)
            editors.push_back(pInfo->pEditor);
        if (pInfo->uMessage == kGUIClosing)
            liveViewsAtClose = LiveView::alive + LiveContainer::alive;
        if (pInfo->uMessage == kGUICustomView)
        {
            Request r;
            r.name = pInfo->pCustomViewName;
            r.bitmap = pInfo->pBitmapFileName;
            r.handleBitmap = pInfo->pHandleBitmapFileName;
            r.offBitmap = pInfo->pOffBitmapFileName;
            r.orientation = pInfo->pOrientation;
            r.tag = pInfo->nControlTag;
            r.rect = pInfo->rect;
            r.offsetX = pInfo->nOffsetX;
            r.offsetY = pInfo->nOffsetY;
            r.hasBackColor = pInfo->pBackColor != nullptr;
            if (pInfo->pBackColor)
                r.backColor = *pInfo->pBackColor;
            r.frameWidth = pInfo->nFrameWidth;
            r.heightOfOneImage = pInfo->nHeightOfOneImage;
            r.subPixmaps = pInfo->nSubPixmaps;
            r.roundRect = pInfo->bStyleRoundRect;
            r.noFrame = pInfo->bStyleNoFrame;
            r.editor = pInfo->pEditor;
            r.parent = pInfo->pParent;
            requests.push_back(r);
            auto maker = makers.find(r.name);
            if (maker != makers.end())
                return maker->second(CRect(r.rect.left, r.rect.top, r.rect.right, r.rect.bottom));
            return nullptr;
        }
        return CPlugIn::showGUI(pInfo);
    }

    int count(uint32_t uMessage) const
    {
        int n = 0;
        for (uint32_t m : messages)
            n += m == uMessage ? 1 : 0;
        return n;
    }

    std::vector<float> m_fValues;
    std::vector<uint32_t> messages;
    std::vector<void*> editors; // of every message but the timer's
    std::vector<Request> requests;
    std::map<std::string, std::function<CView*(const CRect&)>> makers;
    int liveViewsAtClose = -1;
};

// A whole description: sections, then the template "Editor" with its attributes and views, then
// further templates.
inline std::string description(const std::string& editorViews,
                               const std::string& editorAttributes = R"(size="400, 300")",
                               const std::string& sections = "", const std::string& templates = "")
{
    return "<vstgui-ui-description version=\"1\">\n" + sections + "\n<template name=\"Editor\" " +
           editorAttributes + ">\n" + editorViews + "\n</template>\n" + templates +
           "\n</vstgui-ui-description>\n";
}

class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LiveView::alive = 0;
        LiveContainer::alive = 0;
        view = std::make_unique<hostview::HostView>(400, 300);
        store = std::make_unique<ParameterStore>(plugIn().getControlCount() + 2);
        editor = std::make_unique<CTvxVSTEditor>();
    }

    void TearDown() override
    {
        if (editor)
            editor->close();
        editor.reset();
        store.reset();
        view.reset();
    }

    virtual CPlugIn& plugIn() { return probe; }

    // A fresh editor in place of the current one, which is closed first (as a binding does).
    void renewEditor()
    {
        editor->close();
        editor = std::make_unique<CTvxVSTEditor>();
    }

    // Writes the description and opens the editor on it; the host view takes the editor's size.
    bool open(const std::string& text)
    {
        const std::string path = folder.write("Tavrix.uidesc", text);
        const bool opened =
            editor->open(view->nativeHandle(), &plugIn(), path.c_str(), store->unit());
        if (opened)
        {
            float w = 0, h = 0;
            editor->getSize(w, h);
            view->setSize(static_cast<int>(w), static_cast<int>(h));
        }
        return opened;
    }

    bool openViews(const std::string& views, const std::string& sections = "",
                   const std::string& templates = "")
    {
        return open(description(views, R"(size="400, 300")", sections, templates));
    }

    // Driven time: n timer periods of 50 ms, the host view brought up to date after each.
    void tick(int n = 1) { tickView(*view, n); }

    CFrame* frame() const { return editor->getFrame(); }

    // The frame's child at index, or a child of a child along a path of indices.
    CView* child(std::initializer_list<uint32_t> path) const
    {
        CView* v = frame();
        for (uint32_t i : path)
        {
            auto* c = dynamic_cast<CViewContainer*>(v);
            if (!c || i >= c->getNbViews())
                return nullptr;
            v = c->getView(i);
        }
        return v;
    }

    // The descriptions and the bitmaps' resource folder, removed at the end.
    ImageFolder folder{"editor-test-"};
    ProbePlugIn probe;
    std::unique_ptr<hostview::HostView> view;
    std::unique_ptr<ParameterStore> store;
    std::unique_ptr<CTvxVSTEditor> editor;
};

} // namespace editor_test
