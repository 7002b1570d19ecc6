/*
 * Builds the header and body edits of a page and turns what is typed into the strings the preview
 * takes. The free functions hold the text rules, and the page's methods apply them to its own two
 * edits. The constructor connects no signals and the setters block them, so filling the page from
 * code runs no change handler and leaves the add button as it was until UpdateAddButton is called.
 */
#include "mainwindow/panels/TextPageUnit.h"

#include "core/TextUnit.h"
#include "mainwindow/window/FormControlsUnit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringList>

QString TextPageReference(const QString &header)
{
    return header + QLatin1Char(' ');
}

QString TextPageQuote(const QString &body)
{
    // An empty body still splits into one empty line, so the join is handed a list of one, not an
    // empty list.
    return JoinLinesWithBars(body.split(QLatin1Char('\n')));
}

bool TextPageHasText(const QString &header, const QString &body)
{
    // Nothing is trimmed here, so a single blank or a lone line break already counts as text.
    return !header.isEmpty() || !body.isEmpty();
}

TTextPage::TTextPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TSText"));
    auto *layout = ColumnLayout(this, 4, 4);
    ETextHeader = NewEdit("ETextHeader", this);
    auto *header = NewLabel("LTextHeader", QStringLiteral("&Заголовок:"), this, ETextHeader);
    QPalette maroon = header->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    header->setPalette(maroon);
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(header);
    headerRow->addWidget(ETextHeader, 1);
    SBAddTextToPlan = NewButton("SBAddTextToPlan", QStringLiteral("+"), QStringLiteral("Добавить в план"), this);
    // Both edits start empty, so the button starts as UpdateAddButton would set it.
    SBAddTextToPlan->setEnabled(false);
    SBClearText = NewButton("SBClearText", QStringLiteral("✕"), QStringLiteral("Очистить текст"), this);
    headerRow->addWidget(SBAddTextToPlan);
    headerRow->addWidget(SBClearText);
    layout->addLayout(headerRow);
    MText = Named(new QPlainTextEdit(this), "MText");
    MText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MText->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *body = NewLabel("LText", QStringLiteral("&Текст:"), this, MText);
    QPalette navy = body->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    body->setPalette(navy);
    layout->addWidget(body);
    layout->addWidget(MText, 1);
}

QString TTextPage::Reference() const
{
    return TextPageReference(ETextHeader->text());
}

QString TTextPage::Quote() const
{
    return TextPageQuote(MText->toPlainText());
}

void TTextPage::UpdateAddButton()
{
    SBAddTextToPlan->setEnabled(TextPageHasText(ETextHeader->text(), MText->toPlainText()));
}

void TTextPage::Clear()
{
    // Both edits are silenced before the first one is emptied, so no handler sees one cleared and
    // the other still full.
    const QSignalBlocker quietHeader(ETextHeader);
    const QSignalBlocker quietBody(MText);
    ETextHeader->clear();
    MText->clear();
}

void TTextPage::SetTexts(const QString &header, const QString &body)
{
    SetHeader(header);
    SetBody(body);
}

void TTextPage::SetHeader(const QString &header)
{
    const QSignalBlocker quiet(ETextHeader);
    ETextHeader->setText(header);
}

void TTextPage::SetBody(const QString &body)
{
    const QSignalBlocker quiet(MText);
    // Besides replacing the text, setPlainText drops the edit's undo history, so the operator
    // cannot step back to the earlier body.
    MText->setPlainText(body);
}
