#pragma once

// Cases the tests of both bindings share: the three ways the probe answers the own-GUI messages,
// what a binding does for each when it opens and closes its window, and the record it sends with
// message 6; and the control map a binding hands its editor for probes of given control types.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "probe_effect.h"

struct OwnGUICase
{
    const char* name;
    ProbeSetup::OwnGUI ownGUI;
    bool editor; // the framework editor opens; otherwise the plug-in's own window
    // ProbeEffect::windowMessages at the opening and at the close.
    std::vector<uint32_t> opening, closing;
};

// A refused own GUI gets the framework editor, and its close both sends message 7 (message 5
// still says there is an own GUI) and closes the editor.
inline std::vector<OwnGUICase> ownGUICases()
{
    return {
        {"no own GUI", ProbeSetup::kNoOwnGUI, true, {5, 0}, {5, 1}},
        {"own GUI refused", ProbeSetup::kOwnGUIRefused, true, {5, 6, 0}, {5, 7, 1}},
        {"own GUI opens", ProbeSetup::kOwnGUIOpens, false, {5, 6}, {5, 7}},
    };
}

// The message-6 record, when one came: the host's view as a Cocoa view, the binding's own
// interface (the Audio Unit instance or the AAX parameters, the other null), no size yet.
inline void expectOpenOwnGUIRecord(const ProbeEffect& plugIn, void* pWindow, void* pAUInstance,
                                   void* pAAXParameters)
{
    const VSTGUI_VIEW_INFO* six = plugIn.firstMessage(kGUIOpenOwnGUI);
    if (!six)
        return;
    EXPECT_EQ(six->pWindow, pWindow);
    EXPECT_EQ(six->uWindowKind, 2u);
    EXPECT_EQ(six->pAUInstance, pAUInstance);
    EXPECT_EQ(six->pAAXParameters, pAAXParameters);
    EXPECT_TRUE(six->bHasOwnGUI);
    EXPECT_EQ(six->nGUIWidth, 0);
    EXPECT_EQ(six->nGUIHeight, 0);
}

struct ControlMapCase
{
    const char* name;
    std::vector<uint32_t> types; // ProbeSetup::ofTypes
    std::vector<uint32_t> map;
};

// The map lists the controls of types 100, 102, 103, 104 and 106, in list order.
inline std::vector<ControlMapCase> controlMapCases()
{
    return {
        {"meters and item lists are bound", {100, 100, 103, 105, 102}, {0, 1, 2, 4}},
        {"the two further bound types", {104, 101, 106}, {0, 2}},
        {"nothing bound", {105}, {}},
    };
}

// The editor's copy of the control map (either flavour of the editor).
template <class Editor>
void expectControlMap(const Editor& editor, const std::vector<uint32_t>& map)
{
    ASSERT_EQ(editor.m_nControlMapCount, static_cast<int32_t>(map.size()));
    EXPECT_EQ(editor.m_pControlMap == nullptr, map.empty());
    for (size_t i = 0; i < map.size(); ++i)
        EXPECT_EQ(editor.m_pControlMap[i], map[i]) << "entry " << i;
}
