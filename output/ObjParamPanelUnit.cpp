#include "output/ObjParamPanelUnit.h"

#include "output/SlideConstructUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TObjParamPanel::TObjParamPanel(TSlideConstructorForm &designer, QWidget *parent)
    : QScrollArea(parent), m_designer(designer)
{
    setObjectName(QStringLiteral("PObjParam"));
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PObjParamContent"));
    Column = new QVBoxLayout(content);
    Title = new QLabel(QStringLiteral("&Параметры"), content);
    Title->setObjectName(QStringLiteral("LObjParam"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Title->setBuddy(this);
    Column->addWidget(Title);
    Column->addStretch(1);
    setWidget(content);
}

// Stand-in: the panel has no value controls yet, so there is nothing to show.
void TObjParamPanel::ShowObject(TOutScrObjCoord *)
{
}
