#pragma once
// What the image browser's tests share: a browser whose owner answers the
// picture requests from a table of solid-coloured pictures (an index without
// a picture has none), counting the requests and the threads they came on.
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "platform/ThreadUnit.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

class FlowImagesFixture : public ::testing::Test
{
protected:
    static constexpr quint32 Red = 0xFFFF0000;
    static constexpr quint32 Blue = 0xFF0000FF;
    static constexpr quint32 Green = 0xFF00FF00;

    FlowImagesFixture()
    {
        browser.setObjectName(QStringLiteral("DIBFITest"));
        browser.SetOnGetImage([this](TDIBFlowImages *, const QString &, int index, bool,
                                     std::shared_ptr<const TImage32> &dib) {
            ++requests;
            if (!IsGuiThread())
                ++workerRequests;
            // The pictures stay the fixture's.
            const auto it = pictures.find(index);
            if (it != pictures.end())
                dib = std::shared_ptr<const TImage32>(std::shared_ptr<const TImage32>(), &it->second);
        });
    }

    static TImage32 solid(int width, int height, quint32 argb)
    {
        TImage32 picture(width, height);
        picture.Fill(argb);
        return picture;
    }

    static QString fileName(int index) { return QStringLiteral("/pictures/Picture%1.jpg").arg(index); }

    // Items "Picture<i>.jpg", under the browser's lock as an owner adds them.
    void addItems(int count)
    {
        std::lock_guard lock(browser.Lock());
        const int first = int(browser.Items().Count());
        for (int i = first; i < first + count; ++i)
            browser.Items().AddNew(QStringLiteral("Picture%1").arg(i))->FileName = fileName(i);
    }

    void clearItems()
    {
        std::lock_guard lock(browser.Lock());
        browser.Items().Clear();
    }

    // Sets a picture; the repaint thread reads the table under the lock.
    void setPicture(int index, TImage32 picture)
    {
        std::lock_guard lock(browser.Lock());
        pictures[index] = std::move(picture);
    }

    TDIBFlowImagesForm &form() { return *browser.Form(); }

    // The browser goes first: a paint still running reads the rest.
    std::map<int, TImage32> pictures;
    std::atomic<int> requests{0};
    std::atomic<int> workerRequests{0};
    TDIBFlowImages browser;
};
