/*
 * Builds a fixed-size dialog with three tab pages, fills it with texts, a picture, a build line
 * and a change history, and runs it modally. The constructor creates and names the widgets, hands
 * them and the shared message table to Localize, then writes the texts taken from that table and
 * ends by calling FormCreate for the picture, history and build line. Mouse events of the mail
 * label arrive through eventFilter. ShowAboutBox holds the dialog in the global AboutBox, which
 * the destructor resets.
 */
#include "core/AboutUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TitleUnit.h"
#include "platform/CodePage.h"
#include "platform/FileUtils.h"
#include "platform/ShellUnit.h"

#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Texts are fetched by position, so the order must match TAboutMessage: amBuiltWith is 2 and picks
// the third entry. A new text goes before the end marker, with its own enum value.
QStringList AboutTextMessages = {
    QStringLiteral("Файл с историей не найден"),
    QStringLiteral("Программа для вывода Библейского текста, произвольного текста и псалмов на дополнительный "
                   "монитор/проектор."),
    QStringLiteral("Lumiscript построен на свободных библиотеках:"),
    QStringLiteral("Шрифты: Liberation"),
    QStringLiteral("ENDOFMESSAGES"),
};

TAboutBox *AboutBox = nullptr;

namespace {

// The libraries the program is built with, between the two translated lines
// of the details page.
const char *const Libraries = "Qt 6\n"
                              "Anti-Grain Geometry 2.4\n"
                              "FreeType\n"
                              "Fontconfig\n"
                              "libjpeg-turbo\n"
                              "zlib\n"
                              "json-c";

// The page belongs to the tab widget and gets no layout here, so its children are either placed by
// coordinates or laid out by newMemo.
QWidget *newSheet(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *sheet = new QWidget(pages);
    sheet->setObjectName(QString::fromLatin1(name));
    pages->addTab(sheet, caption);
    return sheet;
}

// The layout makes the editor fill the page. A widget can hold only one layout, so the page passed
// in must not have one yet.
QPlainTextEdit *newMemo(const char *name, QWidget *sheet)
{
    auto *memo = new QPlainTextEdit(sheet);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    auto *layout = new QVBoxLayout(sheet);
    layout->addWidget(memo);
    return memo;
}

TLabel3D *newLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new TLabel3D(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// For the stem "en" the result is history.en.txt if that is a regular file, else history.txt. The
// fallback is returned without a check that it exists, so the caller has to test the path.
QString HistoryFilePath(const QString &stem)
{
    // The stem comes from the settings file.
    if (!stem.isEmpty() && FileUtils::isSafeFileName(stem)) {
        const QString own = FileUtils::resolveCaseInsensitive(ProgramFolder, QStringLiteral("history.%1.txt").arg(stem));
        if (QFileInfo(own).isFile())
            return own;
    }
    return FileUtils::resolveCaseInsensitive(ProgramFolder, QStringLiteral("history.txt"));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBoxForm"));
    setWindowTitle(QStringLiteral("О программе..."));
    // Children sit at fixed pixel positions that count on this size: the tab widget (8 + 474) and
    // the OK button (407 + 75) both end at 482, leaving a margin of 8. Change them together.
    setFixedSize(490, 398);

    PCAbout = new QTabWidget(this);
    PCAbout->setObjectName(QStringLiteral("PCAbout"));
    PCAbout->setGeometry(8, 8, 474, 346);

    QWidget *common = newSheet(PCAbout, "TSCommon", QStringLiteral("&Общее"));
    DIBImageCommon = new TDIBImage(common);
    DIBImageCommon->setObjectName(QStringLiteral("DIBImageCommon"));
    DIBImageCommon->setGeometry(8, 8, 270, 180);
    DIBFLVers = new QLabel(common);
    DIBFLVers->setObjectName(QStringLiteral("DIBFLVers"));
    DIBFLVers->setGeometry(286, 8, 172, 18);
    DIBFLVers->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L3DBeta = newLabel("L3DBeta", QStringLiteral("Beta"), common);
    L3DBeta->setGeometry(330, 34, 110, 44);
    L3DBeta->SetAngle(-5);
    QFont betaFont = L3DBeta->font();
    betaFont.setPixelSize(26);
    betaFont.setBold(true);
    L3DBeta->setFont(betaFont);
    QPalette betaColor = L3DBeta->palette();
    betaColor.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
    L3DBeta->setPalette(betaColor);
    Label3D3 = newLabel("Label3D3", QString(), common);
    Label3D3->setGeometry(286, 90, 172, 98);
    Label3D3->setWordWrap(true);
    Label3D3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L3DCredit = newLabel("L3DCredit", QString(), common);
    L3DCredit->setGeometry(8, 200, 450, 20);

    MDetailed = newMemo("MDetailed", newSheet(PCAbout, "TSDetails", QStringLiteral("&Детали")));
    MHistory = newMemo("MHistory", newSheet(PCAbout, "TSHistory", QStringLiteral("&История")));
    MHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // No maker's addresses: the link places name the program and its version.
    L3DWeb1 = newLabel("L3DWeb1", QString(), this);
    L3DWeb1->setGeometry(8, 369, 150, 18);
    L3DWeb2 = newLabel("L3DWeb2", QString(), this);
    L3DWeb2->setGeometry(166, 369, 150, 18);
    L3DMailTo = newLabel("L3DMailTo", QString(), this);
    L3DMailTo->setGeometry(8, 352, 300, 16);
    L3DMailTo->setCursor(Qt::PointingHandCursor);
    QFont link = L3DMailTo->font();
    link.setUnderline(true);
    L3DMailTo->setFont(link);
    // The label's hover and click are handled in this dialog's eventFilter, which sees them only
    // once it is installed here.
    L3DMailTo->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(407, 365, 75, 25);
    // Enter presses the default button, so it closes the box too.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    // Runs once all widgets exist and have their names, and before the table is read below; texts
    // copied from the table earlier would miss what LocalizeMessages changes in it.
    if (Localize) {
        Localize->LocalizeForm(this);
        Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &AboutTextMessages);
    }
    // value() gives an empty string for an index past the end, so a table that became too short
    // leaves a blank text instead of failing.
    Label3D3->setText(AboutTextMessages.value(amDescription));
    MDetailed->setPlainText(AboutTextMessages.value(amBuiltWith) + QStringLiteral("\n\n") +
                            QString::fromUtf8(Libraries) + QStringLiteral("\n\n") + AboutTextMessages.value(amFonts));
    // The program's name and version are the same in every language: set
    // after the language, they are no texts of a language file.
    L3DCredit->setText(ApplicationTitle());
    L3DWeb1->setText(QStringLiteral("Lumiscript"));
    L3DWeb2->setText(ApplicationTitle());
    // The one address the program has is the support address of the
    // settings; set after the language, which has no text for it.
    const QString address = Params ? Params->SupportAddress.trimmed() : QString();
    L3DMailTo->setText(address);
    L3DMailTo->setVisible(!address.isEmpty());
    FormCreate();
}

// The comparison keeps a box that is not the current one from clearing the pointer to the one that
// is.
TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::FormCreate()
{
    // A box that cannot show its picture or history still opens.
    try {
        // An exception ends the whole block: what was set before it stays, and the steps after it
        // are skipped.
        PCAbout->setCurrentIndex(0);
        DIBImageCommon->SetPicture(TitlePicture());

        QString history;
        bool found = false;
        // Without Localize the stem is empty, which selects history.txt.
        const QString path = HistoryFilePath(Localize ? Localize->LanguageStem() : QString());
        if (QFileInfo(path).isFile()) {
            QByteArray bytes;
            found = FileUtils::readWholeFile(path, bytes);
            if (found)
                history = CodePage::decodeTextFile(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        }
        // A missing file and a failed read both leave found false and show the message; a file
        // that was read but is empty shows an empty page.
        MHistory->setPlainText(found ? history : AboutTextMessages.value(amHistoryNotFound));

        DIBFLVers->setText(QStringLiteral("Build: ") + VersionText() + QLatin1Char(' '));
    } catch (const std::exception &) {
    }
}

// Ends exec() with 1, the value of QDialog::Accepted.
void TAboutBox::OKButtonClick()
{
    done(1);
}

void TAboutBox::L3DMailToMouseExit(QLabel *label)
{
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
}

// The encoding turns "a?b=c" into "a%3Fb%3Dc", so the text stays one recipient; "@" is exempted to
// remain readable. The URL is parsed from this encoded form, as plain text would need its percent
// signs escaped again.
void TAboutBox::L3DMailToClick()
{
    const QString address = L3DMailTo->text().trimmed();
    // Percent-encoded, so that the address cannot add header fields of its own.
    if (!address.isEmpty())
        OpenUrl(QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@"), QUrl::StrictMode));
}

// Entering removes the underline, leaving restores it and releasing the left button opens the mail
// link. Each event still goes on to the base class, so the label's own handling is not cut off
// here.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == L3DMailTo) {
        switch (event->type()) {
        case QEvent::Enter: {
            QFont font = L3DMailTo->font();
            font.setUnderline(false);
            L3DMailTo->setFont(font);
            break;
        }
        case QEvent::Leave:
            L3DMailToMouseExit(L3DMailTo);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                L3DMailToClick();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog also calls this when the window is closed from its title bar, so exec() returns 1 in
// that case as well.
void TAboutBox::reject()
{
    // The OK button is also the cancel button: Escape answers 1 as well.
    done(1);
}

// exec() blocks until the box is dismissed. The explicit delete matters because a parent would
// otherwise keep the closed dialog until its own destruction.
void ShowAboutBox(QWidget *parent)
{
    AboutBox = new TAboutBox(parent);
    AboutBox->exec();
    delete AboutBox; // clears AboutBox
}
