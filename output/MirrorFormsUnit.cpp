/*
 * Replaces the set of open mirror windows: the old ones are freed, then each enabled target with a
 * usable rectangle gets a window from the installed factory. The list holds guarded pointers, so
 * windows freed elsewhere do no harm.
 */
#include "output/MirrorFormsUnit.h"

#include "core/ParamsUnit.h"
#include "platform/MonitorsUnit.h"

#include <utility>

QList<QPointer<QWidget>> MirrorForms;
std::function<QWidget *(int)> CreateMirrorForm;

void CreateMirrorForms(const TClassesList<TDoubleMonitor> &targets)
{
    FreeMirrorForms();
    const QList<QRect> monitors = Monitors::Rects();
    for (const TDoubleMonitor *m : targets) {
        if (!m->Enabled)
            continue;
        QRect bounds;
        // Checked against the monitors attached now, since a stored index may be out of range.
        if (m->Monitor >= 0 && m->Monitor < monitors.size())
            bounds = monitors[m->Monitor];
        else if (m->Monitor == TDoubleMonitor::CustomRect)
            bounds = Monitors::HeldToDesktop(m->Left, m->Top, m->Width, m->Height);
        else
            continue; // none chosen, or a monitor no longer attached
        QWidget *form = CreateMirrorForm ? CreateMirrorForm(m->Monitor) : nullptr;
        if (!form)
            continue;
        // The window is placed here but not shown.
        form->setGeometry(bounds);
        MirrorForms.append(form);
    }
}

void FreeMirrorForms()
{
    // Taken out first: a window going may reach the list again.
    const QList<QPointer<QWidget>> forms = std::exchange(MirrorForms, {});
    for (const QPointer<QWidget> &form : forms)
        delete form.data();
}
