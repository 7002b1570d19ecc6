#pragma once
// mainwindow/install/: what comes into the program from outside while the
// main window runs: modules dropped on the window and installed, the reading
// of the module folders with what it reports, the host of the word index
// builder, and the fonts the program brings.
//
// The module folder reader the main window owns: what the reading reports
// goes where the operator sees it. The loading's caption and progress reach
// the splash while there is one, and leave as signals for the settings dialog
// and the window; a missing book file reaches the missing-files window; a
// description or book that cannot be opened, or a module that cannot be read,
// is told in a box over the window. A dropped module and a module's font are
// the window's to follow (signals, delivered before the reading goes on).
#include "modules/BibleQtUnit.h"

#include <QObject>
#include <QString>

class QWidget;

class TWindowModuleReader : public QObject, public TBibleQtReader
{
    Q_OBJECT
public:
    // The boxes are parented to `boxParent` (the window; null for none).
    explicit TWindowModuleReader(QWidget *boxParent);

    void ShowLoadingCaption(const QString &moduleName) override;
    void ApplyModuleFont(int index) override;
    // Also the window's, for a module of its catalogue that does not open.
    void ReportModuleNotOpened(const QString &path, const QString &reason) override;

signals:
    // "Загрузка: <module>" while a module is being read.
    void loadingCaptionChanged(const QString &text);
    // Loading of the catalogue begins: the secondary progress bars show.
    void loadingStarted();
    // It ended: the secondary bars hide, the caption clears, the start-up
    // progress advances.
    void loadingFinished();
    // Progress inside one module (books of a folder, branches of a cache).
    void loadingProgressStarted(int total);
    void loadingProgressStepped();
    // A book file a module lists is missing (module title, full path).
    void bookFileMissing(const QString &moduleName, const QString &file);
    // Module `index` leaves the catalogue; its record is freed after this.
    void moduleDropped(qsizetype index);
    // The class list now shows module `index`: the lists take its font.
    void moduleFontChanged(int index);

protected:
    void LoadingStarted() override;
    void LoadingFinished() override;
    void ProgressStart(int total) override;
    void ProgressStep() override;
    void ReportMissingBookFile(const QString &moduleName, const QString &file, TBookFileFault reason) override;
    void ModuleDropped(qsizetype index) override;
    void ReportIniOpenFailed(const QString &iniPath) override;
    void ReportBookOpenFailed(const QString &bookFile, bool indexing) override;
    void ReportLoadBibleIndexError(const QString &message) override;

private:
    QWidget *m_boxParent;
};
