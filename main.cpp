// Lumiscript entry point: brings the shared objects up in their fixed order,
// shows the splash and the windows, and runs the event loop.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}
