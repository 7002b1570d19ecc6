// The translation editor's language files: the save question that guards
// every step that would drop unsaved edits, saving, and adding and deleting
// languages. The engine reads and writes the files; this decides when, with
// which questions, and what the window shows afterwards.
#include "translation/LocalizeTranslateUnit.h"

#include "core/InputQueryUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QComboBox>
#include <QFileInfo>

bool TLocalizeTranslateForm::AskSave(bool ask)
{
    if (!m_modified)
        return true;
    if (ask) {
        switch (ShowMessageBox(TranslateTextMessages.value(tmSaveQuestion), TranslateTextMessages.value(tmSaveCaption),
                               MsgIcon::Question, MsgButtons::YesNoCancel, this)) {
        case mrYes:
            break;
        case mrNo:
            // The edits stay in the edited language, still unsaved.
            return true;
        default:
            return false;
        }
    }
    return saveLanguage();
}

bool TLocalizeTranslateForm::saveLanguage()
{
    try {
        if (!m_editedLanguage->SaveLanguage())
            return false;
    } catch (const EFileError &error) {
        // The old file stays as it was and the edits stay unsaved.
        showWriteError(tmSaveCaption, error.details());
        return false;
    }
    m_filesChanged = true;
    ClearModified();
    return true;
}

void TLocalizeTranslateForm::showWriteError(int caption, const QString &error)
{
    ShowMessageBox(TranslateTextMessages.value(tmCannotWrite) + QLatin1Char('\n') + error,
                   TranslateTextMessages.value(caption), MsgIcon::Warning, MsgButtons::OK, this);
}

void TLocalizeTranslateForm::TBSaveClick()
{
    AskSave(false);
}

void TLocalizeTranslateForm::TBAddLocalClick()
{
    // 1.
    if (!AskSave(true))
        return;
    // 2. The display name and the short name, as typed.
    const QString caption = TranslateTextMessages.value(tmNewLanguageCaption);
    QString name, stem;
    if (!InputQuery(caption, TranslateTextMessages.value(tmNewLanguagePrompt), name) ||
        !InputQuery(caption, TranslateTextMessages.value(tmNewStemPrompt), stem))
        return;
    // The short name becomes a file name: one that cannot be is refused.
    if (!FileUtils::isSafeFileName(stem)) {
        ShowMessageBox(TranslateTextMessages.value(tmBadStem) + QLatin1Char(' ') + stem, caption, MsgIcon::Warning,
                       MsgButtons::OK, this);
        return;
    }
    // 3.
    if (QFileInfo::exists(TLocalize::LanguageFilePath(stem))) {
        const QString question = TranslateTextMessages.value(tmOverwriteBefore) + QStringLiteral(" \"") + stem +
                                 LanguageFileExt + QStringLiteral("\" ") + TranslateTextMessages.value(tmOverwriteAfter);
        if (ShowMessageBox(question, caption, MsgIcon::Question, MsgButtons::YesNo, this) != mrYes)
            return;
    }
    // 4. Only a file written counts as a change.
    QString error;
    const bool created = m_editedLanguage->CreateLanguage(name, stem, &error);
    if (!created) {
        showWriteError(tmNewLanguageCaption, error);
        // The engine read its list again; the drop-down follows it.
        FillLanguageList();
        return;
    }
    m_filesChanged = true;
    // 5. The first language of that name is loaded.
    FillLanguageList();
    const int named = CBLangList->findText(name, Qt::MatchExactly);
    {
        const QSignalBlocker quiet(CBLangList);
        CBLangList->setCurrentIndex(named >= 0 ? named : (CBLangList->count() > 0 ? 0 : -1));
    }
    CBLangListChange();
}

void TLocalizeTranslateForm::TBDelLocalClick()
{
    const QString stem = m_editedLanguage->LanguageStem();
    // 1. The program's own language stays. File names are found without
    // regard to letter case, so neither is the stem compared with it.
    const QString current = Localize ? Localize->LanguageStem() : QString();
    if (stem.compare(current, Qt::CaseInsensitive) == 0) {
        ShowMessageBox(TranslateTextMessages.value(tmCannotDeleteCurrent), TranslateTextMessages.value(tmWarningCaption),
                       MsgIcon::Warning, MsgButtons::OK, this);
        return;
    }
    // 2.
    if (ShowMessageBox(TranslateTextMessages.value(tmDeleteQuestion), TranslateTextMessages.value(tmDeleteCaption),
                       MsgIcon::Question, MsgButtons::YesNo, this) != mrYes)
        return;
    QString error;
    if (!m_editedLanguage->DeleteLanguage(&error)) {
        // The file is still there, so the language stays listed and loaded.
        if (!error.isEmpty())
            ShowMessageBox(TranslateTextMessages.value(tmCannotDelete) + QLatin1Char('\n') + error,
                           TranslateTextMessages.value(tmDeleteCaption), MsgIcon::Warning, MsgButtons::OK, this);
        return;
    }
    m_filesChanged = true;
    // The deleted language's unsaved edits go with it: saving them would
    // write its file again.
    ClearModified();
    FillLanguageList();
    CBLangListChange();
    // With no language left to load, the engine still holds the deleted one;
    // it forgets its name so that nothing can write it again.
    if (m_editedLanguage->LanguageStem() == stem)
        m_editedLanguage->LoadLanguage(QString());
}
