/*
 * Asks a modal question with a line edit and holds the handler that can answer in place of both
 * question forms. InputQuery calls AnswerInputQuery first and shows its dialog only when no
 * handler is installed. ScopedInputQueryAnswers installs a handler for its lifetime and puts the
 * former one back at the end.
 */
#include "core/InputQueryUnit.h"

#include "core/InputQueryComboUnit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

InputQueryHandler &inputQueryHandlerSlot()
{
    // Created on first use, so a handler can be installed even while other globals are still being
    // initialised.
    static InputQueryHandler handler;
    return handler;
}

// The buttons' captions: the main window's table when it has them.
QString buttonCaption(int entry, const QString &fallback)
{
    const QStringList *table = InputQueryCaptionTable;
    return table && table->size() > InputQueryCancelCaption ? table->at(entry) : fallback;
}

} // namespace

InputQueryHandler SetInputQueryHandler(InputQueryHandler handler)
{
    InputQueryHandler previous = std::move(inputQueryHandlerSlot());
    inputQueryHandlerSlot() = std::move(handler);
    return previous;
}

bool AnswerInputQuery(const InputQueryRequest &request, QString &value, bool &ok)
{
    const InputQueryHandler &handler = inputQueryHandlerSlot();
    if (!handler)
        return false;
    const std::optional<QString> answer = handler(request);
    // No answer means Cancel and leaves value alone, while an empty string counts as OK with empty
    // text. The result is true either way, since the question has been dealt with.
    ok = answer.has_value();
    if (ok)
        value = *answer;
    return true;
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    if (AnswerInputQuery({caption, prompt, value, {}, false}, value, ok))
        return ok;

    QDialog form;
    form.setObjectName(QStringLiteral("InputQueryForm"));
    form.setWindowTitle(caption);
    auto *column = new QVBoxLayout(&form);
    auto *label = new QLabel(prompt, &form);
    label->setObjectName(QStringLiteral("Prompt"));
    auto *edit = new QLineEdit(value, &form);
    edit->setObjectName(QStringLiteral("Value"));
    edit->selectAll();
    edit->setMinimumWidth(240);
    label->setBuddy(edit);
    column->addWidget(label);
    column->addWidget(edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *okButton = new QPushButton(buttonCaption(InputQueryOkCaption, QStringLiteral("&Ок")), &form);
    okButton->setObjectName(QStringLiteral("BBOk"));
    okButton->setIcon(form.style()->standardIcon(QStyle::SP_DialogOkButton));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(buttonCaption(InputQueryCancelCaption, QStringLiteral("&Отменить")), &form);
    cancelButton->setObjectName(QStringLiteral("BBCancel"));
    cancelButton->setIcon(form.style()->standardIcon(QStyle::SP_DialogCancelButton));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    QObject::connect(okButton, &QPushButton::clicked, &form, [&form] { form.done(1); });
    QObject::connect(cancelButton, &QPushButton::clicked, &form, [&form] { form.done(2); });
    // The hint comes from the layout, so the size is fixed only once everything has been added.
    form.setFixedSize(form.sizeHint());
    // Escape and the close button end with QDialog's own 0, which counts as Cancel just as 2 does.
    ok = form.exec() == 1;
    if (ok)
        value = edit->text();
    return ok;
}

ScopedInputQueryAnswers::ScopedInputQueryAnswers(QList<std::optional<QString>> given)
    : answers(std::move(given))
{
    // The handler keeps a pointer to this object, so nested scopes have to end in reverse order.
    // With one text given, the first question gets it as OK and the second is cancelled; both are
    // recorded in shown.
    m_previous = SetInputQueryHandler([this](const InputQueryRequest &request) -> std::optional<QString> {
        shown.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    });
}

ScopedInputQueryAnswers::~ScopedInputQueryAnswers()
{
    SetInputQueryHandler(std::move(m_previous));
}
