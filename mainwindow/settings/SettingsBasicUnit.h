#pragma once
// The settings of the pages "&Основные" and "Дополнительные" that are not
// monitors: slide buttons, focus after a show, page filling, animation rate,
// fade times, verse numbers, thumbnails, the active-field colour and the text
// after the last song part; with the key filters of the number fields and
// their steps in the dialog's construction, loading and OK.
#include "core/ColorUnit.h"
#include "mainwindow/settings/SettingsUnit.h"

#include <QChar>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class TRadioGroup;

// What OK stores for the text of a number field. The fill threshold: the
// number, 0 when the text is none. The animation rate: 30 when the text is
// no number, and for 0 too (the output timers divide by it); above 1000
// it is 1000 (HeldAnimTimerFreq). The crossfade
// time: 100 when no number, 0 stored as 1. The hiding time: 100 when no
// number, 0 kept.
int PercentFillingValue(const QString &text);
int AnimTimerFreqValue(const QString &text);
int CrossfadeTimeValue(const QString &text);
int HideSlideTimeValue(const QString &text);
// A change of the fill threshold or the animation rate to this text is taken
// back: it reads as a number above 100.
bool ExceedsHundred(const QString &text);

class TSettingsBasic : public TSettingsPage
{
public:
    // Makes the controls on both pages, in columns the dialog lays out
    // beside the monitor groups.
    explicit TSettingsBasic(TSettingsForm &form);

    // TSBasic.
    TRadioGroup *RGButAction = nullptr;
    QLabel *LForeground = nullptr;
    TRadioGroup *RGForeground = nullptr;
    QLabel *LPercFill = nullptr;
    QLineEdit *EPercFill = nullptr;
    QLabel *LPercFillUnit = nullptr;
    QLabel *LAnimFreq = nullptr;
    QLineEdit *EAnimFreq = nullptr;
    QLabel *LAnimFreqUnit = nullptr;
    // TabSheet1.
    QLabel *LCrossfadeTime = nullptr;
    QLineEdit *ECrossfadeTime = nullptr;
    QLabel *LCrossfadeTimeUnit = nullptr;
    QLabel *LHideSlideTime = nullptr;
    QLineEdit *EHideSlideTime = nullptr;
    QLabel *LHideSlideTimeUnit = nullptr;
    QGroupBox *GBVersNum = nullptr;
    QCheckBox *CBShowVersNum = nullptr;
    QCheckBox *CBShowExtQuoteVersNum = nullptr;
    QCheckBox *CBSeparatorTenVerses = nullptr;
    TRadioGroup *RGThumbsMode = nullptr;
    QLabel *LActiveFieldColor = nullptr;
    // Its property "Tag" holds the colour (0x00BBGGRR).
    QToolButton *SBActiveFieldColor = nullptr;
    QLabel *LSongsEndChunkPostText = nullptr;
    QLineEdit *ESongsEndChunkPostText = nullptr;
    // Never shown.
    QCheckBox *CBLoadAllBooks = nullptr;

    // Their places: TSBasic's column beside the output monitor group;
    // TabSheet1's column, and the one under the mirror group.
    QVBoxLayout *MainColumn = nullptr;
    QVBoxLayout *ExtraColumn = nullptr;
    QVBoxLayout *ExtraSideColumn = nullptr;

    // The value of the fill threshold and of the animation rate before the
    // last key, and the last accepted animation rate.
    int FPercentBeforeKey = 0;
    int FAnimFreqBeforeKey = 0;
    int FAnimFreq = 0;

    // Construction: the colour swatch of the active input field.
    void PaintActiveFieldColor();
    // Loading, at their places: the slide buttons' reaction; focus, page
    // filling, animation rate, fade times and verse numbers; the ten-verse
    // separator of the Bible style; the all-books switch; the song end text
    // and the thumbnail mode.
    void LoadButtonAction();
    void LoadOutputSettings();
    void LoadSeparatorTenVerses();
    void LoadAllBooksSwitch();
    void LoadSongEndAndThumbs();
    // OK, at their places: the slide buttons and the all-books switch; the
    // focus after a show; page filling, animation rate (given to the live
    // window too), verse numbers, fade times and the song end text; the
    // thumbnail mode; the active-field colour and the Bible style's
    // ten-verse separator.
    void StoreButtonAction();
    void StoreForeground();
    void StoreOutputSettings();
    void StoreThumbsMode();
    void StoreColorAndSeparator();

    // The field handlers; a key becomes null when it is not taken.
    void EPercFillKeyPress(QChar &key);
    void EPercFillChange();
    void EAnimFreqKeyPress(QChar &key);
    void EAnimFreqChange();
    void ECrossfadeTimeKeyPress(QChar &key);
    void EHideSlideTimeKeyPress(QChar &key);
    // The colour chooser, starting from the swatch's colour.
    void SBActiveFieldColorClick();

    TColor ActiveFieldColor() const;

protected:
    // The number fields' keys go to their key handlers first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setActiveFieldColor(TColor color);
};
