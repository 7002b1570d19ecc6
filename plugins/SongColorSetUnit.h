#pragma once
// The part colour legend dialog: for each part kind its colour and its
// alternative names, edited directly in the songs page's legend; OK writes the
// legend to the settings file, any other way of closing reads it back.
#include <QDialog>
#include <QStringList>

#include "core/ColorUnit.h"

class QLabel;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TNavListBox;
class TSongsPluginFrame;

// The dialog's message table, ended by "ENDOFMESSAGES".
extern QStringList SongColorsetTextMessages;

enum TSongColorsetMessage : int {
    cmAddCaption = 0,    // "Добавление альт. названия"
    cmAltPrompt = 1,     // "Введите альтернативное название"
    cmEditCaption = 2,   // "Изменение альт. названия"
    cmAltNameError = 3,  // "Ошибка в альтернативном названии"
};

class TSongColorsetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSongColorsetForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    // One row per part kind: its name and its alternative names.
    QTreeWidget *LVChunks = nullptr;
    // Two rows per kind (its name, an empty row) drawn in the kind's colour.
    TNavListBox *LBExamples = nullptr;
    // The selected kind's alternative names.
    TNavListBox *LBAlt = nullptr;
    QToolButton *PngSBAdd = nullptr, *PngSBRem = nullptr, *PngSBEdit = nullptr;
    QToolButton *SBChunkColor = nullptr;
    QPushButton *BBOk = nullptr;
    QPushButton *BBCancel = nullptr;

    // The songs page whose legend is edited; set before the dialog is shown.
    TSongsPluginFrame *FFrame = nullptr;
    // The selected kind's legend entry (-1 none) and colour (white without one).
    int FEntry = -1;
    TColor FColor = clWhite;
    // Closed by OK: the legend is kept.
    bool FOk = false;

    void FormCreate();
    void FormShow();
    void FormClose();
    void LVChunksChange(int row);
    void LBExamplesDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int row);
    void LBExamplesClick();
    void LBExamplesDblClick();
    void LBAltClick();
    void LBAltDblClick();
    void PngSBAddClick();
    void PngSBRemClick();
    void PngSBEditClick();
    void SBChunkColorClick();
    void BBOkClick();
    void BBCancelClick();

    // Result 1 on OK, 2 for every other way (Esc and the close button too).
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The kind of the selected row ("" with none).
    QString selectedKind() const;
    // The legend entry of the selected kind, made (white) when it has none.
    QStringList &selectedEntry();
    // An alternative name asked until it holds no blank and is not empty;
    // false when the question was cancelled.
    bool askAltName(const QString &caption, QString &value);
    void fillAltNames(int selectRow);
    // Every row's second column from the legend.
    void fillAltColumn();
    // After the selected kind's names changed: the name index, the names
    // with that row selected (or the last), the buttons, the second column
    // and the examples.
    void altNamesChanged(int selectRow);
    bool m_shown = false;
};

// The dialog while NSongColorSet has it open, else null.
extern TSongColorsetForm *SongColorsetForm;
