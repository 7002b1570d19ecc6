#pragma once
// mainwindow/settings/: the settings dialog "Установки" and its pages, one
// unit per page (basic, fonts, monitors, paths, hot keys) and the pictures
// they draw; the dialog reaches the main window only through its host
// (SettingsHostUnit).
//
// The settings dialog "Установки": its pages, the bottom panel that shows OK
// and Cancel or the progress of the module loading, and the sequences of its
// construction, loading, OK and destruction. Each page's controls and steps
// live in a part of their own (SettingsBasicUnit, SettingsMonitorsUnit,
// SettingsPathsUnit, SettingsFontsUnit, SettingsHotKeysUnit); the sequences
// here call each part's step at its place. The dialog and its parts reach
// the main window only through the host it is given (TSettingsHost): the
// window hands its own (TWindowSettingsHost); a dialog without one stores
// the settings and leaves every window alone.
#include <QDialog>
#include <QObject>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TSettingsBasic;
class TSettingsFonts;
class TSettingsForm;
class TSettingsHotKeys;
class TSettingsMonitors;
class TSettingsPaths;
class TWindowModuleReader;

// The dialog's texts ("TextMessages" of the dialog), read by index; ends with
// "ENDOFMESSAGES".
extern QStringList SettingsTextMessages;

// Entries of SettingsTextMessages.
enum TSettingsText : int {
    stVirtual = 0,                 // "Виртуальный"
    stOn = 1,                      // "на"
    stPrimary = 2,                 // "Основной"
    stNotPrimary = 3,              // "Не основной"
    stChoosePictureFolder = 4,     // "Выберите каталог фоновых рисунков"
    stChooseBibleFolder = 5,       // "Выберите каталог текстов Библии"
    stNoBibleQuoteModule = 6,      // no "BibleQuote.ini" in the chosen folder
    stIndexPresent = 7,            // "Есть"
    stIndexMissing = 8,            // "Нет"
    stModuleNotFound = 9,          // "Не найдено"
    stSearchModulesQuestion = 10,  // search for modules?
    stSearchCaption = 11,          // "Поиск"
    stFound = 12,                  // "Найдено"
    stReplaceFoundModules = 13,    // replace the list with the finds?
    stPreviewText = 14,            // "Иисус Господь"
    stUnknownMonitor = 15,         // "Неизвестный (Не подключен???)"
    stChooseScreenShotFolder = 16, // "Выберите папку для сохранения скриншотов"
    stDeleteKeySet = 17,           // "Удалить набор:"
    stDeleteKeySetCaption = 18,    // "Удаление набора гор. клавиш"
    stSaveKeySet = 19,             // "Сохранить набор:"
    stSaveKeySetCaption = 20,      // "Сохранение набора гор. клавиш"
    stKeyCombination = 21,         // "Комбинация"
    stKeyTakenBy = 22,             // "занята в"
    stUseKeyForNewCommand = 23,    // "Использовать для новой функции?"
    stAttention = 24,              // "Внимание"
    stCustomArea = 25,             // "Ручная настройка"
    stNotConnected = 26,           // "Не подключен"
};

// What the settings dialog and its parts use of the main window: the reader
// of its module catalogue, the live window's timer and placement, its hot
// keys and its catalogue. OK calls them at their steps.
class TSettingsHost
{
public:
    virtual ~TSettingsHost() = default;

    // The window's module reader: the bottom panel shows its loading, the
    // paths page reads module names through its cache, OK points it at the
    // first module folder. Null for none.
    virtual TWindowModuleReader *ModuleReader() = 0;
    // The live window's animation timers run at this rate (per second).
    virtual void SetAnimTimerFreq(int frequency) = 0;
    // The live window takes this default size on monitor `monitor`.
    virtual void SetOutputGeometry(int width, int height, int monitor) = 0;
    // The window's keys are bound again from the stored hot keys.
    virtual void ApplyHotKeys() = 0;
    // OK's last step: the module catalogue made again from the stored module
    // paths, with the page the window showed kept.
    virtual void RebuildModuleCatalogue() = 0;
};

// What every part of the dialog has: the dialog it belongs to. A part is a
// QObject of the dialog, so that its connections end with it.
class TSettingsPage : public QObject
{
public:
    explicit TSettingsPage(TSettingsForm &form);

protected:
    TSettingsForm &Form;
};

class TSettingsForm : public QDialog
{
    Q_OBJECT
public:
    // The construction, then the loading (FormCreate). The caller shows the
    // dialog modally: its result is 1 after OK, 2 after Cancel or closing.
    // `host` (not owned, may be null) outlives the dialog.
    explicit TSettingsForm(TSettingsHost *host = nullptr, QWidget *parent = nullptr);
    // FormDestroy, then the controls.
    ~TSettingsForm() override;

    // The main window as the dialog and its parts reach it; null for none.
    TSettingsHost *Host() const { return m_host; }

    // --- controls ----------------------------------------------------------------
    QTabWidget *PCSettings = nullptr;
    QWidget *TSBasic = nullptr;   // "&Основные"
    QWidget *TabSheet1 = nullptr; // "Дополнительные"
    QWidget *TSPath = nullptr;    // "&Пути"
    QWidget *TSFonts = nullptr;   // "&Шрифты"
    QWidget *TSHotKey = nullptr;  // "Гор.Клавиши"
    // Bottom panel: page "Default" with the loading caption and bar and the
    // two buttons, page "Find" with the progress of the module search.
    QStackedWidget *Notebook = nullptr;
    QWidget *NotebookDefault = nullptr;
    QWidget *NotebookFind = nullptr;
    QLabel *FLLoad = nullptr;
    QProgressBar *PBSubTitle = nullptr;
    QPushButton *BBOk = nullptr;
    QPushButton *BBCancel = nullptr;
    QLabel *LFolder = nullptr;
    QLabel *LShowFold = nullptr;
    QLabel *LFindText = nullptr;
    QPushButton *BCancelSearch = nullptr;
    QAction *ActionCtrlF12 = nullptr;

    // --- the parts, in the order their controls are made -----------------------
    std::unique_ptr<TSettingsMonitors> Monitors;
    std::unique_ptr<TSettingsBasic> Basic;
    std::unique_ptr<TSettingsPaths> Paths;
    std::unique_ptr<TSettingsFonts> Fonts;
    std::unique_ptr<TSettingsHotKeys> HotKeys;

    // --- the sequences --------------------------------------------------------------
    // Loading: the dialog becomes SettingsForm, every page is filled from the
    // settings, "&Основные" is shown.
    void FormCreate();
    // Writes "PreviewLatency" (no control shows it), frees what the pages
    // hold; SettingsForm becomes null.
    void FormDestroy();
    // Stores every page into the settings and writes the settings file,
    // has the host rebuild the main window's module catalogue, and closes
    // with 1.
    void BBOkClick();
    // Closes with 2; nothing is stored.
    void BBCancelClick();
    // Ctrl+F12: the translation editor for this dialog.
    void ActionCtrlF12Execute();

    // --- the loader's progress in the bottom panel ---------------------------------
    void SetLoadingText(const QString &text);
    // The bar shows (at position 0 of total), advances by one, or hides with
    // the caption cleared at the end of a loading.
    void ShowSubProgress();
    void StartSubProgress(int total);
    void StepSubProgress();
    void EndLoading();

public slots:
    // Escape and the close button answer Cancel (2).
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QWidget *createBottomPanel();
    QWidget *addSheet(const char *name, const QString &caption);
    // The sheets shared by two parts take both parts' controls.
    void layOutSharedSheets();
    // The main window's loader reports into the bottom panel while the dialog exists.
    void followLoading();

    TSettingsHost *m_host = nullptr;
    bool m_formDestroyed = false;
};

// The settings dialog while one exists, else null.
extern TSettingsForm *SettingsForm;
