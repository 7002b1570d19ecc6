#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/Exceptions.h"
#include "tests/core/OperatorReportsSupport.h"
#include "tests/SparseFileSupport.h"
#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LocalizeTest : public DataFolderTest
{
protected:
    QByteArray fixture(const QString &name) const
    {
        QFile f(testData(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList stems(const TLocalize &engine)
    {
        QStringList out;
        for (const TSetItem *item : engine.Languages())
            out << item->Stem;
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(LocalizeTest, CaptionAndHintJoinWithTildes)
{
    TLocalize engine;
    const struct
    {
        QStringList texts;
        const char *joined;
    } cases[] = {
        {{"Показать слайд"}, "~Показать слайд~"},         // a blank needs quoting
        {{"Показать", "Подсказка"}, "Показать,Подсказка"}, // caption and hint
        {{"", "Подсказка"}, ",Подсказка"},                 // hint only
        {{""}, "~~"},                                      // nothing at all
        {{"a~b", "c,d"}, "~a~~b~,~c,d~"},                  // quote and delimiter inside
    };
    for (const auto &c : cases) {
        const QString joined = QString::fromUtf8(c.joined);
        EXPECT_EQ(engine.Parser().Join(c.texts), joined) << c.joined;
        EXPECT_EQ(engine.Parser().Split(joined), c.texts) << c.joined;
    }
    EXPECT_EQ(engine.Parser().Split("Два слова"), QStringList({"Два", "слова"}));
}

TEST(LocalizeLineBreaks, OnlyLineFeedsAreCoded)
{
    const struct
    {
        const char *text;
        const char *coded;
    } cases[] = {
        {"one\ntwo", "one\\ntwo"},
        {"cr\r\nlf", "cr\r\\nlf"}, // the carriage return stays
        {"a\\tb", "a\\tb"},        // any other backslash stays
        {"\n\n", "\\n\\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TLocalize::EncodeLineBreaks(QString::fromUtf8(c.text)), QString::fromUtf8(c.coded)) << c.text;
        EXPECT_EQ(TLocalize::DecodeLineBreaks(QString::fromUtf8(c.coded)), QString::fromUtf8(c.text)) << c.text;
    }
    // A backslash followed by n cannot survive as such.
    EXPECT_EQ(TLocalize::DecodeLineBreaks(TLocalize::EncodeLineBreaks("C:\\new")), "C:\new");
}

TEST_F(LocalizeTest, TheCurrentLanguageReloadsFromItsOwnStem)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[MainForm]\r\nTextMessages0=One\r\n");
    TLocalize engine;
    engine.LoadLanguage("en");
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[MainForm]\r\nTextMessages0=Two\r\n");
    // The engine's own stem, which loading empties first.
    engine.LoadLanguage(engine.LanguageStem());
    EXPECT_EQ(engine.LanguageStem(), "en");
    QStringList messages = {"Один", "ENDOFMESSAGES"};
    engine.LocalizeMessages("MainForm", "TextMessages", &messages);
    EXPECT_EQ(messages.value(0), "Two");
}

TEST_F(LocalizeTest, OldCp1251FileLoadsAsTheOldProgramReadIt)
{
    writeFile("language/uk.lng", fixture("uk-cp1251.lng"));
    TLocalize engine;
    ASSERT_EQ(stems(engine), QStringList({"uk"}));
    EXPECT_EQ(engine.Languages()[0]->DisplayName, "Українська");

    QStringList messages = {"Модуль не найден", "Строка 1\nСтрока 2", "Сохранено: ", "Без перевода", "«Цитата»",
                            "ENDOFMESSAGES"};
    QStringList songs = {"Песня", "ENDOFMESSAGES"};
    engine.LoadLanguage("uk");
    EXPECT_EQ(engine.LanguageStem(), "uk");
    EXPECT_EQ(engine.LanguageName(), "Українська");

    QStringList sections;
    for (qsizetype i = 0; i < engine.Sections().Count(); ++i)
        sections << engine.Sections().Strings(i);
    EXPECT_EQ(sections, QStringList({"MainForm", "SettingsForm"}));

    const TValueList *main = TLocalize::FindList(engine.Sections(), "mainform", false);
    ASSERT_NE(main, nullptr);
    // Values lose blanks at the ends and one pair of enclosing quotes, as they always did.
    EXPECT_EQ(main->Value("CBAlign"), "По лівому краю\",\"По центру");
    EXPECT_EQ(main->Value("TextMessages2"), "Збережено:");
    const QStringList caption = engine.Parser().Split(main->Value("SBShowOutScr"));
    ASSERT_EQ(caption.size(), 2);
    EXPECT_EQ(caption[0], "Показати слайд");
    EXPECT_EQ(TLocalize::DecodeLineBreaks(caption[1]), "Показати\nна екрані");

    engine.LocalizeMessages("MainForm", "TextMessages", &messages);
    engine.LocalizeMessages("MainForm", "SongsPluginFrame->TextMessages", &songs);
    EXPECT_EQ(messages, QStringList({"Модуль не знайдено", "Перший рядок\nДругий рядок", "Збережено:",
                                     "Без перевода", // empty value: unchanged
                                     "Цитата",       // key found whatever its letter case
                                     "ENDOFMESSAGES"}));
    EXPECT_EQ(songs.first(), "Пісня");
}

TEST_F(LocalizeTest, MessageTablesAreRecordedOnceAndFollowEveryLanguage)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[MainForm]\r\nTextMessages0=Module not found\r\n"
                                 "TextMessages2=Two\\nlines\r\nObjTypeName0=Quote 1\r\n");
    writeFile("language/de.lng", "[_info_]\r\nlang=Deutsch\r\n[MainForm]\r\nTextMessages1=Gespeichert\r\n");
    TLocalize engine;
    const QStringList builtIn = {"Модуль не найден", "Сохранено", "Две\nстроки", "ENDOFMESSAGES"};
    QStringList texts = builtIn;
    QStringList other = {"Другая", "ENDOFMESSAGES"};
    QStringList objTypes = {"Цитата 1", "ENDOFMESSAGES"};
    QStringList unterminated = {"Без конца"};

    engine.LocalizeMessages("MainForm", "TextMessages", &texts);
    engine.LocalizeMessages("MainForm", "textmessages", &other); // same section: first table kept
    engine.LocalizeMessages("MainForm", "ObjTypeName", &objTypes);
    engine.LocalizeMessages("MainForm", "Loose", &unterminated);
    EXPECT_EQ(texts, builtIn); // no language yet

    const TValueList *originals = TLocalize::FindList(engine.Originals(), "MainForm", false);
    ASSERT_NE(originals, nullptr);
    EXPECT_EQ(originals->Lines, QStringList({"TextMessages0=Модуль не найден", "TextMessages1=Сохранено",
                                             "TextMessages2=Две\\nстроки", "ObjTypeName0=Цитата 1",
                                             "Loose0=Без конца"}));
    const TMessageSectionList *registered = TLocalize::FindList(engine.MessageSections(), "MAINFORM", false);
    ASSERT_NE(registered, nullptr);
    ASSERT_EQ(registered->size(), 3);
    EXPECT_EQ((*registered)[0].Table, &texts);

    // Loading a language rewrites every registered table at once.
    engine.LoadLanguage("en");
    EXPECT_EQ(texts, QStringList({"Module not found", "Сохранено", "Two\nlines", "ENDOFMESSAGES"}));
    EXPECT_EQ(objTypes.first(), "Quote 1");
    EXPECT_EQ(other.first(), "Другая");

    // A second language overwrites only what it has; the built-in texts are not restored.
    engine.LoadLanguage("de");
    EXPECT_EQ(texts, QStringList({"Module not found", "Gespeichert", "Two\nlines", "ENDOFMESSAGES"}));

    // Registering again records nothing new.
    engine.LocalizeMessages("MainForm", "TextMessages", &texts);
    EXPECT_EQ(originals->Count(), 5);

    // An empty stem keeps the loaded texts for windows localised later.
    engine.LoadLanguage(QString());
    EXPECT_TRUE(engine.LanguageStem().isEmpty());
    EXPECT_TRUE(engine.LanguageName().isEmpty());
    QStringList later = {"Модуль не найден", "Сохранено", "ENDOFMESSAGES"};
    engine.LocalizeMessages("MainForm", "TextMessages", &later);
    EXPECT_EQ(later, QStringList({"Модуль не найден", "Gespeichert", "ENDOFMESSAGES"}));
}

TEST_F(LocalizeTest, MissingLanguageWarnsAndKeepsTheTexts)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[Form]\r\nTextMessages0=Hello\r\n");
    TLocalize engine;
    QStringList texts = {"Привет", "ENDOFMESSAGES"};
    engine.LocalizeMessages("Form", "TextMessages", &texts);

    ScopedOperatorReports reports;
    engine.LoadLanguage("fr");
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_EQ(reports.shown[0].Text, "Language set \"fr\" not found");
    EXPECT_EQ(reports.shown[0].Caption, "Warning");
    EXPECT_EQ(reports.shown[0].Kind, MsgIcon::Warning);
    EXPECT_EQ(texts.first(), "Привет");

    engine.LoadLanguage("en");
    engine.LoadLanguage("fr"); // the texts loaded before stay
    EXPECT_EQ(reports.shown.size(), 2);
    EXPECT_TRUE(engine.LanguageStem().isEmpty());
    EXPECT_EQ(TLocalize::FindList(engine.Sections(), "Form", false)->Value("TextMessages0"), "Hello");
    EXPECT_EQ(texts.first(), "Hello");
}

// A key written twice in a section (in another letter case, as hand-edited
// files have it): the first line is the one in effect, and the one a save
// writes back, once.
TEST_F(LocalizeTest, ADuplicateKeyIsSavedOnceWithTheValueInEffect)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[Form]\r\nCaption=First\r\nHint=Tip\r\n"
                                 "caption=Second\r\nCAPTION=Third\r\n[Other]\r\ncaption=Own\r\n");
    TLocalize engine;
    engine.LoadLanguage("en");
    const TValueList *form = TLocalize::FindList(engine.Sections(), "Form", false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Value("caption"), "First");
    ASSERT_TRUE(engine.SaveLanguage());
    EXPECT_EQ(readFile("language/en.lng"),
              "[_info_]\r\nlang=English\r\n\r\n[Form]\r\nCaption=First\r\nHint=Tip\r\n\r\n[Other]\r\ncaption=Own\r\n");
    // An emptied translation is gone, not replaced by a later line of its key.
    TLocalize again;
    again.LoadLanguage("en");
    TLocalize::FindList(again.Sections(), "Form", false)->SetValue("Caption", QString());
    ASSERT_TRUE(again.SaveLanguage());
    TLocalize third;
    third.LoadLanguage("en");
    EXPECT_EQ(TLocalize::FindList(third.Sections(), "Form", false)->Value("caption"), "");
}

// The header is a section like any other: whatever the letter case of its
// name, it gives the language's name and is no form's section; a save writes
// it once with that name alone, so that the file reads back as it was saved.
TEST_F(LocalizeTest, TheHeaderIsFoundInAnyLetterCase)
{
    for (const char *header : {"_info_", "_INFO_", "_Info_", " _iNFO_ "}) {
        SCOPED_TRACE(header);
        writeFile("language/xx.lng",
                  "[" + QByteArray(header) + "]\r\nlang=Xhosa\r\nauthor=someone\r\n[MainForm]\r\nLPlan=Plan\r\n");
        TLocalize engine;
        ASSERT_EQ(engine.Languages().Count(), 1);
        EXPECT_EQ(engine.Languages()[0]->DisplayName, "Xhosa");
        engine.LoadLanguage("xx");
        EXPECT_EQ(engine.LanguageName(), "Xhosa");
        ASSERT_EQ(engine.Sections().Count(), 1);
        EXPECT_EQ(engine.Sections().Strings(0), "MainForm");
        ASSERT_TRUE(engine.SaveLanguage());
        const QByteArray saved = readFile("language/xx.lng");
        EXPECT_EQ(saved, "[_info_]\r\nlang=Xhosa\r\n\r\n[MainForm]\r\nLPlan=Plan\r\n");
        engine.LoadLanguage("xx");
        ASSERT_TRUE(engine.SaveLanguage());
        EXPECT_EQ(readFile("language/xx.lng"), saved);
    }
}

// A language file larger than any translation (sparse here) is not read: a
// warning, the built-in texts, and the file as it was; creating a language of
// that name over it replaces it without reading it.
TEST_F(LocalizeTest, ALanguageFileBeyondItsBoundIsNotRead)
{
    writeFile("language/big.lng", QByteArray());
    ASSERT_TRUE(makeSparseFile(dir.filePath("language/big.lng"), LanguageFileMaxSize + 1,
                               "[_info_]\r\nlang=Big\r\n[Form]\r\nTextMessages0=Hello\r\n"));
    TLocalize engine;
    QStringList texts = {"Привет", "ENDOFMESSAGES"};
    engine.LocalizeMessages("Form", "TextMessages", &texts);
    ScopedOperatorReports reports;
    engine.LoadLanguage("big");
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_TRUE(reports.shown[0].Text.startsWith("Language set \"big\" cannot be read")) << reports.shown[0].Text.toStdString();
    EXPECT_EQ(texts.first(), "Привет");
    EXPECT_TRUE(engine.LanguageStem().isEmpty());
    EXPECT_EQ(QFileInfo(dir.filePath("language/big.lng")).size(), LanguageFileMaxSize + 1);

    ASSERT_TRUE(engine.CreateLanguage("Big", "big"));
    EXPECT_EQ(readFile("language/big.lng"), "[_info_]\r\nlang=Big\r\n");
}

TEST_F(LocalizeTest, EveryTextRoundTripsThroughAFileTheProgramWrote)
{
    const QStringList tricky = {
        "Сохранено: ",              // blank at the end
        "  отступ",                 // blanks at the start
        "\"в кавычках\"",           // enclosing double quotes
        "'апострофы'",              // enclosing single quotes
        "\" несимметрично'",
        "запятая, тильда ~ и \"кавычки\" внутри",
        "Первая строка\nВторая строка\n",
        "C:\\Bible\\modules",
        "Ελληνικά και 中文",        // outside the program code page
        "=",
    };
    writeFile("language/xx.lng", "[_info_]\r\nlang= Мой язык \r\n");
    TLocalize writer;
    writer.LoadLanguage("xx");
    ASSERT_EQ(writer.LanguageName(), "Мой язык");
    TValueList *form = writer.Sections().GetObject(writer.Sections().AddNew("TestForm"));
    for (qsizetype i = 0; i < tricky.size(); ++i)
        form->SetValue("TextMessages" + QString::number(i), TLocalize::EncodeLineBreaks(tricky[i]));
    // Caption and item-list values whose outer texts are quoted.
    const QStringList captionTexts = {"Показать слайд", "Подсказка, с запятой"};
    const QStringList itemTexts = {"По левому краю", "По центру"};
    form->SetValue("SBShow", writer.Parser().Join(captionTexts));
    form->SetValue("CBAlign", TDelimitedText().Join(itemTexts));
    writer.Sections().AddNew("EmptyForm");
    ASSERT_TRUE(writer.SaveLanguage());

    const QByteArray bytes = readFile("language/xx.lng");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[_info_]\r\n")) << bytes.left(40).toHex().constData();
    EXPECT_FALSE(bytes.contains("EmptyForm"));

    TLocalize reader;
    reader.LoadLanguage("xx");
    QStringList table = QStringList(tricky.size(), "встроенный") << "ENDOFMESSAGES";
    reader.LocalizeMessages("TestForm", "TextMessages", &table);
    EXPECT_EQ(table.mid(0, tricky.size()), tricky);
    const TValueList *read = TLocalize::FindList(reader.Sections(), "TestForm", false);
    EXPECT_EQ(reader.Parser().Split(read->Value("SBShow")), captionTexts);
    EXPECT_EQ(TDelimitedText().Split(read->Value("CBAlign")), itemTexts);
    EXPECT_EQ(read->Lines, form->Lines);

    // Texts the program code page holds are written in it.
    writer.Sections().Clear();
    writer.Sections().GetObject(writer.Sections().AddNew("Form"))->SetValue("k", " Привет ");
    ASSERT_TRUE(writer.SaveLanguage());
    EXPECT_EQ(readFile("language/xx.lng"), QByteArray("[_info_]\r\nlang=\xCC\xEE\xE9 \xFF\xE7\xFB\xEA\r\n"
                                                      "\r\n[Form]\r\nk=\" \xCF\xF0\xE8\xE2\xE5\xF2 \"\r\n"));
}

TEST_F(LocalizeTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[Form]\r\nk=old\r\n");
    TLocalize engine;
    EXPECT_FALSE(engine.SaveLanguage()); // no language loaded: nothing written
    engine.LoadLanguage("en");
    const QByteArray before = readFile("language/en.lng");

    TLocalize::FindList(engine.Sections(), "Form", false)->SetValue("k", QString(8192, QLatin1Char('x')));
    {
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        try {
            engine.SaveLanguage();
            FAIL() << "no error raised";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.message().startsWith("Unable to write to ")) << e.what();
            EXPECT_TRUE(e.message().endsWith("en.lng")) << e.what();
        }
    }
    EXPECT_EQ(readFile("language/en.lng"), before);
    EXPECT_EQ(QDir(dir.filePath("language")).entryList(QDir::Files), QStringList({"en.lng"}));
}

TEST_F(LocalizeTest, CreatingListingAndDeletingLanguageFiles)
{
    TLocalize engine; // no language folder yet: an empty list
    EXPECT_EQ(engine.Languages().Count(), 0);

    EXPECT_TRUE(engine.CreateLanguage("English", "en"));
    EXPECT_EQ(readFile("language/en.lng"), QByteArray("[_info_]\r\nlang=English\r\n"));
    ASSERT_EQ(stems(engine), QStringList({"en"}));
    EXPECT_TRUE(engine.LanguageStem().isEmpty()); // created, not loaded

    // A typed stem that is no file name is refused, without a reason to give.
    for (const char *bad : {"", "..", "a/b", "../en"}) {
        QString error = "stale";
        EXPECT_FALSE(engine.CreateLanguage("Bad", bad, &error)) << bad;
        EXPECT_EQ(error, "") << bad;
    }
    EXPECT_EQ(stems(engine), QStringList({"en"}));

    // A file that cannot be written: the file and the system's reason; the
    // old file stays.
    {
        ScopedFileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        QString error;
        EXPECT_FALSE(engine.CreateLanguage("English again", "en", &error));
        EXPECT_TRUE(error.startsWith("Unable to write to " + dir.filePath("language/en.lng") + "\n")) << error.toStdString();
        EXPECT_GT(error.size(), QString("Unable to write to " + dir.filePath("language/en.lng") + "\n").size());
    }
    EXPECT_EQ(readFile("language/en.lng"), QByteArray("[_info_]\r\nlang=English\r\n"));

    // Capitals in the extension: listed, with an empty stem; other files are not.
    writeFile("language/RU.LNG", "[_info_]\r\nlang=Русский\r\n");
    writeFile("language/de.lng.bak", "");
    writeFile("language/uk.png", "");
    writeFile("language/noinfo.lng", "[Form]\r\nk=v\r\n");
    engine.RescanLanguages();
    EXPECT_EQ(stems(engine), QStringList({"", "en", "noinfo"}));
    for (const TSetItem *item : engine.Languages()) {
        if (item->Stem.isEmpty()) {
            EXPECT_EQ(item->DisplayName, "Русский");
        } else if (item->Stem == "noinfo") {
            EXPECT_TRUE(item->DisplayName.isEmpty());
        }
    }

    // Creating again replaces the file, translations and all.
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[Form]\r\nk=v\r\n");
    EXPECT_TRUE(engine.CreateLanguage("English (new)", "en"));
    EXPECT_EQ(readFile("language/en.lng"), QByteArray("[_info_]\r\nlang=English (new)\r\n"));

    EXPECT_FALSE(engine.DeleteLanguage()); // no stem
    engine.LoadLanguage("en");
    EXPECT_TRUE(engine.DeleteLanguage());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("language/en.lng")));
    EXPECT_EQ(stems(engine), QStringList({"", "noinfo"}));
    EXPECT_EQ(engine.LanguageStem(), "en"); // stem and texts stay
    EXPECT_EQ(engine.LanguageName(), "English (new)");
    EXPECT_TRUE(engine.DeleteLanguage()); // no file: no error
}

TEST_F(LocalizeTest, StartUpLoadsTheLanguageOfTheSettingsFile)
{
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n");
    TLocalize engine;
    TLocalize *const saved = Localize;
    Localize = &engine;
    ScopedOperatorReports reports;

    LoadStartupLanguage(); // empty settings file: built-in texts, no box
    EXPECT_TRUE(engine.LanguageStem().isEmpty());

    writeFile("Lumiscript.ini", "[Settings]\r\nLocalize= en \r\n");
    LoadStartupLanguage();
    EXPECT_EQ(engine.LanguageStem(), "en");
    EXPECT_EQ(engine.LanguageName(), "English");

    writeFile("Lumiscript.ini", "[settings]\r\nlocalize=gone\r\n");
    LoadStartupLanguage();
    EXPECT_EQ(reports.shown.size(), 1);

    // The settings file in another letter case is the same file to the settings store.
    QFile::remove(dir.filePath("Lumiscript.ini"));
    writeFile("lumiscript.ini", "[Settings]\r\nLocalize=\r\n");
    LoadStartupLanguage();
    EXPECT_TRUE(engine.LanguageStem().isEmpty());
    writeFile("lumiscript.ini", "[Settings]\r\nLocalize=en\r\n");
    LoadStartupLanguage();
    EXPECT_EQ(engine.LanguageStem(), "en");
    Localize = saved;
}

// "localize" in a settings file that came from someone else must not load a
// file outside the language folder, nor let saving or deleting act there.
TEST_F(LocalizeTest, ALanguageNameLeavingTheLanguageFolderIsNotFound)
{
    const QByteArray outside("[_info_]\r\nlang=Outside\r\n[Form]\r\nTextMessages0=Not ours\r\n");
    writeFile("outside.lng", outside);
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n");
    ASSERT_TRUE(QFile::link(dir.filePath("outside.lng"), dir.filePath("language/linked.lng")));
    TLocalize engine;
    QStringList texts = {"Привет", "ENDOFMESSAGES"};
    engine.LocalizeMessages("Form", "TextMessages", &texts);
    TLocalize *const saved = Localize;
    Localize = &engine;
    ScopedOperatorReports reports;

    for (const char *stem : {"../outside", "..\\outside", "linked"}) {
        writeFile("Lumiscript.ini", QByteArray("[settings]\r\nlocalize=") + stem + "\r\n");
        LoadStartupLanguage();
        EXPECT_TRUE(engine.LanguageStem().isEmpty()) << stem;
        EXPECT_EQ(texts.first(), "Привет") << stem;
        EXPECT_FALSE(engine.SaveLanguage()) << stem;
        EXPECT_FALSE(engine.DeleteLanguage()) << stem;
    }
    ASSERT_EQ(reports.shown.size(), 3);
    EXPECT_EQ(reports.shown[0].Text, "Language set \"../outside\" not found");
    EXPECT_EQ(readFile("outside.lng"), outside);
    EXPECT_TRUE(TLocalize::LanguageFilePath("../outside").isEmpty());
    Localize = saved;
}
