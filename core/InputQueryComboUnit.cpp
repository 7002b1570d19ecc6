/*
 * Asks a modal question with an editable combo box and reports whether OK was pressed.
 * InputQueryCombo first offers the question to the installed handler and builds the form only when
 * there is none. The form is fitted on its first show, once the title and prompt it is measured by
 * have been filled in. Controls are placed by hand: placeControls works from the window's bottom
 * edge, FormShow sets the widths and the button spacing.
 */
#include "core/InputQueryComboUnit.h"

#include "core/CaptionUnit.h"
#include "core/ColorUnit.h"
#include "core/ControlClassesUnit.h"
#include "core/InputQueryUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TInputQueryComboForm *InputQueryComboForm = nullptr;
const QStringList *InputQueryCaptionTable = nullptr;

namespace {

constexpr int DesignWidth = 225;
constexpr int DesignHeight = 94;
constexpr int PanelHeight = 38;
constexpr int PromptHeight = 13; // one line of the dialog's font
constexpr int ComboWidth = 209;
constexpr int ComboTop = 24;

QPushButton *newButton(const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap icon,
                       QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    // Sized here because the buttons are placed by hand; FormShow spaces them by this width.
    button->resize(89, 25);
    return button;
}

} // namespace

TInputQueryComboForm::TInputQueryComboForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputQueryComboForm"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(DesignWidth, DesignHeight);

    LText = new QLabel(this);
    LText->setObjectName(QStringLiteral("LText"));
    LText->move(8, 8);
    CBInput = new QComboBox(this);
    CBInput->setObjectName(QStringLiteral("CBInput"));
    CBInput->setEditable(true);
    CBInput->setGeometry(8, ComboTop, ComboWidth, CBInput->sizeHint().height());

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetGradient(TColorToQColor(clWindow), TColorToQColor(clActiveBorder));
    BBOk = newButton("BBOk", QStringLiteral("&Ок"), QStringLiteral("Сохранить"), QStyle::SP_DialogOkButton, Panel1);
    BBOk->setDefault(true);
    BBCancel = newButton("BBCancel", QStringLiteral("&Отменить"), QStringLiteral("Не сохранять"),
                         QStyle::SP_DialogCancelButton, Panel1);
    connect(BBOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BBCancel, &QPushButton::clicked, this, [this] { done(2); });

    // The captions follow the language through the main window's table.
    const QStringList *table = InputQueryCaptionTable;
    // Cancel has the higher index, 18, so one test for at least 19 entries covers both captions.
    if (table && table->size() > InputQueryCancelCaption) {
        BBOk->setText(table->at(InputQueryOkCaption));
        BBCancel->setText(table->at(InputQueryCancelCaption));
    }
}

void TInputQueryComboForm::reject()
{
    done(2);
}

void TInputQueryComboForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void TInputQueryComboForm::placeControls()
{
    // The strip keeps to the bottom and the combo box keeps its distance
    // above it, so a taller prompt pushes it down instead of under it.
    Panel1->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    // The combo box stays 94 - 24 = 70 pixels above the bottom: in a window 120 high its top is at
    // 50.
    CBInput->move(8, height() - (DesignHeight - ComboTop));
    const int top = (PanelHeight - BBOk->height()) / 2;
    BBOk->move(BBOk->x(), top);
    BBCancel->move(BBCancel->x(), top);
}

void TInputQueryComboForm::showEvent(QShowEvent *event)
{
    if (!m_fitted) {
        m_fitted = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TInputQueryComboForm::FormShow()
{
    LText->adjustSize();
    int width = DesignWidth;
    int height = DesignHeight;
    // A prompt 39 high adds 26 and makes the window 120 high. One 300 wide adds 91, which gives a
    // width of 316, or more if the title needs it, and a combo box 300 wide.
    if (LText->height() > PromptHeight)
        height += LText->height() - PromptHeight;
    if (LText->width() >= ComboWidth + 1)
        width += LText->width() - ComboWidth;
    // The title bar shows the whole title ("Сохранение шаблона слайда").
    width = qMax(width, CaptionWidth(windowTitle()));
    CBInput->resize(width - (DesignWidth - ComboWidth), CBInput->height());
    setFixedSize(width, height);
    // Has to come before the gap is worked out, which reads the strip's new width; the resize
    // event may not have arrived yet.
    placeControls();
    // At the design width the gap is (225 - 89 - 89) / 3 = 15.
    const int gap = (Panel1->width() - BBOk->width() - BBCancel->width()) / 3;
    BBOk->move(gap, BBOk->y());
    BBCancel->move(BBOk->x() + BBOk->width() + gap, BBCancel->y());
}

bool InputQueryCombo(const QString &caption, const QString &prompt, QString &value, const QStringList *items)
{
    bool ok = false;
    if (AnswerInputQuery({caption, prompt, value, items ? *items : QStringList(), true}, value, ok))
        return ok;
    TInputQueryComboForm form;
    form.setWindowTitle(caption);
    form.LText->setText(prompt);
    if (items)
        form.CBInput->addItems(*items);
    // Set after the items, because the first item added to an empty combo box becomes its current
    // text. The value need not be among the items.
    form.CBInput->setCurrentText(value);
    ok = form.exec() == 1;
    if (ok)
        value = form.CBInput->currentText();
    return ok;
}
