// Damaged containers: cut short at every tenth byte, header bytes and stored
// counts flipped, compressed bytes flipped. Each must be refused with a
// message, the module left as it was (only bytes the reader does not use may
// change unnoticed); none may crash, hang or ask for absurd amounts of memory.
#include "modules/CacheModuleUnit.h"
#include "core/StreamUnit.h"
#include "platform/FileUtils.h"

#include "EngineErrorRecorder.h"
#include "ModuleSamples.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

using ModuleSamples::fillBible;
using ModuleSamples::fillSongbook;

class DamagedContainer : public ::testing::TestWithParam<TModuleKind>
{
protected:
    void SetUp() override
    {
        cache.ErrorHost = &boxes;
        ASSERT_TRUE(dir.isValid());
        GetParam() == mkSongbook ? fillSongbook(original) : fillBible(original);
        QFile ini(dir.filePath("bibleqt.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.close();
        original.Path = file = dir.filePath("module.lmm");
        ASSERT_TRUE(cache.SaveModule(&original));
        ASSERT_TRUE(FileUtils::readWholeFile(file, good));
        locateFields();
    }

    // Offsets and widths of the stored counts outside the compressed body.
    void locateFields()
    {
        QBuffer s;
        s.setData(good);
        s.open(QIODevice::ReadOnly);
        s.seek(72);
        countAt[s.pos()] = 2;
        ReadStreamString(s);
        countAt[s.pos()] = 2;
        ReadStreamString(s);
        countAt[s.pos()] = 4;
        ReadStreamInt(s);
        bodyStart = s.pos();
        bodyEnd = bodyStart + qFromLittleEndian<quint32>(good.constData() + 20);
        if (GetParam() != mkSongbook)
            return;
        s.seek(bodyEnd);
        countAt[s.pos()] = 4;
        const qint32 pictures = ReadStreamInt(s);
        for (qint32 i = 0; i < pictures; ++i) {
            countAt[s.pos()] = 2;
            ReadStreamString(s);
            countAt[s.pos()] = 2;
            ReadStreamString(s);
            s.seek(s.pos() + JpegStreamLength(good, s.pos()));
        }
    }

    // Loads the bytes into a module that holds other content. False: the
    // load was refused, reported once, and the module kept its content.
    bool load(const QByteArray &bytes, const std::string &what)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto target = std::make_unique<TModuleItem>();
        target->Branches->AddNew()->Name = QStringLiteral("untouched");
        target->Path = file;
        const qsizetype before = boxes.errors.size();
        const bool ok = cache.LoadModule(target.get());
        if (ok) {
            EXPECT_EQ(boxes.errors.size(), before) << what;
        } else {
            EXPECT_EQ(boxes.errors.size(), before + 1) << what;
            EXPECT_TRUE(cache.LastResult() == TCacheModule::crDamaged ||
                        cache.LastResult() == TCacheModule::crNotContainer)
                << what;
            EXPECT_EQ(target->Branches->Count(), 1) << what;
            EXPECT_EQ(target->Branches->Get(0)->Name, QStringLiteral("untouched")) << what;
        }
        loaded = std::move(target);
        return ok;
    }

    QTemporaryDir dir;
    TCacheModule cache;
    TModuleItem original;
    std::unique_ptr<TModuleItem> loaded;
    QString file;
    QByteArray good;
    std::map<qsizetype, int> countAt;
    qsizetype bodyStart = 0, bodyEnd = 0;
    // What the reader reports to the window.
    EngineErrorRecorder boxes;
};

} // namespace

TEST_P(DamagedContainer, CutShortAnywhere)
{
    for (qsizetype cut = 0; cut < good.size(); cut += 10) {
        const bool ok = load(good.left(cut), "cut at " + std::to_string(cut));
        // A songbook that ends right after its body is a songbook without pictures.
        if (GetParam() == mkSongbook && cut == bodyEnd) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(loaded->BackImages->Count(), 0);
        } else {
            EXPECT_FALSE(ok) << "cut at " << cut;
        }
    }
    if (GetParam() == mkSongbook) {
        EXPECT_FALSE(load(good.left(bodyEnd + 2), "picture count cut short"));
    }
}

TEST_P(DamagedContainer, FlippedHeaderAndCountBytes)
{
    // Bytes the reader does not use: the zero word after the version, the
    // charset (any value is a charset) and the zero padding.
    auto unused = [](qsizetype i) { return (i >= 18 && i < 20) || i >= 32; };
    std::set<qsizetype> offsets;
    for (qsizetype i = 0; i < 72; ++i)
        offsets.insert(i);
    for (auto [at, width] : countAt)
        for (qsizetype i = at; i < at + width; ++i)
            offsets.insert(i);
    for (qsizetype i : offsets) {
        QByteArray bytes = good;
        bytes[i] = char(bytes[i] ^ 0xFF);
        const std::string what = "byte " + std::to_string(i) + " flipped";
        EXPECT_EQ(load(bytes, what), i < 72 && unused(i)) << what;
    }
}

TEST_P(DamagedContainer, FlippedCompressedBytes)
{
    for (qsizetype i = bodyStart; i < bodyEnd; ++i) {
        QByteArray bytes = good;
        bytes[i] = char(bytes[i] ^ 0xFF);
        EXPECT_FALSE(load(bytes, "body byte " + std::to_string(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, DamagedContainer, ::testing::Values(mkBibleText, mkSongbook),
                         [](const auto &info) { return info.param == mkSongbook ? "Songbook" : "BibleText"; });
