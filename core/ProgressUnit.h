#pragma once
// The shared progress window: a bar and a cancel button whose click sets the
// window's cancel flag. A caller makes it into ProgressForm, sets the bar,
// shows it, advances the bar per step (polling Cancelled where it offers
// cancelling) and frees it; ProgressForm is null whenever it does not exist.
#include <QDialog>

class QProgressBar;
class QPushButton;
class TPanel;

class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);
    ~TProgressForm() override;

    TPanel *Panel1 = nullptr;
    QProgressBar *PBIndex = nullptr;
    QPushButton *BBreak = nullptr;

    // False from each showing until the cancel button is clicked.
    bool Cancelled = false;

    // For work that cannot be cancelled: the button goes and the window ends
    // where the button began.
    void HideBreakButton();
    // The bar advances by one and is repainted; while the button is offered,
    // waiting events are handled (so that its click arrives). False once cancelled.
    bool Step();

public slots:
    void FormShow();
    void BBreakClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TProgressForm *ProgressForm;
