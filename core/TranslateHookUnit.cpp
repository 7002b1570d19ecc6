#include "core/TranslateHookUnit.h"

#include "platform/HandlerSlot.h"

namespace {

THandlerSlot<TranslateEditorHandler> &handlerSlot()
{
    static THandlerSlot<TranslateEditorHandler> slot;
    return slot;
}

} // namespace

bool ShowTranslateEditor(QWidget *form, bool &currentChanged)
{
    currentChanged = false;
    const TranslateEditorHandler handler = handlerSlot().Get();
    return handler && handler(form, currentChanged);
}

TranslateEditorHandler SetTranslateEditorHandler(TranslateEditorHandler handler)
{
    return handlerSlot().Exchange(std::move(handler));
}
