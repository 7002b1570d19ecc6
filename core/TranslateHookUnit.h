#pragma once
// The translation editor as the windows below it reach it: Ctrl+F12 in a
// dialog opens the editor on that dialog. The editor is built above these
// windows and installs itself at start-up; until it has, the key does nothing.
#include <functional>

class QWidget;

// Opens the translation editor modally on the window. True when it was
// closed with OK; currentChanged then tells whether the edited language is
// the program's current one, which the language engine has already reloaded.
// False while no editor is installed.
bool ShowTranslateEditor(QWidget *form, bool &currentChanged);

using TranslateEditorHandler = std::function<bool(QWidget *form, bool &currentChanged)>;

// Installs the editor (an empty handler removes it); returns the previous one.
TranslateEditorHandler SetTranslateEditorHandler(TranslateEditorHandler handler);
