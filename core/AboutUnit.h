#pragma once
// The About box: the title picture with the program's description and
// version, the libraries it is built with, and its change history read from
// "history.txt" in the program folder, or "history.<stem>.txt" there in the
// language of that stem.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QLabel;
class TDIBImage;
class TLabel3D;

// Localisable texts ("TextMessages" of the About box), ended by "ENDOFMESSAGES".
extern QStringList AboutTextMessages;
enum TAboutMessage { amHistoryNotFound = 0, amDescription = 1, amBuiltWith = 2, amFonts = 3 };

// The version history the box shows in the language of `stem`: the program
// folder's "history.<stem>.txt" when there is one, else its "history.txt"
// (the built-in Russian one). Letter case of the names does not count.
QString HistoryFilePath(const QString &stem);

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    // Builds and localises the box (its texts recorded and translated, its
    // message table registered); it is not shown.
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    QTabWidget *PCAbout = nullptr;
    TDIBImage *DIBImageCommon = nullptr;
    TLabel3D *Label3D3 = nullptr;  // the program's description
    TLabel3D *L3DCredit = nullptr; // the credit line
    QLabel *DIBFLVers = nullptr;   // "Build: <version> "
    TLabel3D *L3DBeta = nullptr;
    QPlainTextEdit *MDetailed = nullptr;
    QPlainTextEdit *MHistory = nullptr;
    TLabel3D *L3DWeb1 = nullptr;
    TLabel3D *L3DWeb2 = nullptr;
    // The support address of the settings as a mail link; hidden without one.
    TLabel3D *L3DMailTo = nullptr;
    QPushButton *OKButton = nullptr;

public slots:
    void FormCreate();
    void OKButtonClick();
    // A link label shows its underline again when the mouse leaves it (the
    // mouse over it takes the underline away).
    void L3DMailToMouseExit(QLabel *label);
    // The mail link clicked: the user's mail program with the support address.
    void L3DMailToClick();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The About box while it is open, else null.
extern TAboutBox *AboutBox;

// Opens the About box modally into AboutBox and frees it afterwards.
void ShowAboutBox(QWidget *parent = nullptr);
