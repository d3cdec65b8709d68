#pragma once
// Geometry of plug-in views.

struct AAX_Point
{
    float vert;
    float horz;
};

struct AAX_Rect
{
    float top;
    float left;
    float width;
    float height;
};
