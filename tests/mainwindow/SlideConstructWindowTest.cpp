// The main menu's template designer: it opens modally on the mode's template
// and in front with the main window; closing it without a save changes
// nothing, and after a save the template list, the mode's template and the
// preview follow.
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/output/TestFonts.h"

#include <QListWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test drives a whole main window on one simulated 1920x1080 monitor. The designer is opened
// through the window's own menu item, which blocks the test body for as long as the form is open,
// so whatever is to be checked inside is handed over as a function.
class DesignerFromMenu : public LocalizeEngineTest
{
protected:
    DesignerFromMenu() : monitors({QRect(0, 0, 1920, 1080)}) {}

    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        ASSERT_TRUE(loadTestFonts());
        params = InstallSampleSettings(QSize(1920, 1080));
        ASSERT_TRUE(params);
        // Without a module start-up opens the settings on the paths page.
        whenModal<TSettingsForm>([](TSettingsForm *settings) { settings->BBCancelClick(); });
        form.reset(CreateMainForm());
        form->show();
        // Lets events queued while the window was created and shown run, so the preview is checked
        // in its settled state.
        QCoreApplication::processEvents();
        ASSERT_NE(Inside(form).PreviewForm, nullptr);
    }

    void TearDown() override
    {
        // The window goes first, while the settings it was built on still exist. The global
        // pointer is cleared before the settings object is freed, so it never points at deleted
        // settings.
        form.reset();
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        LocalizeEngineTest::TearDown();
    }

    // Opens the designer from the menu and runs `act` on it once it is
    // modal; then it is closed.
    void openDesigner(const std::function<void(TSlideConstructorForm &)> &act)
    {
        bool acted = false;
        // The menu action returns only once the designer is closed, so code after it could not act
        // on the open form. The timer fires inside the designer's own event loop and finds it
        // there.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *designer = qobject_cast<TSlideConstructorForm *>(QApplication::activeModalWidget());
            if (!designer || acted)
                return;
            // Set before act runs: if act spins an event loop of its own, the timer fires again
            // and would otherwise run it a second time.
            acted = true;
            act(*designer);
            designer->done(QDialog::Rejected);
        });
        poll.start();
        form->FindMenuItem("NSlideConstr")->trigger();
        // Still false if the action returned without the designer having become the modal window,
        // in which case none of the checks in act ran.
        EXPECT_TRUE(acted);
    }

    QStringList templateBox() const
    {
        QStringList names;
        for (int i = 0; i < StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->count(); ++i)
            names << StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->itemText(i);
        return names;
    }

    Monitors::TScopedMonitors monitors;
    std::unique_ptr<TParams> params;
    std::unique_ptr<TMainForm> form;
    // Records each message box and answers it with No, so a question neither blocks the run nor
    // leads to a save.
    ScopedMessageBoxRecorder boxes{mrNo};
};

} // namespace

TEST_F(DesignerFromMenu, ClosingWithoutASaveChangesNothing)
{
    const int objects = Inside(form).PreviewForm->Objects().Count();
    // Kept as an address: the count alone would also match after a rebuild with the same objects,
    // while the same first pointer shows that they were left in place.
    const TOutScrObjCoord *first = Inside(form).PreviewForm->Objects().Items(0);
    openDesigner([&](TSlideConstructorForm &designer) {
        EXPECT_EQ(TopDialogForm, &designer);
        EXPECT_EQ(SlideConstructorForm, &designer);
        EXPECT_EQ(designer.parentWidget(), form.get());
        EXPECT_EQ(designer.TemplateName(), "Default");
        EXPECT_EQ(designer.Canvas->Objects().Count(), objects);
        EXPECT_EQ(designer.Canvas->FQuote, MainTextMessages.value(11));
        EXPECT_EQ(designer.Canvas->Container().BackgroundList(), &Inside(form).DIBImageListExt);
        // Changed, then dropped at the question.
        designer.AddObject(sotPrevPage);
    });
    EXPECT_EQ(TopDialogForm, nullptr);
    EXPECT_EQ(SlideConstructorForm, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Шаблон изменен. Сохранить?");
    EXPECT_EQ(Inside(form).PreviewForm->Objects().Count(), objects);
    EXPECT_EQ(Inside(form).PreviewForm->Objects().Items(0), first) << "the preview was not rebuilt";
}

TEST_F(DesignerFromMenu, AfterASaveTheTemplateListTheModesTemplateAndThePreviewFollow)
{
    const int objects = Inside(form).PreviewForm->Objects().Count();
    EXPECT_EQ(templateBox(), QStringList{"Default"});
    openDesigner([&](TSlideConstructorForm &designer) {
        // A new template, then the mode's own one changed and saved.
        designer.AskTemplateName = [](const QString &, const QString &, QString &name) {
            name = QStringLiteral("Вечер");
            return true;
        };
        designer.SBNewShemeClick();
        EXPECT_EQ(designer.TemplateName(), "Вечер");
        // The new template has become the current one, so Default has to be chosen again before
        // the object is added. Otherwise the object would go into the new template and the counts
        // checked below would not grow.
        designer.JvCBSheme->setCurrentIndex(designer.JvCBSheme->findText("Default"));
        designer.AddObject(sotPrevPage);
        designer.SBSaveShemeClick();
        EXPECT_EQ(designer.Result(), mrTemplateSaved);
    });
    // The added object was already saved when the designer closed, so there is nothing to ask
    // about, unlike in the test above.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(templateBox(), (QStringList{"Default", "Вечер"}));
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Default");
    EXPECT_EQ(CurrentPluginParams->Scheme->Objects.Count(), objects + 1);
    EXPECT_EQ(Inside(form).PreviewForm->Objects().Count(), objects + 1);
    EXPECT_EQ(CurrentPluginParams->BackgrPictureIndex, StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow())
        << "the background list's selection is taken over again";
    EXPECT_FALSE(Inside(form).PreviewForm->DIBImageSnapShot().Visible()) << "the frozen picture is gone again";
}
