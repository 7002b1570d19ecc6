/*
 * Lists files that could not be used, and controls without a translation, in a window that stays
 * on top, with a page for each list. ReportMissingFile creates the window at the first report and
 * adds later rows to the same one. The global pointers tell which windows are open; closing or
 * destroying a window clears them, so the next report starts a new one. As these are widgets, the
 * calls belong on the GUI thread.
 */
#include "core/TextNotFoundUnit.h"

#include "core/LocalizeUnit.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// The reason given to AddModuleRow is an index into this list (0 is the first text), so the order
// must not change.
QStringList NotFoundMessages = {
    QStringLiteral("файл не найден"),
    QStringLiteral("файл пуст"),
    QStringLiteral("не обычный файл"),
    QStringLiteral("файл не читается"),
    QStringLiteral("ENDOFMESSAGES"),
};

TTextNotFoundForm *TextNotFoundForm = nullptr;
TTextNotFoundForm *TransNotFoundForm = nullptr;

namespace {

QTreeWidget *newList(const char *name, const QStringList &columns, QWidget *page)
{
    auto *list = new QTreeWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->header()->resizeSection(0, 140);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

QWidget *newPage(const char *name, QStackedWidget *notebook)
{
    auto *page = new QWidget(notebook);
    page->setObjectName(QString::fromLatin1(name));
    notebook->addWidget(page);
    return page;
}

} // namespace

TTextNotFoundForm::TTextNotFoundForm(TPage page, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TextNotFoundForm"));
    setWindowTitle(QStringLiteral("Не найдены файлы Библейских текстов:"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(381, 198);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // The pages must be made in this order: SelectPage and Page count on TextNotFound at index 0
    // and TranslNotFound at 1.
    LVModules = newList("LVModules", {QStringLiteral("Модуль"), QStringLiteral("Файл"), QStringLiteral("Причина")},
                        newPage("TextNotFound", Notebook));
    LVTrans = newList("LVTrans", {QStringLiteral("Форма"), QStringLiteral("Владелец"), QStringLiteral("Контрол")},
                      newPage("TranslNotFound", Notebook));
    layout->addWidget(Notebook, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar);

    SelectPage(page);
    // Runs once the child widgets exist. Without a Localize object the texts set above stay.
    if (Localize) {
        Localize->LocalizeForm(this);
        Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &NotFoundMessages);
    }
}

TTextNotFoundForm::~TTextNotFoundForm()
{
    // Covers deletion without a close event; after a close the pointers no longer match and this
    // does nothing.
    FormClose();
}

void TTextNotFoundForm::SelectPage(TPage page)
{
    Notebook->setCurrentIndex(page == TranslNotFound ? 1 : 0);
}

TTextNotFoundForm::TPage TTextNotFoundForm::Page() const
{
    return Notebook->currentIndex() == 1 ? TranslNotFound : TextNotFound;
}

void TTextNotFoundForm::AddModuleRow(const QString &moduleName, const QString &fileName, int reason)
{
    // The list takes ownership of the new item. A reason outside the messages gives an empty cell,
    // as value() checks the index.
    new QTreeWidgetItem(LVModules, {moduleName, fileName, NotFoundMessages.value(reason)});
    update();
}

void TTextNotFoundForm::AddTranslationRow(const QString &formName, const QString &ownerName,
                                          const QString &controlName)
{
    new QTreeWidgetItem(LVTrans, {formName, ownerName, controlName});
    update();
}

void TTextNotFoundForm::FormClose()
{
    if (TextNotFoundForm == this)
        TextNotFoundForm = nullptr;
    if (TransNotFoundForm == this)
        TransNotFoundForm = nullptr;
}

void TTextNotFoundForm::closeEvent(QCloseEvent *event)
{
    // WA_DeleteOnClose destroys the window only later, so the pointer is cleared now; a report
    // arriving in between then makes a new window instead of filling the dying one.
    FormClose();
    event->accept();
}

void ReportMissingFile(const QString &moduleName, const QString &fileName, int reason)
{
    if (!TextNotFoundForm)
        TextNotFoundForm = new TTextNotFoundForm(TTextNotFoundForm::TextNotFound);
    TextNotFoundForm->show();
    TextNotFoundForm->AddModuleRow(moduleName, fileName, reason);
}

void FreeTextNotFoundForms()
{
    // The destructor clears the pointer, and deleting null does nothing, so this may be called
    // again or with no window open.
    delete TextNotFoundForm;
    delete TransNotFoundForm;
}
