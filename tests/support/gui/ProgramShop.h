#pragma once

#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/StationSettings.h"

#include <QStringList>

// A shop as the program runs it, for tests that open its windows: the
// database and the station settings installed as the program's, the scripted
// prompt, and the administrator logged in with every right.
struct ProgramShop
{
    TestShop shop;
    smpos::StationSettings settings;
    ScriptedPrompt prompt;

    ProgramShop();
    ~ProgramShop();
    ProgramShop(const ProgramShop &) = delete;
    ProgramShop &operator=(const ProgramShop &) = delete;

    // Every right an operator can hold.
    static QStringList everyRight();
};
