/*
 * Turns the events of a hidden window into program control: a show event hides the form again and
 * calls the showMainForm hook, and a close event quits the application.
 */
#include "core/FirstNullUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>

TFirstNullForm *FirstNullForm = nullptr;

TFirstNullForm::TFirstNullForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FirstNullForm"));
    setWindowTitle(QStringLiteral("FirstNullForm"));
    FormCreate();
}

TFirstNullForm::~TFirstNullForm()
{
    FormDestroy();
    // Destroying another instance must leave the global pointer alone.
    if (FirstNullForm == this)
        FirstNullForm = nullptr;
}

void TFirstNullForm::FormShow()
{
    // Calling an empty std::function would throw.
    if (showMainForm)
        showMainForm();
}

void TFirstNullForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The form itself stays invisible: showing it shows the main window.
    hide();
    FormShow();
}

void TFirstNullForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}
