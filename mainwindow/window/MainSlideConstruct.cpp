// The template designer opened from the main menu, and what follows a save
// in it: the template list, every mode's template and the preview.
#include "mainwindow/window/Main.h"

#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ThreadUnit.h"

#include <QScopedValueRollback>

// What follows a save in the template designer.
struct TMainForm::TDesignerSteps
{
    static void followSavedTemplates(TMainForm &form);
};

namespace {

// The designer, modal and in front with the main window while it is open;
// freed before its result is acted on.
int runDesigner(QWidget *parent)
{
    TSlideConstructorForm designer(parent);
    const QScopedValueRollback<QWidget *> top(TopDialogForm, &designer);
    return designer.exec();
}

} // namespace

// After a save in the designer: the pictures scanned again, the template
// list, every mode's template and the preview follow, and the page takes
// the list's selection over anew.
void TMainForm::TDesignerSteps::followSavedTemplates(TMainForm &form)
{
    ProcessMessages();
    form.ScanPictureFolders(false);
    // The frozen pictures hide the change until the next one fades them; a
    // hidden live window has nothing to freeze.
    if (form.PreviewForm)
        form.PreviewForm->TakeSnapShot();
    form.FillTemplateBox();
    if (SlideForm && SlideForm->WindowVisible())
        SlideForm->TakeSnapShot();
    form.LoadModeTemplates();
    form.ApplyTemplate(true);
    form.BackgroundChoices->ForgetPageBackground();
    form.LBBackGrFilesClick();
    form.ReactionOnF6Execute();
    if (form.PreviewForm)
        form.PreviewForm->HideSnapShot();
}

void TMainForm::NSlideConstrClick()
{
    if (runDesigner(this) == mrTemplateSaved)
        TDesignerSteps::followSavedTemplates(*this);
}
