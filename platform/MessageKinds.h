#pragma once
// The kinds of a message box and its answers, apart from the boxes themselves,
// so that code that only says which box it wants needs no widgets.

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };

// Answers, numbered as the old dialog results.
enum MsgResult { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
