#pragma once
// What the main window's tests share: the sample slide template in the data
// folder, which every display style lays its text out with, a settings store
// beside it, whether every module of the catalogue can be searched, a field
// typed into key by key, the commands a window posts to itself, caught, and
// its message tables put back after a language rewrote them.
#include "core/CoreMessagesUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "mainwindow/window/Main.h"
#include "modules/ModuleItemUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/PostedCommand.h"
#include "tests/mainwindow/MainFormAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

inline bool InstallSampleTemplate()
{
    return QDir().mkpath(DataFolder + QStringLiteral("Templates")) &&
           QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"),
                       DataFolder + QStringLiteral("Templates/Default.sch"));
}

// The sample template and a settings store for a first monitor of that size
// in the test's data folder; the store is the program's (Params) until the
// test takes it back. Null when the template could not be copied.
inline std::unique_ptr<TParams> InstallSampleSettings(const QSize &firstMonitor)
{
    InstallAnimSchemeFactory();
    if (!InstallSampleTemplate())
        return nullptr;
    auto params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), firstMonitor);
    Params = params.get();
    return params;
}

// The window's message tables as they were when it was made, put back when it
// goes: a loaded language rewrites them in place, and the tests that run after
// (in whatever order) expect the built-in texts.
class SavedWindowTexts
{
public:
    SavedWindowTexts() = default;
    SavedWindowTexts(const SavedWindowTexts &) = delete;
    SavedWindowTexts &operator=(const SavedWindowTexts &) = delete;
    ~SavedWindowTexts()
    {
        MainTextMessages = m_texts;
        MainErrorMessages = m_errors;
        ObjTypeNames = m_objectTypes;
        SchemeMessages = m_scheme;
        HelpersMessages = m_helpers;
        BranchGroupNames() = m_groups;
        StartupMessages = m_startup;
        FileErrorMessages = m_fileErrors;
        PublishFileErrorTexts();
    }

private:
    const QStringList m_texts = MainTextMessages, m_errors = MainErrorMessages, m_objectTypes = ObjTypeNames,
                      m_scheme = SchemeMessages, m_helpers = HelpersMessages, m_groups = BranchGroupNames(),
                      m_startup = StartupMessages, m_fileErrors = FileErrorMessages;
};

// Every module of the window's lists has its current word index and search thread.
inline bool AllModulesSearchable(TMainForm &form)
{
    for (TClassesList<TModuleItem> *list : Inside(form).IndexHost->IndexModuleLists())
        for (const TModuleItem *item : *list)
            if (item->NeedsIndex || !item->Searchable || !item->SearchThread)
                return false;
    return true;
}

// A left button pressed and released at `pos` of the widget (a list's viewport).
inline void sendClick(QWidget *widget, const QPoint &pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

inline void sendKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The field emptied and the keys typed into it, one by one, as the operator does.
inline void retype(QLineEdit *edit, const QString &keys)
{
    edit->selectAll();
    sendKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    for (const QChar c : keys) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : (c.isLetter() ? Qt::Key_A : Qt::Key_Space);
        sendKey(edit, key, QString(c));
    }
}

// Catches the commands posted to the window instead of running them.
class PostedCommands : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const TPostedCommand *command = AsPostedCommand(event)) {
            commands.append(command->Command());
            return true;
        }
        return false;
    }
    QList<int> commands;
};
