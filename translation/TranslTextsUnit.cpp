#include "translation/TranslTextsUnit.h"

#include "core/ControlsUnit.h"
#include "translation/LocalizeTranslateUnit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TTranslTextsFrame::TTranslTextsFrame(TLocalizeTranslateForm *editor, QStringList *table, const QString &sectionName,
                                     QWidget *parent)
    : TFrame(parent), m_editor(editor), m_table(table), m_sectionName(sectionName)
{
    setObjectName(QStringLiteral("TranslTextsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    LVTexts = Named(new QTreeWidget(this), "LVTexts");
    SetUpTranslateList(LVTexts, {QStringLiteral("№"), QStringLiteral("Текст"), QStringLiteral("Нов. текст")},
                       {30, 285, 285});
    layout->addWidget(LVTexts, 1);

    // The search strip: a blank cell under the number column, then an edit
    // with its next and previous buttons under each text column.
    Panel4 = Named(new TPanel(this), "Panel4");
    auto *strip = new QHBoxLayout(Panel4);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(1);
    strip->addSpacing(32);
    ENavOrigText = Named(new QLineEdit(Panel4), "ENavOrigText");
    PngSpeedButton2 = NewTranslateButton(Panel4, "PngSpeedButton2", QStyle::SP_ArrowDown);
    PngSpeedButton1 = NewTranslateButton(Panel4, "PngSpeedButton1", QStyle::SP_ArrowUp);
    ENavNewText = Named(new QLineEdit(Panel4), "ENavNewText");
    PngSpeedButton3 = NewTranslateButton(Panel4, "PngSpeedButton3", QStyle::SP_ArrowDown);
    PngSpeedButton4 = NewTranslateButton(Panel4, "PngSpeedButton4", QStyle::SP_ArrowUp);
    for (QWidget *w : {static_cast<QWidget *>(ENavOrigText), static_cast<QWidget *>(PngSpeedButton2),
                       static_cast<QWidget *>(PngSpeedButton1), static_cast<QWidget *>(ENavNewText),
                       static_cast<QWidget *>(PngSpeedButton3), static_cast<QWidget *>(PngSpeedButton4)})
        strip->addWidget(w, qobject_cast<QLineEdit *>(w) ? 1 : 0);
    layout->addWidget(Panel4);

    auto *number = new QHBoxLayout;
    LTextName = NewLabel("LTextName", QStringLiteral("Не выбран"), this);
    Label7 = NewLabel("Label7", QStringLiteral("&№ текста:"), this, LVTexts);
    PngSBClearText = NewTranslateButton(this, "PngSBClearText", QStyle::SP_DialogResetButton,
                               QStringLiteral("Очистить перевод текста"));
    PngSBCopyText = NewTranslateButton(this, "PngSBCopyText", QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("Скопировать из оригинального текста"));
    PngSBWebTranslate =
        NewTranslateButton(this, "PngSBWebTranslate", QStyle::SP_DriveNetIcon, QStringLiteral("Перевести в интернете"));
    number->addWidget(Label7);
    number->addWidget(LTextName, 1);
    number->addWidget(PngSBClearText);
    number->addWidget(PngSBCopyText);
    number->addWidget(PngSBWebTranslate);
    layout->addLayout(number);

    auto *texts = new QHBoxLayout;
    GroupBox3 = Named(new QGroupBox(QStringLiteral("&Оригинальный текст:"), this), "GroupBox3");
    auto *original = new QHBoxLayout(GroupBox3);
    EText = Named(new QLineEdit(GroupBox3), "EText");
    EText->setReadOnly(true);
    original->addWidget(EText);
    texts->addWidget(GroupBox3, 1);

    GroupBox4 = Named(new QGroupBox(QStringLiteral("&Перевод текста:"), this), "GroupBox4");
    auto *translation = new QHBoxLayout(GroupBox4);
    PTextTransl = Named(new TPanel(GroupBox4), "PTextTransl");
    auto *frame = new QHBoxLayout(PTextTransl);
    frame->setContentsMargins(2, 2, 2, 2);
    ETextTransl = Named(new QLineEdit(PTextTransl), "ETextTransl");
    ETextTransl->setEnabled(false);
    frame->addWidget(ETextTransl);
    Label14 = NewLabel("Label14", QStringLiteral("&Текст:"), GroupBox4, ETextTransl);
    translation->addWidget(Label14);
    translation->addWidget(PTextTransl, 1);
    texts->addWidget(GroupBox4, 1);
    layout->addLayout(texts);
}
