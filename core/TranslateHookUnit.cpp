/*
 * Keeps one replaceable handler in a slot built on first use; the setter swaps it, and the caller
 * takes it into a local before running it, giving false when empty.
 */
#include "core/TranslateHookUnit.h"

#include "platform/HandlerSlot.h"

namespace {

THandlerSlot<TranslateEditorHandler> &translateEditorHandlerSlot()
{
    static THandlerSlot<TranslateEditorHandler> slot;
    return slot;
}

} // namespace

bool ShowTranslateEditor(QWidget *form, bool &currentChanged)
{
    currentChanged = false;
    const TranslateEditorHandler handler = translateEditorHandlerSlot().Get();
    return handler && handler(form, currentChanged);
}

TranslateEditorHandler SetTranslateEditorHandler(TranslateEditorHandler handler)
{
    return translateEditorHandlerSlot().Exchange(std::move(handler));
}
