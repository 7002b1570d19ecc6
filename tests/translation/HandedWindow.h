#pragma once
// A started main window handed to the translation editor's form factory, as
// the program hands its own over once it stands, and taken back when this
// goes (before the window).
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "translation/FormFactoryUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"

class HandedWindow
{
public:
    explicit HandedWindow(TMainForm &form)
    {
        SetTranslatedWindow({&form, Inside(form).BackgroundChoices.get(), Inside(form).SettingsHost.get()});
    }
    ~HandedWindow() { SetTranslatedWindow({}); }
    HandedWindow(const HandedWindow &) = delete;
    HandedWindow &operator=(const HandedWindow &) = delete;
};
