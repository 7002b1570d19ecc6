// The file and folder choosers: the program's filter strings, the default
// suffix of a saved file, what the real chooser is set up with and hands
// back, and the answers tests give in its place.
#include "platform/FileDialogUnit.h"

#include "tests/TestSupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileDialog, FilterStringsBecomeEntries)
{
    const QList<FileDialogFilter> modules =
        ParseFileFilter("All support Modules (bibleqt.ini, *.lmm)|bibleqt.ini; *.lmm|BibleQuote Modules "
                        "(bibleqt.ini)|bibleqt.ini|Lumiscript Modules (*.lmm)|*.lmm");
    const QList<FileDialogFilter> expected = {
        {"All support Modules (bibleqt.ini, *.lmm)", {"bibleqt.ini", "*.lmm"}},
        {"BibleQuote Modules (bibleqt.ini)", {"bibleqt.ini"}},
        {"Lumiscript Modules (*.lmm)", {"*.lmm"}},
    };
    EXPECT_EQ(modules, expected);
    // A description without its patterns is dropped; empty patterns too.
    EXPECT_EQ(ParseFileFilter("Plans|*.lplb;;|Dangling"), (QList<FileDialogFilter>{{"Plans", {"*.lplb"}}}));
    EXPECT_TRUE(ParseFileFilter("").isEmpty());
}

TEST(FileDialog, ANameWithoutExtensionTakesTheDefaultSuffix)
{
    const struct
    {
        const char *path, *suffix, *result;
    } cases[] = {
        {"/p/plan", "lplb", "/p/plan.lplb"},
        {"/p/plan", "*.lplb", "/p/plan.lplb"},
        {"/p/plan", ".lplt", "/p/plan.lplt"},
        {"/p/plan.lplb", "lplt", "/p/plan.lplb"},
        {"/p/plan.txt", "lplb", "/p/plan.txt"},
        {"/p.d/plan", "lplb", "/p.d/plan.lplb"},
        {"/p/plan", "", "/p/plan"},
        {"", "lplb", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithDefaultSuffix(c.path, c.suffix), QString(c.result)) << c.path << " " << c.suffix;
}

TEST(FileDialog, TestsAnswerTheChoosersAndSeeWhatWasAsked)
{
    FileDialogRequest request;
    request.title = "Сохранить план";
    request.folder = "/data/plans";
    request.filters = ParseFileFilter("Bible|*.lplb|Text|*.lplt");
    request.filterIndex = 1;
    request.defaultSuffix = "lplt";
    request.confirmOverwrite = false;
    {
        ScopedFileDialogAnswer chooser(QString("/data/plans/sunday"));
        const std::optional<FileDialogAnswer> saved = SaveFileName(request);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->path, "/data/plans/sunday.lplt");
        EXPECT_EQ(saved->filterIndex, 1); // the entry the request selected
        ASSERT_EQ(chooser.shown.size(), 1);
        EXPECT_EQ(chooser.shown[0].mode, FileDialogMode::SaveFile);
        EXPECT_EQ(chooser.shown[0].folder, "/data/plans");
        EXPECT_FALSE(chooser.shown[0].confirmOverwrite);

        // Opening adds no suffix; an answer with '\' comes back with '/'.
        chooser.answer = QString("C:\\plans\\old");
        chooser.filterIndex = 0;
        const std::optional<FileDialogAnswer> opened = OpenFileName(request);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->path, "C:/plans/old");
        EXPECT_EQ(opened->filterIndex, 0);
        EXPECT_EQ(chooser.shown[1].mode, FileDialogMode::OpenFile);

        chooser.answer = QString("/home/u/Pictures");
        EXPECT_EQ(ChooseFolder("Выберите каталог", "/home/u"), "/home/u/Pictures");
        EXPECT_EQ(chooser.shown[2].mode, FileDialogMode::Folder);
        EXPECT_EQ(chooser.shown[2].title, "Выберите каталог");
        EXPECT_EQ(chooser.shown[2].folder, "/home/u");

        chooser.answer = std::nullopt;
        EXPECT_FALSE(OpenFileName(request));
        EXPECT_EQ(ChooseFolder("x", "/"), QString());
        // An empty answer is no choice either.
        chooser.answer = QString();
        EXPECT_FALSE(SaveFileName(request));
    }
    // The recorder is gone: the previous handler (none) is back.
    EXPECT_FALSE(SetFileDialogHandler({}));
}

// The real chooser, driven as the operator drives it.
class RealFileDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("plan.lplt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

TEST_F(RealFileDialog, SavingStartsWithTheRequestedEntryFolderAndSuffix)
{
    FileDialogRequest request;
    request.title = "Сохранить план";
    request.folder = dir.path();
    request.filters = ParseFileFilter("Bible plans|*.lplb|Text plans|*.lplt");
    request.filterIndex = 1;
    request.defaultSuffix = "*.lplt";
    request.confirmOverwrite = false;
    struct
    {
        QStringList filters;
        QString selected, suffix, folder, title;
        bool noConfirm = false, saving = false;
    } seen;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        seen = {dialog->nameFilters(),
                dialog->selectedNameFilter(),
                dialog->defaultSuffix(),
                dialog->directory().absolutePath(),
                dialog->windowTitle(),
                dialog->testOption(QFileDialog::DontConfirmOverwrite),
                dialog->acceptMode() == QFileDialog::AcceptSave};
        dialog->selectFile(dir.filePath("plan"));
        QMetaObject::invokeMethod(dialog, "accept"); // as the chooser's button does
    });
    const std::optional<FileDialogAnswer> answer = SaveFileName(request);
    ASSERT_EQ(seen.filters.size(), 2);
    EXPECT_TRUE(seen.filters[0].startsWith("Bible plans")) << seen.filters[0].toStdString();
    EXPECT_TRUE(seen.selected.startsWith("Text plans")) << seen.selected.toStdString();
    EXPECT_EQ(seen.suffix, "lplt");
    EXPECT_EQ(seen.folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.title, "Сохранить план");
    EXPECT_TRUE(seen.noConfirm);
    EXPECT_TRUE(seen.saving);
    ASSERT_TRUE(answer);
    // The existing file, without a question of the chooser's own.
    EXPECT_EQ(answer->path, dir.filePath("plan.lplt"));
    EXPECT_EQ(answer->filterIndex, 1);
}

TEST_F(RealFileDialog, AFolderIsChosenAndCancellingGivesNothing)
{
    QDir(dir.path()).mkdir("Фоны");
    bool foldersOnly = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        foldersOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->selectFile(dir.filePath("Фоны"));
        QMetaObject::invokeMethod(dialog, "accept"); // as the chooser's button does
    });
    EXPECT_EQ(ChooseFolder("Выберите каталог фоновых рисунков", dir.path()), dir.filePath("Фоны"));
    EXPECT_TRUE(foldersOnly);

    whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    FileDialogRequest request;
    request.folder = dir.path();
    EXPECT_FALSE(OpenFileName(request));
}

// The name box's completion list is a window of its own: it goes when the
// dialog is done, also from a dialog kept for its next use.
TEST(FileDialog, TheCompletionListClosesWithTheDialog)
{
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        CloseCompletionWithDialog(&dialog);
        dialog.show();
        auto *completer = dialog.findChild<QCompleter *>();
        ASSERT_NE(completer, nullptr);
        ASSERT_NE(completer->popup(), nullptr);
        completer->popup()->show();
        ASSERT_TRUE(completer->popup()->isVisible());
        static_cast<QDialog &>(dialog).done(result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(completer->popup()->isVisible()) << result;
    }
}
