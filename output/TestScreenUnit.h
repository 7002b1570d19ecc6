#pragma once
// The test screen: a borderless blue window with a grid and the program's
// mark in a centred square half its width, shown where an output area lies so
// that the operator sees which monitor or rectangle it is. Its owner (a
// mirror target or the settings dialog) places, shows and frees it.
#include "core/ParamsUnit.h"

#include <QImage>
#include <QWidget>

#include <memory>

class TDIBContainer;
class TDIBImage;

class TTestScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit TTestScreenForm(QWidget *parent = nullptr);

    TDIBContainer *DIBContainer1 = nullptr; // tiles the grid picture
    TDIBImage *DIBImageBlackScreen = nullptr; // the mark

    // The pictures it shows: a 50 x 50 grid tile and the 451 x 451 mark
    // (transparent around it).
    static QImage GridTile();
    static QImage MarkPicture();

public slots:
    void FormCreate() {}
    void FormResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A mirror target of the settings dialog's working list, with the test screen
// that shows where it lies (the settings store's targets have none).
class TMirrorTargetScreen final : public TDoubleMonitor
{
public:
    TMirrorTargetScreen() : m_testScreen(std::make_unique<TTestScreenForm>()) {}
    TTestScreenForm *TestScreen() const { return m_testScreen.get(); }

private:
    std::unique_ptr<TTestScreenForm> m_testScreen;
};
