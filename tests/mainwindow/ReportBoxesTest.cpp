// The window's report host: what core/ reports comes in a box with the
// report's own text, caption and kind, and OK.
#include "mainwindow/window/ReportBoxesUnit.h"
#include "platform/MessageBoxUnit.h"

#include <gtest/gtest.h>

TEST(ReportBoxes, EachReportIsShownInABoxOfItsOwnWords)
{
    const MessageBoxRequest expected[] = {
        {"Не найдено изображение:\n/tmp/gone.png", "Внимание", MsgIcon::Warning},
        {"Language set \"fr\" not found", "Warning", MsgIcon::Warning},
        {"Не удалось создать папку данных программы", "Lumiscript", MsgIcon::Error},
    };
    TReportBoxes host;
    ScopedMessageBoxRecorder boxes;
    for (const MessageBoxRequest &box : expected) {
        SCOPED_TRACE(box.text.toStdString());
        boxes.shown.clear();
        TellOperator(box.text, box.caption, box.icon);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, box.text);
        EXPECT_EQ(boxes.shown[0].caption, box.caption);
        EXPECT_EQ(boxes.shown[0].icon, box.icon);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OK);
        EXPECT_EQ(boxes.shown[0].parent, nullptr);
    }
}
