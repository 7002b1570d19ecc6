#pragma once
// The invisible first form of the program. It is created before every other
// window and never shown by the program; closing it ends the event loop. The
// main window closes it as the last step of its own closing.
#include <QWidget>

#include <functional>

class TFirstNullForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFirstNullForm(QWidget *parent = nullptr);
    ~TFirstNullForm() override;

    // Shows the main window when one exists; installed by the main window.
    static inline std::function<void()> showMainForm;

public slots:
    void FormShow();
    void FormCreate() {}
    void FormDestroy() {}

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

extern TFirstNullForm *FirstNullForm;
