#pragma once
// A song part standing alone, for the tests of the page's texts and rows.
#include "modules/ModuleItemUnit.h"

inline TSongChunk songPart(const QString &name, const QString &text)
{
    TSongChunk part;
    part.Name = name;
    part.Text = text;
    return part;
}
