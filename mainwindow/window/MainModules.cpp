// The main window's side of module reading: the class list, the module fonts
// of its lists, the chapters read on demand, and a module that leaves the
// catalogue while the modules load.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

void TMainForm::LoadAllModules()
{
    // A module that fails leaves the list, which the index builder reads.
    StopIndexThread();
    m_loadingReported = false;
    ModuleReader->LoadAllModules(BibleModules);
    // The current module may have been the one that left.
    if (ModuleReader->LoadAllBooks) {
        const TModuleItem *module = CurrentModule();
        ModuleReader->CurrentModuleFolder = module ? module->Path : QString();
    }
    // The modules are in memory: a point of the start-up, also when there
    // was nothing to load.
    if (!m_loadingReported)
        StepStartupProgress();
}

bool TMainForm::LoadBibleIndex(int index)
{
    // On demand the old books are freed with the old class list.
    DropBookRows();
    LBClass->setUpdatesEnabled(false);
    const bool loaded = ModuleReader->LoadBibleIndex(index, BibleModules);
    {
        const QSignalBlocker block(LBClass);
        LBClass->clear();
        if (const auto whole = ModuleReader->WholeEntry; whole != TBibleQtReader::weNone) {
            auto *item = new QListWidgetItem(
                MainTextMessages.value(whole == TBibleQtReader::weAll ? tmAll : tmWholeBible), LBClass);
            item->setData(GroupKindRole, 0);
        }
        for (const TClassEntry &entry : ModuleReader->ClassEntries) {
            auto *item = new QListWidgetItem(entry.Name, LBClass);
            item->setData(GroupKindRole, entry.GroupKind);
        }
    }
    LBClass->setUpdatesEnabled(true);
    return loaded;
}

void TMainForm::DropBookRows()
{
    {
        const QSignalBlocker block(LBBook);
        LBBook->clear();
    }
    ModuleReader->ClassBookLists.fill(nullptr);
    SecondBook = nullptr;
    LastClassIndex = LastBookIndex = -1;
}

QString TMainForm::ModuleFontName(int index) const
{
    if (index < 0 || index >= BibleModules.Count())
        return QString();
    const TModuleItem *module = BibleModules[index];
    return module->Greek && !module->FontName.isEmpty() ? module->FontName : ListFontName;
}

void TMainForm::ApplyModuleFont(int index)
{
    if (index < 0 || index >= BibleModules.Count())
        return;
    const QString family = ModuleFontName(index);
    for (QWidget *w : std::initializer_list<QWidget *>{LBVerse, EVersFastInput, LBBook, EBookFastInput}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
    SearchPanel->SetTextFamily(family);
    // The preview's quotation: the module's own font, else the mode's.
    if (PreviewForm) {
        const TModuleItem *module = BibleModules[index];
        if (const QString family = ModuleSlideFontName(*module); !family.isEmpty())
            PreviewForm->SetQuoteFontName(family);
        PreviewForm->SetQuoteCharset(module->Charset);
    }
}

QString TMainForm::ModuleSlideFontName(const TModuleItem &module)
{
    if (module.Greek && !module.FontName.isEmpty())
        return module.FontName;
    return CurrentPluginParams ? CurrentPluginParams->SlideParams.FontParam.QuoteFontName : QString();
}

namespace {

// The chapter rows with the file offsets their items hold.
QList<TChapterLabel> chapterLabels(const QListWidget *chapters)
{
    QList<TChapterLabel> labels;
    for (int row = 0; row < chapters->count(); ++row) {
        const QListWidgetItem *item = chapters->item(row);
        const QVariant offset = item->data(ChapterOffsetRole);
        labels.append({item->text(), offset.isValid() ? offset.toInt() : TChapterLabel::NotFound});
    }
    return labels;
}

} // namespace

bool TMainForm::IndexBookChapters(const QString &bookFile)
{
    QList<TChapterLabel> labels = chapterLabels(LBChapter);
    if (!ModuleReader->IndexBookChapters(bookFile, labels))
        return false;
    for (int row = 0; row < LBChapter->count(); ++row)
        LBChapter->item(row)->setData(ChapterOffsetRole, labels[row].Offset);
    return true;
}

void TMainForm::ReadChapterVerses(const QString &bookFile, QListWidget *list)
{
    QStringList verses;
    if (ModuleReader->ReadChapterVerses(bookFile, chapterLabels(LBChapter), LBChapter->currentRow(), verses))
        list->addItems(verses);
}

void TMainForm::moduleDropped(qsizetype index)
{
    // Its record is freed next and the list shrinks: the index builder, which
    // reads both, may have been woken since the list was built.
    StopIndexThread();
    DropBookRows();
    // The indices keep naming the modules they named; a dropped first module
    // gives way to the one after it, a dropped second one to none, and so
    // does a second one that the first has become.
    const int left = int(BibleModules.Count()) - 1;
    if (ModuleIndex >= 0 && (index < ModuleIndex || ModuleIndex >= left))
        --ModuleIndex;
    if (index == SecondModuleIndex)
        SecondModuleIndex = -1;
    else if (index < SecondModuleIndex)
        --SecondModuleIndex;
    if (SecondModuleIndex == ModuleIndex)
        SecondModuleIndex = -1;
    // The tab goes with its module while the tabs show the Bible modules;
    // the tabs then show the indices, which are right already.
    if (ActivePluginFrame() || index >= CTSBooks->Tabs()->Count())
        return;
    const QSignalBlocker quiet(CTSBooks);
    CTSBooks->Tabs()->Delete(int(index));
    CTSBooks->SetTabIndex(ModuleIndex);
    CTSBooks->SetTabIndexSecond(SecondModuleIndex);
}
