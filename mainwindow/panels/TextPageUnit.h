#pragma once
// The Text page: its header and body edits with the add and clear buttons,
// and the page's texts as the preview takes them: the header as the
// reference line, the body's lines as the quotation.
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The header with the one blank the reference line ends in.
QString TextPageReference(const QString &header);
// The body's lines ("\n" between them), each trimmed, joined with " | ".
QString TextPageQuote(const QString &body);
// There is something to add to the plan.
bool TextPageHasText(const QString &header, const QString &body);

// The page ("TSText") with its controls under the names the language files
// address them by; the main window binds the operator's handlers to them.
class TTextPage : public QWidget
{
public:
    explicit TTextPage(QWidget *parent = nullptr);

    QLineEdit *ETextHeader = nullptr;
    QPlainTextEdit *MText = nullptr;
    QToolButton *SBAddTextToPlan = nullptr;
    QToolButton *SBClearText = nullptr;

    // The reference line and the quotation of what is typed.
    QString Reference() const;
    QString Quote() const;
    // The add button follows whether there is any text.
    void UpdateAddButton();
    // Header and body set, or emptied, without their change handlers running.
    void Clear();
    void SetTexts(const QString &header, const QString &body);
    void SetHeader(const QString &header);
    void SetBody(const QString &body);
};
