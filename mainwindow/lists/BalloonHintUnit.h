#pragma once
// The main window's balloon hint: a small bubble with a header, a text and a
// warning icon or a picture, whose stem points at a point of a window; it
// lies on the side of that point its caller asks for and hides itself after
// the time it was given. One balloon serves every caller of the window (the
// quick-input errors, the module names over the module tabs, the hints of
// the style and background buttons); showing it again replaces what it showed.
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class TBalloonHint : public QWidget
{
    Q_OBJECT
public:
    // The icon left of the header.
    enum TBalloonIcon { biNone, biInformation, biWarning, biError };
    // Where the bubble lies from the point its stem touches: the stem at its
    // left or right end, the bubble below (Down) or above (Up) the point.
    enum TAnchorPosition { apLeftDown, apRightDown, apLeftUp, apRightUp };

    // Owned by `owner` (a window); shown as a window of its own.
    explicit TBalloonHint(QWidget *owner);

    // Shows the bubble at `point` of `window` (its own coordinates) for
    // `visibleTime` ms (0: until hidden).
    void ActivateHintPos(QWidget *window, const QPoint &point, const QString &header, const QString &text,
                         int visibleTime, TBalloonIcon icon = biNone, TAnchorPosition anchor = apLeftDown);
    // The same with a picture in place of the icon.
    void ActivateHintPicture(QWidget *window, const QPoint &point, const QString &header, const QString &text,
                             int visibleTime, const QPixmap &picture, TAnchorPosition anchor = apLeftDown);
    // Hides the bubble now; nothing when it is hidden.
    void CancelHint();

    bool Active() const { return isVisible(); }
    QString Header() const { return m_header; }
    QString Text() const { return m_text; }
    TBalloonIcon Icon() const { return m_icon; }
    TAnchorPosition Anchor() const { return m_anchor; }
    // The point the stem touches, in screen coordinates.
    QPoint StemPoint() const { return m_stemPoint; }
    // The time the last showing was given.
    int VisibleTime() const { return m_visibleTime; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void activate(QWidget *window, const QPoint &point, int visibleTime, TAnchorPosition anchor);
    // The bubble's body inside the widget (the stem lies outside it).
    QRect bodyRect() const;
    // The body with its stem, in the widget's coordinates.
    QPainterPath bubblePath() const;
    QPixmap iconPixmap() const;

    QString m_header;
    QString m_text;
    TBalloonIcon m_icon = biNone;
    QPixmap m_picture;
    TAnchorPosition m_anchor = apLeftDown;
    QPoint m_stemPoint;
    int m_visibleTime = 0;
    QTimer m_hideTimer;
};
