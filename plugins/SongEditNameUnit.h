#pragma once
// The attributes dialog of a song (title, alternative title, music, words,
// date, note, key) or of a songbook (name, short name, copyright, date, note,
// charset). It only shows the fields and decides what may be edited; the
// songs page fills them and reads them back on result 1.
#include <QDateTimeEdit>
#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The dialog's message tables, ended by "ENDOFMESSAGES".
extern QStringList SongEditNameTextMessages;
extern QStringList SongEditNameErrorMessages;

enum TSongEditNameMessage : int {
    enEditCaption = 0,  // "Редактирование атрибутов"
    enSong = 1,         // "песни"
    enSongbook = 2,     // "сборника"
    enTitle = 3,        // "&Заголовок:"
    enName = 4,         // "&Название:"
    enMusic = 5,        // "&Музыка:"
    enShortName = 6,    // "&Коротк.Назв.:"
    enWords = 7,        // "&Слова:"
    enCopyright = 8,    // "&CopyRight:"
    enViewCaption = 9,  // "Просмотр атрибутов"
};

// The date picker: it keeps its value while it shows no date (the date box
// of the dialog cleared).
class TDatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    using QDateTimeEdit::QDateTimeEdit;
    void SetShowDate(bool show);
    bool ShowsDate() const { return m_show; }
    // The text the picker shows.
    QString Text() const;

protected:
    QString textFromDateTime(const QDateTime &value) const override;

private:
    bool m_show = true;
};

// SetMode's kinds.
enum TSongEditNameKind : int { enkSong = 0, enkSongbook = 1 };

class TSongEditNameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSongEditNameForm(QWidget *parent = nullptr);
    ~TSongEditNameForm() override;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *ETitle = nullptr, *EAltTitle = nullptr, *EComposer = nullptr, *EPoet = nullptr, *ETune = nullptr;
    QCheckBox *CBDate = nullptr;
    TDatePicker *DTPDate = nullptr;
    QPlainTextEdit *MNote = nullptr;
    // Page 0 "Song" (the key), page 1 "Module" (the charset).
    QStackedWidget *NExt = nullptr;
    QComboBox *CBCharSet = nullptr;
    QPushButton *BBSave = nullptr, *BBCancel = nullptr, *BBClose = nullptr;
    QAction *ActionCtrlF12 = nullptr;

    // kind enkSong or enkSongbook (other kinds keep caption, labels and
    // page); editable or read-only.
    void SetMode(int kind, bool editable);
    // The box ticked shows the picker's date, cleared shows none.
    void CBDateClick();
    void ETitleChange();
    void BBSaveClick();
    void BBCancelClick();
    void ActionCtrlF12Execute();
    void FormShow();
    void FormHide();

    // Esc: Cancel while editing, the one close button (result 1) read-only.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void localizeMessages();
    bool m_placed = false;
};
