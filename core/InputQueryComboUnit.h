#pragma once
// A small modal question: a prompt and an editable combo box (with a list of
// choices when one is given), OK and Cancel.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class TPanel;

class TInputQueryComboForm : public QDialog
{
    Q_OBJECT
public:
    explicit TInputQueryComboForm(QWidget *parent = nullptr);

    QLabel *LText = nullptr;      // the prompt, as wide and tall as its text
    QComboBox *CBInput = nullptr;
    TPanel *Panel1 = nullptr;     // the button strip at the bottom
    QPushButton *BBOk = nullptr;    // result 1
    QPushButton *BBCancel = nullptr; // result 2

public slots:
    // Fits the window to the prompt and spreads the buttons evenly.
    void FormShow();
    // Escape and the close button answer Cancel (2).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();

    bool m_fitted = false;
};

// Never set: InputQueryCombo makes an instance of its own.
extern TInputQueryComboForm *InputQueryComboForm;

// Where the buttons take their captions from: the main window points this at
// its text table, whose entries InputQueryOkCaption and InputQueryCancelCaption
// hold "Ок" and "Отменить" in the loaded language. While it is null (or the
// table is shorter) the buttons keep their own captions.
extern const QStringList *InputQueryCaptionTable;
constexpr int InputQueryOkCaption = 17;
constexpr int InputQueryCancelCaption = 18;

// Asks with the caption and prompt, starting from `value` and offering the
// items (a copy) when given. True on OK, and `value` then holds the combo
// box's text (empty when nothing was typed); on Cancel `value` is unchanged.
// The hook of InputQueryUnit answers it instead when a test installed one.
bool InputQueryCombo(const QString &caption, const QString &prompt, QString &value,
                     const QStringList *items = nullptr);
