// tvx-host editor on the AAX deliverable: one script on both deliverables gives the same window
// and the same values, and the AAX host sees the clicks and drags offered to it, with the
// modifier keys, and takes them or passes them on as told.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bundle_variant.h"
#include "host_run.h"
#include "temp_folder.h"

namespace
{

constexpr int kWetKnobX = 690, kWetKnobY = 298; // centre of the "Wet" knob
constexpr int kBoostX = 742, kBoostY = 426;     // centre of the "Boost" switch
constexpr int kFasterX = 786, kFasterY = 514;   // centre of the "Faster" button

std::string slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : lines(text))
        if (line.compare(0, prefix.size(), prefix) == 0)
            result.push_back(line);
    return result;
}

class AaxEditorCli : public ::testing::Test
{
protected:
    // Runs a script on a bundle; stdout in out, stderr in err.
    int script(const std::string& text, const std::string& bundle)
    {
        const HostRun result =
            runHost({"editor", bundle, "--script", folder.write("script", text)});
        out = result.out;
        err = result.err;
        return result.code;
    }

    const TempFolder folder{"tvx-aax-editor-cli-"};
    std::string out, err;
};

TEST_F(AaxEditorCli, OneScriptGivesTheSameWindowAndValuesOnBothDeliverables)
{
    // A drag, a click on the switch, a click on an assignable button, host changes of a plain
    // value that the AAX parameters keep to three decimals, and ticks for the swing and meters.
    const std::string body = "open\ntick 3\n"
                             "drag " +
                             std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY) + " " +
                             std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY - 37) +
                             " 7\n"
                             "click " +
                             std::to_string(kBoostX) + " " + std::to_string(kBoostY) +
                             "\n"
                             "click " +
                             std::to_string(kFasterX) + " " + std::to_string(kFasterY) +
                             "\n"
                             "set Dry=0.7\nset Distance=123.4567\ntick 5\n"
                             "get Length\nget Distance\nget Wet\nget Dry\nget Boost\n";
    ASSERT_EQ(0, script(body + "png " + folder.file("au.png") + "\n", TVX_AU_BUNDLE)) << err;
    const std::vector<std::string> auValues = linesStartingWith(out, "value ");
    ASSERT_EQ(0, script(body + "png " + folder.file("aax.png") + "\n", TVX_AAX_BUNDLE)) << err;
    const std::vector<std::string> aaxValues = linesStartingWith(out, "value ");

    ASSERT_EQ(5u, auValues.size());
    ASSERT_EQ(auValues.size(), aaxValues.size());
    for (size_t i = 0; i < auValues.size(); ++i)
    {
        SCOPED_TRACE(auValues[i] + " / " + aaxValues[i]);
        std::istringstream au(auValues[i]), aax(aaxValues[i]);
        std::string word, auName, aaxName;
        double auValue = 0, aaxValue = 0;
        au >> word >> auName >> auValue;
        aax >> word >> aaxName >> aaxValue;
        EXPECT_EQ(auName, aaxName);
        EXPECT_NEAR(auValue, aaxValue, 0.001);
    }
    EXPECT_EQ("value Boost 1", aaxValues[4]);
    const std::string auPicture = slurp(folder.file("au.png"));
    ASSERT_FALSE(auPicture.empty());
    EXPECT_TRUE(auPicture == slurp(folder.file("aax.png")));
}

TEST_F(AaxEditorCli, ClicksAndDragsAreOfferedWithTheModifierKeys)
{
    const std::string knob = std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY);
    struct Case
    {
        const char* what;
        std::string commands;
        std::vector<std::string> expected; // the lines of the mouse commands
    };
    const Case cases[] = {
        {"the host takes the click",
         "handoff 0\nmodifiers 0x4\nclick " + knob + " shift cmd\n",
         {"offer down Wet 0xD"}},
        {"the host passes the click on",
         "handoff -20009\nclick " + knob + "\n",
         {"offer down Wet 0x0", "begin Wet", "end Wet"}},
        {"control", "handoff 0\nclick " + knob + " ctrl\n", {"offer down Wet 0x2"}},
        {"a drag the host passes on",
         "drag " + knob + " " + std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY - 5) +
             " 1\n",
         {"offer down Wet 0x0", "begin Wet", "offer drag Wet 0x0", "set Wet 1.05", "end Wet"}},
        {"an assignable button is never offered",
         "handoff 0\nclick " + std::to_string(kFasterX) + " " + std::to_string(kFasterY) + "\n",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, script("open\n" + c.commands, TVX_AAX_BUNDLE)) << err;
        std::vector<std::string> events = lines(out);
        ASSERT_FALSE(events.empty());
        events.erase(events.begin()); // size W H
        EXPECT_EQ(c.expected, events);
    }
}

TEST_F(AaxEditorCli, BadHandoffAndModifierArgumentsAreRefused)
{
    for (const char* bad : {"handoff x\n", "handoff\n", "modifiers -1\n", "modifiers 0x1FFFFFFFF\n",
                            "modifiers 9z\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(1, script(std::string("open\n") + bad, TVX_AAX_BUNDLE));
        EXPECT_NE(std::string::npos, err.find("line 2"));
    }
}

// A gesture ends wherever the button goes up, and when the script ends with it held: the host
// closes its window and prints the end as any other.
TEST_F(AaxEditorCli, EveryGestureEndsOnBothDeliverables)
{
    const std::string knob = std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY);
    const std::string above = std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY - 20);
    struct Row
    {
        const char* what;
        std::string script;
    } rows[] = {
        {"released far below", "down " + knob + "\nmove " + above + "\nup 690 1e6\ntick 1\n"},
        {"released far to the left", "down " + knob + "\nmove " + above + "\nup -1e300 298\n"},
        {"dragged far above", "drag " + knob + " 690 -100000 3\ntick 1\n"},
        {"held when the script ends", "down " + knob + "\nmove " + above + "\n"},
        {"held when the script ends, outside", "down " + knob + "\nmove 99999 -99999\n"},
    };
    for (const char* bundle : {TVX_AU_BUNDLE, TVX_AAX_BUNDLE})
        for (const Row& r : rows)
        {
            SCOPED_TRACE(std::string(bundle) + ": " + r.what);
            ASSERT_EQ(0, script("open\n" + r.script, bundle)) << err;
            EXPECT_EQ(linesStartingWith(out, "begin Wet").size(), 1u) << out;
            EXPECT_EQ(linesStartingWith(out, "end Wet").size(), 1u) << out;
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(lines(out).back(), "end Wet") << out;
        }
}

// One limit for the window on both deliverables, the host view's: what it cannot show is
// refused with the size, and an editor that does not open is explained from the bundle.
TEST_F(AaxEditorCli, WindowsTheHostCannotShowGetOneAnswerOnBothDeliverables)
{
    struct Row
    {
        const char* what;
        const char* size;        // the template's size, or null
        const char* description; // the whole description, or null
        int code;
        const char* result; // the first line of stdout, or of stderr after "tvx-host: line 1: "
    } rows[] = {
        {"the widest window the view holds", "8192, 600", nullptr, 0, "size 8192 600"},
        {"one pixel wider", "8193, 600", nullptr, 1,
         "the editor reported a size the host cannot show (8193 x 600)"},
        {"what the editor takes but the view cannot hold", "16384, 100", nullptr, 1,
         "the editor reported a size the host cannot show (16384 x 100)"},
        {"what the editor refuses", "100000, 100000", nullptr, 1, "the plug-in opened no editor"},
        {"no size", "0, 0", nullptr, 1, "the plug-in opened no editor"},
        {"no description", nullptr, "", 1,
         "the plug-in opened no editor: Contents/Resources/Tavrix.uidesc is missing"},
        {"a description that does not parse", nullptr,
         "<vstgui-ui-description>\n<template name=\"Editor\" size=\"960, 680\">\n"
         "</vstgui-ui-description>\n",
         1,
         "the plug-in opened no editor: Contents/Resources/Tavrix.uidesc does not parse: "
         "Start-end tags mismatch at offset 67"},
    };
    for (const char* bundle : {TVX_AU_BUNDLE, TVX_AAX_BUNDLE})
    {
        BundleVariant variant(bundle);
        const std::string text = variant.read("Tavrix.uidesc");
        const std::string from = "size=\"960, 680\"";
        ASSERT_NE(text.find(from), std::string::npos);
        for (const Row& r : rows)
        {
            SCOPED_TRACE(std::string(bundle) + ": " + r.what);
            std::string changed = text;
            if (r.size)
                changed.replace(changed.find(from), from.size(),
                                std::string("size=\"") + r.size + "\"");
            if (r.description && !*r.description)
                variant.remove("Tavrix.uidesc");
            else
                variant.write("Tavrix.uidesc", r.description ? r.description : changed);
            EXPECT_EQ(r.code, script("open\ntick 2\n", variant.path));
            if (r.code == 0)
            {
                ASSERT_FALSE(out.empty()) << err;
                EXPECT_EQ(lines(out).front(), r.result);
                continue;
            }
            EXPECT_EQ(out, "");
            ASSERT_FALSE(err.empty());
            EXPECT_EQ(lines(err).front(), std::string("tvx-host: line 1: ") + r.result);
        }
    }
}

} // namespace
