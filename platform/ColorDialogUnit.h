#pragma once
// The colour chooser of the program's dialogs goes through here, so that tests
// can answer it as they answer message boxes.
#include <QColor>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

struct ColorDialogRequest
{
    // The colour the chooser starts with.
    QColor color;
    QWidget *parent = nullptr;
};

// The chosen colour; nothing when the chooser was cancelled.
using ColorDialogHandler = std::function<std::optional<QColor>(const ColorDialogRequest &)>;

// Shows the chooser (or asks the installed handler). Opaque colours only.
std::optional<QColor> ChooseColor(const ColorDialogRequest &request);

// Replaces the real chooser (tests); an empty handler restores it. Returns the previous one.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);

// Records every request and answers with a fixed colour, or as cancelled,
// while it lives (tests).
class ScopedColorDialogAnswer
{
public:
    explicit ScopedColorDialogAnswer(std::optional<QColor> answer);
    ~ScopedColorDialogAnswer();
    ScopedColorDialogAnswer(const ScopedColorDialogAnswer &) = delete;
    ScopedColorDialogAnswer &operator=(const ScopedColorDialogAnswer &) = delete;

    std::optional<QColor> answer;
    QList<ColorDialogRequest> shown;

private:
    ColorDialogHandler m_previous;
};
