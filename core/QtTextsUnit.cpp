/*
 * Works out which language the interface speaks and takes from it the decimal sign and the
 * translator for Qt's own texts. QLocale::C stands for no known language: it sends the lookup on
 * to the next way of reading a name, and in the end gives '.' and no translator. At most one
 * translator is kept, and a new choice drops it before the next is loaded.
 */
#include "core/QtTextsUnit.h"

#include "core/LocalizeUnit.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// A language named by a locale name or code ("en", "pt_BR", "eng"), by its
// English name ("English") or by its own ("Deutsch", "Русский").
QLocale::Language languageNamed(const QString &text)
{
    const QString word = text.trimmed();
    if (word.isEmpty())
        return QLocale::C;
    // QLocale turns a code it does not know into C, so C here means the word may still be a full
    // name.
    const QLocale byCode(word);
    if (byCode.language() != QLocale::C)
        return byCode.language();
    for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = QLocale::Language(i);
        if (language == QLocale::C)
            continue;
        if (QLocale::languageToString(language).compare(word, Qt::CaseInsensitive) == 0 ||
            QLocale(language).nativeLanguageName().compare(word, Qt::CaseInsensitive) == 0)
            return language;
    }
    return QLocale::C;
}

// The application owns the translator, so that it goes with it.
QPointer<QTranslator> &installedTranslator()
{
    // Becomes null by itself when the application deletes the translator, so a later call does not
    // touch a freed one.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QLocale::Language QtTextsLanguage(const QString &stem, const QString &displayName)
{
    if (stem.isEmpty())
        return QLocale::Russian;
    const QLocale::Language language = languageNamed(stem);
    return language != QLocale::C ? language : languageNamed(displayName);
}

QChar InterfaceDecimalPoint()
{
    const QLocale::Language language =
        Localize ? QtTextsLanguage(Localize->LanguageStem(), Localize->LanguageName()) : QLocale::Russian;
    const QString point = language == QLocale::C ? QString() : QLocale(language).decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

bool InstallQtTexts(QLocale::Language language)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    QPointer<QTranslator> &current = installedTranslator();
    if (current) {
        QCoreApplication::removeTranslator(current);
        // Deleting also empties `current`, so a failed load below leaves nothing to remove next
        // time.
        delete current;
    }
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}
