// The module tabs apart from the window: a tab's balloon header, finding a
// module by its short name, and the popup rebuilt with a plug-in's commands.
#include "mainwindow/ModuleTabsUnit.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(ModuleTabs, TheBalloonHeaderNamesTheModuleAndItsRole)
{
    struct Case
    {
        QString shortName;
        TModuleTabRole role;
        QString header;
    } cases[] = {
        {"RST ", mtrFirst, "RST  -  (Основной)"},
        {"KJV", mtrSecond, "KJV -  (Дополнительный)"},
        {"KJV", mtrNone, "KJV"},
        {"", mtrNone, "No Short Name"},
        {" \t", mtrNone, "No Short Name"},
        {"", mtrFirst, "No Short Name -  (Основной)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModuleHintHeader(c.shortName, c.role, "Основной", "Дополнительный"), c.header)
            << c.header.toStdString();
}

TEST(ModuleTabs, AModuleIsFoundByItsShortNameAsStored)
{
    TClassesList<TModuleItem> modules;
    for (const char *name : {"RST ", "KJV", "RST "})
        modules.AddNew()->ShortName = QString::fromUtf8(name);
    modules.Add(nullptr);
    EXPECT_EQ(FindModuleByShortName(modules, "RST "), 0);
    EXPECT_EQ(FindModuleByShortName(modules, "KJV"), 1);
    EXPECT_EQ(FindModuleByShortName(modules, "RST"), -1);
    EXPECT_EQ(FindModuleByShortName(modules, "kjv"), -1);
    EXPECT_EQ(FindModuleByShortName(modules, ""), -1);

    TModuleItem module;
    module.Name = "Синодальный перевод";
    module.ShortName = "RST ";
    EXPECT_EQ(ModuleTabCaption(module, true), "Синодальный перевод");
    EXPECT_EQ(ModuleTabCaption(module, false), "RST ");
}

TEST(ModuleTabs, AStoredQuoteOfATranslationNotInstalledNamesIt)
{
    TClassesList<TModuleItem> modules;
    modules.AddNew()->ShortName = "KJV";
    modules.Add(nullptr);
    const struct
    {
        const char *module;
        int cls;
        const char *missing;
    } cases[] = {
        {"KJV", 2, ""},    // installed
        {"NIV", 2, "NIV"}, // from another installation
        {"kjv", 1, "kjv"}, // short names are compared as stored
        {"", 1, ""},       // a file of an older version names no module
        {"NIV", -1, ""},   // a Text entry needs none
    };
    for (const auto &c : cases) {
        TQuote quote;
        quote.ModuleShortName = c.module;
        quote.Class = qint16(c.cls);
        EXPECT_EQ(MissingQuoteModule(quote, modules), c.missing) << c.module << " " << c.cls;
    }
}

TEST(ModuleTabs, ThePopupNeverKeepsCommandsOfAnotherPage)
{
    QMenu popup;
    QAction *longName = popup.addAction("Длинное название");
    QAction *shortName = popup.addAction("Короткое название");
    QMenu songs;
    int imported = 0;
    QObject::connect(songs.addAction("Импорт"), &QAction::triggered, [&] { ++imported; });
    QAction *hidden = songs.addAction("Скрытая");
    hidden->setVisible(false);
    QMenu sub("Песенники");
    sub.addAction("Первый");
    songs.addMenu(&sub);

    const auto texts = [&popup] {
        QStringList list;
        for (const QAction *action : popup.actions())
            list.append(action->isSeparator() ? "-" : action->text());
        return list;
    };
    RebuildModuleMenu(&popup, &songs);
    EXPECT_EQ(texts(), (QStringList{"Длинное название", "Короткое название", "-", "Импорт", "Скрытая", "Песенники"}));
    EXPECT_FALSE(popup.actions()[4]->isVisible());
    ASSERT_NE(popup.actions()[5]->menu(), nullptr);
    EXPECT_EQ(popup.actions()[5]->menu()->actions().size(), 1);
    popup.actions()[3]->trigger();
    EXPECT_EQ(imported, 1);

    // Again: the copies of the last popup go first.
    RebuildModuleMenu(&popup, &songs);
    EXPECT_EQ(popup.actions().size(), 6);
    // A menu without a visible item adds nothing, nor does none.
    QMenu quiet;
    quiet.addAction("Скрытая")->setVisible(false);
    RebuildModuleMenu(&popup, &quiet);
    EXPECT_EQ(texts(), (QStringList{"Длинное название", "Короткое название"}));
    RebuildModuleMenu(&popup, &songs);
    RebuildModuleMenu(&popup, nullptr);
    EXPECT_EQ(popup.actions(), (QList<QAction *>{longName, shortName}));
}
