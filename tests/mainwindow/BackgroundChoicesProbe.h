#pragma once
// The background choices' own state as the tests read and set it. The
// choices keep it to themselves; the window reaches them through their
// operations only.
#include "mainwindow/panels/BackgroundChoicesUnit.h"

#include <memory>

class BackgroundChoicesProbe
{
public:
    explicit BackgroundChoicesProbe(TBackgroundChoices *choices) : m_choices(choices) {}
    explicit BackgroundChoicesProbe(const std::unique_ptr<TBackgroundChoices> &choices) : m_choices(choices.get()) {}

    int &CommonBgIndex() const { return m_choices->m_commonBgIndex; }
    QString &PendingCommonBgFile() const { return m_choices->m_pendingCommonBgFile; }
    int &SlideBgAppliedIndex() const { return m_choices->m_slideBgApplied.Index; }
    bool &SlideBgAppliedAspect() const { return m_choices->m_slideBgApplied.AspectLock; }
    const QList<QIcon> &PngILButtBackGr() const { return m_choices->m_buttonPictures; }

private:
    TBackgroundChoices *m_choices;
};
