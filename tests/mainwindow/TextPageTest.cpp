// The Text page without a main window: its controls under the names the
// language files address them by, what it gives the preview, the add button
// following the texts, and texts set from code running no change handler.
#include "mainwindow/panels/TextPageUnit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds the Text page alone and checks it through its public controls and methods. The first test
// looks each control up by object name, the second runs pairs of header and body through the
// button state and the two preview texts, and the third counts change signals while texts are set
// from code. With no window attached, the tests themselves call what a window would trigger.
TEST(TextPage, BuildsItsControlsUnderTheirNamesAsAPlainPage)
{
    TTextPage page;
    EXPECT_EQ(page.objectName(), "TSText");
    // The page declares no meta-object of its own, so Qt reports it under the class name of its
    // base.
    EXPECT_STREQ(page.metaObject()->className(), "QWidget");
    // A null control means that the page has no member to compare with; then only the name is
    // checked.
    const struct
    {
        const char *name;
        QObject *control;
    } controls[] = {{"ETextHeader", page.ETextHeader},
                    {"MText", page.MText},
                    {"SBAddTextToPlan", page.SBAddTextToPlan},
                    {"SBClearText", page.SBClearText},
                    {"LTextHeader", nullptr},
                    {"LText", nullptr}};
    for (const auto &c : controls) {
        // The search goes through all levels, so a size of one proves both that the name exists
        // and that it is unique.
        const QList<QObject *> found = page.findChildren<QObject *>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1) << c.name;
        if (c.control) {
            EXPECT_EQ(found.first(), c.control) << c.name;
        }
    }
    // Nothing typed yet: nothing to add.
    EXPECT_FALSE(page.SBAddTextToPlan->isEnabled());
}

TEST(TextPage, TheAddButtonAndThePreviewsTextsFollowWhatIsTyped)
{
    // Header and body go in; button state, reference and quote come out. The reference is the
    // header plus one blank, even when the header is empty. The body's lines are trimmed and
    // joined with " | ", so "а\nб" becomes "а | б".
    const struct
    {
        const char *header, *body;
        bool canAdd;
        const char *reference, *quote;
    } cases[] = {
        {"", "", false, " ", ""},
        {"Псалом", "", true, "Псалом ", ""},
        {"", "Первая\n вторая ", true, " ", "Первая | вторая"},
        {"Гимн", "а\nб", true, "Гимн ", "а | б"},
    };
    for (const auto &c : cases) {
        TTextPage page;
        page.ETextHeader->setText(QString::fromUtf8(c.header));
        page.MText->setPlainText(QString::fromUtf8(c.body));
        // Called by hand, so the state checked is the one worked out from both texts together.
        page.UpdateAddButton();
        EXPECT_EQ(page.SBAddTextToPlan->isEnabled(), c.canAdd) << c.header << "/" << c.body;
        EXPECT_EQ(page.Reference(), QString::fromUtf8(c.reference)) << c.header;
        EXPECT_EQ(page.Quote(), QString::fromUtf8(c.quote)) << c.body;
    }
}

TEST(TextPage, TextsSetFromCodeRunNoChangeHandler)
{
    TTextPage page;
    // Counts the widgets' own textChanged signals. Zero after all the setters means that none got
    // out, so no handler connected to them could have run.
    int changes = 0;
    QObject::connect(page.ETextHeader, &QLineEdit::textChanged, [&] { ++changes; });
    QObject::connect(page.MText, &QPlainTextEdit::textChanged, [&] { ++changes; });
    page.SetTexts(QStringLiteral("Заголовок"), QStringLiteral("Текст"));
    EXPECT_EQ(page.ETextHeader->text(), "Заголовок");
    EXPECT_EQ(page.MText->toPlainText(), "Текст");
    page.SetHeader(QStringLiteral("Другой"));
    page.SetBody(QStringLiteral("Другой текст"));
    EXPECT_EQ(page.ETextHeader->text(), "Другой");
    EXPECT_EQ(page.MText->toPlainText(), "Другой текст");
    page.Clear();
    EXPECT_TRUE(page.ETextHeader->text().isEmpty());
    EXPECT_TRUE(page.MText->toPlainText().isEmpty());
    EXPECT_EQ(changes, 0);
    // The operator's typing does run them.
    page.ETextHeader->setText(QStringLiteral("x"));
    // One typed change gives one signal, so the signals are not left blocked after the setters.
    EXPECT_EQ(changes, 1);
}

} // namespace
