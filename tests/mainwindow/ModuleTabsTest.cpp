// The module tabs apart from the window: a tab's balloon header, finding a
// module by its short name, the popup rebuilt with a plug-in's commands, and
// the tabs filled with their captions long or short.
#include "mainwindow/panels/ModuleTabsUnit.h"

#include "core/FoldersUnit.h"
#include "mainwindow/lists/CoolTabSet.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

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

// The translations the operator chose are found by the folder of their
// module, wherever the list holds it now; a choice stored by its place alone
// (files of before) by that place.
TEST(ModuleTabs, ChosenTranslationsAreFoundByTheirFolder)
{
    const QString savedDataFolder = DataFolder;
    DataFolder = QStringLiteral("/data/Lumiscript/");
    // RV1909's folder is gone at this start: the list holds KJV and Small.
    TClassesList<TModuleItem> modules;
    for (const char *path : {"/data/Lumiscript/Modules/KJV/", "/data/Lumiscript/Modules/Small/"})
        modules.AddNew()->Path = QString::fromUtf8(path);
    const QStringList configured = {"Modules/KJV/", "Modules/RV1909/", "Modules/Small/", "/elsewhere/Gone"};
    const struct
    {
        const char *firstPath;
        int firstIndex;
        const char *secondPath;
        int secondIndex;
        int first, second;
        QStringList missing;
    } cases[] = {
        {"Modules/KJV/", 0, "Modules/RV1909/", 1, 0, -1, {"Modules/RV1909/"}},
        {"Modules/Small/", 0, "Modules/KJV/", 1, 1, 0, {}},
        {"Modules/RV1909/", 1, "Modules/Small/", -1, 0, 1, {"Modules/RV1909/"}},
        // A folder no longer configured is the operator's doing: not told.
        {"Modules/KJV/", 0, "Modules/Old/", 1, 0, -1, {}},
        // Configured without its closing '/', or outside the data folder.
        {"Modules/KJV/", 0, "/elsewhere/Gone/", 1, 0, -1, {"/elsewhere/Gone/"}},
        // Stored by place alone: the place, as long as the list has it.
        {"", 1, "", 0, 1, 0, {}},
        {"", 5, "", 7, 0, -1, {}},
        {"", 0, "", -1, 0, -1, {}},
        // One module is never both.
        {"Modules/KJV/", 0, "Modules/KJV/", 0, 0, -1, {}},
        {"Modules/RV1909/", 1, "Modules/KJV/", 0, 0, -1, {"Modules/RV1909/"}},
    };
    for (const auto &c : cases) {
        const TChosenModules chosen =
            FindChosenModules(modules, QString::fromUtf8(c.firstPath), c.firstIndex, QString::fromUtf8(c.secondPath),
                              c.secondIndex, configured);
        EXPECT_EQ(chosen.First, c.first) << c.firstPath << " " << c.secondPath;
        EXPECT_EQ(chosen.Second, c.second) << c.firstPath << " " << c.secondPath;
        EXPECT_EQ(chosen.Missing, c.missing) << c.firstPath << " " << c.secondPath;
    }
    EXPECT_EQ(ChosenModulePath(*modules[1]), "Modules/Small/");
    EXPECT_EQ(FindChosenModules({}, "Modules/KJV/", 0, "", -1, configured).First, -1);
    DataFolder = savedDataFolder;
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

// A stored quote whose book has no chapters in its installed translation
// (the book's file missing or empty) names that file; the book is the one
// read from the quote's book file, else the one sharing its abbreviations.
TEST(ModuleTabs, AStoredQuoteOfABookWithoutChaptersNamesItsFile)
{
    TClassesList<TModuleItem> modules;
    const auto addModule = [&modules](const QString &shortName, const QString &path) {
        TModuleItem *module = modules.AddNew();
        module->ShortName = shortName;
        module->Path = path;
        module->Branches = std::make_unique<TClassesList<TBranch>>();
        TBranch *branch = module->Branches->AddNew();
        branch->GroupKind = 1;
        const struct
        {
            const char *name, *file, *shortNames;
            int chapters;
        } books[] = {{"Бытие", "gen.htm", "Быт", 50}, {"Псалтирь", "psa.htm", "Пс,Псал", 0}};
        for (const auto &b : books) {
            auto *book = new TBook;
            book->FullName = b.name;
            book->PathName = b.file;
            book->ShortNames = QString(b.shortNames).split(',');
            book->ChapterQty = b.chapters;
            branch->Books.AddObject(book->FullName, book);
        }
    };
    addModule("RST", "/bibles/rst/");
    addModule("KJV", "/bibles/kjv/");
    const struct
    {
        const char *module, *file, *shortNames;
        int cls;
        const char *named;
    } cases[] = {
        {"RST", "psa.htm", "Пс", 1, "/bibles/rst/psa.htm"}, // its translation's book, without chapters
        {"KJV", "PSA.HTM", "", 1, "/bibles/kjv/psa.htm"},  // found by its file, letter case aside
        {"RST", "", "Псал", 1, "/bibles/rst/psa.htm"},      // a stored quote that keeps no file: its abbreviations
        {"", "psa.htm", "Пс", 1, "/bibles/kjv/psa.htm"},    // naming no translation: the current one
        {"RST", "gen.htm", "Быт", 1, ""},                   // a book with chapters
        {"RST", "job.htm", "Иов", 1, ""},                   // no such book: the lists go to the first
        {"NIV", "psa.htm", "Пс", 1, ""},                    // not installed: told as such instead
        {"RST", "psa.htm", "Пс", -1, ""},                   // a Text entry
    };
    for (const auto &c : cases) {
        TQuote quote;
        quote.ModuleShortName = c.module;
        quote.Class = qint16(c.cls);
        quote.BookRecord->PathName = c.file;
        quote.BookRecord->ShortNames = QString(c.shortNames).split(',', Qt::SkipEmptyParts);
        EXPECT_EQ(EmptyQuoteBookFile(quote, modules, 1), c.named) << c.module << " " << c.file;
    }
}

// A stored quote whose place its installed translation does not hold is
// told so, as one of a translation not installed is: a show would put some
// other place live. A translation of one group of books (filed as "Other")
// holds the place of a row stored from the class list's first row.
TEST(ModuleTabs, AStoredQuoteOfAPlaceItsTranslationLacksIsToldSo)
{
    TClassesList<TModuleItem> modules;
    const auto addModule = [&modules](const QString &shortName, int groupKind) {
        TModuleItem *module = modules.AddNew();
        module->ShortName = shortName;
        module->Path = "/bibles/" + shortName.toLower() + "/";
        module->Branches = std::make_unique<TClassesList<TBranch>>();
        TBranch *branch = module->Branches->AddNew();
        branch->GroupKind = groupKind;
        // Genesis: one chapter of three verses; Psalms: its file missing.
        const struct
        {
            const char *name, *file, *shortNames;
            int verses;
        } books[] = {{"Бытие", "gen.htm", "Быт", 3}, {"Псалтирь", "psa.htm", "Пс", -1}};
        for (const auto &b : books) {
            auto *book = new TBook;
            book->FullName = b.name;
            book->PathName = b.file;
            book->ShortNames = QString(b.shortNames).split(',');
            book->Group = groupKind;
            if (b.verses >= 0) {
                book->ChapterQty = 1;
                TChapter *chapter = book->Chapters.AddNew();
                for (int v = 1; v <= b.verses; ++v)
                    chapter->Verses.append(QStringLiteral("%1 Стих %1").arg(v));
            }
            branch->Books.AddObject(book->FullName, book);
        }
    };
    addModule("RST", 4);
    addModule("KJV", 1);
    TModuleItem *unread = modules.AddNew(); // installed, its books not read
    unread->ShortName = "NIV";
    unread->Branches.reset();

    const struct
    {
        const char *module, *shortNames;
        int cls, book, chapter, verse;
        bool missing;
    } cases[] = {
        {"RST", "Быт", 0, 0, 0, 2, false},  // there, its class row's group aside
        {"RST", "Быт", 0, 1, 0, 0, false},  // another book at its index: found by its names
        {"RST", "", 0, 0, 0, 1, false},     // no names kept: its stored position
        {"RST", "Быт", 0, 0, 0, 3, true},   // past the chapter's last verse
        {"RST", "Быт", 0, 0, 1, 0, true},   // past the book's last chapter
        {"RST", "Ин", 0, 0, 0, 0, true},    // a book the translation lacks
        {"", "Ин", 0, 0, 0, 0, true},       // naming no translation: the current one lacks it
        {"", "Быт", 0, 0, 0, 0, false},     //   and holds this
        {"RST", "Пс", 0, 1, 0, 0, false},   // a book without its file: told as such instead
        {"XYZ", "Ин", 0, 0, 0, 0, false},   // not installed: told as such instead
        {"NIV", "Ин", 0, 0, 0, 0, false},   // its books not read: nothing to tell
        {"RST", "Ин", -1, 0, 0, 0, false},  // a Text entry
    };
    for (const auto &c : cases) {
        TQuote quote(qint16(c.cls), qint16(c.book), qint16(c.chapter), qint16(c.verse));
        quote.ClassIndex = c.cls;
        quote.ModuleShortName = c.module;
        quote.BookRecord->ShortNames = QString(c.shortNames).split(',', Qt::SkipEmptyParts);
        EXPECT_EQ(StoredQuotePlaceMissing(quote, modules, 0), c.missing)
            << c.module << " " << c.shortNames << " " << c.book << " " << c.chapter << ":" << c.verse;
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

// The tabs filled without a window: a caption per module (a null slot has
// none), long or short; both selections made with their change events
// while FillingModuleTabs says so; the popup's item of the caption length
// checked and made its default.
TEST(ModuleTabs, TheTabsAreFilledAndTheirCaptionsFollowThePopup)
{
    TClassesList<TModuleItem> modules;
    for (const auto &[name, shortName] : {std::pair{"Синодальный перевод", "RST"}, {"King James Version", "KJV"},
                                          {"Новый русский перевод", "НРП"}}) {
        TModuleItem *module = modules.AddNew();
        module->Name = QString::fromUtf8(name);
        module->ShortName = QString::fromUtf8(shortName);
    }
    QWidget owner;
    TCoolTabSet strip;
    strip.SetTwoSelTab(true);
    TModuleTabs tabs(&strip, &owner);
    tabs.Modules = [&modules]() -> const TClassesList<TModuleItem> & { return modules; };
    EXPECT_EQ(tabs.PUBooks->parent(), &owner);
    EXPECT_EQ(strip.PopupMenu(), tabs.PUBooks);
    EXPECT_EQ(tabs.PUBooks->actions(), (QList<QAction *>{tabs.N_LongName, tabs.N_ShortName}));

    QList<bool> fillingAtChange;
    strip.OnChange = [&](int, bool &) { fillingAtChange.append(tabs.FillingModuleTabs); };
    strip.OnChangeSecond = [&](int, bool &) { fillingAtChange.append(tabs.FillingModuleTabs); };
    const auto captions = [&strip] {
        QStringList list;
        for (int i = 0; i < strip.Tabs()->Count(); ++i)
            list.append(strip.Tabs()->Strings(i));
        return list;
    };

    tabs.Fill(modules, false, 1, 2);
    EXPECT_EQ(captions(), (QStringList{"RST", "KJV", "НРП"}));
    EXPECT_EQ(strip.TabIndex(), 1);
    EXPECT_EQ(strip.TabIndexSecond(), 2);
    EXPECT_EQ(fillingAtChange, (QList<bool>{true, true}));
    EXPECT_FALSE(tabs.FillingModuleTabs);

    tabs.SetCaptionLength(true);
    EXPECT_EQ(captions(), (QStringList{"Синодальный перевод", "King James Version", "Новый русский перевод"}));
    EXPECT_TRUE(tabs.N_LongName->isChecked());
    EXPECT_EQ(tabs.PUBooks->defaultAction(), tabs.N_LongName);
    tabs.SetCaptionLength(false);
    EXPECT_EQ(captions(), (QStringList{"RST", "KJV", "НРП"}));
    EXPECT_TRUE(tabs.N_ShortName->isChecked());
    EXPECT_FALSE(tabs.N_LongName->isChecked());
    EXPECT_EQ(tabs.PUBooks->defaultAction(), tabs.N_ShortName);
    // The selections stay where they were.
    EXPECT_EQ(strip.TabIndex(), 1);
    EXPECT_EQ(strip.TabIndexSecond(), 2);

    // A list with an empty slot: the tabs follow the modules that are there.
    const std::unique_ptr<TModuleItem> taken(modules[1]);
    modules.Put(1, nullptr);
    tabs.Fill(modules, true, 0, -1);
    EXPECT_EQ(captions(), (QStringList{"Синодальный перевод", "Новый русский перевод"}));
}

// Three installed translations on a strip that selects two.
struct TThreeTranslations
{
    TClassesList<TModuleItem> modules;
    QWidget owner;
    TCoolTabSet strip;
    TModuleTabs tabs{&strip, &owner};

    TThreeTranslations()
    {
        for (const char *name : {"RST", "KJV", "НРП"})
            modules.AddNew()->ShortName = QString::fromUtf8(name);
        strip.SetTwoSelTab(true);
    }
};

// A stored quote's translations selected on the tabs by their short names.
TEST(ModuleTabs, AStoredQuoteSelectsTheTabsOfItsTranslations)
{
    TThreeTranslations three;
    auto &modules = three.modules;
    TCoolTabSet &strip = three.strip;
    TModuleTabs &tabs = three.tabs;
    const struct
    {
        int first, second;
        const char *quoteFirst, *quoteSecond;
        int firstAfter, secondAfter;
    } cases[] = {
        {0, -1, "KJV", "", 1, -1},     // the first translation
        {0, 1, "KJV", "", 1, -1},      // taken from the second selection
        {0, 1, "НРП", "RST", 2, 0},    // the second follows while one is selected
        {0, -1, "KJV", "НРП", 1, -1},  // but is not added
        {1, 2, "ASV", "LXX", 1, 2},    // names not installed change nothing
        {1, 2, "", "", 1, 2},          // nor do names of older files
        {2, 0, "НРП", "RST", 2, 0},    // nor names already selected
    };
    for (const auto &c : cases) {
        tabs.Fill(modules, false, c.first, c.second);
        TQuote quote;
        quote.ModuleShortName = QString::fromUtf8(c.quoteFirst);
        quote.ModuleShortNameSecond = QString::fromUtf8(c.quoteSecond);
        tabs.SelectQuoteModules(quote, modules);
        EXPECT_EQ(strip.TabIndex(), c.firstAfter) << c.quoteFirst << " " << c.quoteSecond;
        EXPECT_EQ(strip.TabIndexSecond(), c.secondAfter) << c.quoteFirst << " " << c.quoteSecond;
    }
}

// The tab a stored quote's show would take as its first, asked of a tab
// chosen as the second translation.
TEST(ModuleTabs, AStoredQuoteTakesItsOwnTranslationAsFirst)
{
    TThreeTranslations three;
    auto &modules = three.modules;
    TModuleTabs &tabs = three.tabs;
    const struct
    {
        int first;
        const char *quoteFirst;
        int second;
        bool takes;
    } cases[] = {
        {0, "KJV", 1, true},   // the quote's translation
        {0, "KJV", 2, false},  // another one
        {1, "KJV", 2, false},  // the quote's translation is first already
        {0, "KJV", -1, false}, // no second
        {0, "ASV", 1, false},  // a name not installed
        {0, "", 1, false},     // nor the names of older files
    };
    for (const auto &c : cases) {
        tabs.Fill(modules, false, c.first, -1);
        TQuote quote;
        quote.ModuleShortName = QString::fromUtf8(c.quoteFirst);
        EXPECT_EQ(tabs.QuoteTakesFirst(quote, modules, c.second), c.takes) << c.quoteFirst << " " << c.second;
    }
}
