#pragma once
// The part editor: one song part's name, text and alignment, edited in a
// dialog above the main window's preview, which follows every change. It
// offers the part names of SongPartLabels ("Куплет", "Припев", ...) and
// registers that table with the language engine.
#include "plugins/SongLegendUnit.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TPluginFrame;

// The editor's memo: whatever way text is pasted or dropped into it (keys,
// context menu, middle click, dragging), the TABs in it are dropped.
class TPartMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

class TSongEditChunkForm : public QDialog
{
    Q_OBJECT
public:
    // The owner frame's preview shows the part while the dialog is open.
    explicit TSongEditChunkForm(TPluginFrame *owner);
    ~TSongEditChunkForm() override;

    QLabel *Label1 = nullptr, *LSongName = nullptr, *Label2 = nullptr, *Label6 = nullptr;
    QComboBox *CBName = nullptr;
    QWidget *TBTextEdit = nullptr;
    // Tags 0, 1, 3, 2 (the part's Align), in this order at the head of TBTextEdit.
    QToolButton *TBAlignDefault = nullptr, *TBAlignLeft = nullptr, *TBAlignCenter = nullptr,
                *TBAlignRight = nullptr;
    QToolButton *TBFormat = nullptr, *TBUnformat = nullptr;
    QMenu *PMTextFormat = nullptr;
    QAction *NFormatByLiters = nullptr, *NFormatByOptimalSize = nullptr;
    TPartMemo *MBody = nullptr;
    QPushButton *BBSave = nullptr, *BBCancel = nullptr;
    QAction *ActionCtrlF12 = nullptr;

    // Ready for a new part: the first label, the default alignment, no text,
    // OK disabled.
    void Reset();
    // The dialog's texts and the part-label table in the current language.
    void LoadChunkLabels();
    // The same after a language switch, the name box's labels and the
    // format menu's items with them.
    void LocalizeTexts();
    // The memo's lines joined by " | " on the preview's first page.
    void RefreshPreview();
    // The Tag of the first pressed alignment button (0 when none is).
    int Align() const;
    // The alignment button of that Tag pressed (no handler runs).
    void SetAlign(int align);
    // The memo's text as "\n" lines; the stored form of a part's text is set
    // and read by the songs page with PartTextForEditor/PartTextFromEditor.
    QString Text() const;

    void FormShow();
    void FormHide();
    void CBNameChange();
    void CBNameCloseUp();
    void CBNameDropDown();
    void MBodyChange();
    void TBAlignClick(QToolButton *button);
    // The formatting commands; their work comes with the part formatting.
    void NFormatByLitersClick();
    void NFormatByOptimalSizeClick();
    void TBUnformatClick();
    void BBSaveClick();
    void BBCancelClick();
    void ActionCtrlF12Execute();

    // Esc and the close button: Cancel (result 2).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The memo's keys: false when the key is swallowed.
    bool MBodyKeyDown(QKeyEvent *event);
    void MBodyKeyUp(QKeyEvent *event);
    // Refills the name box from the label table, keeping its typed text.
    void fillNameBox();
    // The OK button enabled while the memo or the name box holds text.
    void updateSaveButton();
    // The memo takes the text (any line ends) as if typed: OK rule, scroll
    // bars and preview follow.
    void setMemoText(const QString &text);

    TPluginFrame *m_owner;
    bool m_ctrlDown = false;
};

// A flat button of a songs tool bar showing its glyph, without focus, added
// to the bar's layout.
QToolButton *PartBarButton(QWidget *bar, const char *name, const QString &glyph, const QString &hint = QString());

// The four alignment buttons of a part bar, added to the bar's layout:
// TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight with Tags 0, 1, 3,
// 2 (the part's Align), checkable, one pressed at a time.
std::array<QToolButton *, 4> AddAlignButtons(QWidget *bar);

// Where the editor stands over the preview panel whose screen origin is
// `origin`: its bottom on the panel's top (top 0 at the least), centred on a
// 320-pixel-wide column 12 pixels into the panel, pulled back left when it
// would pass the right edge of the work area.
QPoint PartEditorPosition(const QPoint &origin, const QSize &size, const QRect &workArea);
