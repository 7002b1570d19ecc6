#pragma once
// The dialog that copies songs from a songbook file into one of the songs
// page's songbooks: the destination and the ticked songs are picked here, the
// page does the copying on result 1.
#include "core/ClassesListUnit.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TModuleItem;
class TSongsPluginFrame;

class TImportSongsDialogForm : public QDialog
{
    Q_OBJECT
public:
    // modules: the page's songbooks, listed as destinations (none for the
    // translation editor's copy).
    explicit TImportSongsDialogForm(TClassesList<TModuleItem> *modules = nullptr, TSongsPluginFrame *owner = nullptr,
                                    QWidget *parent = nullptr);
    ~TImportSongsDialogForm() override;

    QFrame *JvGradient2 = nullptr;
    QLabel *Label4 = nullptr, *LModuleName = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox *CBDestModule = nullptr;
    QListWidget *CLBImportedSongs = nullptr;
    QToolButton *PngSBSelAll = nullptr, *PngSBSelNone = nullptr, *PngSBSearchNext = nullptr,
                *PngSBSearchPrev = nullptr;
    QLineEdit *ESearchSong = nullptr;
    QPushButton *PngBBOk = nullptr, *PngBBCancel = nullptr;

    // The songbook the songs come from, read from its file by the page.
    TModuleItem *Source() const { return m_source.get(); }
    // One row per song of the source, "<position> - <title>"; the header
    // names the source.
    void FillSongs();
    // The source positions of the ticked rows, in row order.
    QList<int> CheckedSongs() const;

    void FormShow();
    void PngSBSelAllClick();
    void PngSBSelNoneClick();
    void CLBImportedSongsClickCheck();
    void ESearchSongChange();
    void PngSBSearchNextClick();
    void PngSBSearchPrevClick();
    // The control under the mouse, which the wheel works on (null: none).
    void MouseEnter(QWidget *control);
    void MouseLeave(QWidget *control);
    void FormMouseWheelUp();
    void FormMouseWheelDown();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The first row from `from` on (step 1 down, -1 up) whose text holds the
    // search text; -1 for none or an empty search text.
    int findRow(int from, int step) const;
    void selectRow(int row);
    void setAllChecked(bool checked);
    void wheel(int step);

    TClassesList<TModuleItem> *m_modules;
    TSongsPluginFrame *m_owner;
    std::unique_ptr<TModuleItem> m_source;
    int m_checkedCount = 0;
    QWidget *m_wheelControl = nullptr;
    bool m_placed = false;
};

// The dialog while it is open; null otherwise.
extern TImportSongsDialogForm *ImportSongsDialogForm;
