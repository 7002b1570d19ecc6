#pragma once
// The template designer on a temporary data folder, for the tests of its
// dialog and of its panels: a settings store with the Bible style, the main
// window's stand-in, answered message boxes and template names, and
// templates written as the designer would save them.
#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

// Answers the message boxes in turn (then `fallback`) and keeps them.
class Boxes
{
public:
    Boxes()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            shown.append(request);
            return answers.isEmpty() ? fallback : answers.takeFirst();
        });
    }
    ~Boxes() { SetMessageBoxHandler(std::move(m_previous)); }
    QStringList texts() const
    {
        QStringList list;
        for (const MessageBoxRequest &r : shown)
            list << r.text;
        return list;
    }

    QList<MessageBoxRequest> shown;
    QList<int> answers;
    int fallback = mrNo;

private:
    MessageBoxHandler m_previous;
};

// A picture object showing a file of the template's folder.
struct Picture
{
    QString file;
    QRgb colour = 0;
};

class Designer : public LocalizeEngineTest
{
protected:
    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        ASSERT_TRUE(loadTestFonts());
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(800, 600));
        Params = params.get();
        TPluginParams *bible = params->AddPluginParams(BibleModeName);
        bible->SlideParams = defaultSlideStyle();
        bible->DefaultScheme = "Default";
        CurrentPluginParams = bible;
        QDir().mkpath(templates());
    }

    void TearDown() override
    {
        form.reset();
        CurrentPluginParams = nullptr;
        Params = nullptr;
        params.reset();
        LocalizeEngineTest::TearDown();
    }

    QString templates() const { return DataFolder + "Templates"; }
    QString file(const QString &name) const { return templates() + "/" + name + ".sch"; }

    // A template of these objects, as the designer would save it.
    void writeTemplate(const QString &name, const QList<ObjectPlace> &objects, const Picture &picture = {})
    {
        TOutScreenSurface s;
        setUpStyle(s);
        for (const ObjectPlace &place : objects) {
            TOutScrObjCoord *obj = addObject(s, place);
            if (place.type == sotImage)
                obj->Params1().Image = obj->Params2().Image = picture.file;
        }
        s.SaveScheme(name);
        if (!picture.file.isEmpty()) {
            QDir().mkpath(templates() + "/" + name);
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(picture.colour);
            ASSERT_TRUE(image.save(templates() + "/" + name + "/" + picture.file));
        }
    }

    // The sample: a quotation, the common reference, a next-page arrow and a
    // picture, bottom to top.
    void writeDefault()
    {
        writeTemplate("Default",
                      {{sotQuote1, 0, 3, 94, 70, 2}, {sotReferCommon, 6, 3, 67, 10, 5}, {sotNextPage, -1.5f, 6, 0, 16, 5},
                       {sotImage, 60, 60, 20, 20}},
                      {"p.png", 0xFF00FF00});
    }

    // The designer, shown so that its list acts on the user's choices.
    void open(bool show = true)
    {
        form = std::make_unique<TSlideConstructorForm>();
        form->AskTemplateName = [this](const QString &caption, const QString &, QString &name) {
            askedCaptions << caption;
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
        // The colour and file dialogs answer from the lists, never shown.
        form->AskColor = [this](TColor &color) {
            askedColors << color;
            if (colors.isEmpty())
                return false;
            color = colors.takeFirst();
            return true;
        };
        form->AskPictureFiles = [this](const QString &title) {
            askedFileTitles << title;
            return pictureFiles.isEmpty() ? QStringList() : pictureFiles.takeFirst();
        };
        if (show) {
            form->show();
            QCoreApplication::processEvents();
        }
    }

    TListObj &objects() { return form->Canvas->Objects(); }
    QStringList rowTypes() const
    {
        QStringList list;
        for (int row = 0; row < form->LVObjects->topLevelItemCount(); ++row)
            list << form->LVObjects->topLevelItem(row)->text(1);
        return list;
    }
    QStringList templateNames() const
    {
        QStringList list;
        for (int i = 0; i < form->JvCBSheme->count(); ++i)
            list << form->JvCBSheme->itemText(i);
        return list;
    }
    void clickRow(int row)
    {
        form->LVObjects->setCurrentItem(form->LVObjects->topLevelItem(row));
    }
    QByteArray bytes(const QString &path) const
    {
        QByteArray data;
        FileUtils::readWholeFile(path, data);
        return data;
    }

    std::unique_ptr<TParams> params;
    ScopedHost host;
    Boxes boxes;
    std::unique_ptr<TSlideConstructorForm> form;
    QStringList names;
    QStringList askedCaptions;
    QList<TColor> colors, askedColors;
    QList<QStringList> pictureFiles;
    QStringList askedFileTitles;
};
