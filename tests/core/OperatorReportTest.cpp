// What core/ has to tell the operator reaches the installed host, once, with
// its text, caption and kind, and never a box of core/'s own; with no host
// installed nothing is shown.
#include "core/LocalizeUnit.h"
#include "core/PictureUnit.h"
#include "platform/MessageBoxUnit.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/core/OperatorReportsSupport.h"
#include "tests/SparseFileSupport.h"

#include <functional>

namespace {

// Checks operator reports from a table of failing actions. cases() pairs each action with the
// report it should cause; one fixture test runs the actions under a recording host and compares,
// the other runs them with no host and expects no message box. The actions share the fixture's
// data folder and one engine, and do their work only when meet() is called. The last test needs no
// folder and checks how nested recorders hand over the global host pointer.
class OperatorReports : public DataFolderTest
{
protected:
    struct Case
    {
        const char *name;
        std::function<void()> meet;
        QString text; // the whole text, or its start when `startOnly`
        bool startOnly;
        QString caption;
        MsgIcon kind;
    };

    QList<Case> cases()
    {
        const QString missing = dir.filePath("gone.png");
        const QString damaged = dir.filePath("damaged.jpg");
        writeFile("damaged.jpg", "not a picture");
        // The picture lambdas copy their paths because both strings are locals, gone by the time
        // meet() runs; the language lambdas reach the fixture through this.
        return {
            {"a missing picture", [=] { TImage32 dib; LoadImageToDIB(missing, &dib); },
             "Не найдено изображение:\n" + missing, false, "Внимание", MsgIcon::Warning},
            {"a picture that cannot be read", [=] { TImage32 dib; LoadImageToDIB(damaged, &dib); },
             "Не удается открыть изображение:\n" + damaged + "\n", true, "Внимание", MsgIcon::Warning},
            {"a missing language file", [this] { engine.LoadLanguage("fr"); }, "Language set \"fr\" not found", false,
             "Warning", MsgIcon::Warning},
            {"a language file that cannot be read",
             [this] {
                 writeFile("language/bad.lng", QByteArray());
                 // One byte over the bound. A failed assertion here leaves only the lambda, so the
                 // calling loop goes on.
                 ASSERT_TRUE(makeSparseFile(dir.filePath("language/bad.lng"), LanguageFileMaxSize + 1));
                 engine.LoadLanguage("bad");
             },
             "Language set \"bad\" cannot be read: ", true, "Warning", MsgIcon::Warning},
        };
    }

    TLocalize engine;
};

} // namespace

TEST_F(OperatorReports, EachReachesTheHostOnceAndNoBoxIsShown)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        ScopedOperatorReports reports; // fails on a box
        c.meet();
        // Stops the test before shown[0] is read from an empty list.
        ASSERT_EQ(reports.shown.size(), 1);
        const TRecordedReport &report = reports.shown[0];
        if (c.startOnly)
            EXPECT_TRUE(report.Text.startsWith(c.text)) << report.Text.toStdString();
        else
            EXPECT_EQ(report.Text, c.text);
        EXPECT_EQ(report.Caption, c.caption);
        EXPECT_EQ(report.Kind, c.kind);
    }
}

TEST_F(OperatorReports, WithoutAHostNothingIsShown)
{
    TOperatorReportHost *const saved = OperatorReportHost;
    OperatorReportHost = nullptr;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        ScopedMessageBoxRecorder boxes;
        c.meet();
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    // The pointer is global, so later tests depend on this. A failed EXPECT in the loop does not
    // return early and skip it.
    OperatorReportHost = saved;
}

TEST(OperatorReportHost, TheInnermostHostTakesTheReportsWhileItLives)
{
    TOperatorReportHost *const before = OperatorReportHost;
    {
        ScopedOperatorReports outer;
        {
            ScopedOperatorReports inner;
            TellOperator("first", "caption", MsgIcon::Warning);
            EXPECT_EQ(inner.shown.size(), 1);
        }
        TellOperator("second", "caption", MsgIcon::Error);
        // A count of one also proves that "first" did not reach the outer recorder.
        ASSERT_EQ(outer.shown.size(), 1);
        EXPECT_EQ(outer.shown[0].Text, "second");
    }
    EXPECT_EQ(OperatorReportHost, before);
}
