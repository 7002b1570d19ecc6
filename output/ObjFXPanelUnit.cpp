#include "output/ObjFXPanelUnit.h"

#include "output/SlideConstructUnit.h"

#include <QVBoxLayout>

TObjFXPanel::TObjFXPanel(TSlideConstructorForm &designer, QWidget *parent)
    : QGroupBox(QStringLiteral("&Анимация"), parent), m_designer(designer)
{
    setObjectName(QStringLiteral("PObjFX"));
    Column = new QVBoxLayout(this);
    Column->addStretch(1);
}

// Stand-in: the panel has no value controls yet, so there is nothing to show.
void TObjFXPanel::ShowObject(TOutScrObjCoord *)
{
}
