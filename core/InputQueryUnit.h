#pragma once
// The plain text question: a prompt and a line edit, OK and Cancel. It and the
// combo box question (InputQueryComboUnit) go through one hook, so that tests
// answer both the way they answer message boxes.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct InputQueryRequest
{
    QString caption;
    QString prompt;
    // The text the question starts with.
    QString value;
    // The combo box's choices; only the combo box question has them.
    QStringList items;
    bool combo = false;
};

// The text given on OK; nothing when the question was cancelled.
using InputQueryHandler = std::function<std::optional<QString>(const InputQueryRequest &)>;

// Replaces the real questions (tests); an empty handler restores them.
// Returns the previous one.
InputQueryHandler SetInputQueryHandler(InputQueryHandler handler);

// With a handler installed: it answers the request (true, and `ok` and `value`
// set as the question would set them). Without one: false, the caller asks.
bool AnswerInputQuery(const InputQueryRequest &request, QString &value, bool &ok);

// Asks with the caption and prompt, starting from `value`. True on OK, and
// `value` then holds the typed text; on Cancel `value` is unchanged.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);

// Records every question and answers them in turn from the list while it
// lives (tests); a question past the end of the list is cancelled.
class ScopedInputQueryAnswers
{
public:
    explicit ScopedInputQueryAnswers(QList<std::optional<QString>> answers);
    ~ScopedInputQueryAnswers();
    ScopedInputQueryAnswers(const ScopedInputQueryAnswers &) = delete;
    ScopedInputQueryAnswers &operator=(const ScopedInputQueryAnswers &) = delete;

    QList<std::optional<QString>> answers;
    QList<InputQueryRequest> shown;

private:
    InputQueryHandler m_previous;
};
