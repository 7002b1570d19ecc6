/*
 * Runs the modal window in which a translator edits the texts of one program window, one language
 * at a time. OpenTranslateEditor creates the dialog, tells it which window to translate and
 * executes it; the first show event then calls BuildPages, which makes a tab per message section
 * and has CBLangListChange load the language and fill the rows. The dialog edits through its own
 * TLocalize engine, while the global Localize supplies the original texts and the section tables.
 * Edits pass through a modified flag, checked before a language change or closing, and changed
 * files make the dialog return mrOK, on which the program's language is reloaded.
 */
#include "translation/LocalizeTranslateUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "core/TranslateHookUnit.h"
#include "platform/MessageBoxUnit.h"
#include "translation/FormFactoryUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/TranslateEditUnit.h"
#include "translation/TranslateRowsUnit.h"
#include "translation/WebTranslateUnit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// Entries are looked up by position through the tm indexes, so a text inserted or moved here
// shifts the captions after it. The list is not const because the constructor hands its address to
// LocalizeMessages.
QStringList TranslateTextMessages = {
    QStringLiteral("Локализация"),
    QStringLiteral("Сообщения"),
    QStringLiteral("Ошибки"),
    QStringLiteral("Тексты перевода изменены. Сохранить?"),
    QStringLiteral("Сохранение переводов"),
    QStringLiteral("Создание нового перевода"),
    QStringLiteral("Введите язык перевода:"),
    QStringLiteral("Введите короткое название перевода:"),
    QStringLiteral("Перевод"),
    QStringLiteral("Существует.\nПереписать?"),
    QStringLiteral("Удалить перевод?"),
    QStringLiteral("Удаление переводов"),
    QStringLiteral("Нельзя удалить текущую локализацию\nСначала измените язык в главном окне программы"),
    QStringLiteral("Внимание"),
    QStringLiteral("Не удалось записать файл перевода:"),
    QStringLiteral("Недопустимое короткое название перевода:"),
    QStringLiteral("Не удалось удалить файл перевода:"),
    QStringLiteral("Язык локализации"),
    QStringLiteral("Форма для локализации"),
    QStringLiteral("Текст"),
    QStringLiteral("Нов. текст"),
    QStringLiteral("&№ текста:"),
    QStringLiteral("Не выбран"),
    QStringLiteral("Очистить перевод текста"),
    QStringLiteral("Скопировать из оригинального текста"),
    QStringLiteral("Перевести в интернете"),
    QStringLiteral("&Оригинальный текст:"),
    QStringLiteral("&Перевод текста:"),
    QStringLiteral("&Текст:"),
    EndOfMessages,
};

QStringList TranslateWebErrors = {
    QStringLiteral("Ошибка доступа к интернет"),
    QStringLiteral("Не правильный ответ от сервера переводов"),
    QStringLiteral("Неверный шаблон адреса сервера переводов"),
    QStringLiteral("Сервер переводов не ответил вовремя"),
    EndOfMessages,
};

// Does not own the dialog: OpenTranslateEditor holds it in a unique_ptr and sets this pointer for
// as long as the dialog lives. It is null at other times.
TLocalizeTranslateForm *LocalizeTranslateForm = nullptr;

namespace {

constexpr int ClientWidth = 634, ClientHeight = 510;
// The message sections whose pages show a caption of the editor's own.
const QString TextMessagesSection = QStringLiteral("TextMessages");
const QString ErrorMessagesSection = QStringLiteral("ErrorMessages");
const QString WebTranslateSection = QStringLiteral("WebTranslateStrings");

// A drop-down list that says when its list closes.
class TCloseUpComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called after the list has been hidden, whether or not an entry was chosen. It may be left
    // empty, in which case closing the list does nothing more.
    std::function<void()> OnCloseUp;

    // Hiding the box hides its list too, also while the window is being
    // destroyed: only a list that was open closes up.
    void hidePopup() override
    {
        // Visibility has to be read before the base call, because afterwards the list is hidden in
        // either case and a real closing could not be told from a hide of a box that was never
        // open.
        const bool open = view()->isVisible();
        QComboBox::hidePopup();
        if (open && OnCloseUp)
            OnCloseUp();
    }
};

// The action is a child of the bar, which makes the visible button for it. Callers keep the
// action, so enabling, hiding and connecting are done on it and the button follows.
QAction *newToolButton(QToolBar *bar, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *action = Named(new QAction(bar), name);
    action->setIcon(bar->style()->standardIcon(icon));
    action->setToolTip(hint);
    bar->addAction(action);
    return action;
}

QLineEdit *newEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

// The icon comes from the parent's style, so the parent must not be null. The button still has to
// be put in a layout by the caller.
QToolButton *NewTranslateButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

QTreeWidgetItem *SelectedTranslateRow(const QTreeWidget *list)
{
    // The lists are set to single selection in SetUpTranslateList, so the first entry is the whole
    // selection. Null means that no row is selected, which callers have to check.
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void SelectTranslateRowSilently(QTreeWidget *list, int index)
{
    // Only the list's own signals are blocked; its selection model is a separate object, so the
    // highlight still moves. The list's change handler does not run, so a caller that needs the
    // details refreshed must do that itself, as SelectObjectRow does.
    const QSignalBlocker quiet(list);
    if (index < 0 || index >= list->topLevelItemCount()) {
        // An index outside the rows means "select nothing": in a list of 3 rows both -1 and 3 end
        // up here. Selection and current item are separate states in Qt, so both are reset.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem *item = list->topLevelItem(index);
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

void PaintTranslateRow(QTreeWidgetItem *item, bool marked)
{
    const QBrush brush(TColorToQColor(marked ? clTranslationMarked : clTranslationInOrder));
    // The foreground is set per column, as a tree item has no colour for the row as a whole.
    // Unmarked rows are painted too, so a row that stops being marked gets its normal colour back.
    for (int c = 0; c < item->columnCount(); ++c)
        item->setForeground(c, brush);
}

void SetTranslationEditUsable(QLineEdit *edit, bool usable)
{
    edit->setEnabled(usable);
    // The background changes together with the enabled state, so that an edit without a row to
    // work on can be told from an empty one.
    SetControlColor(edit, QPalette::Base, TColorToQColor(usable ? clWindow : clInactiveBorder));
}

void SetTranslationMark(QLabel *label, TPanel *panel, bool marked)
{
    SetControlColor(label, QPalette::WindowText, TColorToQColor(marked ? clTranslationMarked : clWindowText));
    // The panel got the marked colour as its own colour in createObjectsPage, so marking does not
    // set a colour here but switches between that one and the parent's background.
    panel->SetParentBackground(!marked);
}

void SetEditTextSilently(QLineEdit *edit, const QString &text)
{
    // Without the blocker, filling the edit from a row would emit textChanged just as typing does,
    // and showing a row could be taken for an edit of it.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
}

void SetUpTranslateList(QTreeWidget *list, const QStringList &columns, const QList<int> &widths)
{
    // The columns must exist before the widths are applied, since the header can resize only
    // sections it has. Widths go by index, so a column beyond the end of the widths list keeps its
    // default size.
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    for (int i = 0; i < widths.size(); ++i)
        list->header()->resizeSection(i, widths[i]);
    list->header()->setSectionsClickable(false);
    list->header()->setSortIndicatorShown(false);
    list->setRootIsDecorated(false);
    // Lets the view take one row's height for all rows instead of measuring each, which matters
    // for windows with many texts.
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    // A view does not take ownership of its delegate, so the list is passed as the parent that
    // deletes it.
    list->setItemDelegate(new TGridLineDelegate(list, true));
    // The selection keeps its colour while the list has no focus.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
}

// ===========================================================================
// Construction

TLocalizeTranslateForm::TLocalizeTranslateForm(QWidget *parent)
    : QDialog(parent), m_webTimeoutMs(WebTranslateTimeoutMs)
{
    // 1. The form as designed.
    setObjectName(LocalizeTranslateFormName);
    setWindowTitle(TranslateTextMessages.value(tmCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(ClientWidth, ClientHeight);
    // There may be no primary screen, in which case the window system places the dialog. Otherwise
    // half the size, 317 by 255, is taken from the centre of the free screen area to get the top
    // left corner.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    createControls();

    // 2. The engine of the language being edited, with its own language list.
    m_editedLanguage = std::make_unique<TLocalize>();

    // 3. The editor's texts recorded and shown in the program's language.
    if (Localize) {
        // Has to come after createControls, so that the controls whose texts are replaced already
        // exist. The title set above is built again from the table in CBLangListChange, with the
        // window's name added.
        Localize->LocalizeForm(this);
        Localize->LocalizeMessages(this, QStringLiteral("TextMess"), &TranslateTextMessages);
    }
    // The two lists stand in the tool bar, whose walk reaches only its
    // buttons: their hints come from the table.
    CBLangList->setToolTip(TranslateTextMessages.value(tmLanguageListHint));
    CBFormsSelect->setToolTip(TranslateTextMessages.value(tmFormListHint));

    // 4. The program's language is the one edited first (none on the built-in texts).
    if (Localize && !Localize->LanguageStem().isEmpty())
        m_editedLanguage->LoadLanguage(Localize->LanguageStem());

    // 5.
    ClearModified();
    {
        // This is only a starting choice: OpenTranslateEditor sets the entry that matches the
        // window it was given before the dialog is shown.
        const QSignalBlocker quiet(CBFormsSelect);
        CBFormsSelect->setCurrentIndex(0);
    }

    // 6. The web service's URL templates (the values of the section, in file
    // order) and its key.
    if (Params && Params->Ini) {
        // ReadSection supplies the names and each value is then read by its name; only the values
        // are kept, so the order in the file decides the order of the templates. Without Params
        // the list gets no entries.
        for (const QString &name : Params->Ini->ReadSection(WebTranslateSection))
            m_urlTemplates << Params->Ini->ReadString(WebTranslateSection, name, QString());
        m_webTranslateKey = Params->Ini->ReadString(QStringLiteral("settings"), QStringLiteral("WebTranslateKey"),
                                                    QString());
    }
}

TLocalizeTranslateForm::~TLocalizeTranslateForm()
{
    // The global is cleared only if it points to this very dialog, so destroying one editor does
    // not drop the pointer to another.
    if (LocalizeTranslateForm == this)
        LocalizeTranslateForm = nullptr;
    // Done while the page widgets still exist: the frames in this list are children of the pages,
    // which QWidget's destructor deletes after this body has ended.
    m_pages.Clear();
    freeTemporaryForm();
}

void TLocalizeTranslateForm::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    TBSave = newToolButton(ToolBar1, "TBSave", QStyle::SP_DialogSaveButton, QStringLiteral("Сохранить локализацию"));
    ToolBar1->addSeparator();
    auto *langList = new TCloseUpComboBox(ToolBar1);
    // The callback is set through the derived type, because the member CBLangList is a plain
    // QComboBox pointer and does not offer OnCloseUp.
    langList->OnCloseUp = [this] { CBLangListCloseUp(); };
    CBLangList = Named(static_cast<QComboBox *>(langList), "CBLangList");
    CBLangList->setToolTip(QStringLiteral("Язык локализации"));
    CBLangList->setMinimumWidth(140);
    ToolBar1->addWidget(CBLangList);
    TBAddLocal = newToolButton(ToolBar1, "TBAddLocal", QStyle::SP_FileDialogNewFolder,
                               QStringLiteral("Добавить локализацию"));
    TBDelLocal = newToolButton(ToolBar1, "TBDelLocal", QStyle::SP_TrashIcon, QStringLiteral("Удалить локализацию"));
    // Stays disabled until FillLanguageList has found at least one language to delete.
    TBDelLocal->setEnabled(false);
    ToolBar1->addSeparator();
    CBFormsSelect = Named(new QComboBox(ToolBar1), "CBFormsSelect");
    CBFormsSelect->setToolTip(QStringLiteral("Форма для локализации"));
    // The position of a name is passed to CreateFormForTranslation as the choice of window, so the
    // entries must keep the order of TranslatableFormNames and must not be sorted here.
    CBFormsSelect->addItems(TranslatableFormNames());
    CBFormsSelect->setMaxVisibleItems(int(TranslatableFormNames().size()));
    CBFormsSelect->setMinimumWidth(170);
    ToolBar1->addWidget(CBFormsSelect);
    ToolBar1->addSeparator();
    TBClearAll = newToolButton(ToolBar1, "TBClearAll", QStyle::SP_DialogResetButton,
                               QStringLiteral("Очистить ВСЕ переводы для окна"));
    TBCopyAll = newToolButton(ToolBar1, "TBCopyAll", QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("Скопировать ВСЕ переводы для окна из оригинальных текстов"));
    TBWebTranslateAll = newToolButton(ToolBar1, "TBWebTranslateAll", QStyle::SP_DriveNetIcon,
                                      QStringLiteral("Перевести в интернете ВСЕ тексты для окна"));
    TBWebTranslateStop = newToolButton(ToolBar1, "TBWebTranslateStop", QStyle::SP_BrowserStop,
                                       QStringLiteral("Остановить перевод"));
    // Hiding the action also hides its button in the bar. It has no use until a web translation is
    // running.
    TBWebTranslateStop->setVisible(false);
    layout->addWidget(ToolBar1);

    PageControl = Named(new QTabWidget(this), "PageControl");
    // The page is created with PageControl as its parent, so the tab widget has to exist first. It
    // becomes tab 0, the one tab BuildPages keeps when it removes the others.
    TSObjs = createObjectsPage();
    PageControl->addTab(TSObjs, QStringLiteral("Объекты"));
    layout->addWidget(PageControl, 1);

    ActionEsc = Named(new QAction(this), "ActionEsc");
    ActionEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    // No button shows this action or ActionSave, so they are added to the dialog itself; a
    // shortcut works only if its action belongs to a widget.
    addAction(ActionEsc);
    connect(ActionEsc, &QAction::triggered, this, [this] { ActionEscExecute(); });
    ActionSave = Named(new QAction(this), "ActionSave");
    ActionSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(ActionSave);
    connect(ActionSave, &QAction::triggered, this, [this] { ActionSaveExecute(); });

    connect(TBSave, &QAction::triggered, this, [this] { TBSaveClick(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code can
    // move the box without starting a reload. It is also sent when the same entry is chosen again,
    // which then reloads that language.
    connect(CBLangList, &QComboBox::activated, this, [this] { CBLangListChange(); });
    connect(TBAddLocal, &QAction::triggered, this, [this] { TBAddLocalClick(); });
    connect(TBDelLocal, &QAction::triggered, this, [this] { TBDelLocalClick(); });
    connect(CBFormsSelect, &QComboBox::activated, this, [this] { CBFormsSelectChange(); });
    connect(TBClearAll, &QAction::triggered, this, [this] { TBClearAllClick(); });
    connect(TBCopyAll, &QAction::triggered, this, [this] { TBCopyAllClick(); });
    connect(TBWebTranslateAll, &QAction::triggered, this, [this] { TBWebTranslateAllClick(); });
    connect(TBWebTranslateStop, &QAction::triggered, this, [this] { TBWebTranslateStopClick(); });
    m_commands = new QActionGroup(this);
    // An action group is exclusive by default. These are independent commands, grouped so that
    // they can be switched together; TBWebTranslateStop is left out and so does not follow the
    // group's state.
    m_commands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction *command :
         {TBSave, TBAddLocal, TBDelLocal, TBClearAll, TBCopyAll, TBWebTranslateAll, ActionEsc, ActionSave})
        m_commands->addAction(command);
    connectObjectsPage();
}

QWidget *TLocalizeTranslateForm::createObjectsPage()
{
    auto *page = Named(new QWidget(PageControl), "TSObjs");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    LVObjects = Named(new QTreeWidget(page), "LVObjects");
    SetUpTranslateList(LVObjects,
                       {QStringLiteral("Объект"), QStringLiteral("Тип"), QStringLiteral("Заголовок"),
                        QStringLiteral("Хинт"), QStringLiteral("Нов.Заголовок"), QStringLiteral("Нов.Хинт")},
                       {100, 100, 100, 100, 100, 100});
    layout->addWidget(LVObjects, 1);

    // The search strip: an edit per column, with its next and previous buttons.
    Panel1 = Named(new TPanel(page), "Panel1");
    auto *strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(1);
    // Holds the addresses of the member pointers, so that one loop can create each edit and store
    // it in its own member. The order must match editNames and the columns of LVObjects.
    QLineEdit **edits[] = {&ENavObj, &ENavType, &ENavOrigCaption, &ENavOrigHint, &ENavNewCaption, &ENavNewHint};
    const char *editNames[] = {"ENavObj", "ENavType", "ENavOrigCaption", "ENavOrigHint", "ENavNewCaption",
                               "ENavNewHint"};
    // The slots are made beforehand because the loop below fills them by button number and not in
    // rising order: the first button created is number 2. Appending there would put the buttons in
    // the wrong places.
    for (int i = 1; i <= 12; ++i)
        PngSpeedButtons.append(nullptr);
    for (int column = 0; column < 6; ++column) {
        QLineEdit *edit = *edits[column] = newEdit(Panel1, editNames[column], false);
        edit->setMinimumWidth(30);
        SetControlColor(edit, QPalette::Base, TColorToQColor(clInactiveBorder));
        strip->addWidget(edit, 1);
        // The key column's buttons stand the other way round: 2 next, 1 previous.
        const int next = column == 0 ? 2 : 2 * column + 1;
        // Column 0 gets 2 for next and 1 for previous, column 1 gets 3 and 4, and column 5 gets 11
        // and 12. The numbers become object names and list positions, so both must follow the same
        // formula.
        const int previous = column == 0 ? 1 : 2 * column + 2;
        // The next button is created first and so stands to the left in each column, the key
        // column included; only its number differs there.
        for (int number : {next, previous}) {
            const QByteArray name = "PngSpeedButton" + QByteArray::number(number);
            QToolButton *button = NewTranslateButton(Panel1, name.constData(),
                                                 number == next ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
            button->setFixedSize(18, 20);
            strip->addWidget(button);
            // Button numbers start at 1 and list positions at 0, so PngSpeedButton12 is stored at
            // position 11.
            PngSpeedButtons[number - 1] = button;
        }
    }
    layout->addWidget(Panel1);

    // The selected row: its key and type, its original texts and their translations.
    auto *details = new QGridLayout;
    details->setContentsMargins(0, 2, 0, 0);
    details->setHorizontalSpacing(6);
    auto *names = new QGridLayout;
    Label1 = NewLabel("Label1", QStringLiteral("Объект:"), page);
    LObjName = NewLabel("LObjName", QStringLiteral("Не выбран"), page);
    Label2 = NewLabel("Label2", QStringLiteral("Тип:"), page);
    LObjType = NewLabel("LObjType", QStringLiteral("Не выбран"), page);
    names->addWidget(Label1, 0, 0);
    names->addWidget(LObjName, 0, 1);
    names->addWidget(Label2, 1, 0);
    names->addWidget(LObjType, 1, 1);
    names->setColumnStretch(1, 1);
    auto *rowButtons = new QHBoxLayout;
    PngSBClearObjText = NewTranslateButton(page, "PngSBClearObjText", QStyle::SP_DialogResetButton,
                                           QStringLiteral("Очистить перевод для объекта"));
    PngSBCopyObjText = NewTranslateButton(page, "PngSBCopyObjText", QStyle::SP_FileDialogDetailedView,
                                      QStringLiteral("Скопировать из оригинальных текстов"));
    PngSBWebTranslate =
        NewTranslateButton(page, "PngSBWebTranslate", QStyle::SP_DriveNetIcon, QStringLiteral("Перевести в интернете"));
    rowButtons->addStretch(1);
    rowButtons->addWidget(PngSBClearObjText);
    rowButtons->addWidget(PngSBCopyObjText);
    rowButtons->addWidget(PngSBWebTranslate);
    names->addLayout(rowButtons, 0, 2, 2, 1);
    details->addLayout(names, 0, 0, 1, 2);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("&Оригинальные тексты:"), page), "GroupBox1");
    auto *originals = new QGridLayout(GroupBox1);
    EObjCaption = newEdit(GroupBox1, "EObjCaption", true);
    EObjHint = newEdit(GroupBox1, "EObjHint", true);
    Label3 = NewLabel("Label3", QStringLiteral("Заголовок:"), GroupBox1, EObjCaption);
    Label4 = NewLabel("Label4", QStringLiteral("Хинт:"), GroupBox1, EObjHint);
    originals->addWidget(Label3, 0, 0);
    originals->addWidget(EObjCaption, 0, 1);
    originals->addWidget(Label4, 1, 0);
    originals->addWidget(EObjHint, 1, 1);
    details->addWidget(GroupBox1, 1, 0);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("&Перевод текстов:"), page), "GroupBox2");
    auto *translations = new QGridLayout(GroupBox2);
    // Creates one translation line and stores its panel, edit and label in the members passed by
    // reference. The caption and the hint go through the same steps, so both lines look and start
    // alike.
    const auto addTranslation = [&](TPanel *&panel, const char *panelName, QLineEdit *&edit, const char *editName,
                                    QLabel *&label, const char *labelName, const QString &caption, int row) {
        panel = Named(new TPanel(GroupBox2), panelName);
        panel->SetColor(TColorToQColor(clTranslationMarked));
        auto *frame = new QHBoxLayout(panel);
        // The edit would otherwise cover the whole panel. The 2 pixel margin leaves a border in
        // which the panel's own colour can show as the mark.
        frame->setContentsMargins(2, 2, 2, 2);
        edit = newEdit(panel, editName, false);
        // No row is selected yet, so there is nothing the typed text could be stored in.
        SetTranslationEditUsable(edit, false);
        frame->addWidget(edit);
        label = NewLabel(labelName, caption, GroupBox2, edit);
        translations->addWidget(label, row, 0);
        translations->addWidget(panel, row, 1);
    };
    addTranslation(PObjCaptionTransl, "PObjCaptionTransl", EObjCaptionTransl, "EObjCaptionTransl", Label5, "Label5",
                   QStringLiteral("&Заголовок:"), 0);
    addTranslation(PObjHintTransl, "PObjHintTransl", EObjHintTransl, "EObjHintTransl", Label6, "Label6",
                   QStringLiteral("&Хинт:"), 1);
    details->addWidget(GroupBox2, 1, 1);
    layout->addLayout(details);
    return page;
}

// ===========================================================================
// State

void TLocalizeTranslateForm::SetModified()
{
    m_modified = true;
    // The button's state is more than a display: ActionSaveExecute tests it to decide whether the
    // shortcut saves. The flag and the button therefore have to change together, here and in
    // ClearModified.
    TBSave->setEnabled(true);
}

void TLocalizeTranslateForm::ClearModified()
{
    m_modified = false;
    TBSave->setEnabled(false);
}

void TLocalizeTranslateForm::FocusObjectList()
{
    // The object list is not visible while a message tab is in front. In that case the focus stays
    // where it is.
    if (LVObjects->isVisible() && LVObjects->isEnabled())
        LVObjects->setFocus();
}

void TLocalizeTranslateForm::freeTemporaryForm()
{
    // The members are cleared before the deletion, so that nothing running during it can reach the
    // form through them. A window that was only lent to the editor is not in m_temporaryForm and
    // is left alone; with no temporary form the delete does nothing.
    QWidget *form = m_temporaryForm;
    m_temporaryForm = nullptr;
    if (m_translatedForm == form)
        m_translatedForm = nullptr;
    if (m_messageForm == form)
        m_messageForm = nullptr;
    delete form;
}

// ===========================================================================
// Pages and rows

void TLocalizeTranslateForm::BuildPages()
{
    // 1.
    m_messageForm = m_translatedForm;
    // 2. The message pages go, with their frames; no rows are left.
    m_pages.Clear();
    // Removes tabs from the last one down to number 1, so the positions of the remaining ones do
    // not shift. Tab 0, the objects page, stays.
    while (PageControl->count() > 1) {
        QWidget *page = PageControl->widget(PageControl->count() - 1);
        PageControl->removeTab(PageControl->count() - 1);
        // removeTab only takes the page out of the tab widget and does not delete it.
        delete page;
    }
    LVObjects->clear();
    // CBLangListChange sets these two only if the window's original texts are found. Without this
    // reset a window that has none would keep the pointers of the window shown before it.
    m_originals = nullptr;
    m_translations = nullptr;

    // 3. A page per message section of the window, in registration order.
    if (Localize && m_messageForm) {
        if (const TMessageSectionList *sections =
                TLocalize::FindList(Localize->MessageSections(), m_messageForm->objectName(), false)) {
            for (const TMessageSection &section : *sections) {
                // The objects page is already counted, so the first section gets number 1 and the
                // names TabSheet1 and TranslTextsFrame1.
                const int number = PageControl->count();
                auto *page = new QWidget(PageControl);
                page->setObjectName(QStringLiteral("TabSheet%1").arg(number));
                QString caption = section.Section;
                // Only these two section names are replaced by a caption. The tab of a section
                // with another name shows that name, and the frame gets the real section name in
                // each case.
                if (caption.compare(TextMessagesSection, Qt::CaseInsensitive) == 0)
                    caption = TranslateTextMessages.value(tmTextMessagesTab);
                else if (caption.compare(ErrorMessagesSection, Qt::CaseInsensitive) == 0)
                    caption = TranslateTextMessages.value(tmErrorMessagesTab);
                auto *frame = new TTranslTextsFrame(this, section.Table, section.Section, page);
                frame->setObjectName(QStringLiteral("TranslTextsFrame%1").arg(number));
                auto *fill = new QVBoxLayout(page);
                fill->setContentsMargins(0, 0, 0, 0);
                fill->addWidget(frame);
                // Frames are added in the order of the sections. CBLangListChange relies on it
                // when it pairs section i with page i.
                m_pages.Add(frame);
                PageControl->addTab(page, caption);
            }
        }
    }

    // 4. The languages and the rows in the selected one.
    PageControl->setCurrentIndex(0);
    // The list must be filled first, because CBLangListChange loads the language at the box's
    // current position. That call also fills the object rows and the message pages created above.
    FillLanguageList();
    CBLangListChange();
    if (LVObjects->topLevelItemCount() > 0)
        SelectObjectRow(0);
    FocusObjectList();
}

void TLocalizeTranslateForm::FillLanguageList()
{
    // Clearing and refilling moves the current index several times. None of these steps is a
    // choice of language.
    const QSignalBlocker quiet(CBLangList);
    CBLangList->clear();
    int selected = -1;
    const TClassesList<TSetItem> &languages = m_editedLanguage->Languages();
    for (qsizetype i = 0; i < languages.Count(); ++i) {
        CBLangList->addItem(languages[i]->DisplayName);
        // The first entry with the edited language's stem wins. Without a match the first language
        // is taken, so that the box shows an entry that can be loaded; an empty list gives -1,
        // which selects nothing.
        if (selected < 0 && languages[i]->Stem == m_editedLanguage->LanguageStem())
            selected = int(i);
    }
    if (selected < 0 && CBLangList->count() > 0)
        selected = 0;
    CBLangList->setCurrentIndex(selected);
    if (CBLangList->count() > 0)
        TBDelLocal->setEnabled(true);
}

void TLocalizeTranslateForm::CBLangListChange()
{
    const TClassesList<TSetItem> &languages = m_editedLanguage->Languages();
    // 1. Unsaved edits may keep the language.
    if (!AskSave(true)) {
        // The box already shows the new choice although the change was refused. It is put back to
        // the language the engine still holds, so that box and rows agree.
        const QSignalBlocker quiet(CBLangList);
        for (qsizetype i = 0; i < languages.Count(); ++i)
            if (languages[i]->Stem == m_editedLanguage->LanguageStem())
                CBLangList->setCurrentIndex(int(i));
        FocusObjectList();
        return;
    }
    // 2. The chosen language replaces whatever the edited engine held.
    const int chosen = CBLangList->currentIndex();
    // With no languages the index is -1 and the engine keeps what it has; the rows are still built
    // from that.
    if (chosen >= 0 && chosen < languages.Count())
        m_editedLanguage->LoadLanguage(languages[chosen]->Stem);

    // 3. The rows, when the program has recorded the window.
    TValueList *originals = Localize && m_translatedForm
                                ? TLocalize::FindList(Localize->Originals(), m_translatedForm->objectName(), false)
                                : nullptr;
    // For a window without recorded originals there is nothing to compare a translation with, so
    // no rows are built and title and tab caption stay unchanged.
    if (originals) {
        m_originals = originals;
        // The position is remembered so that a change of language keeps the translator on the same
        // object. A current item that is not selected counts as no selection and gives -1.
        const int selected = LVObjects->currentItem() && LVObjects->currentItem()->isSelected()
                                 ? LVObjects->indexOfTopLevelItem(LVObjects->currentItem())
                                 : -1;
        // Stops repainting while the rows are replaced. It must be paired with the call at the end
        // of this block, or the list would stay frozen.
        LVObjects->setUpdatesEnabled(false);
        LVObjects->clear();
        m_translations = nullptr;
        const QString name = m_translatedForm->objectName();
        TValueList *section = TLocalize::FindList(m_editedLanguage->Sections(), name, true);
        PageControl->setTabText(PageControl->indexOf(TSObjs), name);
        setWindowTitle(TranslateTextMessages.value(tmCaption) + QStringLiteral(" - ") + name);
        m_translations = section;
        appendObjectRows(
            WindowObjectRows(m_editedLanguage->Parser(), m_originals, m_translations, m_translatedForm));
        if (m_messageForm) {
            // The second bound keeps the loop within the pages that BuildPages made, whatever the
            // number of sections.
            if (const TMessageSectionList *sections =
                    TLocalize::FindList(Localize->MessageSections(), m_messageForm->objectName(), false))
                for (qsizetype i = 0; i < sections->size() && i < m_pages.Count(); ++i)
                    AddMessageRows(m_messageForm, m_translations, sections->at(i).Section, sections->at(i).Table,
                                   m_pages[i]->LVTexts);
        }
        // With -1 this clears the selection and still refreshes the details. BuildPages selects
        // row 0 afterwards, so a window just opened starts on its first object.
        if (LVObjects->topLevelItemCount() > 0)
            SelectObjectRow(selected);
        FocusObjectList();
        LVObjects->setUpdatesEnabled(true);
    }
    // 4. The rows show what is stored.
    ClearModified();
}

void TLocalizeTranslateForm::CBLangListCloseUp()
{
    // Runs on each closing of the open list, including one without a new choice, so the keyboard
    // goes back to the rows either way.
    FocusObjectList();
}

void TLocalizeTranslateForm::appendObjectRows(const TObjectRows &rows)
{
    // The items are made without a parent and inserted in one call, which spares the list an
    // update per row. From then on the list owns them.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const TObjectRow &row : rows) {
        items << new QTreeWidgetItem(
            QStringList{row.Key, row.Type, row.Caption, row.Hint, row.NewCaption, row.NewHint});
        PaintTranslateRow(items.last(), ObjectRowMarked(row));
    }
    LVObjects->addTopLevelItems(items);
}

void TLocalizeTranslateForm::AddFormRow(QWidget *form, TValueList *section)
{
    TObjectRows rows;
    // The walker writes into rows, which are then added below those already in the list; nothing
    // is cleared here. The null argument is the skip list, which AddControlRows takes from its
    // caller.
    TObjectRowsWalker(m_editedLanguage->Parser(), m_originals, section, nullptr, rows).AddFormRow(form);
    appendObjectRows(rows);
}

void TLocalizeTranslateForm::AddControlRows(QWidget *container, TValueList *section, const QStringList *skip,
                                            const QString &prefix)
{
    TObjectRows rows;
    TObjectRowsWalker(m_editedLanguage->Parser(), m_originals, section, skip, rows).AddControlRows(container, prefix);
    appendObjectRows(rows);
}

void TLocalizeTranslateForm::AddMessageRows(QWidget *form, TValueList *section, const QString &sectionName,
                                            const QStringList *table, QTreeWidget *list)
{
    // The section and the table are dereferenced below, so they are required. The originals may be
    // missing and are passed on as a pointer. When one of the required values is null, the list
    // keeps its present rows.
    if (!section || !table || !list)
        return;
    const TValueList *originals =
        Localize && form ? TLocalize::FindList(Localize->Originals(), form->objectName(), false) : nullptr;
    list->setUpdatesEnabled(false);
    const int selected = list->currentItem() && list->currentItem()->isSelected()
                             ? list->indexOfTopLevelItem(list->currentItem())
                             : -1;
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const TMessageRow &row : MessageRows(originals, *section, sectionName, *table)) {
        items << new QTreeWidgetItem(QStringList{row.Number, row.Original, row.Translation});
        PaintTranslateRow(items.last(), MessageRowMarked(row.Original, row.Translation));
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
    // Row 12 stays selected if the new list still has more than 12 rows; if it has 10, row 0 is
    // selected instead. Unlike the object list, a message list that had no selection also gets row
    // 0.
    if (list->topLevelItemCount() > 0)
        SelectListRow(list, selected >= 0 && selected < list->topLevelItemCount() ? selected : 0);
    // Only the list on the tab in front is visible, so filling the hidden pages does not move the
    // focus.
    if (list->isVisible() && list->isEnabled())
        list->setFocus();
}

void TLocalizeTranslateForm::SelectObjectRow(int index)
{
    // The silent selection keeps the handler from running through the signal, and the call after
    // it runs it once. That way the details are refreshed even if the same row, or no row, is
    // selected.
    SelectTranslateRowSilently(LVObjects, index);
    LVObjectsChange();
}

void TLocalizeTranslateForm::SelectListRow(QTreeWidget *list, int index)
{
    if (list == LVObjects) {
        SelectObjectRow(index);
        return;
    }
    // Each message page has its own details to refresh, so the selection goes through the frame
    // that owns the list. A list that belongs to no page only gets its highlight moved.
    for (TTranslTextsFrame *page : m_pages)
        if (page->LVTexts == list) {
            page->SelectTextRow(index);
            return;
        }
    SelectTranslateRowSilently(list, index);
}

// ===========================================================================
// Handlers

void TLocalizeTranslateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimized. Building the pages
    // a second time would throw away the rows and the selection, so it is tied to the first one.
    // The constructor could not do it, because the window to translate is set after it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TLocalizeTranslateForm::FormShow()
{
    BuildPages();
}

void TLocalizeTranslateForm::CBFormsSelectChange()
{
    // The previous temporary window goes before the next is created, as m_temporaryForm can
    // remember only one. This also clears the pointers that referred to it.
    freeTemporaryForm();
    bool callerFrees = false;
    m_translatedForm = CreateFormForTranslation(CBFormsSelect->currentIndex(), callerFrees);
    // The factory reports whether the window is handed over. Only then is it remembered for
    // deletion; otherwise it belongs to the program and must outlive the editor.
    if (callerFrees)
        m_temporaryForm = m_translatedForm;
    BuildPages();
}

bool TLocalizeTranslateForm::FormCloseQuery()
{
    return AskSave(true);
}

int TLocalizeTranslateForm::FormClose(int result)
{
    // Changed files turn even a cancel into mrOK, because OpenTranslateEditor reloads the
    // program's language on that result alone.
    return m_filesChanged ? mrOK : result;
}

void TLocalizeTranslateForm::done(int result)
{
    // The rows stay while the web fills them.
    if (m_closing || IsWebTranslating() || !FormCloseQuery())
        return;
    // A call to done() that arrives while QDialog::done is still running is ignored, so the dialog
    // finishes once and with the first result.
    m_closing = true;
    // The close box reaches this point as QDialog::Rejected. It becomes mrCancel, and then mrOK if
    // translation files were changed in this session.
    QDialog::done(FormClose(result == QDialog::Rejected ? mrCancel : result));
    m_closing = false;
}

void TLocalizeTranslateForm::ActionEscExecute()
{
    done(mrCancel);
}

void TLocalizeTranslateForm::ActionSaveExecute()
{
    // The button is enabled exactly when there are unsaved changes, so the shortcut does nothing
    // on unmodified texts.
    if (TBSave->isEnabled())
        TBSaveClick();
}

// ===========================================================================
// The way in

bool OpenTranslateEditor(QWidget *form, bool &currentChanged)
{
    // 1.
    currentChanged = false;
    // 2.
    auto editor = std::make_unique<TLocalizeTranslateForm>();
    LocalizeTranslateForm = editor.get();
    // Must precede exec(), since the first show event builds the pages from this window.
    editor->SetTranslatedForm(form);
    // 3. A dialog keeps the editor on itself; the main window may choose.
    const QString name = form ? form->objectName() : QString();
    {
        const QSignalBlocker quiet(editor->CBFormsSelect);
        // findText returns -1 for a window that is not among the names, and the box then shows no
        // choice. The window can still be edited, as it was passed in directly.
        editor->CBFormsSelect->setCurrentIndex(editor->CBFormsSelect->findText(name, Qt::MatchExactly));
    }
    if (name != QStringLiteral("MainForm"))
        editor->CBFormsSelect->setEnabled(false);
    // 4.
    const bool ok = editor->exec() == mrOK;
    if (ok && Localize) {
        // The stem is copied before the rescan so that the same language can be loaded again, now
        // with the saved texts.
        const QString stem = Localize->LanguageStem();
        Localize->RescanLanguages();
        Localize->LoadLanguage(stem);
        // Tells the caller whether the language last edited is the one the program runs in. If
        // English was edited while the program runs in Russian, the function returns true but this
        // stays false. It has to be read before the editor is destroyed.
        currentChanged = editor->EditedLanguage().LanguageStem() == Localize->LanguageStem();
    }
    // 5.
    editor.reset();
    LocalizeTranslateForm = nullptr;
    return ok;
}

void InstallTranslateEditor()
{
    // Hands over the function through the hook, so that the core code can open the editor without
    // depending on this dialog's class.
    SetTranslateEditorHandler(OpenTranslateEditor);
}
