/*
 * Supplies the built-in Russian wording of the main window's texts and errors as two global string
 * lists that are read by position. The tm and em enumerators of the header are those positions, so
 * the order of the strings here is the contract with every reader. The lists are not const, so
 * their contents can be replaced at run time while the numbers stay the same. They are filled
 * during static initialisation, so another file's static initialiser cannot count on finding them
 * ready.
 */
#include "mainwindow/window/MainMessagesUnit.h"

#include "core/InputQueryComboUnit.h"
#include "output/SlideFormUnit.h"

// The input dialogs and the output windows read their entries of the text
// table by numbers of their own.
static_assert(tmOk == InputQueryOkCaption && tmCancel == InputQueryCancelCaption);
// Four numbers shared with the dialogs and output windows are held equal at compile time: moving
// tmSlideCaption from 10 to 11 without moving ocSlide stops the build. The checks compare
// positions, not wording, so two strings swapped in the table below would still compile.
static_assert(int(tmSlideCaption) == int(ocSlide) && int(tmMirrorCaption) == int(ocMirror));

// A string's place is its number: "Загрузка:" is the sixth, hence tmLoading = 5. Inserting or
// dropping one shifts all that follow, so a new text goes just before the end marker, now at 49,
// with the next enumerator. Literals split over two lines inside one QStringLiteral are a single
// entry. "&Нет" (7) and "Нет" (13) are separate entries, the first with a shortcut mark.
// Placeholders differ too: the memory figures use %1 to %3, other entries %s, and a translation
// must keep the kind its reader fills in.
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
    QStringLiteral("Занято памяти: %1 КБ\nНаибольший объём: %2 КБ\nВиртуальная память: %3 КБ"),
    QStringLiteral("Файл: %s существует. Перезаписать?"),
    QStringLiteral("ENDOFMESSAGES"),
};

// The same rule of position holds here, with the end marker at 28, right after
// emChosenModuleMissing = 27. Many entries are openings of a longer message: a closing line break,
// space or colon separates them from the path or reason added after, so trimming them would run
// the two together. Entry 8 starts with two line breaks instead, because it follows another
// error's text. Entries 22 and 25 to 27 carry their value inside the sentence, at %1.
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
    QStringLiteral("Файл истории или плана поврежден, из него ничего не загружено:\n"),
    QStringLiteral("Копия файла сохранена как:\n"),
    QStringLiteral("Не найден файл справки:\n"),
    QStringLiteral("Не удалось открыть файл справки:\n"),
    QStringLiteral("Не удалось сохранить скриншот:\n"),
    QStringLiteral("Перевод \"%1\" не установлен: этот пункт не будет показан."),
    QStringLiteral("Не удалось сохранить историю, файл истории остался прежним:\n"),
    QStringLiteral("Не удалось сохранить план, файл плана остался прежним:\n"),
    QStringLiteral("Файл оставлен как есть: программа в него не записывает.\nИстория этой службы будет сохранена в "
                   "файл:\n%1"),
    QStringLiteral("Файл оставлен как есть: программа в него не записывает.\nПлан этой службы будет сохранён в "
                   "файл:\n%1"),
    QStringLiteral("Выбранный перевод не найден:\n%1\nПока его папки нет, слайды показываются без него."),
    QStringLiteral("ENDOFMESSAGES"),
};
