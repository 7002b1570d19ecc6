#pragma once
// The list window of things not found: the book files a module lists but that
// are missing (TextNotFoundForm), or the texts of windows the loaded language
// does not translate (TransNotFoundForm). Each global is null while its window
// does not exist; closing a window frees it, and the next report makes a new one.
#include <QWidget>
#include <QString>
#include <QStringList>

class QStackedWidget;
class QStatusBar;
class QTreeWidget;

// The reasons the missing-files rows give ("TextMessages" of the window).
extern QStringList NotFoundMessages;
enum : int {
    nfNotFound = 0,
    // The file holds no text.
    nfEmpty = 1,
    // A folder, a named pipe or a device where a file belongs.
    nfNotRegular = 2,
    nfUnreadable = 3,
};

class TTextNotFoundForm : public QWidget
{
    Q_OBJECT
public:
    // The page the window shows: "TextNotFound" or "TranslNotFound".
    enum TPage { TextNotFound, TranslNotFound };

    // Builds the window on the page and localises it; it is not shown.
    explicit TTextNotFoundForm(TPage page = TextNotFound, QWidget *parent = nullptr);
    ~TTextNotFoundForm() override;

    void SelectPage(TPage page);
    TPage Page() const;

    // One row: module title, the missing file's full path and why it gives
    // no text (an entry of NotFoundMessages).
    void AddModuleRow(const QString &moduleName, const QString &fileName, int reason = nfNotFound);
    // One row: window, owner and control of an untranslated text.
    void AddTranslationRow(const QString &formName, const QString &ownerName, const QString &controlName);

    QStackedWidget *Notebook = nullptr;
    QTreeWidget *LVModules = nullptr;
    QTreeWidget *LVTrans = nullptr;
    QStatusBar *StatusBar = nullptr;

public slots:
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TTextNotFoundForm *TextNotFoundForm;
extern TTextNotFoundForm *TransNotFoundForm;

// A book file of a module is missing (or gives no text for `reason`): the
// missing-files window is made (on its "TextNotFound" page) when it does not
// exist, shown, and gets the row.
void ReportMissingFile(const QString &moduleName, const QString &fileName, int reason = nfNotFound);

// Frees both windows if they exist (end of the run).
void FreeTextNotFoundForms();
