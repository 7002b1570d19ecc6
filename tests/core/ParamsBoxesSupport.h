#pragma once
// The settings store's host as the program installs it: what the store cannot
// read or write is shown in a box (answered by a ScopedMessageBoxRecorder).
#include "core/ParamsUnit.h"
#include "platform/MessageBoxUnit.h"

class TParamsBoxes final : public TParamsHost
{
public:
    void ParamsError(const TParamsError &error) override { ShowMessageBox(error.Text, error.Caption, error.Kind); }
};
