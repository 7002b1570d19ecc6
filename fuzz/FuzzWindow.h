#pragma once
// The main window of the window-level fuzz targets: started once per process
// on the scratch data folder (the sample template, a settings store, the
// songs page registered as the program registers it) and never freed. Its
// index builder is stopped once the window is up, so that the end of a run
// never waits on the builder's hand-over to a thread that serves no events.
class TMainForm;
class TSongsPluginFrame;

namespace Fuzz {

TMainForm *MainWindow();
// The songs page of that window.
TSongsPluginFrame *SongsPage();

} // namespace Fuzz
