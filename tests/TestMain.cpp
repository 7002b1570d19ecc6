// Test entry point: every test program runs with the program's application
// object on the offscreen platform so that widgets, fonts, queued calls and the
// handling of exceptions that escape event handlers work headless.
#include "platform/ApplicationUnit.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    // An exception that escapes an event handler fails the running test
    // instead of waiting for someone to close an error box.
    SetApplicationExceptionHandler([](std::exception_ptr error) {
        ADD_FAILURE() << "Exception escaped an event handler: " << ExceptionClassName(error).toStdString() << ": "
                      << ExceptionText(error).toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
