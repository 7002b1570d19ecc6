#pragma once
// A search thread that answers only when the test says so (through
// `TMainForm::SearchDone`): it records what it was asked.
#include "modules/TSearhStringThreadUnit.h"

#include <QStringList>

class HeldSearchThread : public TSearchStringThread
{
public:
    HeldSearchThread() : TSearchStringThread(true, QString()) {}
    void Search(const QString &text) override { asked.append(text); }
    QStringList asked;
};
