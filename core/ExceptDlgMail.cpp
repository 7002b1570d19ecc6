/*
 * Turns an escaped exception into a modal report dialog. The hooks lead errors of event handlers
 * and of worker threads into one function, which shows the dialog or, while one is up, a plain
 * box. ShowException writes the exception block and runs the dialog; its first appearance queues
 * the slower part, which adds stack, system, modules, focus chain and log text and then appends
 * the result to the log file. One list of lines feeds the memo, clipboard, mail and log. The
 * in-use flag and the dialog pointer have no lock, so this belongs on the GUI thread, as
 * ShowException asserts.
 */
#include "core/ExceptDlgMail.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ShellUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QUrl>

TExceptionDialogMail *ExceptionDialog = nullptr;
QString PathData;
// ShowException deletes what this returns, so a replacement has to return a dialog made with new.
TExceptionDialogMailClass ExceptionDialogMailClass = [] { return new TExceptionDialogMail(); };

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Design layout of the client area; the controls keep their distance to the
// edges they are anchored to.
constexpr int kDesignWidth = 608;
constexpr int kDesignHeight = 362;
constexpr int kMargin = 8;
constexpr int kIconGap = 15;
constexpr int kTop = 8;
constexpr int kTextMemoHeight = 122;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 25;
// From top to top: buttons 25 high leave gaps of 7, and the fourth ends at 8 + 3 * 32 + 25 = 129,
// above the bevel at 138.
constexpr int kButtonStep = 32;
constexpr int kButtonRightGap = 8;
constexpr int kTextToButtonsGap = 8;
// Also decides the collapsed height, which SetDetailsVisible takes from the bevel's top.
constexpr int kBevelTop = 138;
constexpr int kDetailsTop = 144;
constexpr int kEdge = 3;

// Set while a report dialog is shown: a further error then goes to the plain box.
bool g_dialogInUse = false;

// In Qt's format MM is the month and mm the minute; with no AM/PM mark, hh runs from 00 to 23.
QString reportTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// Looks for a final '.' alone, so "Failed!" becomes "Failed!." and an empty text becomes ".".
QString withFullStop(const QString &text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// Every line break (CR LF, CR or LF) becomes LF.
QString withLf(QString text)
{
    // The pairs go first: if lone CRs were replaced before them, one CR LF would end as two line
    // feeds.
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Every line break (CR LF, CR or LF) becomes CR LF.
QString withCrLf(const QString &text)
{
    // Going through LF first keeps a CR LF already in the text from becoming CR CR LF.
    return withLf(text).replace(QLatin1Char('\n'), kCrLf);
}

// Lines of a text broken by CR LF, CR or LF; a final line break ends the last
// line and adds no empty one.
QStringList splitLines(const QString &text)
{
    // "a\r\nb\r\n" splits into "a", "b" and an empty entry, which is dropped. An empty text splits
    // into one empty entry and so gives an empty list, a case AddReportLine handles itself.
    QStringList lines = withLf(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A negative count stands for a figure that could not be had; 1572864 bytes give "1.5 MB".
QString megabytes(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("not available");
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

// --- report lines ---

namespace ExceptionReport {

QString ShortMessage(const QString &exceptionText)
{
    return QStringLiteral("There was an error during the execution of this program.\r\n"
                          "The application might become unstable and even useless.\r\n"
                          "It's recommended that you save your work and close this application.\r\n\r\n")
           + withCrLf(withFullStop(exceptionText));
}

// The third version number is written in hexadecimal: 6, 8 and 26 give "Version: 6.8, Build: 1a".
// The edition adds its leading space only when there is one.
QString SystemLine(const SystemInfo::SystemVersion &version)
{
    QString system = version.name;
    if (!version.edition.isEmpty())
        system += QLatin1Char(' ') + version.edition;
    return QStringLiteral("System   : ") + system
           + QStringLiteral(", Version: %1.%2, Build: %3, ")
                 .arg(version.major)
                 .arg(version.minor)
                 .arg(QString::number(version.patch, 16))
           + QLatin1Char('"') + version.details + QLatin1Char('"');
}

QString ProcessorLine(const SystemInfo::ProcessorInfo &cpu)
{
    // The kernel's flag for each feature, in the order they are listed.
    static const struct
    {
        const char *flag;
        const char *shown;
    } features[] = {
        {"mmxext", " MMXex"}, {"mmx", " MMX"},         {"sse", " SSE"},       {"sse2", " SSE2"},
        {"pni", " SSE3"},     {"ssse3", " SSSE3"},     {"sse4a", " SSE4A"},   {"sse4_1", " SSE4B"},
        {"sse4_2", " SSE4.2"}, {"3dnowext", " 3DNow!ex"}, {"3dnow", " 3DNow!"}, {"lm", " 64 bits"},
        {"nx", " DEP"},
    };
    QString line = QStringLiteral("Processor: %1, %2, %3 MHz").arg(cpu.vendor, cpu.name).arg(qRound(cpu.mhz));
    if (cpu.fdivBug)
        line += QStringLiteral(" [FDIV Bug]");
    // The report follows the order of the table, not that of the processor's flags, and leaves out
    // what has no entry here.
    for (const auto &f : features)
        if (cpu.flags.contains(QLatin1String(f.flag)))
            line += QLatin1String(f.shown);
    return line;
}

QString MemoryLine(const SystemInfo::MemoryStatus &memory)
{
    // Shifting by 20 bits gives whole units of 1024 * 1024 bytes, rounded down: 8589934592 becomes
    // 8192. A negative free amount is shown as 0.
    return QStringLiteral("Memory: %1; free %2").arg(memory.totalBytes >> 20).arg(std::max<qint64>(memory.availableBytes, 0) >> 20);
}

QString DisplayLine(const QScreen &screen)
{
    // Qt gives the geometry in device-independent pixels; times the ratio it is the physical size,
    // so 1280x720 at 1.5 is told as 1920x1080.
    const QSize pixels = screen.geometry().size() * screen.devicePixelRatio();
    return QStringLiteral("Display  : %1x%2 pixels, %3 bpp").arg(pixels.width()).arg(pixels.height()).arg(screen.depth());
}

QStringList ModuleLines(const QList<SystemInfo::LoadedModule> &modules)
{
    // Shared objects carry no version resource, and the base they were built
    // for means nothing once they are relocated.
    const QString noVersion = QString(11, QLatin1Char(' ')) + QStringLiteral("(no module version info)");
    QStringList lines;
    for (const SystemInfo::LoadedModule &m : modules) {
        // Each module takes two lines. "[", eight hex digits, "]" and a space make 11 characters,
        // the indent of the line below; an address with more digits widens the first line only.
        lines.append(QString::asprintf("[%.8llx] ", qulonglong(m.address)) + m.fileName);
        lines.append(noVersion);
    }
    return lines;
}

QString ProcessMemoryText(const SystemInfo::ProcessMemory &memory)
{
    return QStringLiteral("Resident memory: %1\nPeak resident memory: %2\nVirtual memory: %3")
        .arg(megabytes(memory.residentBytes), megabytes(memory.peakResidentBytes), megabytes(memory.virtualBytes));
}

} // namespace ExceptionReport

// --- the dialog ---

TExceptionDialogMail::TExceptionDialogMail(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ExceptionDialogMail"));
    resize(kDesignWidth, kDesignHeight);
    setMinimumWidth(200);

    TextMemo = new QPlainTextEdit(this);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setReadOnly(true);
    TextMemo->setFrameShape(QFrame::NoFrame);
    TextMemo->setToolTip(QStringLiteral("Use Ctrl+C to copy the report to the clipboard"));
    TextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Blends with the dialog, as a label would.
    TextMemo->viewport()->setAutoFillBackground(false);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and the focused one
        // would then take Enter from OkBtn.
        b->setAutoDefault(false);
        return b;
    };
    OkBtn = button("OkBtn", "&OK");
    OkBtn->setDefault(true);
    SendBtn = button("SendBtn", "&Send");
    SendBtn->setToolTip(QStringLiteral("Send bug report using default mail client"));
    // Stays off until AfterCreateDetails, so that a mail carries the completed report.
    SendBtn->setEnabled(false);
    Button1 = button("Button1", "Memory Info");
    DetailsBtn = button("DetailsBtn", "&Details");
    DetailsBtn->setToolTip(QStringLiteral("Show or hide additional information"));
    DetailsBtn->setEnabled(false);

    BevelDetails = new QFrame(this);
    BevelDetails->setObjectName(QStringLiteral("BevelDetails"));
    BevelDetails->setFrameShape(QFrame::HLine);
    BevelDetails->setFrameShadow(QFrame::Sunken);

    DetailsMemo = new QPlainTextEdit(this);
    DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
    DetailsMemo->setReadOnly(true);
    DetailsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DetailsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    // Where the named font is missing, the hint makes Qt look for another fixed-width one, which
    // keeps the report's columns aligned.
    mono.setStyleHint(QFont::Monospace);
    DetailsMemo->setFont(mono);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(SendBtn, &QPushButton::clicked, this, &TExceptionDialogMail::SendBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TExceptionDialogMail::Button1Click);
    connect(DetailsBtn, &QPushButton::clicked, this, &TExceptionDialogMail::DetailsBtnClick);

    // Ctrl+C reaches the dialog before any of its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Must run before FormCreate: the collapse there reads the bevel's position as the height
    // without details, which is 138 only once the controls are placed.
    layoutControls();
    FormCreate();
}

TExceptionDialogMail::~TExceptionDialogMail()
{
    // The test leaves the pointer alone when it already names another dialog.
    if (ExceptionDialog == this)
        ExceptionDialog = nullptr;
}

// The height is still the design's 362 here; the first opening of the details returns to it.
void TExceptionDialogMail::FormCreate()
{
    m_fullHeight = height();
    SetDetailsVisible(false);
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - application error"));
}

void TExceptionDialogMail::ShowException(std::exception_ptr error, const TThreadExceptionInfo *thread)
{
    Q_ASSERT(IsGuiThread());
    // A dialog already in the pointer is shown instead of a new one, and is freed below just the
    // same.
    if (!ExceptionDialog)
        ExceptionDialog = ExceptionDialogMailClass();
    TExceptionDialogMail *dialog = ExceptionDialog;
    // Frees the dialog on every way out, also when filling the report or running the dialog
    // throws. The pointer is cleared first, so it does not name a dialog that is being destroyed.
    auto release = qScopeGuard([dialog] {
        if (ExceptionDialog == dialog)
            ExceptionDialog = nullptr;
        delete dialog;
    });

    dialog->m_mainThreadId = CurrentThreadID();
    // Without a thread record the report gives the same ID for the main thread and the failing
    // one.
    dialog->m_threadId = thread ? thread->threadId : dialog->m_mainThreadId;
    // Read before the dialog appears and takes the focus. The QPointer turns null if the control
    // is destroyed before CreateReport walks its parents.
    dialog->m_activeControl = QApplication::focusWidget();
    // The exception's own stack is gone once it is caught; what is left is
    // the way the event that raised it came in.
    dialog->m_mainStack = SystemInfo::captureStack();
    dialog->m_mainStackTime = QDateTime::currentDateTime();

    dialog->m_shortMessage = ExceptionReport::ShortMessage(ExceptionText(error));
    // The member keeps CR LF for the clipboard, the mail and the log; the memo gets plain line
    // feeds.
    dialog->TextMemo->setPlainText(splitLines(dialog->m_shortMessage).join(QLatin1Char('\n')));

    dialog->NextDetailBlock();
    dialog->AddReportLine(QStringLiteral("Exception log with detailed tech info. Generated on %1.\r\n"
                                         "You may send it to the application vendor, helping him to understand what had happened.\r\n"
                                         " Application title: %2\r\n"
                                         " Application file: %3")
                              .arg(reportTime(QDateTime::currentDateTime()), ApplicationTitle(),
                                   QCoreApplication::applicationFilePath()));
    dialog->NextDetailBlock();
    dialog->AddReportLine(QStringLiteral("Exception class: ") + ExceptionClassName(error));
    QString message;
    // The class line stands alone when the exception yields no message.
    if (ExceptionMessage(error, message))
        dialog->AddReportLine(QStringLiteral("Exception message: ") + withFullStop(message));
    if (thread)
        dialog->AddReportLine(QStringLiteral("Thread: %1 (ID %2)").arg(thread->threadClass).arg(thread->threadId));
    dialog->NextDetailBlock();
    // Gives the memo the exception block at once; CreateDetails replaces it with the longer text.
    dialog->showReportInMemo();

    // The centre of rect() is half the dialog's size, so the difference is its top left corner: a
    // collapsed 608x138 dialog on a 1920x1080 screen at the origin goes to 959 - 303 = 656, 539 -
    // 68 = 471.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->geometry().center() - dialog->rect().center());
    // Runs an event loop of its own, in which the call queued by showEvent completes the report.
    // The dialog is freed after it returns.
    dialog->exec();
}

QString TExceptionDialogMail::GetReportAsText() const
{
    QString text = m_shortMessage;
    // The short message ends in '.', so this break ends its last line and the one added below
    // makes the empty line.
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    return text + kCrLf + m_report.join(kCrLf);
}

void TExceptionDialogMail::CopyReportToClipboard() const
{
    QGuiApplication::clipboard()->setText(GetReportAsText());
}

void TExceptionDialogMail::SetDetailsVisible(bool visible)
{
    m_detailsVisible = visible;
    QString caption = DetailsBtn->text();
    // The arrows are part of the caption, so the old ones go first: "&Details >>" is cut to
    // "&Details" and then becomes "<< &Details".
    caption.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    caption = caption.trimmed();
    // Free the height before it changes; the new limits follow.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (visible) {
        DetailsBtn->setText(QStringLiteral("<< ") + caption);
        resize(width(), m_fullHeight);
        // With a collapsed height of 138 the minimum is 238, which leaves the report memo 238 -
        // 144 - 3 = 91 pixels.
        setMinimumHeight(m_nonDetailsHeight + 100);
        const QScreen *s = screen();
        setMaximumHeight(s ? s->geometry().height() : QWIDGETSIZE_MAX);
        // A hidden widget gets its resize event only when it is shown, so the controls are placed
        // here directly.
        layoutControls();
    } else {
        // Taken before the dialog shrinks, so that opening the details again brings back the
        // height the user had given it.
        m_fullHeight = height();
        DetailsBtn->setText(caption + QStringLiteral(" >>"));
        // Zero means not yet measured; the constructor's collapse sets it, and later ones reuse
        // that value.
        if (m_nonDetailsHeight == 0)
            m_nonDetailsHeight = BevelDetails->y();
        resize(width(), m_nonDetailsHeight);
        // Equal limits fix the height while collapsed, and only the width can still be dragged.
        setMinimumHeight(m_nonDetailsHeight);
        setMaximumHeight(m_nonDetailsHeight);
    }
    // Disabled, the memo cannot take the focus by Tab while it has no visible height.
    DetailsMemo->setEnabled(visible);
}

void TExceptionDialogMail::DetailsBtnClick()
{
    SetDetailsVisible(!m_detailsVisible);
}

// Places the controls from the current size alone, so it can be repeated freely. At width 608 with
// a 32 pixel icon the buttons start at 608 - 8 - 88 = 512, the message at 8 + 32 + 15 = 55, and
// the message is 512 - 8 - 55 = 449 wide; at height 362 the report is 362 - 144 - 3 = 215 high.
void TExceptionDialogMail::layoutControls()
{
    const int w = width();
    const int buttonsLeft = w - kButtonRightGap - kButtonWidth;
    // Room for the error icon at the left of the message.
    const int textLeft = kMargin + iconSize() + kIconGap;
    TextMemo->setGeometry(textLeft, kTop, std::max(0, buttonsLeft - kTextToButtonsGap - textLeft), kTextMemoHeight);
    int y = kTop;
    for (QPushButton *b : {OkBtn, SendBtn, Button1, DetailsBtn}) {
        b->setGeometry(buttonsLeft, y, kButtonWidth, kButtonHeight);
        y += kButtonStep;
    }
    BevelDetails->setGeometry(kEdge, kBevelTop, w - 2 * kEdge, 2);
    // Collapsed, the dialog ends above the report, which shrinks to nothing.
    DetailsMemo->setGeometry(kEdge, kDetailsTop, w - 2 * kEdge, std::max(0, height() - kDetailsTop - kEdge));
}

void TExceptionDialogMail::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void TExceptionDialogMail::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    const int size = iconSize();
    const QPixmap icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size);
    QPainter painter(this);
    // Counts back from the memo, the reverse of the sum in layoutControls: 55 - 32 - 15 = 8, the
    // left margin.
    painter.drawPixmap(TextMemo->x() - size - kIconGap, TextMemo->y(), icon);
}

// Asked by both the layout and the painting, so that the room left for the icon matches its size
// when the style changes.
int TExceptionDialogMail::iconSize() const
{
    return style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
}

void TExceptionDialogMail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // Without this test each would extend the report and append another record to the log.
    if (event->spontaneous())
        return;
    BeforeCreateDetails();
    QApplication::beep();
    // The report takes a moment: it is completed once the dialog is on screen.
    QMetaObject::invokeMethod(this, [this] { UMCreateDetails(); }, Qt::QueuedConnection);
}

void TExceptionDialogMail::UMCreateDetails()
{
    // Paints at once instead of queueing an update, so the message can be read while CreateDetails
    // holds up the event loop.
    repaint();
    CreateDetails();
}

void TExceptionDialogMail::BeforeCreateDetails()
{
    SendBtn->setEnabled(false);
}

void TExceptionDialogMail::AfterCreateDetails()
{
    SendBtn->setEnabled(true);
}

void TExceptionDialogMail::CreateDetails()
{
    // Qt stacks override cursors, so this needs exactly the one restore that the guard makes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DetailsMemo->setUpdatesEnabled(false);
    // Also when the report fails half-way: what was written is shown and the
    // dialog can be closed; the error goes on to the plain error box.
    auto finish = qScopeGuard([this] {
        showReportInMemo();
        DetailsMemo->setUpdatesEnabled(true);
        OkBtn->setEnabled(true);
        DetailsBtn->setEnabled(true);
        OkBtn->setFocus();
        QApplication::restoreOverrideCursor();
    });
    CreateReport();
    showReportInMemo();
    // Reached only when CreateReport has not thrown; after a failure SendBtn stays off while the
    // guard enables the others.
    AfterCreateDetails();
}

void TExceptionDialogMail::showReportInMemo()
{
    DetailsMemo->setPlainText(m_report.join(QLatin1Char('\n')));
    DetailsMemo->moveCursor(QTextCursor::Start);
    DetailsMemo->ensureCursorVisible();
}

QString TExceptionDialogMail::BlockDelimiter() const
{
    // With the default width and character this is 78 dashes; a derived dialog changes both
    // through the virtual methods.
    return QString(ReportMaxColumns(), ReportNewBlockDelimiterChar());
}

void TExceptionDialogMail::NextDetailBlock()
{
    m_report.append(BlockDelimiter());
}

void TExceptionDialogMail::AddReportLine(const QString &text)
{
    const QStringList lines = splitLines(text);
    // An empty text splits into no lines, but the call still has to add one.
    if (lines.isEmpty())
        m_report.append(QString());
    else
        m_report.append(lines);
}

// Continues the list that ShowException began. A section without data leaves out its heading and
// its closing delimiter too.
void TExceptionDialogMail::CreateReport()
{
    AddReportLine(QStringLiteral("Main thread ID = %1").arg(m_mainThreadId));
    AddReportLine(QStringLiteral("Exception thread ID = %1").arg(m_threadId));
    NextDetailBlock();

    if (!m_mainStack.isEmpty()) {
        AddReportLine(QStringLiteral("Call stack for main thread"));
        AddReportLine(QStringLiteral("Stack list, generated ") + reportTime(m_mainStackTime));
        for (const SystemInfo::StackFrame &frame : m_mainStack)
            AddReportLine(SystemInfo::formatStackFrame(frame));
        NextDetailBlock();
    }

    // Each of the next four lines may be missing. The size tells whether one was added; without it
    // two delimiters could stand in a row.
    const qsizetype systemStart = m_report.size();
    const SystemInfo::SystemVersion version = SystemInfo::readSystemVersion();
    if (!version.isEmpty())
        AddReportLine(ExceptionReport::SystemLine(version));
    const SystemInfo::ProcessorInfo cpu = SystemInfo::readProcessorInfo();
    if (!cpu.isEmpty())
        AddReportLine(ExceptionReport::ProcessorLine(cpu));
    const SystemInfo::MemoryStatus memory = SystemInfo::readMemoryStatus();
    if (memory.totalBytes >= 0)
        AddReportLine(ExceptionReport::MemoryLine(memory));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        AddReportLine(ExceptionReport::DisplayLine(*screen));
    if (m_report.size() > systemStart)
        NextDetailBlock();

    const QList<SystemInfo::LoadedModule> modules = SystemInfo::loadedModules();
    if (!modules.isEmpty()) {
        AddReportLine(QStringLiteral("List of loaded modules:"));
        m_report.append(ExceptionReport::ModuleLines(modules));
        NextDetailBlock();
    }

    if (m_activeControl) {
        AddReportLine(QStringLiteral("Active Controls hierarchy:"));
        // parentWidget goes on past a window to its owner, so for a control in an owned dialog the
        // list runs on to the main window.
        for (const QWidget *w = m_activeControl; w; w = w->parentWidget())
            AddReportLine(QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"")
                          + w->objectName() + QLatin1Char('"'));
        NextDetailBlock();
    }

    // The program keeps no log of its own; one left beside the executable
    // (by a test build, say) goes into the report.
    if (!ProgramFolder.isEmpty()) {
        // The name is joined with no separator, so ProgramFolder must end in '/'. A read that
        // returns false just leaves this section out.
        QByteArray bytes;
        if (FileUtils::readWholeFile(ProgramFolder + QStringLiteral("log.txt"), bytes))
            m_report.append(splitLines(CodePage::decodeTextFile(bytes)));
    }

    // Last, so that the record holds the whole report. If it throws, the lines gathered so far are
    // still shown by CreateDetails.
    appendLogRecord();
}

// The record goes at the end of the file; what the file held stays as it was.
void TExceptionDialogMail::appendLogRecord()
{
    // No separator is added here, so PathData must bring its trailing '/'.
    const QString path = PathData + QStringLiteral("error.log");
    const QString delimiter = BlockDelimiter() + kCrLf;
    // A record ends without a line break; the first CR LF ends that line and the second leaves an
    // empty one between records.
    const QString record = kCrLf + kCrLf + delimiter + delimiter + QStringLiteral("Error LOG at: ")
                           + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm:ss.zzz")) + kCrLf
                           + delimiter + delimiter + GetReportAsText();
    QString error;
    if (!FileUtils::appendToFile(path, record.toUtf8(), &error))
        throw EFileError(QStringLiteral("Cannot write the error log \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), error));
}

bool TExceptionDialogMail::copyKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is ignored, but any other modifier beside Ctrl counts, so Ctrl+Shift+C is
    // not taken.
    if (key->key() != Qt::Key_C || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    CopyReportToClipboard();
    QApplication::beep();
    return true;
}

bool TExceptionDialogMail::eventFilter(QObject *watched, QEvent *event)
{
    // True stops the event here; otherwise the memo with the focus would copy its own selection
    // over the full report.
    if (copyKey(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TExceptionDialogMail::keyPressEvent(QKeyEvent *event)
{
    // The filter sits on the child widgets, so this serves keys sent to the dialog itself. Other
    // keys go on to QDialog, which handles Enter and Escape.
    if (!copyKey(event))
        QDialog::keyPressEvent(event);
}

void TExceptionDialogMail::SendBtnClick()
{
    // Without parameters the address is empty and the mail opens with no recipient. In the link
    // below, '@' stays as it is and a CR LF of the report becomes %0D%0A.
    const QString address = Params ? Params->SupportAddress.trimmed() : QString();
    // Every part is percent-encoded, so that nothing in the address or the
    // report can add header fields of its own to the mail.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
                            + QUrl::toPercentEncoding(ApplicationTitle() + QStringLiteral(" Error"))
                            + "&body=" + QUrl::toPercentEncoding(GetReportAsText());
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    // The exception leaves the slot while the dialog is still up, so with the hooks installed it
    // ends in the plain box.
    if (!url.isValid() || !OpenUrl(url))
        throw Exception(QStringLiteral("The mail program could not be started"));
}

void TExceptionDialogMail::Button1Click()
{
    ShowMessageBox(ExceptionReport::ProcessMemoryText(SystemInfo::readProcessMemory()), QStringLiteral("Memory Info"),
                   MsgIcon::Information, MsgButtons::OK, this);
}

// --- hooks ---

namespace {

void reportException(std::exception_ptr error, const TThreadExceptionInfo *thread)
{
    // An empty pointer holds no exception to tell of, and rethrowing one is undefined.
    if (!error)
        return;
    // The dialog's event loop can raise further errors. Without this test a nested ShowException
    // would pick up the same dialog through the global pointer and delete it under the outer call.
    if (g_dialogInUse) {
        ShowExceptionMessage(error);
        return;
    }
    // Lives until ShowException returns or throws, which covers the whole modal run.
    TReentryGuard inUse(g_dialogInUse);
    TExceptionDialogMail::ShowException(error, thread);
}

} // namespace

void ExceptionHandler(std::exception_ptr error)
{
    reportException(error, nullptr);
}

void ExceptionThreadHandler(const TThreadExceptionInfo &thread)
{
    reportException(thread.error, &thread);
}

// The header only declares this type. The unique_ptr needs it complete to delete it, so the
// constructor and destructor are defined below it.
struct TExceptionDialogHooks::Saved
{
    TApplicationExceptionHandler application;
    TThreadExceptionInfoHandler thread;
    QString pathData;
};

// Each setter hands back the handler it replaces, which is kept for the destructor. PathData takes
// the data folder's value as it is now, so the folder must be known before the hooks are made.
TExceptionDialogHooks::TExceptionDialogHooks() : m_saved(std::make_unique<Saved>())
{
    m_saved->application = SetApplicationExceptionHandler(ExceptionHandler);
    m_saved->thread = SetThreadExceptionInfoHandler(ExceptionThreadHandler);
    m_saved->pathData = PathData;
    // A desktop start leaves the current folder anywhere, often unwritable.
    PathData = DataFolder;
}

// Puts back what the constructor found. Nested hooks must therefore go in reverse order, or an
// outer pair's handlers would be replaced while it still lives.
TExceptionDialogHooks::~TExceptionDialogHooks()
{
    SetApplicationExceptionHandler(std::move(m_saved->application));
    SetThreadExceptionInfoHandler(std::move(m_saved->thread));
    PathData = m_saved->pathData;
}
