#pragma once
// The first pages of the main window's page control, by index: the Bible page
// and the Text page; the plug-ins' pages follow them.
enum TMainPage { pgBible = 0, pgText = 1 };
