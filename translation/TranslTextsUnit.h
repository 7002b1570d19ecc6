#pragma once
// One message-table page of the translation editor: the messages of one
// section a window registered with the language engine, with their original
// and translated texts as the language files store them (a line break shows
// as "\n"), and the strip that searches them.
#include "core/ControlClassesUnit.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TLocalizeTranslateForm;

class TTranslTextsFrame : public TFrame
{
    Q_OBJECT
public:
    // The table is the window's (not owned); only its length is read, since
    // its texts are those of whatever language the program has loaded.
    TTranslTextsFrame(TLocalizeTranslateForm *editor, QStringList *table, const QString &sectionName,
                      QWidget *parent = nullptr);

    const QString &SectionName() const { return m_sectionName; }
    TLocalizeTranslateForm *Editor() const { return m_editor; }
    QStringList *Table() const { return m_table; }

    // Writes a message's translation into the edited language (an empty one
    // removes the key) and marks the editor modified.
    void StoreTranslation(const QString &key, const QString &text);
    // Selects a row (none out of range) and shows it, as a click does.
    void SelectTextRow(int index);
    // The translation edit takes the text as if typed, written back.
    void SetTranslationText(const QString &text);

    // --- handlers --------------------------------------------------------------------
    // ETextTranslChange takes the edit as sender when its text changed (and
    // writes the row back), none to set the colours only.
    void LVTextsChange();
    void LVTextsCustomDrawItem(QTreeWidgetItem *item);
    void ETextChange();
    void ETextTranslChange(QObject *sender);
    void PngSBClearTextClick();
    void PngSBCopyTextClick();
    // The selected message translated by the web service over its
    // translation; an error is shown.
    void PngSBWebTranslateClick();
    void ENavOrigTextChange();
    void ENavNewTextChange();
    void PngSpeedButton1Click();
    void PngSpeedButton2Click();
    void PngSpeedButton3Click();
    void PngSpeedButton4Click();

    // --- controls ------------------------------------------------------------------
    QTreeWidget *LVTexts = nullptr; // "№", "Текст", "Нов. текст"
    TPanel *Panel4 = nullptr;       // the search strip under the list
    QLineEdit *ENavOrigText = nullptr;
    QToolButton *PngSpeedButton2 = nullptr; // next below, original
    QToolButton *PngSpeedButton1 = nullptr; // previous above, original
    QLineEdit *ENavNewText = nullptr;
    QToolButton *PngSpeedButton3 = nullptr; // next below, translation
    QToolButton *PngSpeedButton4 = nullptr; // previous above, translation
    QLabel *Label7 = nullptr;               // "&№ текста:"
    QLabel *LTextName = nullptr;            // the selected message's number
    QToolButton *PngSBClearText = nullptr;
    QToolButton *PngSBCopyText = nullptr;
    QToolButton *PngSBWebTranslate = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "&Оригинальный текст:"
    QLineEdit *EText = nullptr;
    QGroupBox *GroupBox4 = nullptr; // "&Перевод текста:"
    TPanel *PTextTransl = nullptr;  // red around the edit while the translation is missing or left over
    QLabel *Label14 = nullptr;      // "&Текст:"
    QLineEdit *ETextTransl = nullptr;

private:
    // The search buttons: from the selected row, down or up, in the original
    // (0) or translated (1) texts.
    void findFromSelected(int column, bool next);

    TLocalizeTranslateForm *m_editor;
    QStringList *m_table;
    QString m_sectionName;
};
