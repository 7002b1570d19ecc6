// The settings dialog with a stand-in for the main window: what OK hands the
// window and in which order, nothing after Cancel, and the bottom panel
// following the loading of the host's module reader.
#include "core/ParamsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/settings/SettingsBasicUnit.h"
#include "mainwindow/settings/SettingsHotKeysUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/install/WindowModuleReaderUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/modules/BibleQtSamples.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What the dialog asks of the window, in order, with what the settings held
// at that moment.
class StandInSettingsHost : public TSettingsHost
{
public:
    // The reader is a member of the host, so the host has to outlive a dialog that was given this
    // pointer.
    TWindowModuleReader *ModuleReader() override { return &reader; }
    void SetAnimTimerFreq(int frequency) override { calls << QStringLiteral("rate %1").arg(frequency); }
    void SetOutputGeometry(int width, int height, int monitor) override
    {
        calls << QStringLiteral("geometry %1x%2 on %3").arg(width).arg(height).arg(monitor);
    }
    // Copies the key list at the moment of the call. Comparing Params->HotKeys after OK could not
    // tell whether the keys were stored before or after the window was asked to bind them.
    void ApplyHotKeys() override
    {
        calls << QStringLiteral("hot keys");
        hotKeysAtApply = Params->HotKeys;
    }
    // Reads the settings file during the call, which shows whether it was already written by then.
    // A file that cannot be opened leaves an empty array, and the test's search in it then fails.
    void RebuildModuleCatalogue() override
    {
        calls << QStringLiteral("catalogue from ") + reader.CurrentModuleFolder;
        QFile file(settingsPath);
        fileAtRebuild = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TWindowModuleReader reader{nullptr};
    QString settingsPath;
    // The four recording methods append to this one list, so it holds their order as well as their
    // arguments.
    QStringList calls;
    QStringList hotKeysAtApply;
    QByteArray fileAtRebuild;
};

class SettingsWithStandIn : public LocalizeEngineTest
{
protected:
    SettingsWithStandIn() : monitors({QRect(0, 0, 1600, 1000)}) {}

    // DataFolder is used right after the base SetUp, which therefore comes first. The global
    // Params has to point at the new object before a dialog is built or the host's ApplyHotKeys
    // reads it.
    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        InstallAnimSchemeFactory();
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        host.settingsPath = DataFolder + "Lumiscript.ini";
        // The message list is global and is put back in TearDown, so that a test cannot pass
        // changed texts on to the next one.
        savedTexts = SettingsTextMessages;
    }
    // The global pointer is cleared before its object is destroyed, so it does not dangle in
    // between; the base class goes last.
    void TearDown() override
    {
        SettingsTextMessages = savedTexts;
        Params = nullptr;
        params.reset();
        LocalizeEngineTest::TearDown();
    }

    // A module of one book in Modules/<name>/, enabled in the settings.
    void writeModule(const QString &name)
    {
        const QString folder = DataFolder + "Modules/" + name + "/";
        QStringList ini = {"BibleName = Библия " + name, "BibleShortName = " + name, "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "BookQty = 1"};
        ini += BibleQtSamples::bookLines("gen.htm", "Бытие", "Быт", 1);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on without
        // the module in its settings.
        ASSERT_TRUE(BibleQtSamples::writeBytes(folder + "bibleqt.ini", BibleQtSamples::textBytes(ini)));
        ASSERT_TRUE(BibleQtSamples::writeBytes(folder + "gen.htm",
                                               BibleQtSamples::textBytes({"<h4>1", "<p>1 В начале"})));
        // The path is stored relative to the data folder, while the reader is later given the full
        // one. The order of these calls matters: the first folder added is the one the catalogue
        // starts from.
        params->BiblePaths.Add("Modules/" + name + "/", true);
    }

    Monitors::TScopedMonitors monitors;
    std::unique_ptr<TParams> params;
    QStringList savedTexts;
    StandInSettingsHost host;
};

TEST_F(SettingsWithStandIn, OkHandsTheWindowEachPagesResultInTheDialogsOrder)
{
    writeModule("RST");
    writeModule("KJV");
    // Differs from the 1280 x 720 typed below, so the recorded geometry tells whether the window
    // got the size from before or after storing.
    params->OutScreenWidth = 1024;
    params->OutScreenHeight = 768;
    TSettingsForm dialog(&host);
    const int monitor = dialog.Monitors->SelectedMonitorNumber();
    dialog.Basic->EAnimFreq->setText("75");
    dialog.Monitors->EMonDefWidth->setText("1280");
    dialog.Monitors->EMonDefHeight->setText("720");
    const QString firstKey = HotKeyParams[0].KeyName + "=" + dialog.HotKeys->KeyCombos[0]->currentText();
    // Building the dialog and editing its fields must not reach the window; only OK does.
    ASSERT_TRUE(host.calls.isEmpty());
    dialog.BBOkClick();

    // The live window is placed with the size stored before this OK; the
    // keys are bound once stored; the catalogue is rebuilt last, from the
    // first module folder, after the settings file was written.
    const QStringList expected = {QStringLiteral("geometry 1024x768 on %1").arg(monitor), "rate 75", "hot keys",
                                  "catalogue from " + DataFolder + "Modules/RST/"};
    // Joined into one string, so a single comparison covers the calls, their number and their
    // order.
    EXPECT_EQ(host.calls.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_TRUE(host.hotKeysAtApply.contains(firstKey)) << host.hotKeysAtApply.join(' ').toStdString();
    // The line end belongs to the search text: without it, a value such as 750 would match as
    // well.
    EXPECT_TRUE(host.fileAtRebuild.contains("AnimTimerFreq=75\r\n")) << host.fileAtRebuild.toStdString();
    EXPECT_EQ(host.reader.CurrentModuleFolder.toStdString(), (DataFolder + "Modules/RST/").toStdString());
    EXPECT_EQ(params->OutScreenWidth, 1280);
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(SettingsWithStandIn, CancelAsksNothingOfTheWindow)
{
    writeModule("RST");
    // A marker value: opening the dialog must leave it alone as much as Cancel does, though a
    // module folder is configured.
    host.reader.CurrentModuleFolder = "/kept/";
    TSettingsForm dialog(&host);
    dialog.Basic->EAnimFreq->setText("75");
    dialog.BBCancelClick();
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    EXPECT_EQ(host.reader.CurrentModuleFolder.toStdString(), "/kept/");
    EXPECT_EQ(dialog.result(), 2);
}

TEST_F(SettingsWithStandIn, TheBottomPanelFollowsTheLoadingOfTheHostsReader)
{
    TSettingsForm dialog(&host);
    TSettingsForm hostless;
    // The test plays the reader by emitting its signals. The panel is updated within each emit, so
    // no events have to be handled before the checks; a range of 4 and two steps give the value 2.
    emit host.reader.loadingStarted();
    emit host.reader.loadingProgressStarted(4);
    emit host.reader.loadingProgressStepped();
    emit host.reader.loadingProgressStepped();
    emit host.reader.loadingCaptionChanged("Загрузка: Библия RST");
    EXPECT_EQ(dialog.FLLoad->text().toStdString(), "Загрузка: Библия RST");
    // The dialog is never shown, so isVisible() would be false either way. isVisibleTo() tells
    // whether the bar would be visible once the dialog is.
    EXPECT_TRUE(dialog.PBSubTitle->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.PBSubTitle->value(), 2);
    EXPECT_EQ(dialog.PBSubTitle->maximum(), 4);
    // A dialog without a host follows no loading.
    EXPECT_TRUE(hostless.FLLoad->text().isEmpty());
    EXPECT_FALSE(hostless.PBSubTitle->isVisibleTo(&hostless));

    emit host.reader.loadingFinished();
    EXPECT_FALSE(dialog.PBSubTitle->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.FLLoad->text().isEmpty());
}

} // namespace
