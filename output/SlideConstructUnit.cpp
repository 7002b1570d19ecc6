/*
 * Runs the slide template designer: a dialog with a small preview canvas, an object list and two
 * parameter panels, which loads a template, lets its objects be edited and writes it back. The
 * canvas owns the objects; the tree mirrors them in reverse order, and the handlers keep the
 * canvas's selection, SelectedObject and m_lastRow in step, blocking signals while they write to
 * the list. Edits set m_modified, and switching, creating, deleting or closing asks about them
 * first. Imported pictures wait in m_pendingPictures until a save. After a change to the objects
 * come font limits, layout, animation preparation, texts and rest positions, in that order.
 */
#include "output/SlideConstructUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/FileUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/RealTimerUnit.h"
#include "core/TranslateHookUnit.h"
#include "output/DesignerControlsUnit.h"
#include "output/ObjFXPanelUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/cDIBSImage.h"
#include "platform/Exceptions.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TSlideConstructorForm *SlideConstructorForm = nullptr;

// DesignerText indexes this table by the enum's value, so the entries must keep the enum's order;
// an entry inserted in the middle shifts all the texts after it.
QStringList DesignerTextMessages = {
    QStringLiteral("Сохранение шаблона"),
    QStringLiteral("Введите имя нового шаблона"),
    QStringLiteral("Шаблон существует. Перезаписать?"),
    QStringLiteral("Сохранение шаблона"),
    QStringLiteral("Не найден файл:"),
    QStringLiteral("Внимание"),
    QStringLiteral("Файл"),
    QStringLiteral("не изображение"),
    QStringLiteral("существует\nПереписать?"),
    QStringLiteral("Файл существует"),
    QStringLiteral("Нет"),
    QStringLiteral("Шаблон изменен. Сохранить?"),
    QStringLiteral("Создание шаблона"),
    QStringLiteral("Действительно удалить шаблон слайда:"),
    QStringLiteral("Удаление шаблона слайда"),
    QStringLiteral("Не удалось скопировать файлы шаблона:"),
    QStringLiteral("Недопустимое имя файла"),
    QStringLiteral("Все Изображения"),
    QStringLiteral("JPEG-Изображение"),
    QStringLiteral("PNG-Изображение"),
    QStringLiteral("ENDOFMESSAGES"),
};

QString DesignerText(TDesignerMessage entry)
{
    // value() yields an empty string for an index outside the table, where operator[] would not
    // check it.
    return DesignerTextMessages.value(entry);
}

// This table and the ones below are rewritten in place by LocalizeMessages. Widgets that were
// filled from them keep the old texts until they are filled again.
QStringList FXDirectText = {
    QStringLiteral("нет"),         QStringLiteral("слева"),        QStringLiteral("слева, сверху"),
    QStringLiteral("сверху"),      QStringLiteral("сверху, справа"), QStringLiteral("справа"),
    QStringLiteral("справа, снизу"), QStringLiteral("снизу"),       QStringLiteral("снизу, слева"),
    QStringLiteral("из точки:"),   QStringLiteral("ENDOFMESSAGES"),
};
QStringList AlignXText = {QStringLiteral("Левая"), QStringLiteral("Правая"), QStringLiteral("Центр"),
                          QStringLiteral("ENDOFMESSAGES")};
QStringList AlignYObjText = {QStringLiteral("Верх"), QStringLiteral("Низ"), QStringLiteral("ENDOFMESSAGES")};
QStringList AlignYText = {QStringLiteral("Верх"), QStringLiteral("Центр"), QStringLiteral("Низ"),
                          QStringLiteral("ENDOFMESSAGES")};
QStringList PersonalizeText = {QStringLiteral("Во всех сценах"), QStringLiteral("В 1 сцене"),
                               QStringLiteral("Во 2 сцене"), QStringLiteral("ENDOFMESSAGES")};
// Indexed by EnableParamsVariant taken as 0 or 1 for the list's third column, so the negative
// entry must stay first.
QStringList TemplateVariantName = {QStringLiteral("Нет"), QStringLiteral("Да"), QStringLiteral("ENDOFMESSAGES")};

namespace {

// The width of the object list's type column: the longest type name in the
// language loaded, so that none is cut ("Common reference"); no less than
// it was designed.
int designerTypeColumnWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QString &name : ObjTypeNames) {
        // The closing mark is no type name; measured with the others, it could widen the column
        // for nothing.
        if (name == QLatin1String("ENDOFMESSAGES"))
            break;
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    // With the widest name at 130 pixels the column gets 146; with 80 it would get 96 and is
    // raised to 100.
    return std::max(100, widest + 16);
}

// The style every template is shown with before its own outline and shadow
// are read: the Bible page's.
TPluginParams *bibleStyle()
{
    // Null while there are no Params, so the callers test the result and then leave the canvas's
    // style alone.
    return Params ? Params->FindPluginParams(BibleModeName) : nullptr;
}

QString sampleText(TOutScreenHost::TSampleText which)
{
    // Without a host the sample is an empty string, and the designer still opens.
    return OutScreenHost ? OutScreenHost->SampleText(which) : QString();
}

// The entries of the add menu, in menu order.
struct TAddEntry
{
    const char *name;
    // UTF-8 text, decoded with fromUtf8; the ampersand marks the menu's access key.
    const char *caption;
    // Stored as the action's data, where UpdateObjAddMenu reads it, and passed to AddObject on a
    // click.
    int type;
};
const TAddEntry AddEntries[] = {
    {"NObjAddQuote1", "&Текст Цитаты 1", sotQuote1},   {"NObjAddRefer1", "&Ссылка 1", sotRefer1},
    {"NObjAddPrevPage", "&Пред.Страница", sotPrevPage}, {"NObjAddNextPage", "&След.Страница", sotNextPage},
    {"NObjAddReferCommon", "&Ссылка общая", sotReferCommon}, {"NObjAddQuote2", "&Текст Цитаты 2", sotQuote2},
    {"NObjAddRefer2", "&Ссылка 2", sotRefer2},         {"NObjAddImage", "&Изображение", sotImage},
};

// Types of which a template holds one at most.
bool singleType(int type)
{
    return SlideObjIsQuote(type) || SlideObjIsRefer(type);
}

} // namespace

// Starts from a default TSpriteParam, sets what all new objects share, then takes size, indents
// and alignment from the table. A picture, for one, gets 50 by 50 with both indents at 25. A type
// that is not in the table keeps the size and place of the default TSpriteParam.
TSpriteParam NewSlideObjectParams(int type)
{
    struct TPlace
    {
        int type;
        float width, height, x, y;
        int align;
    };
    static constexpr TPlace places[] = {
        {sotQuote1, 94, 81, 0, 3, 2},   {sotReferCommon, 67, 10, 6, 2.6f, 5}, {sotPrevPage, 0, 16, -1.5f, -4, 0},
        {sotNextPage, 0, 16, -1.5f, 6, 5}, {sotImage, 50, 50, 25, 25, 0},     {sotQuote2, 94, 40, 0, 50, 2},
        {sotRefer2, 67, 10, 6, 10, 5},  {sotRefer1, 67, 10, 6, 50, 5},
    };
    TSpriteParam p;
    p.Type = type;
    p.Enabled = true;
    p.Animation = false;
    p.Opacity = 255;
    p.FromOpacity = 255;
    for (const TPlace &place : places)
        if (place.type == type) {
            p.Width = place.width;
            p.Height = place.height;
            p.IndentionX = place.x;
            p.IndentionY = place.y;
            p.Align = place.align;
        }
    return p;
}

// Copies the files lying directly in the folder, in name order; subfolders are not entered. A
// failure does not stop the rest: each one adds a "name: reason" line to the result. An empty
// result therefore means that nothing failed, which is also so when the source folder is missing
// or empty.
QStringList CopyTemplateFiles(const QString &fromFolder, const QString &toFolder)
{
    QStringList failed;
    QDir().mkpath(toFolder);
    // Without the Hidden flag Qt would leave hidden files out of the listing, and they would be
    // missing from the copy without a report.
    const QFileInfoList files = QDir(fromFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        // A link is passed over and does not count as a failure, so it is absent from the result.
        if (file.isSymLink())
            continue;
        QString reason;
        if (!FileUtils::copyFileAtomic(file.filePath(), toFolder + QLatin1Char('/') + file.fileName(), &reason))
            failed.append(file.fileName() + QStringLiteral(": ") + reason);
    }
    return failed;
}

// Gives the new template its folder and fills it from the old one's. The result lists failures
// only; it is also empty when there was nothing to copy.
QStringList CopyTemplatePictures(const QString &oldName, const QString &newName)
{
    const QString folder = TOutScreenSurface::GetSchemeFolder(newName);
    if (folder.isEmpty())
        return {};
    // Made before the old folder is looked at, so a template whose source has no pictures still
    // gets a folder, and so that sameEntry compares two existing entries.
    QDir().mkpath(folder);
    const QString oldFolder = TOutScreenSurface::GetSchemeFolder(oldName);
    // A folder copied onto itself would be truncated by its own copy.
    if (oldFolder.isEmpty() || !QFileInfo(oldFolder).isDir() || FileUtils::sameEntry(oldFolder, folder))
        return {};
    return CopyTemplateFiles(oldFolder, folder);
}

// Does nothing for an empty list, so callers can hand over a result untested; otherwise one box
// shows all the failures, a line each.
void ReportTemplateCopyFailures(const QStringList &failed, QWidget *parent)
{
    if (!failed.isEmpty())
        ShowMessageBox(DesignerText(dmCopyFailed) + QLatin1Char('\n') + failed.join(QLatin1Char('\n')),
                       DesignerText(dmAttention), MsgIcon::Warning, MsgButtons::OK, parent);
}

// ===========================================================================
// Creation

TSlideConstructorForm::TSlideConstructorForm(QWidget *parent) : QDialog(parent)
{
    SlideConstructorForm = this;
    setObjectName(QStringLiteral("SlideConstructorForm"));
    setWindowTitle(QStringLiteral("Конструктор слайда"));
    // The dialog's questions go through function members, which can be replaced. A false result,
    // or an empty list of files, means that the user cancelled.
    AskTemplateName = [](const QString &caption, const QString &prompt, QString &name) {
        return InputQueryCombo(caption, prompt, name);
    };
    // The caller's colour is written only after a valid choice, so a cancelled dialog leaves it as
    // it was.
    AskColor = [this](TColor &color) {
        const QColor chosen = QColorDialog::getColor(TColorToQColor(color), this);
        if (!chosen.isValid())
            return false;
        color = QColorToTColor(chosen);
        return true;
    };
    // OpenPictureDialog does not exist yet at this point; it is read when the function is called,
    // after CreateControls has made it.
    AskPictureFiles = [this](const QString &title) {
        OpenPictureDialog->setWindowTitle(title);
        return OpenPictureDialog->exec() == QDialog::Accepted ? OpenPictureDialog->selectedFiles() : QStringList();
    };
    CreateControls();
    FixThemedBorders(this);
    SetDoubleBufferedTree(LVObjects);
    if (Localize) {
        Localize->LocalizeForm(this);
        LocalizeMessages();
    }
    // The panels filled their boxes, and the picture chooser its types,
    // before the tables were in the language.
    PObjParam->FillAlignBoxes();
    setPictureTypes();

    // The result that done() hands to QDialog however the dialog is closed; SaveUnderOwnName
    // changes it to mrTemplateSaved.
    m_result = mrOK;
    {
        const QSignalBlocker quiet(JvTBLatency);
        // A step of the slider is 100 ms: a latency of 500 stands at 5. The range ends at 10, so a
        // stored 1500 is shown as 10, and the destructor then writes back 1000.
        JvTBLatency->setValue(Params ? Params->PreviewLatency / 100 : JvTBLatency->value());
    }
    PObjParam->verticalScrollBar()->setValue(0);

    // Fills the template combo box as well, so the mode's template can be looked up only after
    // this call.
    CreateCanvas();

    // The current mode's template.
    {
        const QSignalBlocker quiet(JvCBSheme);
        // The lookup ignores case. When the name is not in the list the index becomes -1, and
        // LoadSelectedTemplate then only disables the save and delete buttons.
        JvCBSheme->setCurrentIndex(
            CurrentPluginParams ? JvCBSheme->findText(CurrentPluginParams->DefaultScheme, Qt::MatchFixedString) : -1);
    }
    // Called by hand because the blocked signal did not start JvCBShemeChange.
    LoadSelectedTemplate();
    Canvas->SetQuoteCharset(204);
    Canvas->SetSecondCharset(204);
    if (const TPluginParams *bible = bibleStyle())
        Canvas->ApplyFontParam(&bible->SlideParams.FontParam);
    ShowSampleTexts(0);
    Canvas->PlaceObjectsAtRest();
    Canvas->show();

    // LoadSelectedTemplate returns early when no template is selected, so the list and the buttons
    // are brought up to date here for that case too.
    FillObjectList(false);
    UpdateObjectButtons();
    // MarkModified has an effect only while this is set, so it comes last, when the widgets
    // already hold their first values.
    UserEdit = true;
}

TSlideConstructorForm::~TSlideConstructorForm()
{
    m_animationDelay.stop();
    // The timer goes first: its last tick may still be on its way.
    m_timer->SetEnabled(false);
    if (Params) {
        Params->PreviewLatency = JvTBLatency->value() * 100;
        if (Params->Ini)
            Params->Ini->WriteInteger(QStringLiteral("OutScreen"), QStringLiteral("PreviewLatency"),
                                      Params->PreviewLatency);
    }
    // The canvas must let go of the timer before the timer is destroyed by the next line.
    Canvas->SetAnimationTimer(nullptr);
    m_timer.reset();
    // Deleted here and not left to its parent panel: child widgets go only after this form's
    // members, and by then m_ownBackground, whose address the canvas's container may hold, would
    // be gone.
    delete Canvas;
    Canvas = nullptr;
    // Another form may have put itself into the global meanwhile; its pointer must stay.
    if (SlideConstructorForm == this)
        SlideConstructorForm = nullptr;
}

// Builds the filters from DesignerTextMessages as it stands now, so it has to be called again
// after each change of language.
void TSlideConstructorForm::setPictureTypes()
{
    OpenPictureDialog->setNameFilters({DesignerText(dmAllPictures) + QStringLiteral(" (*.jpg *.png)"),
                                       DesignerText(dmJpegPictures) + QStringLiteral(" (*.jpg)"),
                                       DesignerText(dmPngPictures) + QStringLiteral(" (*.png)")});
}

// Hands each table to Localize under its section name, to be changed in place. Localize must not
// be null; both callers test it first.
void TSlideConstructorForm::LocalizeMessages()
{
    const struct
    {
        const char *section;
        QStringList *table;
    } tables[] = {
        {"TextMessages", &DesignerTextMessages}, {"FXDirectText", &FXDirectText},
        {"AlignXText", &AlignXText},             {"AlignYObjText", &AlignYObjText},
        {"AlignYText", &AlignYText},             {"PersonalizeText", &PersonalizeText},
        {"TemplateVariantName", &TemplateVariantName},
    };
    for (const auto &t : tables)
        Localize->LocalizeMessages(this, QString::fromLatin1(t.section), t.table);
}

// Builds the widgets, sets their first values and only then connects them. The order matters: the
// handlers work on Canvas, which CreateCanvas makes later, so none of them may run from a value
// set here.
void TSlideConstructorForm::CreateControls()
{
    const auto tool = [this](const char *name, QStyle::StandardPixmap icon, const QString &glyph,
                             const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        // A glyph takes the icon's place; the icon argument of a button with a glyph is not used.
        if (glyph.isEmpty())
            button->setIcon(style()->standardIcon(icon));
        else
            button->setText(glyph);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setFixedSize(26, 26);
        return button;
    };

    // Templates.
    JvCBSheme = new QComboBox(this);
    JvCBSheme->setObjectName(QStringLiteral("JvCBSheme"));
    JvCBSheme->setToolTip(QStringLiteral("Шаблон слайда"));
    JvCBSheme->setMinimumWidth(220);
    SBNewSheme = tool("SBNewSheme", QStyle::SP_FileIcon, {}, QStringLiteral("Новый шаблон"));
    SBSaveSheme = tool("SBSaveSheme", QStyle::SP_DialogSaveButton, {}, QStringLiteral("Сохранить шаблон"));
    SBAddSheme = tool("SBAddSheme", QStyle::SP_DriveFDIcon, {}, QStringLiteral("Сохранить шаблон под новым именем"));
    SBDelSheme = tool("SBDelSheme", QStyle::SP_TrashIcon, {}, QStringLiteral("Удалить шаблон"));
    auto *templates = new QHBoxLayout;
    templates->addWidget(JvCBSheme, 1);
    for (QToolButton *b : {SBNewSheme, SBSaveSheme, SBAddSheme, SBDelSheme})
        templates->addWidget(b);

    // The canvas's panel: 320 x 240 with a navy frame around the canvas.
    PreviewPanel = new TPanel(this);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setFixedSize(320, 240);
    PreviewPanel->SetGradient(QColor(0, 0, 128), QColor(0, 0, 128));

    RGVariantShow = new TRadioGroup(this);
    RGVariantShow->setObjectName(QStringLiteral("RGVariantShow"));
    RGVariantShow->setTitle(QStringLiteral("&Отобразить:"));
    RGVariantShow->SetItems({QStringLiteral("Сцена 1"), QStringLiteral("Сцена 2")});
    RGVariantShow->SetItemIndex(0);

    BBAnimation = new QPushButton(QStringLiteral("&Анимация"), this);
    BBAnimation->setObjectName(QStringLiteral("BBAnimation"));
    JvTBLatency = new TAdvTrackBar(Qt::Horizontal, this);
    JvTBLatency->setObjectName(QStringLiteral("JvTBLatency"));
    JvTBLatency->setRange(0, 10);
    JvTBLatency->setPageStep(1);
    JvTBLatency->setTickPosition(QSlider::TicksBelow);
    JvTBLatency->setValue(5);
    auto *latencyLabel = new QLabel(QStringLiteral("&Задержка:"), this);
    latencyLabel->setObjectName(QStringLiteral("LLatency"));
    latencyLabel->setBuddy(JvTBLatency);
    auto *animation = new QHBoxLayout;
    animation->addWidget(BBAnimation);
    animation->addSpacing(8);
    animation->addWidget(latencyLabel);
    animation->addWidget(JvTBLatency, 1);

    CBBackFile = new TPictureBox(this);
    CBBackFile->setObjectName(QStringLiteral("CBBackFile"));
    CBBackFile->setToolTip(QStringLiteral("Фон шаблона"));
    SBImportBackFile = tool("SBImportBackFile", QStyle::SP_DirOpenIcon, {}, QStringLiteral("Импортировать файл фона"));
    auto *backLabel = new QLabel(QStringLiteral("&Фон:"), this);
    backLabel->setObjectName(QStringLiteral("LBackFile"));
    backLabel->setBuddy(CBBackFile);
    auto *background = new QHBoxLayout;
    background->addWidget(backLabel);
    background->addWidget(CBBackFile, 1);
    background->addWidget(SBImportBackFile);

    // Objects.
    LVObjects = new QTreeWidget(this);
    LVObjects->setObjectName(QStringLiteral("LVObjects"));
    LVObjects->setColumnCount(3);
    LVObjects->setHeaderLabels({QStringLiteral("      Имя"), QStringLiteral("Тип"), QStringLiteral("Сцены")});
    LVObjects->setRootIsDecorated(false);
    // The handlers rely on this: they look at the first selected row only.
    LVObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    LVObjects->setAllColumnsShowFocus(true);
    LVObjects->header()->setStretchLastSection(false);
    LVObjects->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A starting width; FillObjectList sets it anew from the type names in the loaded language.
    LVObjects->setColumnWidth(1, 100);
    LVObjects->setColumnWidth(2, 50);
    SBObjAdd = tool("SBObjAdd", QStyle::SP_FileIcon, QStringLiteral("+"), QStringLiteral("Добавить объект"));
    SBObjDel = tool("SBObjDel", QStyle::SP_FileIcon, QStringLiteral("✕"), QStringLiteral("Удалить объект"));
    SBObjCopy = tool("SBObjCopy", QStyle::SP_FileIcon, QStringLiteral("⧉"), QStringLiteral("Копировать объект"));
    SBObjUp = tool("SBObjUp", QStyle::SP_ArrowUp, {}, QStringLiteral("Выше"));
    SBObjDown = tool("SBObjDown", QStyle::SP_ArrowDown, {}, QStringLiteral("Ниже"));
    JvPMObjAdd = new QMenu(this);
    JvPMObjAdd->setObjectName(QStringLiteral("JvPMObjAdd"));
    for (const TAddEntry &entry : AddEntries) {
        QAction *action = JvPMObjAdd->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setData(entry.type);
        connect(action, &QAction::triggered, this, [this, type = entry.type] { AddObject(type); });
    }
    auto *objectButtons = new QVBoxLayout;
    for (QToolButton *b : {SBObjAdd, SBObjDel, SBObjCopy, SBObjUp, SBObjDown})
        objectButtons->addWidget(b);
    objectButtons->addStretch(1);
    auto *objects = new QHBoxLayout;
    objects->addWidget(LVObjects, 1);
    objects->addLayout(objectButtons);

    auto *left = new QVBoxLayout;
    left->addLayout(templates);
    left->addWidget(PreviewPanel, 0, Qt::AlignHCenter);
    left->addWidget(RGVariantShow);
    left->addLayout(animation);
    left->addLayout(background);
    left->addLayout(objects, 1);

    // The selected object's panels.
    PObjParam = new TObjParamPanel(*this, this);
    PObjFX = new TObjFXPanel(*this, this);
    PObjFX->setMinimumWidth(240);
    // Hidden, they keep their room, so that the dialog does not jump.
    for (QWidget *panel : {static_cast<QWidget *>(PObjParam), static_cast<QWidget *>(PObjFX)}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
        panel->hide();
    }

    auto *root = new QHBoxLayout(this);
    root->addLayout(left);
    root->addWidget(PObjParam, 1);
    root->addWidget(PObjFX, 1);
    resize(920, 620);

    OpenPictureDialog = new QFileDialog(this);
    OpenPictureDialog->setObjectName(QStringLiteral("OpenPictureDialog"));
    OpenPictureDialog->setFileMode(QFileDialog::ExistingFiles);
    // Its title is the import button's hint, given when it opens; Qt's
    // default title is no text of the program's.
    OpenPictureDialog->setWindowTitle(QString());
    CloseCompletionWithDialog(OpenPictureDialog);
    setPictureTypes();

    ActionCtrlF12 = new QAction(this);
    ActionCtrlF12->setObjectName(QStringLiteral("ActionCtrlF12"));
    ActionCtrlF12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    ActionCtrlF12->setShortcutContext(Qt::WindowShortcut);
    // No menu or button holds this action, so its shortcut works only because the action is added
    // to the dialog itself.
    addAction(ActionCtrlF12);

    connect(JvCBSheme, &QComboBox::currentIndexChanged, this, [this] { JvCBShemeChange(); });
    connect(SBNewSheme, &QToolButton::clicked, this, [this] { SBNewShemeClick(); });
    connect(SBSaveSheme, &QToolButton::clicked, this, [this] { SBSaveShemeClick(); });
    connect(SBAddSheme, &QToolButton::clicked, this, [this] { SBAddShemeClick(); });
    connect(SBDelSheme, &QToolButton::clicked, this, [this] { SBDelShemeClick(); });
    connect(BBAnimation, &QPushButton::clicked, this, [this] { BBAnimationClick(); });
    connect(RGVariantShow, &TRadioGroup::itemClicked, this, [this](int index) { RGVariantShowClick(index); });
    connect(LVObjects, &QTreeWidget::itemSelectionChanged, this, [this] { LVObjectsSelectItem(); });
    // itemChanged reports a new text as well as a tick. The check box is in column 0, and
    // LVObjectsItemChecked compares its state with the object's to tell the two apart.
    connect(LVObjects, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            LVObjectsItemChecked(item);
    });
    connect(SBObjAdd, &QToolButton::clicked, this, [this] { SBObjAddClick(); });
    connect(SBObjDel, &QToolButton::clicked, this, [this] { SBObjDelClick(); });
    connect(SBObjCopy, &QToolButton::clicked, this, [this] { SBObjCopyClick(); });
    connect(SBObjUp, &QToolButton::clicked, this, [this] { SBObjUpClick(); });
    connect(SBObjDown, &QToolButton::clicked, this, [this] { SBObjDownClick(); });
    connect(ActionCtrlF12, &QAction::triggered, this, [this] { ActionCtrlF12Execute(); });
    connect(CBBackFile, &QComboBox::currentIndexChanged, this, [this] { CBBackFileChange(); });
    CBBackFile->OnDropDown = [this] { RefillPictureBoxes(); };
    connect(SBImportBackFile, &QToolButton::clicked, this, [this] { SBImportBackFileClick(); });
    // Once per start, and a further press of the animation button starts the wait anew instead of
    // adding a second one.
    m_animationDelay.setSingleShot(true);
    connect(&m_animationDelay, &QTimer::timeout, this, [this] { StartAnimation(); });
}

// Makes the canvas inside PreviewPanel and gives it its timer, output size, style, callbacks,
// sample texts and background. The panel must exist already. No template is loaded here; the
// constructor does that once an entry of the combo box is selected.
void TSlideConstructorForm::CreateCanvas()
{
    Canvas = new TOutScreenForm(PreviewPanel);
    Canvas->setObjectName(QStringLiteral("Canvas"));
    // Its animation timer runs while the dialog lives.
    m_timer = std::make_unique<TRealTimer>();
    m_timer->DebugInterval = Params && Params->DebugInterval;
    m_timerAnimation = std::make_unique<TRealTimerAnimation>(*m_timer);
    Canvas->SetAnimationTimer(m_timerAnimation.get());
    m_timer->SetOnTimer([this](TRealTimer *) { Canvas->DIBTimerAnimation1Timer(); });
    // Switched on only now: a tick uses Canvas, which must be complete with its animation timer
    // set.
    m_timer->SetEnabled(true);

    FillTemplateList();
    // The size the template is laid out for, not that of the preview: the live window's if there
    // is a host, else the one in Params, else 800 x 600.
    const QSize live = OutScreenHost ? OutScreenHost->LiveWindowSize()
                                     : QSize(Params ? Params->OutScreenWidth : 800, Params ? Params->OutScreenHeight : 600);
    Canvas->SetOutputSize(live.width(), live.height());
    Canvas->FEditorMode = true;
    Canvas->move(3, 3);
    if (const TPluginParams *bible = bibleStyle())
        Canvas->Style = bible->SlideParams;
    Canvas->OnSelect = [this](int index) { CanvasSelect(index); };
    Canvas->OnChanged = [this](TOutScrObjCoord *obj) { CanvasChanged(obj); };
    Canvas->OnDeselect = [this] { CanvasDeselect(); };
    if (Params)
        Canvas->SetTimersInterval(Params->AnimTimerFreq);
    Canvas->FQuote = sampleText(TOutScreenHost::stQuote);
    Canvas->FReferCommon = sampleText(TOutScreenHost::stRefer);
    // FRefer1 keeps the plain reference from here on; RGVariantShowClick rebuilds FReferCommon
    // from it.
    Canvas->FRefer1 = Canvas->FReferCommon;
    Canvas->FQuote2 = sampleText(TOutScreenHost::stQuote2);
    Canvas->FRefer2 = sampleText(TOutScreenHost::stRefer2);
    // The panel of 320 x 240 leaves 314 x 234 for the canvas, which stands at (3, 3), so a frame
    // of 3 pixels shows on each side.
    const QSize size(PreviewPanel->width() - 6, PreviewPanel->height() - 6);
    Canvas->resize(size);
    // Hidden, the widget hears of its size only when shown; the texts are
    // laid out before that.
    Canvas->SetSurfaceSize(size.width(), size.height());
    TDIBImageList *background = OutScreenHost ? OutScreenHost->ExtImageList() : nullptr;
    if (!background) {
        background = &m_ownBackground;
        // SetBackground below asks for picture 0, so the dialog's own list needs one entry first.
        m_ownBackground.Add();
    }
    Canvas->Container().SetBackground(background, 0);
}

void TSlideConstructorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list's handlers ignore selection and ticks until the dialog is shown, and again once
    // done() has let it close.
    ListEventsOn = true;
    LVObjects->setFocus();
}

// ===========================================================================
// State

void TSlideConstructorForm::SetModified(bool value)
{
    // The save button follows the flag, so changes of the flag should pass through here.
    m_modified = value;
    SBSaveSheme->setEnabled(value);
}

// For changes that may also come from the program filling a widget: they count only while UserEdit
// is on, and ShowObjectParams turns it off while it fills the panels.
void TSlideConstructorForm::MarkModified()
{
    if (UserEdit)
        SetModified(true);
}

// An empty name means that no template is selected; the callers then save under a new name or do
// nothing.
QString TSlideConstructorForm::TemplateName() const
{
    return JvCBSheme->currentIndex() >= 0 ? JvCBSheme->currentText() : QString();
}

// The code passed in is ignored and m_result is reported instead, so the opener learns of a saved
// template even when the dialog is dismissed with Escape. Cancelling the question about changes
// keeps the dialog open.
void TSlideConstructorForm::done(int)
{
    if (!AskSaveChanges(TemplateName()))
        return;
    ListEventsOn = false;
    QDialog::done(m_result);
}

// ===========================================================================
// Templates

void TSlideConstructorForm::FillTemplateList()
{
    QStringList names;
    TOutScreenSurface::ListSchemes(names);
    // Clearing and refilling changes the current index, which would start JvCBShemeChange in the
    // middle of the work. The callers select and load an entry themselves.
    const QSignalBlocker quiet(JvCBSheme);
    JvCBSheme->clear();
    JvCBSheme->addItems(names);
}

void TSlideConstructorForm::SelectTemplate(const QString &name)
{
    const QSignalBlocker quiet(JvCBSheme);
    const int index = JvCBSheme->findText(name, Qt::MatchFixedString);
    // A name that is not found falls back to the first entry. For an empty list qMin(0, -1) gives
    // -1, which is no selection.
    JvCBSheme->setCurrentIndex(index >= 0 ? index : qMin(0, JvCBSheme->count() - 1));
}

// When this runs the box already shows the new template while the canvas still holds the old one.
// The changes therefore belong to the entry at m_previousTemplate, and the new name is kept in
// case a save rebuilds the list.
void TSlideConstructorForm::JvCBShemeChange()
{
    const QString wanted = TemplateName();
    if (!AskSaveChanges(JvCBSheme->itemText(m_previousTemplate))) {
        // Going back to the old entry must not start this handler again, or the question would be
        // asked twice.
        const QSignalBlocker quiet(JvCBSheme);
        JvCBSheme->setCurrentIndex(m_previousTemplate);
        return;
    }
    // Saving under a new name may have refilled the list.
    SelectTemplate(wanted);
    LoadSelectedTemplate();
}

// Brings the canvas, the object list and the background box in line with the combo's current
// entry. It does not ask about unsaved changes, so the callers must have settled them before. With
// no entry selected it only records that and disables two buttons.
void TSlideConstructorForm::LoadSelectedTemplate()
{
    // Pictures imported into the template shown before were saved with it or
    // dropped with its changes by now.
    m_pendingPictures.Clear();
    const int index = JvCBSheme->currentIndex();
    m_previousTemplate = index;
    if (index < 0) {
        SBSaveSheme->setEnabled(false);
        SBDelSheme->setEnabled(false);
        return;
    }
    SBDelSheme->setEnabled(true);
    SBSaveSheme->setEnabled(m_modified);
    const QString name = JvCBSheme->currentText();
    RefillPictureBoxes();
    // Loading replaces the objects, and RefreshCanvas below reads this pointer; kept, it could
    // lead to an object that is gone.
    SelectedObject = nullptr;
    const TPluginParams *bible = bibleStyle();
    LoadDesignerTemplate(*Canvas, &m_images, name, bible ? &bible->SlideParams : nullptr);
    FillObjectList(false);
    RefreshCanvas();

    {
        const QSignalBlocker quiet(CBBackFile);
        // Entry 0 stands for no background. It is also chosen when the template names a file that
        // the box does not list.
        const int back = Canvas->FBackImg.isEmpty() ? -1 : CBBackFile->findText(Canvas->FBackImg, Qt::MatchFixedString);
        CBBackFile->setCurrentIndex(back >= 0 ? back : 0);
    }
    if (Canvas->FBackImg.isEmpty())
        if (const std::shared_ptr<TImage32> picture = Canvas->Container().BackgroundImage()) {
            // The background picture outlives a change of template, so one without a background
            // file has to paint over what the previous template left there.
            picture->Fill(0xFF000000u);
            Canvas->Container().Invalidate();
        }

    ShowSampleTexts(0);
    Canvas->PlaceObjectsAtRest();
    Canvas->ClearSelection();
    if (isVisible())
        LVObjects->setFocus();
}

// True means that the caller may go on: nothing was changed, the save succeeded, or the changes
// were given up. False means that the user cancelled or the save failed. The name is passed in
// because the combo box may already show another template.
bool TSlideConstructorForm::AskSaveChanges(const QString &ownName)
{
    if (!m_modified)
        return true;
    switch (ShowMessageBox(DesignerText(dmTemplateModified), DesignerText(dmSaveCaption), MsgIcon::Question, MsgButtons::YesNoCancel,
                           this)) {
    case mrYes: return ownName.isEmpty() ? SBAddShemeClick() : SaveUnderOwnName(ownName);
    // The flag is cleared at once, so that the steps the caller takes next do not ask again.
    case mrNo: SetModified(false); return true;
    default: return false;
    }
}

// The name becomes that of a file and of a folder. The message is shown here, so on false the
// callers just return.
bool TSlideConstructorForm::CheckName(const QString &name, const QString &caption)
{
    if (FileUtils::isSafeFileName(name))
        return true;
    ShowMessageBox(SchemeMessages.value(smBadName) + QLatin1Char(' ') + name, caption, MsgIcon::Warning,
                   MsgButtons::OK, this);
    return false;
}

// True when no such template file exists or the user agrees to replace it.
bool TSlideConstructorForm::ConfirmOverwrite(const QString &name)
{
    if (!QFileInfo::exists(TOutScreenSurface::GetSchemeFile(name)))
        return true;
    return ShowMessageBox(DesignerText(dmTemplateExists), DesignerText(dmSaveCaption), MsgIcon::Question, MsgButtons::YesNo, this) ==
           mrYes;
}

// Turns an EFileError into a message box and false; other exceptions pass through. The modified
// flag is left to the callers.
bool TSlideConstructorForm::SaveSurface(TOutScreenSurface &surface, const QString &name)
{
    try {
        surface.SaveScheme(name);
        return true;
    } catch (const EFileError &error) {
        ShowMessageBox(error.message(), SchemeMessages.value(smErrorCaption), MsgIcon::Error, MsgButtons::OK, this);
        return false;
    }
}

bool TSlideConstructorForm::SaveUnderOwnName(const QString &name)
{
    if (!SaveSurface(*Canvas, name))
        return false;
    // Set as soon as the template itself is written: it has changed on disk even if a picture
    // fails below.
    m_result = mrTemplateSaved;
    // A picture that could not join the folder keeps the template modified,
    // so that it is not dropped without a word.
    if (!StorePendingPictures(name))
        return false;
    SetModified(false);
    return true;
}

void TSlideConstructorForm::SBSaveShemeClick()
{
    const QString name = TemplateName();
    if (name.isEmpty())
        SBAddShemeClick();
    else
        SaveUnderOwnName(name);
}

// Returns true once the template is written under the new name and selected. Pictures that could
// not be copied are reported but do not turn the result into false.
bool TSlideConstructorForm::SBAddShemeClick()
{
    QString name;
    if (!AskTemplateName(DesignerText(dmSaveAsCaption), DesignerText(dmNewNamePrompt), name) || name.isEmpty())
        return false;
    if (!CheckName(name, DesignerText(dmSaveAsCaption)) || !ConfirmOverwrite(name))
        return false;
    // Read before the list is refilled below, since after that the box no longer stands on the
    // source template.
    const QString oldName = TemplateName();
    if (!SaveSurface(*Canvas, name))
        return false;
    SetModified(false);
    // The pictures go with the template, so that the copy shows them too;
    // the ones imported since the last save go to the copy only.
    QStringList failed = CopyTemplatePictures(oldName, name);
    // The imported pictures must be stored before LoadSelectedTemplate, which clears
    // m_pendingPictures.
    if (const QString folder = TOutScreenSurface::GetSchemeFolder(name); !folder.isEmpty())
        failed += m_pendingPictures.SaveInto(folder);
    ReportTemplateCopyFailures(failed, this);
    FillTemplateList();
    SelectTemplate(name);
    LoadSelectedTemplate();
    return true;
}

// Asks about unsaved changes, then for a name, then about overwriting; a refusal at any of these
// returns before a file is written.
void TSlideConstructorForm::SBNewShemeClick()
{
    if (!AskSaveChanges(TemplateName()))
        return;
    QString name;
    if (!AskTemplateName(DesignerText(dmNewCaption), DesignerText(dmNewNamePrompt), name) || name.isEmpty())
        return;
    if (!CheckName(name, DesignerText(dmNewCaption)) || !ConfirmOverwrite(name))
        return;
    {
        // The empty template is written from a surface of its own, so that a
        // failed save leaves the canvas as it is.
        TOutScreenSurface empty;
        empty.Style = Canvas->Style;
        empty.FBackImg = Canvas->FBackImg;
        if (!SaveSurface(empty, name))
            return;
    }
    // The template gets its folder at once, though it has no pictures of its own yet.
    QDir().mkpath(TOutScreenSurface::GetSchemeFolder(name));
    SetModified(false);
    FillTemplateList();
    SelectTemplate(name);
    LoadSelectedTemplate();
    {
        const QSignalBlocker quiet(CBBackFile);
        CBBackFile->setCurrentIndex(0);
    }
    SetModified(false);
}

// Settles unsaved changes first, then asks before it removes the template's file and its folder,
// and loads the entry that takes the deleted one's place.
void TSlideConstructorForm::SBDelShemeClick()
{
    const QString name = TemplateName();
    if (name.isEmpty() || !CheckName(name, DesignerText(dmDeleteCaption)) || !AskSaveChanges(name))
        return;
    if (ShowMessageBox(DesignerText(dmDeleteQuestion) + QLatin1Char(' ') + name, DesignerText(dmDeleteCaption), MsgIcon::Question,
                       MsgButtons::YesNo, this) != mrYes)
        return;
    const QString file = TOutScreenSurface::GetSchemeFile(name);
    if (QFileInfo(file).isFile())
        QFile::remove(file);
    const QString folder = TOutScreenSurface::GetSchemeFolder(name);
    if (QFileInfo(folder).isDir())
        DeleteDirectoryTree(folder, true, true, true);
    // Taken before the refill, which moves the current entry.
    const int index = JvCBSheme->currentIndex();
    FillTemplateList();
    {
        const QSignalBlocker quiet(JvCBSheme);
        // Deleting entry 4 of 0 to 4 leaves four entries and selects qMin(4, 3) = 3. After the
        // last template is gone the result is -1, and LoadSelectedTemplate disables the buttons.
        JvCBSheme->setCurrentIndex(qMin(index, JvCBSheme->count() - 1));
    }
    LoadSelectedTemplate();
}

// ===========================================================================
// The canvas

void LoadDesignerTemplate(TOutScreenSurface &canvas, TDIBImageList *images, const QString &name,
                          const TSlideParams *style)
{
    // Copied before the load, because the template's own outline and shadow are read over it. With
    // a null style the canvas keeps the one it has.
    if (style)
        canvas.Style = *style;
    // A template that cannot be read leaves nothing of the one shown before,
    // so that nothing of it is saved under this name.
    if (!canvas.LoadSchemeAndLayout(images, name, nullptr))
        canvas.ClearSchemeObjects(canvas.Objects(), images);
    canvas.ApplyQuoteColors(&canvas.Style);
    canvas.ApplyReferColors(&canvas.Style);
    // Setting the variant to its present value is not idle: the objects are new since it was last
    // set.
    canvas.SetParamsVariant(canvas.ParamsVariant());
}

// The order counts: the font limits come before the layout, the animation is prepared from objects
// laid out, and the texts are fitted before the objects go to their resting places.
void LayOutDesignerCanvas(TOutScreenSurface &canvas)
{
    canvas.CalcFontSizeLimits();
    canvas.LayoutObjects();
    canvas.PrepareObjectsAnimation();
    ShowDesignerSampleTexts(canvas, 0);
    canvas.PlaceObjectsAtRest();
}

// The texts come from the canvas's own fields, so a caller changes a field and lays the canvas out
// again to show it. The page applies to the first quote; the second is shown from page 0.
void ShowDesignerSampleTexts(TOutScreenSurface &canvas, int page)
{
    canvas.ShowQuote(canvas.FQuote, page);
    canvas.ShowSecondQuote(0);
    canvas.SetReferText(canvas.FReferCommon);
    canvas.SetRefer1Text(canvas.FRefer1);
    canvas.SetRefer2Text(canvas.FRefer2);
}

void TSlideConstructorForm::ShowSampleTexts(int page)
{
    ShowDesignerSampleTexts(*Canvas, page);
}

void TSlideConstructorForm::RefreshCanvas()
{
    // Paired with HideSnapShot at the end; a return added between the two would skip that call.
    Canvas->TakeSnapShot();
    LayOutDesignerCanvas(*Canvas);
    // The selection is set again after the layout so that it fits the new place. An object without
    // a front control cannot be picked on the canvas and is passed over.
    if (SelectedObject && SelectedObject->Front())
        Canvas->SelectObjectAt(SelectedObject->Front());
    Canvas->HideSnapShot();
}

// The canvas's OnSelect callback. The index counts objects, not rows, so RowOf turns it round
// before the list is touched.
void TSlideConstructorForm::CanvasSelect(int index)
{
    SelectedObject = Canvas->Objects().Items(index);
    QTreeWidgetItem *row = LVObjects->topLevelItem(RowOf(index));
    {
        // Without this the list would report the new row, and LVObjectsSelectItem would select the
        // object on the canvas a second time.
        const QSignalBlocker quiet(LVObjects);
        LVObjects->setCurrentItem(row);
    }
    m_lastRow = row;
    UpdateObjectButtons();
    ShowObjectParams();
    PObjParam->setFocus();
}

// A handle drag or a panel's change.
void TSlideConstructorForm::CanvasChanged(TOutScrObjCoord *)
{
    // Goes past MarkModified, so the change counts whatever UserEdit says.
    SetModified(true);
    ShowObjectParams();
}

void TSlideConstructorForm::CanvasDeselect()
{
    // Hidden, they keep their room, so that the dialog does not jump.
    for (QWidget *panel : {static_cast<QWidget *>(PObjParam), static_cast<QWidget *>(PObjFX)}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
        panel->hide();
    }
    SelectedObject = nullptr;
    {
        // An unblocked clear would call LVObjectsSelectItem, which clears the canvas's selection
        // again.
        const QSignalBlocker quiet(LVObjects);
        LVObjects->clearSelection();
        LVObjects->setCurrentItem(nullptr);
    }
    m_lastRow = nullptr;
    UpdateObjectButtons();
}

// Filling the panels sets off their change handlers, and two guards keep that from counting as an
// edit: UserEdit is off meanwhile, which silences MarkModified, and the modified flag is put back
// at the end, which undoes a direct SetModified.
void TSlideConstructorForm::ShowObjectParams()
{
    if (!SelectedObject)
        return;
    const bool modified = m_modified;
    const QScopedValueRollback noUserEdit(UserEdit, false);
    PObjParam->show();
    PObjFX->show();
    PObjParam->ShowObject(SelectedObject);
    PObjFX->ShowObject(SelectedObject);
    SetModified(modified);
}

void TSlideConstructorForm::RGVariantShowClick(int index)
{
    // For the second scene the reference is put together, so "John 3:16" and "3:17" give "John
    // 3:16 (3:17) ". It is built from FRefer1 each time; built from FReferCommon, the brackets
    // would pile up with each click.
    Canvas->FReferCommon = index == 1 ? Canvas->FRefer1 + QStringLiteral(" (") +
                                            sampleText(TOutScreenHost::stShortRefer2) + QStringLiteral(") ")
                                      : Canvas->FRefer1;
    // The group's items count from 0 and the scenes from 1.
    Canvas->SetParamsVariant(index + 1);
    // Names and ticks come from the active parameters, which differ between the scenes, so the
    // rows are written again with the selection kept.
    FillObjectList(true);
    RefreshCanvas();
    ShowObjectParams();
}

void TSlideConstructorForm::BBAnimationClick()
{
    Canvas->StopObjectAnimation();
    Canvas->ClearSelection();
    Canvas->LayoutObjects();
    Canvas->PrepareObjectsAnimation();
    // Forgotten so that selecting the same row afterwards is not taken for no change by
    // LVObjectsSelectItem.
    m_lastRow = nullptr;
    // The wait lets the canvas show the objects at their start first.
    m_animationDelay.start(JvTBLatency->value() * 100);
}

void TSlideConstructorForm::StartAnimation()
{
    // Pending events are handled first, paints among them, so the start positions are on screen
    // before the movement begins.
    ProcessMessages();
    Canvas->SetPhase(phEntry);
    Canvas->StartObjectAnimation();
}

// Goes on only if the editor was accepted and set current; otherwise no text in the dialog needs
// to change.
void TSlideConstructorForm::ActionCtrlF12Execute()
{
    bool current = false;
    if (!ShowTranslateEditor(this, current) || !current)
        return;
    if (Localize) {
        Localize->LocalizeForm(this);
        LocalizeMessages();
    }
    PObjParam->FillAlignBoxes();
    setPictureTypes();
    // The selection cleared and set back: the canvas and the panels show
    // the object again in the new texts.
    const int row = LVObjects->currentItem() && LVObjects->currentItem()->isSelected()
                        ? LVObjects->indexOfTopLevelItem(LVObjects->currentItem())
                        : -1;
    // The signals are left on here on purpose. Clearing resets m_lastRow through
    // LVObjectsSelectItem; without that, setting the same row back would pass for no change.
    LVObjects->clearSelection();
    if (row >= 0)
        LVObjects->setCurrentItem(LVObjects->topLevelItem(row));
}

// ===========================================================================
// The object list

int TSlideConstructorForm::RowOf(int index) const
{
    // The last object stands in the top row: of five objects, index 4 is row 0 and index 0 is row
    // 4. The count is read at the time of the call, so list and objects must hold the same number
    // when this is used.
    return Canvas->Objects().Count() - 1 - index;
}

TOutScrObjCoord *TSlideConstructorForm::ObjectOfRow(int row) const
{
    // The same reversal the other way round. A row of -1, as Qt gives for an item not in the list,
    // becomes an index equal to the count and so returns null.
    const int index = Canvas->Objects().Count() - 1 - row;
    return index >= 0 && index < Canvas->Objects().Count() ? Canvas->Objects().Items(index) : nullptr;
}

// Rebuilds the rows from the canvas's objects. Without keepSelection no row is selected
// afterwards, but SelectedObject is not cleared; that is the caller's business.
void TSlideConstructorForm::FillObjectList(bool keepSelection)
{
    // Setting texts and check marks raises itemChanged for each row, and clearing changes the
    // selection; neither is the user's doing.
    const QSignalBlocker quiet(LVObjects);
    LVObjects->clear();
    // clear() has deleted the item this pointed to.
    m_lastRow = nullptr;
    const TListObj &objects = Canvas->Objects();
    LVObjects->setColumnWidth(1, designerTypeColumnWidth(LVObjects->fontMetrics()));
    for (int i = objects.Count() - 1; i >= 0; --i) {
        const TOutScrObjCoord *obj = objects.Items(i);
        const TSpriteParam &p = obj->Active();
        auto *row = new QTreeWidgetItem(LVObjects);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setText(0, p.Name);
        row->setText(1, ObjTypeNames.value(p.Type));
        row->setText(2, TemplateVariantName.value(obj->EnableParamsVariant ? 1 : 0));
        row->setCheckState(0, p.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    // IndexOf gives -1 for an object that is no longer in the list, and then nothing is selected.
    const int selected = keepSelection && SelectedObject ? objects.IndexOf(SelectedObject) : -1;
    if (selected >= 0) {
        m_lastRow = LVObjects->topLevelItem(RowOf(selected));
        LVObjects->setCurrentItem(m_lastRow);
    }
}

// Writes the name and the scenes column again after an edit; the type and the tick are not
// touched. Null, or an object that is not on the canvas, is ignored.
void TSlideConstructorForm::UpdateObjectRow(TOutScrObjCoord *obj)
{
    const int index = obj ? Canvas->Objects().IndexOf(obj) : -1;
    QTreeWidgetItem *row = index >= 0 ? LVObjects->topLevelItem(RowOf(index)) : nullptr;
    if (!row)
        return;
    // A new name in column 0 would otherwise arrive at LVObjectsItemChecked.
    const QSignalBlocker quiet(LVObjects);
    row->setText(0, obj->Active().Name);
    row->setText(2, TemplateVariantName.value(obj->EnableParamsVariant ? 1 : 0));
}

void TSlideConstructorForm::SelectRow(int row)
{
    {
        const QSignalBlocker quiet(LVObjects);
        LVObjects->clearSelection();
        LVObjects->setCurrentItem(LVObjects->topLevelItem(row));
    }
    // Called once by hand: unblocked, clearing and setting would each raise an event, the first
    // with nothing selected. It still does nothing while ListEventsOn is off.
    LVObjectsSelectItem();
}

void TSlideConstructorForm::LVObjectsSelectItem()
{
    if (!ListEventsOn)
        return;
    const QList<QTreeWidgetItem *> selected = LVObjects->selectedItems();
    QTreeWidgetItem *row = selected.value(0);
    if (!row) {
        m_lastRow = nullptr;
        Canvas->ClearSelection();
        UpdateObjectButtons();
        return;
    }
    // A row that was handled already is passed over, which ends the round trip between list and
    // canvas.
    if (row != m_lastRow)
        SelectRowObject(row);
}

// Takes a row's object to the canvas and the panels. It does not check whether the row was
// selected before, so LVObjectsItemChecked can use it to show the current row again.
void TSlideConstructorForm::SelectRowObject(QTreeWidgetItem *row)
{
    m_lastRow = row;
    TOutScrObjCoord *obj = ObjectOfRow(LVObjects->indexOfTopLevelItem(row));
    if (!obj)
        return;
    if (obj->Front()) {
        // SelectedObject and the panels are left to CanvasSelect here, the canvas's OnSelect
        // handler.
        Canvas->SelectObjectAt(obj->Front());
    } else {
        // A free text has no control to pick on the canvas; the list alone
        // selects it, so that it can still be edited or deleted.
        Canvas->ClearSelection();
        {
            const QSignalBlocker quiet(LVObjects);
            LVObjects->setCurrentItem(row);
        }
        // Set after ClearSelection, whose handler CanvasDeselect empties both this and
        // SelectedObject.
        m_lastRow = row;
        SelectedObject = obj;
        ShowObjectParams();
    }
    UpdateObjectButtons();
}

// Derives the buttons from the selected row alone; with none selected all four are disabled. Row 0
// cannot go up and the last row cannot go down.
void TSlideConstructorForm::UpdateObjectButtons()
{
    const QList<QTreeWidgetItem *> selected = LVObjects->selectedItems();
    const int row = selected.isEmpty() ? -1 : LVObjects->indexOfTopLevelItem(selected.first());
    const TOutScrObjCoord *obj = row >= 0 ? ObjectOfRow(row) : nullptr;
    const int type = obj ? obj->Active().Type : -1;
    // Rests on the order of the type constants, and SBObjCopyClick tests the same range; the two
    // must be changed together.
    SBObjCopy->setEnabled(obj && type >= sotPrevPage && type <= sotImage);
    SBObjUp->setEnabled(obj && row > 0);
    SBObjDown->setEnabled(obj && row < LVObjects->topLevelItemCount() - 1);
    SBObjDel->setEnabled(obj);
}

void TSlideConstructorForm::LVObjectsItemChecked(QTreeWidgetItem *item)
{
    if (!ListEventsOn)
        return;
    const int row = LVObjects->indexOfTopLevelItem(item);
    TOutScrObjCoord *obj = ObjectOfRow(row);
    if (!obj)
        return;
    const bool on = item->checkState(0) == Qt::Checked;
    // An equal state means that something other than the tick was changed, such as the name.
    if (on == obj->Active().Enabled)
        return;
    obj->Active().Enabled = on;
    // A free text has no front control, so only its parameters change.
    if (TSlideControl *front = obj->Front())
        front->SetVisible(on);
    // Texts are fitted only into enabled objects.
    if (on)
        Canvas->RedrawObjectText(obj->Active().Type);
    {
        // Ticking a box does not by itself select the row, so it is selected here, quietly, before
        // the object is shown.
        const QSignalBlocker quiet(LVObjects);
        LVObjects->clearSelection();
        LVObjects->setCurrentItem(item);
    }
    SelectRowObject(item);
    SetModified(true);
}

// ===========================================================================
// Objects

void TSlideConstructorForm::SBObjAddClick()
{
    // Done at each opening, since the objects may have changed since the last one.
    UpdateObjAddMenu();
    JvPMObjAdd->popup(QCursor::pos());
}

void TSlideConstructorForm::UpdateObjAddMenu()
{
    for (QAction *action : JvPMObjAdd->actions()) {
        const int type = action->data().toInt();
        bool present = false;
        for (const auto &obj : Canvas->Objects())
            present = present || obj->Active().Type == type;
        // With a first quote on the canvas its entry is greyed, while the entry of a type outside
        // singleType stays open however many there are.
        action->setEnabled(!singleType(type) || !present);
    }
}

void TSlideConstructorForm::AddObject(int type)
{
    TOutScrObjCoord *obj = Canvas->Objects().Add();
    obj->Params1() = NewSlideObjectParams(type);
    // Both scenes start from the same values.
    obj->Params2() = obj->Params1();
    // A picture starts empty; it is chosen in the parameter panel.
    int picture = type == sotImage ? m_images.Add() : 0;
    // The index tells which picture of m_images the new controls take; for other types it is a
    // plain 0.
    Canvas->BuildObjectControls(obj, &m_images, false, picture, TemplateName());
    // The steps of LayOutDesignerCanvas, except that only texts of this type are drawn again.
    Canvas->CalcFontSizeLimits();
    Canvas->LayoutObjects();
    Canvas->PrepareObjectsAnimation();
    Canvas->RedrawObjectText(type);
    Canvas->PlaceObjectsAtRest();
    // The new object comes last on the canvas and so appears in row 0. The former selection is
    // kept, a row further down.
    FillObjectList(true);
    SetModified(true);
}

// Finds the picture an object shows as the entry of m_images, which may be changed, since the
// control gives out a const pointer only. Null when the object has no front control or its picture
// is not in the list.
std::shared_ptr<TImage32> TSlideConstructorForm::ObjectPicture(const TOutScrObjCoord *obj) const
{
    TSlideControl *front = obj ? obj->Front() : nullptr;
    if (!front)
        return nullptr;
    std::shared_ptr<const TImage32> shown;
    if (TDIBImagesText *e = front->AggText())
        shown = e->Picture();
    else if (const auto *image = dynamic_cast<const TDIBImageControl *>(front))
        shown = image->Picture();
    for (int i = 0; shown && i < m_images.Count(); ++i)
        if (m_images.Item(i) == shown)
            return m_images.Item(i);
    return nullptr;
}

void TSlideConstructorForm::SBObjCopyClick()
{
    TOutScrObjCoord *source = SelectedObject;
    const int type = source ? source->Active().Type : -1;
    if (type < sotPrevPage || type > sotImage)
        return;
    TOutScrObjCoord *copy = Canvas->Objects().Add();
    copy->CopyValuesFrom(*source);
    int picture = 0;
    if (type == sotImage) {
        const std::shared_ptr<TImage32> from = ObjectPicture(source);
        // The copy gets pixels of its own. Sharing the picture would blank the copy when the
        // source is deleted, because SBObjDelClick shrinks the deleted object's picture.
        picture = m_images.Add(std::make_shared<TImage32>(from ? *from : TImage32()));
    }
    Canvas->BuildObjectControls(copy, &m_images, false, picture, TemplateName());
    Canvas->CalcFontSizeLimits();
    Canvas->LayoutObjects();
    Canvas->PrepareObjectsAnimation();
    Canvas->RedrawObjectText(type);
    Canvas->PlaceObjectsAtRest();
    FillObjectList(false);
    // The copy was added last, so it stands in row 0 and becomes the selected object.
    SelectRow(0);
    SetModified(true);
}

void TSlideConstructorForm::SBObjDelClick()
{
    TOutScrObjCoord *obj = SelectedObject;
    const int index = obj ? Canvas->Objects().IndexOf(obj) : -1;
    if (index < 0)
        return;
    // Taken while the object is still counted: of five objects, index 2 is row 2, but after the
    // deletion RowOf would give 1.
    const int row = RowOf(index);
    // Its picture holds no memory once the object is gone.
    if (obj->Active().Type == sotImage)
        if (const std::shared_ptr<TImage32> picture = ObjectPicture(obj)) {
            // The entry itself stays in m_images, so the numbers of the other pictures do not
            // move.
            picture->SetSize(1, 1);
            picture->Fill(0);
        }
    // Cleared before the deletion, so that nothing called during it finds a pointer to the dying
    // object.
    SelectedObject = nullptr;
    Canvas->DeleteObject(index);
    {
        const QSignalBlocker quiet(LVObjects);
        // takeTopLevelItem hands the item over to the caller, who must delete it.
        delete LVObjects->takeTopLevelItem(row);
    }
    m_lastRow = nullptr;
    SetModified(true);
    const int rows = LVObjects->topLevelItemCount();
    if (rows > 0) {
        // The selection stays on the same row, now the next object. Deleting the last of three
        // rows, row 2, selects qMin(2, 1) = 1.
        SelectRow(qMin(row, rows - 1));
    } else {
        PObjParam->hide();
        PObjFX->hide();
        UpdateObjectButtons();
    }
}

void TSlideConstructorForm::SBObjUpClick()
{
    MoveSelectedObject(1);
}

void TSlideConstructorForm::SBObjDownClick()
{
    MoveSelectedObject(-1);
}

// Moves the selected object along the canvas's list. A step of +1 goes towards the end of that
// list, which is a row up, because the rows run in reverse.
void TSlideConstructorForm::MoveSelectedObject(int step)
{
    TListObj &objects = Canvas->Objects();
    const int from = SelectedObject ? objects.IndexOf(SelectedObject) : -1;
    const int to = from + step;
    // The test of from is needed by itself: with nothing selected, from is -1 and a step of +1
    // would make to a valid 0.
    if (from < 0 || to < 0 || to >= objects.Count())
        return;
    objects.Exchange(from, to);
    {
        // Swapping rows can disturb the selection, and the signals are blocked only after the
        // swap, so the handlers are switched off by the flag.
        const QScopedValueRollback noEvents(ListEventsOn, false);
        ExchangeListViewItems(LVObjects, RowOf(from), RowOf(to));
        const QSignalBlocker quiet(LVObjects);
        LVObjects->clearSelection();
        m_lastRow = LVObjects->topLevelItem(RowOf(to));
        LVObjects->setCurrentItem(m_lastRow);
    }
    // The controls keep their old stacking after the exchange until they are raised again in the
    // new order.
    Canvas->BringObjectsToFront();
    UpdateObjectButtons();
    SetModified(true);
}
