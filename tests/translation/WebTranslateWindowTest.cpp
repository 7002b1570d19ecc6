// The translation editor's web translation against a stub service on
// 127.0.0.1: the request it sends and the reply it takes, the errors it shows
// (never with the service key), the buttons of a row and of a message, and
// the bulk command with its question, its Stop and its first error.
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxUnit.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/WebTranslateUnit.h"

#include "tests/TestSupport.h"
#include "tests/translation/TranslateWindowFixture.h"
#include "tests/translation/WebStubServer.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Handed to LocalizeMessages by address, so the tests share this one list; SetUp assigns it afresh
// for each of them.
QStringList WebMessages;
// Letters, dots and digits pass through a URL unescaped, so the tests can look for this exact
// string both in a request and in an error text.
const QString Key = QStringLiteral("Distinct.Key.42");

// Each test starts with a listening stub, two language files, a form of three buttons, four
// messages and settings that point at the stub. A test that needs another template calls
// settings() and then open(), because the editor takes its settings when it is made.
class WebTranslateWindow : public TranslateWindowTest
{
protected:
    void SetUp() override
    {
        TranslateWindowTest::SetUp();
        stub = std::make_unique<TWebStubServer>();
        ASSERT_TRUE(stub->listening());
        // The indexes matter: they end up in the keys TextMessages0 to TextMessages3. Number 1
        // holds a line break and number 2 is empty, so it must never be sent; EndOfMessages closes
        // the list.
        WebMessages = {"Первое", "Строка\nвторая", "", "Четвёртое", EndOfMessages};
        // BHint comes with both caption and hint translated, which lets the bulk tests see that
        // filled rows are skipped. The English file has no translations at all.
        writeLanguage("ua", "[_info_]\nlang=Українська\n[TestForm]\nBHint=Кнопка,~Existing hint~\n");
        writeLanguage("en", "[_info_]\nlang=English\n");
        Localize->RescanLanguages();
        form = std::make_unique<QDialog>();
        form->setObjectName("TestForm");
        form->setWindowTitle("Окно");
        // BFile has no tool tip and so costs one request; the other two buttons have a caption and
        // a hint, two requests each.
        Named(new QPushButton("&Файл", form.get()), "BFile");
        Named(new QPushButton("Кнопка", form.get()), "BHint")->setToolTip("Подсказка");
        Named(new QPushButton("Другая", form.get()), "BOther")->setToolTip("Подсказка другой");
        Localize->LocalizeForm(form.get());
        Localize->LocalizeMessages(form.get(), "TextMessages", &WebMessages);
        // Comes after the stub is listening, since the template carries the stub's port.
        settings(stub->urlTemplate());
    }
    void TearDown() override
    {
        // The editor goes first, while the settings it was made with still exist. Params is
        // cleared before its object is released, so the global never points at a dead one.
        editor.reset();
        Params = nullptr;
        params.reset();
        stub.reset();
        TranslateWindowTest::TearDown();
    }
    // The settings the editor reads when it is made: the template (none when
    // empty) and the key.
    void settings(const QString &urlTemplate)
    {
        Params = nullptr;
        params.reset();
        QString ini = "[settings]\nWebTranslateKey=" + Key + "\n";
        // The stub's template is listed first, which is why translate() passes index 0. The second
        // entry is only there to be counted. With an empty template the whole section is left out
        // and the editor has no service to ask.
        if (!urlTemplate.isEmpty())
            ini += "[WebTranslateStrings]\nYandex=" + urlTemplate + "\nOther=http://127.0.0.1:1/never\n";
        writeFile("settings.ini", ini.toUtf8());
        params = std::make_unique<TParams>(dir.filePath("settings.ini"), QSize(800, 600));
        Params = params.get();
    }

    // Declaring page() here hides the base class's page(int), hence the qualified call; 0 is the
    // page of the form's one message list.
    TTranslTextsFrame *page() const { return TranslateWindowTest::page(0); }
    QString translate(const QString &text, QString &error)
    {
        // Filled beforehand so that a failure which leaves the result untouched is noticed: for a
        // non-empty text the checks below want an empty result with an error, and a non-empty
        // result without one.
        QString result = "left over";
        const bool ok = editor->WebTranslate(text, "ru", 0, error, result, editor->WebTargetCode());
        EXPECT_EQ(ok, error.isEmpty()) << text.toStdString();
        EXPECT_EQ(ok, !result.isEmpty() || text.isEmpty()) << text.toStdString();
        return result;
    }
    // Every box shown: none holds the key or the request's query.
    static void expectNoSecret(const ScopedMessageBoxRecorder &boxes)
    {
        // Looks for "key=" as well as the key itself, so a query quoted with the key masked or
        // encoded is caught too.
        for (const MessageBoxRequest &box : boxes.shown) {
            EXPECT_FALSE(box.text.contains(Key)) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains("key=")) << box.text.toStdString();
        }
    }
    // The answers, in turn; `whole` a complete response.
    void answerWith(const QList<QByteArray> &whole)
    {
        // The answer is picked by the number of requests the stub has recorded, the current one
        // included: the third request takes index 2. Past the end the last answer repeats, so a
        // list of one serves every request, even when earlier ones were counted. The list must not
        // be empty.
        stub->answer = [this, whole](const TWebStubServer::Request &) {
            return TWebStubServer::Answer{{whole.value(int(stub->requests.size()) - 1, whole.last())}};
        };
    }

    std::unique_ptr<TWebStubServer> stub;
    std::unique_ptr<TParams> params;
};

TEST_F(WebTranslateWindow, RequestCarriesKeyTextAndLanguagePairAndTheReplyComesBack)
{
    open("Українська");
    ASSERT_EQ(editor->UrlTemplates().size(), 2);
    answerWith({TWebStubServer::http(TWebStubServer::translation("File"))});
    QString error;
    EXPECT_EQ(translate("&Файл", error), "&File");
    EXPECT_EQ(error, "");
    ASSERT_EQ(stub->requests.size(), 1);
    // The accelerator mark is not sent: the encoded text is "Файл" alone, and the mark returns in
    // front of the reply, giving "&File". The language file is named "ua", yet the pair asks for
    // "uk".
    EXPECT_EQ(stub->requests[0].target, "/t?key=" + Key.toLatin1() + "&text=%D0%A4%D0%B0%D0%B9%D0%BB&lang=ru-uk");
    EXPECT_EQ(stub->requests[0].userAgent,
              "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.1.5) Gecko/20091102 Firefox/3.5.5");
    EXPECT_FALSE(editor->IsWebTranslating());

    // Another language; a stored line break travels as "<BR>" both ways.
    choose("English");
    stub->answer = [](const TWebStubServer::Request &request) {
        return TWebStubServer::Answer{{TWebStubServer::http(TWebStubServer::translation("Line<BR>two"))}};
        Q_UNUSED(request);
    };
    // Both strings hold a backslash and an "n", two characters as the editor stores a line break,
    // not a real one.
    EXPECT_EQ(translate("Строка\\nвторая", error), "Line\\ntwo");
    ASSERT_EQ(stub->requests.size(), 2);
    EXPECT_EQ(stub->requests[1].lang, "ru-en");
    // The target is compared as it travelled, percent-encoded, where "<BR>" is "%3CBR%3E"; the
    // text field below is the decoded form.
    EXPECT_TRUE(stub->requests[1].target.contains("&text=" + WebRequestText("Строка").toLatin1() + "%3CBR%3E"));
    EXPECT_EQ(stub->requests[1].text, "Строка<BR>вторая");
}

TEST_F(WebTranslateWindow, EveryOtherReplyIsABadReply)
{
    open("English");
    const QByteArray whole = TWebStubServer::http(TWebStubServer::translation("File"));
    // Offset of the body, just past the blank line that ends the headers. The last case cuts
    // there: headers and 5 bytes, then 9, then the rest from 14, with no gap or overlap.
    const qsizetype head = whole.indexOf("\r\n\r\n") + 4;
    // Each reply but the last must be refused. The long one is well-formed with code 200, so only
    // its size can fail it; the last is a good reply arriving in pieces, which must be put
    // together before it is parsed.
    const struct
    {
        const char *name;
        TWebStubServer::Answer answer;
    } cases[] = {
        {"not JSON", {{TWebStubServer::http("<html>File</html>")}}},
        {"no code", {{TWebStubServer::http(R"({"text":["File"]})")}}},
        {"code 403", {{TWebStubServer::http(R"({"code":403,"text":["x"]})")}}},
        {"text []", {{TWebStubServer::http(R"({"code":200,"text":[]})")}}},
        {"text [null]", {{TWebStubServer::http(R"({"code":200,"text":[null]})")}}},
        {"HTTP 500", {{TWebStubServer::http(R"({"code":500})", 500)}}},
        {"no body", {{TWebStubServer::http("", 404)}}},
        {"70,000 bytes",
         {{TWebStubServer::http(R"({"code":200,"text":[")" + QByteArray(70000 - 25, 'a') + "\"]}")}}},
        {"in three parts", {{whole.left(head + 5), whole.mid(head + 5, 9), whole.mid(head + 14)}, 80}},
    };
    for (const auto &c : cases) {
        stub->answer = [&c](const TWebStubServer::Request &) { return c.answer; };
        QString error;
        const QString result = translate("Файл", error);
        if (QByteArray(c.name) == "in three parts") {
            EXPECT_EQ(result, "File");
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(result, "") << c.name;
            EXPECT_EQ(error, "Не правильный ответ от сервера переводов") << c.name;
        }
    }
    // One request for each case: a refused reply is not asked for again.
    EXPECT_EQ(stub->requests.size(), qsizetype(std::size(cases)));
}

TEST_F(WebTranslateWindow, FailedRequestsTellWhyWithoutTheKey)
{
    // A closed port: the network's own text, shown once by the row's button.
    quint16 closedPort = 0;
    {
        // Listening for a moment yields a port that was free. The number is read while the server
        // still listens, and the end of the block closes it, so the connection is then refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    // arg() replaces only "%1"; the three "%s" stay for the editor to fill.
    settings(QStringLiteral("http://127.0.0.1:%1/t?key=%s&text=%s&lang=%s").arg(closedPort));
    open("English");
    // A row without a hint, so a click makes a single request and can show a single box.
    select("BFile");
    {
        ScopedMessageBoxRecorder boxes;
        editor->PngSBWebTranslate->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_FALSE(boxes.shown[0].text.isEmpty());
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка доступа к интернет");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
        expectNoSecret(boxes);
        EXPECT_EQ(editor->EObjCaptionTransl->text(), "");
    }

    // No template, or one the request cannot fill: no request at all.
    for (const QString &urlTemplate :
         {QString(), stub->urlTemplate() + "&n=%d", stub->urlTemplate() + "&more=%s", "http://127.0.0.1:1/%" + Key}) {
        // A request has three values to fill in: key, text and language pair. "%d" is no text
        // placeholder, a fourth "%s" has no value left, and the last template has a percent sign
        // before the key's own first letter. That one holds the key itself, so an error quoting
        // the template would give it away.
        settings(urlTemplate);
        open("English");
        QString error;
        EXPECT_EQ(translate("Файл", error), "");
        EXPECT_EQ(error, urlTemplate.isEmpty() ? TranslateWebErrors[weAccess] : TranslateWebErrors[weBadTemplate]);
        EXPECT_FALSE(error.contains(Key));
    }
    EXPECT_EQ(stub->requests.size(), 0);

    // A template that puts the key outside the query, and a server that
    // closes the connection before it answers.
    settings(QStringLiteral("http://127.0.0.1:%1/%s/t?text=%s&lang=%s").arg(stub->port()));
    open("English");
    stub->answer = [](const TWebStubServer::Request &) { return TWebStubServer::Answer{}; };
    QString error;
    EXPECT_EQ(translate("Файл", error), "");
    EXPECT_FALSE(error.isEmpty());
    // The key sits in the path here, so cutting an address off at its question mark would not be
    // enough to hide it.
    EXPECT_FALSE(error.contains(Key)) << error.toStdString();
    // (The network library tries a closed connection once more.)
    EXPECT_GE(stub->requests.size(), 1);
}

TEST_F(WebTranslateWindow, ASilentServiceTimesOutWhileTheWindowRepaintsWithItsCommandsDisabled)
{
    open("English");
    editor->show(); // painted
    editor->SetWebTimeout(300);
    stub->answer = [](const TWebStubServer::Request &) { return TWebStubServer::Answer{{}, 0, true}; };
    // Paints of the list while the request waits, and the commands' state.
    TEventCounter counter(QEvent::Paint);
    // An item view paints on its viewport, so the filter goes there and not on the list itself.
    editor->LVObjects->viewport()->installEventFilter(&counter);
    bool busyChecked = false;
    QTimer repaint;
    // This runs only if the editor keeps handling events while it waits for the reply. The state
    // is checked once, on the first tick that finds a request under way; busyChecked proves
    // afterwards that it happened at all.
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        editor->LVObjects->viewport()->update();
        if (editor->IsWebTranslating() && !busyChecked) {
            busyChecked = true;
            EXPECT_FALSE(editor->PageControl->isEnabled());
            for (QAction *command : {editor->TBSave, editor->TBAddLocal, editor->TBDelLocal, editor->TBClearAll,
                                     editor->TBCopyAll, editor->TBWebTranslateAll, editor->ActionEsc})
                EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
            EXPECT_FALSE(editor->CBLangList->isEnabled());
            EXPECT_FALSE(editor->CBFormsSelect->isEnabled());
            editor->reject(); // the editor does not close under a request
        }
    });
    repaint.start(20);
    // Taken just before the request, so paints already counted from showing the window do not help
    // the comparison below.
    const int before = counter.count;
    QString error;
    EXPECT_EQ(translate("Файл", error), "");
    EXPECT_EQ(error, TranslateWebErrors[weTimeout]);
    EXPECT_TRUE(busyChecked);
    EXPECT_GT(counter.count, before);
    // The reject() made during the request must have had no effect.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->PageControl->isEnabled());
    EXPECT_TRUE(editor->TBClearAll->isEnabled());
    EXPECT_TRUE(editor->TBDelLocal->isEnabled());
    // Nothing was changed, so Save goes back to disabled: the commands return to their own state
    // and are not simply all switched on.
    EXPECT_FALSE(editor->TBSave->isEnabled());
    EXPECT_TRUE(editor->CBLangList->isEnabled());
}

TEST_F(WebTranslateWindow, RowAndMessageButtonsTranslateOverWhatIsThere)
{
    open("Українська");
    select("BHint");
    ASSERT_EQ(editor->EObjHintTransl->text(), "Existing hint");
    ScopedMessageBoxRecorder boxes;
    editor->PngSBWebTranslate->click();
    EXPECT_EQ(boxes.shown.size(), 0);
    // The stub's usual reply is the text it was sent with "T:" in front. Unlike the bulk command,
    // the row's button replaces the translations already there.
    EXPECT_EQ(editor->EObjCaptionTransl->text(), "T:Кнопка");
    EXPECT_EQ(editor->EObjHintTransl->text(), "T:Подсказка");
    EXPECT_EQ(editor->Translations()->Value("BHint"), "T:Кнопка,T:Подсказка");
    EXPECT_EQ(row("BHint")->text(5), "T:Подсказка");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->TBSave->isEnabled());

    // No original hint: only the caption is asked for.
    select("BFile");
    editor->PngSBWebTranslate->click();
    // The mark is put before the whole reply, so it stands ahead of "T:".
    EXPECT_EQ(editor->EObjCaptionTransl->text(), "&T:Файл");
    // Two for the caption and hint of BHint, one for BFile.
    EXPECT_EQ(stub->requests.size(), 3);

    // A message with a line break; the empty original is not sent.
    page()->SelectTextRow(1);
    ASSERT_EQ(page()->EText->text(), "Строка\\nвторая");
    page()->PngSBWebTranslate->click();
    EXPECT_EQ(page()->ETextTransl->text(), "T:Строка\\nвторая");
    EXPECT_EQ(editor->Translations()->Value("TextMessages1"), "T:Строка\\nвторая");
    page()->SelectTextRow(2);
    page()->PngSBWebTranslate->click();
    EXPECT_EQ(stub->requests.size(), 4);
    EXPECT_EQ(boxes.shown.size(), 0);

    // A bad reply is shown, and nothing is written.
    answerWith({TWebStubServer::http("{}")});
    page()->SelectTextRow(0);
    page()->PngSBWebTranslate->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Не правильный ответ от сервера переводов");
    EXPECT_EQ(boxes.shown[0].caption, "Ошибка доступа к интернет");
    EXPECT_EQ(page()->ETextTransl->text(), "");
}

TEST_F(WebTranslateWindow, BulkCommandAsksThenFillsOnlyEmptyTranslations)
{
    open("Українська");
    // The bulk command sends its requests in this row order, so the list of sent texts below
    // depends on it.
    ASSERT_EQ(keys(), (QStringList{"BFile", "BHint", "BOther", "TestForm"}));
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        editor->TBWebTranslateAll->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Перевести в интернете ВСЕ тексты для окна?");
        EXPECT_EQ(boxes.shown[0].caption, "Локализация");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    }
    EXPECT_EQ(stub->requests.size(), 0);

    // The commands wait meanwhile; Stop is there instead of the command.
    stub->onRequest = [this](const TWebStubServer::Request &) {
        // Runs while a request is being served, so the state is checked in the middle of the run,
        // at every request.
        EXPECT_TRUE(editor->TBWebTranslateStop->isVisible());
        EXPECT_TRUE(editor->TBWebTranslateStop->isEnabled());
        EXPECT_FALSE(editor->TBWebTranslateAll->isVisible());
        EXPECT_FALSE(editor->PageControl->isEnabled());
        EXPECT_FALSE(editor->TBSave->isEnabled());
        EXPECT_FALSE(editor->ActionSave->isEnabled());
    };
    // A page other than the first, to see below that the run leaves the user where they were.
    editor->PageControl->setCurrentIndex(1);
    ScopedMessageBoxRecorder boxes(mrYes);
    editor->TBWebTranslateAll->trigger();
    EXPECT_EQ(boxes.shown.size(), 1); // the question alone
    QStringList sent;
    for (const TWebStubServer::Request &request : stub->requests)
        sent << request.text;
    // BHint is missing because both its parts are filled, and so is the empty third message. Rows
    // go first, caption before hint, then the messages.
    EXPECT_EQ(sent, (QStringList{"Файл", "Другая", "Подсказка другой", "Окно", "Первое", "Строка<BR>вторая",
                                 "Четвёртое"}));
    TValueList *section = editor->Translations();
    EXPECT_EQ(section->Value("BFile"), "&T:Файл");
    EXPECT_EQ(section->Value("BHint"), "Кнопка,~Existing hint~");
    // A hint with a space in it is stored between tildes; one without stands bare, as in the row
    // test.
    EXPECT_EQ(section->Value("BOther"), "T:Другая,~T:Подсказка другой~");
    EXPECT_EQ(section->Value("TestForm"), "T:Окно");
    EXPECT_EQ(section->Value("TextMessages0"), "T:Первое");
    EXPECT_EQ(section->Value("TextMessages1"), "T:Строка\\nвторая");
    EXPECT_EQ(section->Value("TextMessages2"), "");
    EXPECT_EQ(section->Value("TextMessages3"), "T:Четвёртое");
    EXPECT_EQ(page()->LVTexts->topLevelItem(3)->text(2), "T:Четвёртое");
    EXPECT_EQ(editor->PageControl->currentIndex(), 1);
    EXPECT_TRUE(editor->TBWebTranslateAll->isVisible());
    EXPECT_FALSE(editor->TBWebTranslateStop->isVisible());
    EXPECT_TRUE(editor->PageControl->isEnabled());
    EXPECT_TRUE(editor->TBWebTranslateAll->isEnabled());
    EXPECT_TRUE(editor->TBSave->isEnabled());
    EXPECT_TRUE(editor->ActionSave->isEnabled());

    // Again: everything is filled, nothing is asked for.
    stub->requests.clear();
    editor->TBWebTranslateAll->trigger();
    EXPECT_EQ(stub->requests.size(), 0);
}

TEST_F(WebTranslateWindow, BulkCommandStopsAtTheFirstErrorAndShowsItOnce)
{
    open("Українська");
    const QByteArray good = TWebStubServer::http(TWebStubServer::translation("Ok"));
    // The first reply goes to BFile, the second to the caption of BOther and the refused one to
    // its hint. The fourth must stay unused.
    answerWith({good, good, TWebStubServer::http(R"({"code":403,"text":["x"]})"), good});
    ScopedMessageBoxRecorder boxes(mrYes);
    editor->TBWebTranslateAll->trigger();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, "Не правильный ответ от сервера переводов");
    EXPECT_EQ(boxes.shown[1].caption, "Ошибка доступа к интернет");
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Error);
    EXPECT_EQ(stub->requests.size(), 3);
    EXPECT_EQ(editor->Translations()->Value("BFile"), "&Ok");
    // The caption had arrived before the hint failed, and it is kept.
    EXPECT_EQ(editor->Translations()->Value("BOther"), "Ok");
    EXPECT_EQ(editor->Translations()->Value("TestForm"), "");
    EXPECT_EQ(editor->Translations()->Value("TextMessages0"), "");
    EXPECT_TRUE(editor->TBWebTranslateAll->isVisible());
    EXPECT_FALSE(editor->TBWebTranslateStop->isVisible());

    // The network failing: the same, with the network's text.
    stub.reset();
    stub = std::make_unique<TWebStubServer>();
    open("English");
    // No stub listens any more, and the settings still name the port of the one made in SetUp, so
    // the first request fails. The recorder stays in place and goes on answering Yes; clearing its
    // list makes the question number 0 and the error number 1 again.
    stub.reset();
    boxes.shown.clear();
    editor->TBWebTranslateAll->trigger();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_FALSE(boxes.shown[1].text.isEmpty());
    expectNoSecret(boxes);
    EXPECT_EQ(editor->Translations()->Value("BFile"), "");
}

TEST_F(WebTranslateWindow, StopEndsTheBulkCommandAfterTheCurrentRowKeepingWhatWasDone)
{
    open("Українська");
    // Stop is pressed from inside the request for the caption of BOther, the only moment when the
    // command is running and test code gets a turn.
    stub->onRequest = [this](const TWebStubServer::Request &request) {
        if (request.text == "Другая")
            editor->TBWebTranslateStop->trigger();
    };
    ScopedMessageBoxRecorder boxes(mrYes);
    editor->TBWebTranslateAll->trigger();
    EXPECT_EQ(boxes.shown.size(), 1);
    // The row of the request goes on to its hint; the next row is not begun.
    EXPECT_EQ(stub->requests.size(), 3);
    EXPECT_EQ(editor->Translations()->Value("BFile"), "&T:Файл");
    EXPECT_EQ(editor->Translations()->Value("BOther"), "T:Другая,~T:Подсказка другой~");
    EXPECT_EQ(editor->Translations()->Value("TestForm"), "");
    EXPECT_EQ(editor->Translations()->Value("TextMessages0"), "");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->TBWebTranslateAll->isVisible());
    EXPECT_FALSE(editor->TBWebTranslateStop->isVisible());

    // A new run starts without the old stop and goes on where it is empty.
    stub->onRequest = nullptr;
    editor->TBWebTranslateAll->trigger();
    // The stub's count goes on from 3. The four new requests are the window title and the three
    // messages that are not empty; finished rows are not sent again.
    EXPECT_EQ(stub->requests.size(), 7);
    EXPECT_EQ(editor->Translations()->Value("TextMessages3"), "T:Четвёртое");
}

} // namespace
