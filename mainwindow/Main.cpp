/*
 * Builds and tears down the main window and holds its two message tables. The constructor
 * publishes the window in MainForm, lays out a module tab bar above the Bible and Text pages, adds
 * the plug-in pages and then hands the table texts to the modules. ApplyMessageTexts picks those
 * texts by fixed position, so the order of the tables is part of the contract with their readers.
 * The destructor stops the index builder first, then frees the plug-in frames, and clears the
 * global last.
 */
#include "mainwindow/Main.h"

#include "core/InputQueryComboUnit.h"
#include "core/ParamsUnit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TMainForm *MainForm = nullptr;

// Position is the key here: a new text belongs just before the end mark, because inserting one
// higher up would shift the index of every text after it. A translation has to keep each "%s",
// which stands for a name filled in later.
QStringList MainTextMessages = {
    QStringLiteral("Вся Библия"),
    QStringLiteral("Ветх.Завет"),
    QStringLiteral("Нов.Завет"),
    QStringLiteral("Неканон."),
    QStringLiteral("Другое"),
    QStringLiteral("Загрузка:"),
    QStringLiteral("&Да"),
    QStringLiteral("&Нет"),
    QStringLiteral("совпадений"),
    QStringLiteral("Ничего не найдено"),
    QStringLiteral("Слайд"),
    QStringLiteral("16. Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного, дабы всякий верующий в Него, "
                   "не погиб, но имел жизнь вечную!"),
    QStringLiteral("От Иоанна 3:16 "),
    QStringLiteral("Нет"),
    QStringLiteral("Всё"),
    QStringLiteral("Смена шаблона слайда"),
    QStringLiteral("Загрузить также настройки шрифтов и фоновый рисунок?"),
    QStringLiteral("Ок"),
    QStringLiteral("Отменить"),
    QStringLiteral("Сохранение шаблона слайда"),
    QStringLiteral("Введите название шаблона слайда"),
    QStringLiteral("Шаблон существует. Перезаписать?"),
    QStringLiteral("Сохранение Скриншота"),
    QStringLiteral("Скриншот успешно сохранен"),
    QStringLiteral("Сначала отобразите слайд"),
    QStringLiteral("Дубль Слайда"),
    QStringLiteral("Нет\nСлайда"),
    QStringLiteral("Очистка плана"),
    QStringLiteral("Все пункты плана будут удалены. Уверены?"),
    QStringLiteral("8. Ибо благодатью вы спасены через веру, и сие не от вас, Божий дар: 9. не от дел, чтобы никто "
                   "не хвалился."),
    QStringLiteral("К Ефесянам 2:8-9 "),
    QStringLiteral("Основной перевод"),
    QStringLiteral("Дополнительный перевод"),
    QStringLiteral("Еф.2:8-9"),
    QStringLiteral("Установка модуля"),
    QStringLiteral("\"%s\"\n\nДа - скопировать модуль в папку программы.\nНет - подключить из исходной папки.\n"
                   "Отмена - не устанавливать."),
    QStringLiteral("Подключить модуль: \"%s\"?"),
    QStringLiteral("Подключение модуля"),
    QStringLiteral("Модуль \"%s\" уже существует в папке программы.\nПерезаписать?"),
    QStringLiteral("Установка песенника"),
    QStringLiteral("Подключение песенника"),
    QStringLiteral("\"%s\"\n\nДа - скопировать песенник в папку программы.\nНет - добавить содержимое к "
                   "существующему песеннику.\nОтмена - не устанавливать."),
    QStringLiteral("Подключить песенник: \"%s\"?"),
    QStringLiteral("Песенник \"%s\" уже существует в папке программы.\nПерезаписать?"),
    QStringLiteral("Фон слайда:"),
    QStringLiteral("Общий Фон:"),
    QStringLiteral("\"%s\"\n\nЭто не модуль. Перетащите папку модуля (с файлом bibleqt.ini) или файл модуля .lmm."),
    QStringLiteral("ENDOFMESSAGES"),
};

// Counted from zero, as above: entry 3 is the plain "Ошибка" caption, and 9, 10 and 12 are the
// index and module failures used by ApplyMessageTexts. Several entries end in a colon, space or
// line break on purpose, so that a path or name can follow; keep those endings when editing.
QStringList MainErrorMessages = {
    QStringLiteral("Внутренняя ошибка"),
    QStringLiteral("Не удалось получить следующую главу"),
    QStringLiteral("Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\n"),
    QStringLiteral("Ошибка"),
    QStringLiteral("Не удалось открыть содержимое Книги.\nФайл:"),
    QStringLiteral("Не удалось открыть файл настроек проекционного окна.\nПроверьте настройки имен файлов."),
    QStringLiteral("Не удалось открыть файл Библейских Текстов.\nПуть пустой\n"),
    QStringLiteral("Внимание"),
    QStringLiteral("\n\nРекомендации:\nПроверьте настройки файла bibleqt.ini в папке:\n"),
    QStringLiteral("Не удалось открыть файл индекса.\n"),
    QStringLiteral("Не удалось открыть текстовый модуль.\n"),
    QStringLiteral("Адрес не найден.\n"),
    QStringLiteral("Ошибка при создании индекса для модуля "),
    QStringLiteral("Не удалось сохранить настройки.\nПроверьте права доступа на запись в папку с установленной "
                   "Lumiscript.\nПодробный текст ошибки:\n"),
    QStringLiteral("Ошибка при сохранении настроек"),
    QStringLiteral("Не найдено изображение:"),
    QStringLiteral("Не удается открыть изображение:"),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

// The parent owns the list and deletes it; the caller still has to put it in a layout. The name is
// read as Latin-1 and becomes the object name, by which findChild and style sheets can reach the
// widget.
QListWidget *newList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

QLineEdit *newEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything else is built, so that code called further down can already reach the
    // window through the global.
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    // The input dialog's buttons read their captions from this table.
    InputQueryCaptionTable = &MainTextMessages;

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    CTSBooks = new QTabBar(central);
    CTSBooks->setObjectName(QStringLiteral("CTSBooks"));
    column->addWidget(CTSBooks);

    MainPageControl = new QTabWidget(central);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    // Created without a parent; addTab below hands both pages to the tab widget, which then owns
    // them.
    TSBible = new QWidget;
    TSBible->setObjectName(QStringLiteral("TSBible"));
    TSText = new QWidget;
    TSText->setObjectName(QStringLiteral("TSText"));
    // The order of these two calls fixes the page numbers: the background code takes currentIndex
    // 0 for the Bible page and 1 for the Text page.
    MainPageControl->addTab(TSBible, QStringLiteral("&Библия"));
    MainPageControl->addTab(TSText, QStringLiteral("&Текст"));
    column->addWidget(MainPageControl, 1);

    auto *lists = new QHBoxLayout(TSBible);
    auto *books = new QVBoxLayout;
    LBClass = newList("LBClass", TSBible);
    EBookFastInput = newEdit("EBookFastInput", TSBible);
    LBBook = newList("LBBook", TSBible);
    books->addWidget(LBClass);
    books->addWidget(EBookFastInput);
    books->addWidget(LBBook);
    lists->addLayout(books);
    LBChapter = newList("LBChapter", TSBible);
    lists->addWidget(LBChapter);
    auto *verses = new QVBoxLayout;
    EVersFastInput = newEdit("EVersFastInput", TSBible);
    LBVerse = newList("LBVerse", TSBible);
    // Allows several verses to be selected at once with Ctrl or Shift.
    LBVerse->setSelectionMode(QAbstractItemView::ExtendedSelection);
    verses->addWidget(EVersFastInput);
    verses->addWidget(LBVerse);
    // Only the verse column has a stretch factor, so it takes the spare width when the window
    // grows.
    lists->addLayout(verses, 1);
    auto *search = new QVBoxLayout;
    ESearch = newEdit("ESearch", TSBible);
    LBSearchRes = newList("LBSearchRes", TSBible);
    search->addWidget(ESearch);
    search->addWidget(LBSearchRes);
    lists->addLayout(search);
    setCentralWidget(central);

    // Module folders and files dropped on the window are installed.
    setAcceptDrops(true);
    // Runs before the signal is connected, so tabs added up to here cannot set off
    // MainPageControlChange in a half-built window.
    CreatePluginPages();
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this] { MainPageControlChange(); });

    ApplyMessageTexts();
}

TMainForm::~TMainForm()
{
    // The builder reads the module lists; it goes before any of them.
    StopIndexThread();
    // The pages' frames go with the window, while it still stands for the
    // search threads of their modules.
    for (TPluginFrame *frame : std::as_const(m_pluginPages)) {
        // Taken off the shared list before the delete, so the list never holds a pointer to a
        // freed frame. The list itself may already be gone.
        if (PluginFrameList)
            PluginFrameList->Remove(frame);
        delete frame;
    }
    m_pluginPages.clear();
    // No mode is current any more; slideBgAspect, for one, tests this pointer for null.
    CurrentPluginParams = nullptr;
    // A window created later has already put itself in the global, and the end of this one must
    // not clear that.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::ApplyMessageTexts()
{
    QStringList &groups = BranchGroupNames();
    // The length of the group list decides how many entries are read from the front of the text
    // table: five groups would take entries 0 to 4, "Вся Библия" to "Другое". An index past the
    // table's end gives an empty string, as value() does not fail.
    for (qsizetype i = 0; i < groups.size(); ++i)
        groups[i] = MainTextMessages.value(i);
    CacheModule->OpenFailedText = MainErrorMessages.value(10);
    CacheModule->ErrorCaption = MainErrorMessages.value(3);
    IndexOpenFailedText() = MainErrorMessages.value(9);
    IndexErrorCaption() = MainErrorMessages.value(3);
    // Without a builder there is nothing to update. One that already exists gets its texts
    // replaced here, so a language change reaches it as well.
    if (m_indexThread) {
        m_indexThread->IndexErrorText = MainErrorMessages.value(12);
        m_indexThread->ErrorCaption = MainErrorMessages.value(3);
    }
}
