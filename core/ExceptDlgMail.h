#pragma once
// The crash-report dialog. An exception that escapes an event handler, or that
// ends a worker thread, is shown here with a technical report (the exception,
// the main thread's call stack, the system, the loaded modules, the focused
// controls and the program's "log.txt"). Every report shown is appended to
// "error.log" in the data folder; the user can copy it or mail it.
#include "platform/SystemInfo.h"
#include "platform/ThreadUnit.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <memory>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QScreen;

class TExceptionDialogMail : public QDialog
{
    Q_OBJECT
public:
    explicit TExceptionDialogMail(QWidget *parent = nullptr);
    ~TExceptionDialogMail() override;

    // GUI thread: builds the dialog for the exception (one that ended a worker
    // when `thread` is given), shows it modally and frees it.
    static void ShowException(std::exception_ptr error, const TThreadExceptionInfo *thread = nullptr);

    // The short message ending in a line break, an empty line and the report;
    // lines end with CR LF, the last one without.
    QString GetReportAsText() const;
    void CopyReportToClipboard() const;
    void SetDetailsVisible(bool visible);
    bool DetailsVisible() const { return m_detailsVisible; }

    // The report as far as it is written, one entry per line.
    const QStringList &ReportLines() const { return m_report; }

    QPlainTextEdit *TextMemo;
    QPushButton *OkBtn;
    QPushButton *SendBtn;
    QPushButton *Button1;
    QPushButton *DetailsBtn;
    QFrame *BevelDetails;
    QPlainTextEdit *DetailsMemo;

protected:
    virtual int ReportMaxColumns() const { return 78; }
    virtual QChar ReportNewBlockDelimiterChar() const { return QLatin1Char('-'); }
    virtual void AfterCreateDetails();
    virtual void BeforeCreateDetails();
    // Completes the report and shows it; the buttons are enabled even when
    // completing fails, and the failure goes on to the caller.
    virtual void CreateDetails();
    // Appends everything after the exception block, then writes "error.log".
    virtual void CreateReport();

    // A line of ReportMaxColumns delimiter characters.
    QString BlockDelimiter() const;
    void NextDetailBlock();
    // Appends a line; a text with line breaks gives several.
    void AddReportLine(const QString &text);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void SendBtnClick();
    void Button1Click();
    void DetailsBtnClick();

private:
    void FormCreate();
    void UMCreateDetails();
    void layoutControls();
    int iconSize() const;
    void showReportInMemo();
    void appendLogRecord();
    // True for Ctrl+C, which copies the whole report wherever the focus is.
    bool copyKey(QEvent *event);

    bool m_detailsVisible = false;
    qint64 m_mainThreadId = 0;
    qint64 m_threadId = 0;
    QPointer<QWidget> m_activeControl;
    int m_nonDetailsHeight = 0;
    int m_fullHeight = 0;

    QString m_shortMessage; // with CR LF line breaks
    QStringList m_report;
    QList<SystemInfo::StackFrame> m_mainStack;
    QDateTime m_mainStackTime;
};

// Makes the dialog that ShowException shows, so that a derived one can take its place.
using TExceptionDialogMailClass = TExceptionDialogMail *(*)();
extern TExceptionDialogMailClass ExceptionDialogMailClass;

// The dialog being shown, or null.
extern TExceptionDialogMail *ExceptionDialog;

// Folder (with its trailing '/') that holds "error.log": the data folder while
// the hooks are installed.
extern QString PathData;

// The application's handler of escaped exceptions: the dialog, or the plain
// error box while a dialog is already shown.
void ExceptionHandler(std::exception_ptr error);
// The same for an exception that ended a worker thread.
void ExceptionThreadHandler(const TThreadExceptionInfo &thread);

// While it lives, exceptions escaping an event handler or a worker go to the
// dialog and "error.log" lies in the data folder; the previous handlers come
// back when it is destroyed.
class TExceptionDialogHooks
{
public:
    TExceptionDialogHooks();
    ~TExceptionDialogHooks();
    TExceptionDialogHooks(const TExceptionDialogHooks &) = delete;
    TExceptionDialogHooks &operator=(const TExceptionDialogHooks &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// Lines of the report, built from what the system gives.
namespace ExceptionReport {
// The dialog's opening text followed by the exception's text, which is made
// to end with '.'; line breaks are CR LF.
QString ShortMessage(const QString &exceptionText);
QString SystemLine(const SystemInfo::SystemVersion &version);
QString ProcessorLine(const SystemInfo::ProcessorInfo &cpu);
QString MemoryLine(const SystemInfo::MemoryStatus &memory);
QString DisplayLine(const QScreen &screen);
QStringList ModuleLines(const QList<SystemInfo::LoadedModule> &modules);
// The box of the "Memory Info" button.
QString ProcessMemoryText(const SystemInfo::ProcessMemory &memory);
} // namespace ExceptionReport
