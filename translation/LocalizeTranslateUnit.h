#pragma once
// The translation editor: a modal dialog that translates the texts of one
// window at a time (its controls, menus and caption on the objects page, its
// message tables on a page each) into a language of the language folder.
// It works on two language engines: the program's Localize, which holds the
// built-in texts of every window localised so far, and one of its own, which
// holds the language being edited; nothing reaches the running program before
// the language file is written and the editor closes with OK.
#include "core/ClassesListUnit.h"
#include "core/LocalizeUnit.h"

#include <QDialog>
#include <QStyle>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPanel;
class TTranslTextsFrame;
struct TObjectRow;

// The editor's own texts, registered as "TextMess": caption, page captions,
// the questions of saving, adding and deleting languages, and the texts of
// the message pages, which are made after the editor has been translated.
extern QStringList TranslateTextMessages;
enum TTranslateTextMessage {
    tmCaption = 0,         // "Локализация"
    tmTextMessagesTab = 1, // "Сообщения"
    tmErrorMessagesTab = 2,
    tmSaveQuestion = 3,
    tmSaveCaption = 4,
    tmNewLanguageCaption = 5,
    tmNewLanguagePrompt = 6,
    tmNewStemPrompt = 7,
    tmOverwriteBefore = 8,
    tmOverwriteAfter = 9,
    tmDeleteQuestion = 10,
    tmDeleteCaption = 11,
    tmCannotDeleteCurrent = 12,
    tmWarningCaption = 13,
    tmCannotWrite = 14,  // a language file that could not be written: the file and the reason follow
    tmBadStem = 15,      // a short name that cannot be a file name: the name follows
    tmCannotDelete = 16, // a language file that could not be deleted: the file and the reason follow
    tmLanguageListHint = 17, // "Язык локализации"
    tmFormListHint = 18,     // "Форма для локализации"
    // The message pages' own texts.
    tmTextsOriginalColumn = 19,    // "Текст"
    tmTextsTranslationColumn = 20, // "Нов. текст"
    tmTextNumberLabel = 21,        // "&№ текста:"
    tmNoTextChosen = 22,           // "Не выбран"
    tmClearTextHint = 23,          // "Очистить перевод текста"
    tmCopyTextHint = 24,           // "Скопировать из оригинального текста"
    tmWebTranslateTextHint = 25,   // "Перевести в интернете"
    tmOriginalTextGroup = 26,      // "&Оригинальный текст:"
    tmTranslatedTextGroup = 27,    // "&Перевод текста:"
    tmTranslatedTextLabel = 28,    // "&Текст:"
};
// The web service's errors; never translated (not registered).
extern QStringList TranslateWebErrors;
enum TTranslateWebError {
    weAccess = 0,   // "Ошибка доступа к интернет", also the caption of every web error
    weBadReply = 1, // "Не правильный ответ от сервера переводов"
    weBadTemplate = 2, // a URL template with a "%" the request cannot fill
    weTimeout = 3,     // the service let a request wait too long
};

// The name the editor's texts are kept under in the language files.
inline const QString LocalizeTranslateFormName = QStringLiteral("LocalizeTranslateForm");

class TLocalizeTranslateForm : public QDialog
{
    Q_OBJECT
public:
    // The controls, its own language engine, its texts recorded and
    // localised, the current language loaded for editing, the web service's
    // URL templates and key read from the settings.
    explicit TLocalizeTranslateForm(QWidget *parent = nullptr);
    ~TLocalizeTranslateForm() override;

    // --- controls ------------------------------------------------------------------
    QToolBar *ToolBar1 = nullptr;
    QAction *TBSave = nullptr;
    QComboBox *CBLangList = nullptr;
    QAction *TBAddLocal = nullptr;
    QAction *TBDelLocal = nullptr;
    QComboBox *CBFormsSelect = nullptr;
    QAction *TBClearAll = nullptr;
    QAction *TBCopyAll = nullptr;
    QAction *TBWebTranslateAll = nullptr;
    QAction *TBWebTranslateStop = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TSObjs = nullptr;
    QTreeWidget *LVObjects = nullptr;
    TPanel *Panel1 = nullptr; // the search strip
    QLineEdit *ENavObj = nullptr, *ENavType = nullptr, *ENavOrigCaption = nullptr, *ENavOrigHint = nullptr,
              *ENavNewCaption = nullptr, *ENavNewHint = nullptr;
    // PngSpeedButton1 to PngSpeedButton12, at index 0 to 11.
    QList<QToolButton *> PngSpeedButtons;
    QLabel *Label1 = nullptr; // "Объект:"
    QLabel *LObjName = nullptr;
    QLabel *Label2 = nullptr; // "Тип:"
    QLabel *LObjType = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "&Оригинальные тексты:"
    QLabel *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *EObjCaption = nullptr;
    QLineEdit *EObjHint = nullptr;
    QGroupBox *GroupBox2 = nullptr; // "&Перевод текстов:"
    TPanel *PObjCaptionTransl = nullptr;
    TPanel *PObjHintTransl = nullptr;
    QLabel *Label5 = nullptr; // "&Заголовок:"
    QLabel *Label6 = nullptr; // "&Хинт:"
    QLineEdit *EObjCaptionTransl = nullptr;
    QLineEdit *EObjHintTransl = nullptr;
    QToolButton *PngSBClearObjText = nullptr;
    QToolButton *PngSBCopyObjText = nullptr;
    QToolButton *PngSBWebTranslate = nullptr;
    QAction *ActionEsc = nullptr;
    QAction *ActionSave = nullptr;

    // --- state -------------------------------------------------------------------
    // The window whose texts are edited; not owned unless it is also the
    // temporary window.
    QWidget *TranslatedForm() const { return m_translatedForm; }
    void SetTranslatedForm(QWidget *form) { m_translatedForm = form; }
    // A window made only to be translated (owned); freed on the next choice.
    QWidget *TemporaryForm() const { return m_temporaryForm; }
    // The language being edited.
    TLocalize &EditedLanguage() { return *m_editedLanguage; }
    // The translated window's built-in texts in Localize, and its section of
    // the edited language; null until a language change has set them.
    TValueList *Originals() const { return m_originals; }
    TValueList *Translations() const { return m_translations; }
    const TClassesList<TTranslTextsFrame> &Pages() const { return m_pages; }
    // A language file was written, created or deleted while the editor is open.
    bool FilesChanged() const { return m_filesChanged; }
    const QStringList &UrlTemplates() const { return m_urlTemplates; }
    const QString &WebTranslateKey() const { return m_webTranslateKey; }

    // --- operations ----------------------------------------------------------------
    void SetModified();
    void ClearModified();
    bool IsModified() const { return m_modified; }
    // Whether the caller may go on (a language change, a close). Unsaved
    // edits are saved first, after the question when `ask`: No goes on
    // keeping them, Cancel does not go on, and neither does a failed save.
    bool AskSave(bool ask);
    // The pages of the translated window's message tables made again, and its
    // rows listed in the selected language.
    void BuildPages();
    // The languages of the edited engine's list; the edited one selected.
    void FillLanguageList();
    void FocusObjectList();
    // The window's own row, and the rows of a container's controls (and of
    // the menus and file dialogs of a form or frame), appended to LVObjects.
    void AddFormRow(QWidget *form, TValueList *section);
    void AddControlRows(QWidget *container, TValueList *section, const QStringList *skip, const QString &prefix);
    // The rows of one message table into a page's list.
    void AddMessageRows(QWidget *form, TValueList *section, const QString &sectionName, const QStringList *table,
                        QTreeWidget *list);
    // Selects a row of LVObjects (none for an index out of range) and shows it.
    void SelectObjectRow(int index);
    // The same for any list of the editor: the objects or a message page.
    void SelectListRow(QTreeWidget *list, int index);
    // Writes the two translation edits into the edited language under the
    // key (an item-list row its list as it stands); both empty remove the key.
    void StoreObjectTranslation(const QString &key);
    // EObjCaptionTransl or EObjHintTransl takes a text as if typed, written
    // back into the selected row and the edited language.
    void SetTranslationText(QLineEdit *edit, const QString &text);

    // Search: the row whose key (or sub-item `column`, counted from 0 after
    // the key) contains every line of the text, letter case ignored, is
    // selected; from the top, or from below or above the start row. False,
    // the selection unchanged, when none does.
    bool FindRowByKey(QTreeWidget *list, const QString &text);
    bool FindNextByKey(QTreeWidget *list, int start, const QString &text);
    bool FindPreviousByKey(QTreeWidget *list, int start, const QString &text);
    bool FindRow(QTreeWidget *list, int column, const QString &text);
    bool FindNextRow(QTreeWidget *list, int column, const QString &text, int start);
    bool FindPreviousRow(QTreeWidget *list, int column, const QString &text, int start);

    // --- handlers --------------------------------------------------------------------
    void FormShow();
    bool FormCloseQuery();
    // The result of a close: OK once a file changed, else `result`.
    int FormClose(int result);
    void CBLangListChange();
    void CBLangListCloseUp();
    void CBFormsSelectChange();
    void ActionEscExecute();
    void ActionSaveExecute();
    void TBSaveClick();
    void TBAddLocalClick();
    void TBDelLocalClick();
    // The objects page. The translation edits' handlers take the edit as
    // sender when its text changed (and write the row back), none to set the
    // colours only.
    void LVObjectsChange();
    void LVObjectsCustomDrawItem(QTreeWidgetItem *item);
    void EObjCaptionChange();
    void EObjHintChange();
    void EObjCaptionTranslChange(QObject *sender);
    void EObjHintTranslChange(QObject *sender);
    void PngSBClearObjTextClick();
    void PngSBCopyObjTextClick();
    void TBClearAllClick();
    void TBCopyAllClick();
    // The search strip: typing in the edit of a column (0 key, 1 type, 2 and 3
    // the original caption and hint, 4 and 5 their translations), and the
    // buttons PngSpeedButton1 to PngSpeedButton12 by number.
    void ENavChange(int column);
    void PngSpeedButtonClick(int number);

    // --- web translation ---------------------------------------------------------------
    // Translates a text (not empty) from `source` into `target` through URL
    // template `templateIndex` of the settings. True with the translation in
    // `result` and no error; otherwise no result and the error says why. A
    // caption's leading "&" is not sent and is put back; the window's
    // commands but Stop are disabled while the request runs.
    bool WebTranslate(const QString &text, const QString &source, int templateIndex, QString &error, QString &result,
                      const QString &target);
    // Fills every empty translation of a message page, row by row, until
    // Stop; the error that ended it, or empty.
    QString WebTranslatePage(TTranslTextsFrame *page, const QString &target);
    // The service's code of the language selected in CBLangList.
    QString WebTargetCode() const;
    // A web error in a box under its caption with the error icon; none for
    // an empty text.
    void ShowWebError(const QString &error);
    // Whether a web request or the bulk web translation runs.
    bool IsWebTranslating() const { return m_webBusy > 0; }
    // How long a request may go without a byte moving (tests shorten it).
    void SetWebTimeout(int ms) { m_webTimeoutMs = ms; }
    // Whether a translation edit takes a translation, also while the
    // window's commands are disabled.
    bool TranslationEditUsable(const QLineEdit *edit) const;
    // The objects page's button for the selected row, the bulk command and
    // its Stop.
    void PngSBWebTranslateClick();
    void TBWebTranslateAllClick();
    void TBWebTranslateStopClick();

public slots:
    // Every close goes through FormCloseQuery and FormClose; Escape and the
    // close button answer Cancel (2) unless a file changed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createObjectsPage();
    void connectObjectsPage();
    // The search strip's edits in column order.
    QList<QLineEdit *> navEdits() const;
    // One search: `column` of the list's rows (0 the key), from `from` on,
    // stepping by `step`.
    bool findRow(QTreeWidget *list, int column, const QString &text, int from, int step);
    // The question of a command on every row: its hint and "?".
    bool confirmBulk(const QAction *command);
    // Selects every row of the objects page and then of each message page
    // in turn, running the row's step on it; the first row of each list is
    // selected again at the end.
    void forEveryRow(const std::function<void()> &objectRow,
                     const std::function<void(TTranslTextsFrame *)> &messageRow);
    // Selects each row of a list of the editor in turn and runs the step on
    // it, until stopped() holds before a row.
    void forEachRow(QTreeWidget *list, const std::function<void()> &step,
                    const std::function<bool()> &stopped = nullptr);
    // Every command of the window but Stop disabled, or enabled again as it
    // was; calls nest.
    void setWebBusy(bool busy);
    // Saves the edited language; a write that fails is shown (file and reason).
    bool saveLanguage();
    // A language file that could not be written, under the caption's entry.
    void showWriteError(int caption, const QString &error);
    void freeTemporaryForm();
    void appendObjectRows(const QList<TObjectRow> &rows);

    bool m_modified = false;
    std::unique_ptr<TLocalize> m_editedLanguage;
    QWidget *m_translatedForm = nullptr;
    QWidget *m_temporaryForm = nullptr;
    QWidget *m_messageForm = nullptr;
    TValueList *m_originals = nullptr;
    TValueList *m_translations = nullptr;
    TClassesList<TTranslTextsFrame> m_pages;
    bool m_filesChanged = false;
    QStringList m_urlTemplates;
    QString m_webTranslateKey;
    int m_webTimeoutMs;
    int m_webBusy = 0;
    bool m_webRequesting = false;
    bool m_webStop = false;
    // The tool bar's commands and shortcuts that wait while the web works;
    // an action enabled meanwhile (Save, by an edit) waits with them.
    QActionGroup *m_commands = nullptr;
    bool m_langListEnabled = true;
    bool m_formsSelectEnabled = true;
    bool m_shown = false;
    bool m_closing = false;
};

// The open editor; null while none is open.
extern TLocalizeTranslateForm *LocalizeTranslateForm;

// Opens the editor modally on the window. True when it closed with OK; the
// program's engine has then read the language folder again and reloaded its
// language, and currentChanged tells whether the edited language is that one.
bool OpenTranslateEditor(QWidget *form, bool &currentChanged);
// Makes OpenTranslateEditor the editor that Ctrl+F12 and the main menu reach
// (core/TranslateHookUnit.h); at start-up.
void InstallTranslateEditor();

// A flat button of the editor with a standard picture.
QToolButton *NewTranslateButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                                const QString &hint = QString());

// The settings every list of the editor shares: read-only, whole rows,
// grid lines, header clicks ignored; the columns with their widths.
void SetUpTranslateList(QTreeWidget *list, const QStringList &columns, const QList<int> &widths);

// The selected row of a list of the editor; null when none is.
QTreeWidgetItem *SelectedTranslateRow(const QTreeWidget *list);
// Selects a row without running handlers (none for an index out of range)
// and scrolls it into view.
void SelectTranslateRowSilently(QTreeWidget *list, int index);
// A row drawn red when marked, else in the green of rows in order.
void PaintTranslateRow(QTreeWidgetItem *item, bool marked);
// A translation edit usable or not: enabled with the window colour, or
// disabled with the inactive border colour.
void SetTranslationEditUsable(QLineEdit *edit, bool usable);
// The red mark of a translation edit: its label red and its panel showing
// its own red around it, or the label in the window text colour and the
// panel in its parent's background.
void SetTranslationMark(QLabel *label, TPanel *panel, bool marked);
// An edit's text set from code, its handlers not run.
void SetEditTextSilently(QLineEdit *edit, const QString &text);
