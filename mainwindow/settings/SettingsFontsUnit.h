#pragma once
// The page "&Шрифты" of the settings dialog: the fonts of the display style
// of the mode whose page is shown (quotation and reference families, their
// bold, italic and underline switches, the quotation's line interval) with two previews
// drawn by the slides' text element, and its steps in the dialog's
// construction, loading and OK.
#include "mainwindow/settings/SettingsUnit.h"
#include "output/FontUnit.h"

#include <QFontComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QSlider;
class QToolButton;
class TDIBImagesText;

// The line interval on the track bar: positions 0 to 50 stand for 0.70 to
// 1.20 in steps of 0.01. A stored interval outside that range goes to the
// nearer end.
int LineIntervalPosition(float interval);
double LineIntervalOfPosition(int position);
// "0,80": two decimals, with the decimal sign given (the stored form's ','
// unless the interface shows another).
QString LineIntervalText(int position, QChar decimalPoint = QLatin1Char(','));

// The families a font box offers: Qt's and fontconfig's, each once (letter
// case ignored, the first spelling kept), sorted without regard to case.
QStringList OfferedFontFamilies(const QStringList &qtFamilies, const QStringList &fontconfigFamilies);

// A font box: the families it is given, each drawn in its own face, and
// whatever family it is told to select (one the computer lacks is added).
class TFontComboBox : public QFontComboBox
{
public:
    explicit TFontComboBox(QWidget *parent = nullptr);

    void SetFamilies(const QStringList &families);
    void SelectFamily(const QString &family);
    QString Family() const { return currentText(); }
    QStringList Families() const;

    // The drop-down closed.
    std::function<void()> OnCloseUp;

    void hidePopup() override;

protected:
    bool event(QEvent *event) override;
};

// A white panel showing a text element (the previews of the page).
class TTextPreview : public QWidget
{
public:
    explicit TTextPreview(QWidget *parent = nullptr);
    ~TTextPreview() override;

    TDIBImagesText &Element() { return *m_element; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<TDIBImagesText> m_element;
};

class TSettingsFonts : public TSettingsPage
{
public:
    explicit TSettingsFonts(TSettingsForm &form);

    // --- controls ----------------------------------------------------------------
    QGroupBox *GBQuoteFont = nullptr; // "&Шрифт Цитаты"
    TFontComboBox *JvFontCBQuote = nullptr;
    QToolButton *JvgSBQuoteBold = nullptr;
    QToolButton *JvgSBQuoteItalic = nullptr;
    QToolButton *JvgSBQuoteUnderline = nullptr;
    QLabel *LLineInterval = nullptr;
    QSlider *TBLineInterval = nullptr;
    QLabel *STLineInterval = nullptr;
    QGroupBox *GBReferFont = nullptr; // "&Шрифт Ссылки"
    TFontComboBox *JvFontCBRef = nullptr;
    QToolButton *JvgSBRefBold = nullptr;
    QToolButton *JvgSBRefItalic = nullptr;
    QToolButton *JvgSBRefUnderline = nullptr;
    TTextPreview *DIBITPrevQuote = nullptr;
    TTextPreview *DIBITPrevRef = nullptr;

    // --- the dialog's steps ----------------------------------------------------
    // Construction: the quotation preview shows the preview text split at
    // blanks into lines, the reference preview the text on one line.
    void SetPreviewTexts();
    // Loading: families, switches and line interval of the style of the
    // page shown (the Bible style before there is one).
    void Load();
    // OK: the fonts into that style alone; the other modes keep theirs, as
    // the settings file keeps them for the next start.
    void Store();

    // --- handlers ----------------------------------------------------------------
    // A click flipped the button's frame: the preview it belongs to takes or
    // loses the style bit.
    void JvgSBBoldClick(QToolButton *sender);
    void JvgSBItalicClick(QToolButton *sender);
    void JvgSBUnderlineClick(QToolButton *sender);
    void ToggleStyleButton(QToolButton *button, TFontStyle bit);
    void TBLineIntervalChange();
    // A family previewed in a box's drop-down shows in its preview at once.
    void JvFontCBQuoteDrawPreviewEvent(const QString &family);
    void JvFontCBRefDrawPreviewEvent(const QString &family);

private:
    TTextPreview *previewOf(const QToolButton *button) const;
    void setPreviewFamily(TTextPreview *preview, const QString &family);
    void loadSwitches(TTextPreview *preview, const QList<std::pair<QToolButton *, bool>> &switches);
};
