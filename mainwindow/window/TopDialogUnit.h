#pragma once
// The dialog kept in front: the settings dialog, template designer or song
// editor while one is open (they set and clear it). When the program becomes
// active again it comes to the front with the main window.
class QWidget;

inline QWidget *TopDialogForm = nullptr;
