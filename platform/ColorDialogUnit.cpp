/*
 * Asks the operator for a colour, either with Qt's modal dialog or through an installed handler.
 * One static slot holds the handler; the scoped answer fills it on construction and puts the
 * previous one back on destruction.
 */
#include "platform/ColorDialogUnit.h"

#include "platform/HandlerSlot.h"

#include <QColorDialog>

namespace {

THandlerSlot<ColorDialogHandler> &colorDialogHandlerSlot()
{
    static THandlerSlot<ColorDialogHandler> slot;
    return slot;
}

std::optional<QColor> showReal(const ColorDialogRequest &request)
{
    QColorDialog dialog(request.color, request.parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace

std::optional<QColor> ChooseColor(const ColorDialogRequest &request)
{
    const ColorDialogHandler handler = colorDialogHandlerSlot().Get();
    return handler ? handler(request) : showReal(request);
}

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler)
{
    return colorDialogHandlerSlot().Exchange(std::move(handler));
}

ScopedColorDialogAnswer::ScopedColorDialogAnswer(std::optional<QColor> answer_) : answer(answer_)
{
    // The handler reads answer at each call, so a test may change it between requests.
    m_previous = SetColorDialogHandler([this](const ColorDialogRequest &request) {
        shown.append(request);
        return answer;
    });
}

ScopedColorDialogAnswer::~ScopedColorDialogAnswer()
{
    // Puts back what construction found, so nested scopes must end in reverse order.
    SetColorDialogHandler(std::move(m_previous));
}
