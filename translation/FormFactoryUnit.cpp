/*
 * Turns a position in the translation editor's selector into a window whose texts can be listed.
 * SetTranslatedWindow keeps one shared copy of what the main window lends, and
 * CreateFormForTranslation reads it at each call, so the handover has to come first for the main
 * window and its pickers. The cases go by position in the name list, so the two must be changed
 * together. Windows that already have an owner are returned as they are; the rest are made new and
 * left to the caller to free.
 */
#include "translation/FormFactoryUnit.h"

#include "core/AboutUnit.h"
#include "core/TextNotFoundUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "plugins/ImportSongsDialogUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "translation/LocalizeTranslateUnit.h"

namespace {

TTranslatedWindow HandedOver;

// The browser window of one of the main window's background pickers, made
// when it is not there yet; it belongs to the picker. None without a main
// window.
QWidget *pickerForm(TDIBFlowImages *(TBackgroundChoices::*picker)() const)
{
    // The member pointer picks the slide or the common picker, so the same null checks serve both.
    TBackgroundChoices *backgrounds = HandedOver.Backgrounds;
    if (!backgrounds || !(backgrounds->*picker)())
        return nullptr;
    return (backgrounds->*picker)()->GetDIBFlowImagesForm();
}

// A new window under its design name, which another window of its class may
// hold already.
QWidget *named(QWidget *form, const QString &name)
{
    if (form)
        form->setObjectName(name);
    return form;
}

} // namespace

void SetTranslatedWindow(const TTranslatedWindow &window)
{
    HandedOver = window;
}

const QStringList &TranslatableFormNames()
{
    static const QStringList names = {
        QStringLiteral("MainForm"),          QStringLiteral("SettingsForm"),
        QStringLiteral("SlideConstructorForm"), QStringLiteral("LocalizeForm"),
        QStringLiteral("SongEditNameForm"),  QStringLiteral("SongEditChunkForm"),
        QStringLiteral("TextNotFoundForm"),  QStringLiteral("AboutBoxForm"),
        QStringLiteral("SongColorsetForm"),  QStringLiteral("ImportSongsDialogForm"),
        QStringLiteral("FontExtSettForm"),   QStringLiteral("DIBFISlideBGForm"),
        QStringLiteral("DIBFICommonBGForm"),
    };
    return names;
}

QWidget *CreateFormForTranslation(int index, bool &callerFrees)
{
    // Cleared first, because the cases that return directly lend a window that somebody else owns.
    callerFrees = false;
    QWidget *form = nullptr;
    switch (index) {
    case 0:
        return HandedOver.Window;
    case 1:
        form = new TSettingsForm(HandedOver.Settings);
        break;
    case 2:
        form = new TSlideConstructorForm;
        break;
    case 3:
        form = named(new TLocalizeTranslateForm, LocalizeTranslateFormName);
        break;
    case 4:
        form = new TSongEditNameForm;
        break;
    case 5:
        form = named(new TSongEditChunkForm(nullptr), QStringLiteral("SongEditChunkForm"));
        break;
    case 6:
        form = new TTextNotFoundForm;
        break;
    case 7:
        form = new TAboutBox;
        break;
    case 8:
        form = new TSongColorsetForm;
        break;
    case 9:
        form = new TImportSongsDialogForm;
        break;
    case 10:
        // A window that exists apart from this call, so it is lent and callerFrees stays false.
        return FontExtSettForm;
    case 11:
        return pickerForm(&TBackgroundChoices::SlidePicker);
    case 12:
        return pickerForm(&TBackgroundChoices::CommonPicker);
    default:
        return nullptr;
    }
    // Only cases that made a window with new get here.
    callerFrees = form != nullptr;
    return form;
}
