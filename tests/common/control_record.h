#pragma once

// One builder of control records for the test plug-ins: the fields a test names, at a list index;
// every other field keeps the record's default.

#include <cstdint>

#include "pluginobjects.h"

struct ControlRecord
{
    uint32_t ctrlType = kCtrlContinuous;
    uint32_t controlID = 0;
    const char* name = "";
    uint32_t dataType = kDataFloat;
    float min = 0.0f;
    float max = 1.0f;
    const char* units = "";
    const char* enumList = "";
};

// The texts are copied when the record is appended to a control list.
inline CUICtrl makeControlRecord(const ControlRecord& fields, int32_t nListIndex)
{
    CUICtrl c;
    c.uCtrlType = fields.ctrlType;
    c.uControlID = fields.controlID;
    c.uDataType = fields.dataType;
    c.fDisplayMin = fields.min;
    c.fDisplayMax = fields.max;
    c.pName = fields.name;
    c.pUnits = fields.units;
    c.pEnumList = fields.enumList;
    c.nListIndex = nListIndex;
    return c;
}
