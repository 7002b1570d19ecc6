#pragma once
// The translation editor on a small window of the test's own, with the
// language files it writes: the editor opened on a language and its rows
// reached by key.
#include "platform/CodePage.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"

#include "tests/core/DataFolderFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QTreeWidget>

#include <memory>

class TranslateWindowTest : public LocalizeEngineTest
{
protected:
    void TearDown() override
    {
        editor.reset();
        form.reset();
        LocalizeEngineTest::TearDown();
    }

    void writeLanguage(const QString &stem, const QString &text) const
    {
        writeFile("language/" + stem + ".lng", CodePage::encodeTextFile(text));
    }
    QString languageText(const QString &stem) const
    {
        return CodePage::decodeTextFile(readFile("language/" + stem + ".lng"));
    }

    // The editor on the window, editing the language of that display name.
    TLocalizeTranslateForm &open(const QString &language)
    {
        editor = std::make_unique<TLocalizeTranslateForm>();
        editor->SetTranslatedForm(form.get());
        editor->FormShow();
        choose(language);
        return *editor;
    }
    void choose(const QString &language)
    {
        editor->CBLangList->setCurrentIndex(editor->CBLangList->findText(language));
        editor->CBLangListChange();
    }
    QStringList keys() const
    {
        QStringList list;
        for (int i = 0; i < editor->LVObjects->topLevelItemCount(); ++i)
            list << editor->LVObjects->topLevelItem(i)->text(0);
        return list;
    }
    QTreeWidgetItem *row(const QString &key) const
    {
        return editor->LVObjects->topLevelItem(int(keys().indexOf(key)));
    }
    void select(const QString &key)
    {
        ASSERT_TRUE(keys().contains(key)) << key.toStdString();
        editor->SelectObjectRow(int(keys().indexOf(key)));
    }
    TTranslTextsFrame *page(int i) const { return editor->Pages()[i]; }

    std::unique_ptr<QDialog> form;
    std::unique_ptr<TLocalizeTranslateForm> editor;
};
