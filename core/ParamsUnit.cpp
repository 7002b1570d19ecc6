#include "core/ParamsUnit.h"

#include "core/FoldersUnit.h"
#include "platform/DelimitedText.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MonitorsUnit.h"
#include "platform/NumberFormat.h"

#include <QDir>
#include <QVariant>

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>

TParams *Params = nullptr;
TPluginParams *CurrentPluginParams = nullptr;

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kOutScreen = QStringLiteral("OutScreen");
const QString kBiblePath = QStringLiteral("BiblePath");
const QString kPicturePath = QStringLiteral("PicturePath");
const QString kHotKeys = QStringLiteral("HotKeys");

const QChar kQuote(u'"');

template <class... Handlers>
struct TOverloaded : Handlers...
{
    using Handlers::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments yet
// (clang before 17, which builds the fuzz targets).
template <class... Handlers>
TOverloaded(Handlers...) -> TOverloaded<Handlers...>;

} // namespace

// --- TPathList ---

void TPathList::check(qsizetype index) const
{
    if (index < 0 || index >= m_entries.size())
        throw EListError::outOfBounds(index);
}

const QString &TPathList::Strings(qsizetype index) const
{
    check(index);
    return m_entries[index].path;
}

void TPathList::SetString(qsizetype index, const QString &path)
{
    check(index);
    m_entries[index].path = path;
}

bool TPathList::Flag(qsizetype index) const
{
    check(index);
    return m_entries[index].flag;
}

void TPathList::SetFlag(qsizetype index, bool flag)
{
    check(index);
    m_entries[index].flag = flag;
}

qsizetype TPathList::Add(const QString &path, bool flag)
{
    m_entries.append(Entry{path, flag});
    return m_entries.size() - 1;
}

void TPathList::Insert(qsizetype index, const QString &path, bool flag)
{
    if (index < 0 || index > m_entries.size())
        throw EListError::outOfBounds(index);
    m_entries.insert(index, Entry{path, flag});
}

void TPathList::Delete(qsizetype index)
{
    check(index);
    m_entries.removeAt(index);
}

void TPathList::Exchange(qsizetype a, qsizetype b)
{
    check(a);
    check(b);
    std::swap(m_entries[a], m_entries[b]);
}

qsizetype TPathList::IndexOf(const QString &path) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].path.compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- TPluginParams ---

std::shared_ptr<TAnimScheme> (*TPluginParams::CreateScheme)() = nullptr;

// The keys of a style's section, as the main store's own keys below: a row
// per key, read by Load, each writer writing its rows in the order of its
// own column (0: that writer leaves the key alone). The end of a style
// writes its background, then its style, then the rows of the End column.
namespace {

// Where a style keeps a value: in itself, in its slide parameters or in
// their fonts.
using TStyleField = std::variant<bool TPluginParams::*, int TPluginParams::*, QString TPluginParams::*,
                                 bool TSlideParams::*, int TSlideParams::*, TColor TSlideParams::*,
                                 bool TFontParam::*, float TFontParam::*, QString TFontParam::*>;

struct TStyleKey
{
    const char *Key;
    TStyleField Field;
    QVariant Default;
    // A number in memory that the file holds as a switch: any non-zero value is written as 1.
    bool WrittenAsSwitch = false;
    int StyleAt = 0;
    int FontsAt = 0;
    int BackgroundAt = 0;
    int EndAt = 0;
};

template <class T>
T &fieldOf(TPluginParams &style, T TPluginParams::*field)
{
    return style.*field;
}

template <class T>
T &fieldOf(TPluginParams &style, T TSlideParams::*field)
{
    return style.SlideParams.*field;
}

template <class T>
T &fieldOf(TPluginParams &style, T TFontParam::*field)
{
    return style.SlideParams.FontParam.*field;
}

const std::vector<TStyleKey> &styleKeys()
{
    using P = TPluginParams;
    using S = TSlideParams;
    using F = TFontParam;
    // Never destroyed: a store kept in a static (a program's or a test's)
    // writes its styles as it ends, which may be after this table's own end
    // if it were an ordinary static made on the store's first load.
    static const std::vector<TStyleKey> &keys = *new std::vector<TStyleKey>{
        // key                          field                          default     switch Style Fonts Backgr End
        {"textcolor",                   &S::textcolor,                 0xFFFFFF,   false, 1},
        {"refercolor",                  &S::refercolor,                0xAFFFCF,   false, 2},
        {"outlinecolor",                &S::outlinecolor,              0xFF0000,   false, 3},
        {"shadowcolor",                 &S::shadowcolor,               0x000000,   false, 4},
        // Older files spell it "Outlineenable"; names match without regard to case.
        {"outlineenable",               &S::outlineenable,             true,       false, 5},
        {"shadowenable",                &S::shadowenable,              true,       false, 6},
        {"defmoduletabindex",           &P::defmoduletabindex,         0,          false, 0,    0,    0,     2},
        {"defmoduletabindexsecond",     &P::defmoduletabindexsecond,   -1,         false, 0,    0,    0,     3},
        {"DefaultScheme",               &P::DefaultScheme,             QStringLiteral("Default"), false, 11},
        {"BackgrFileName",              &P::BackgrFileName,            QString(),  false, 0,    0,    1},
        {"fontminsize",                 &S::fontminsize,               10,         false, 12},
        {"fontmaxsize",                 &S::fontmaxsize,               15,         false, 13},
        {"QuoteFontName",               &F::QuoteFontName,             QStringLiteral("Arial"), false, 0, 1},
        {"ReferFontName",               &F::ReferFontName,             QStringLiteral("Corvella"), false, 0, 2},
        {"QuoteBold",                   &F::QuoteBold,                 true,       false, 0,    3},
        {"QuoteItalic",                 &F::QuoteItalic,               false,      false, 0,    4},
        {"QuoteUnderline",              &F::QuoteUnderline,            false,      false, 0,    5},
        {"ReferBold",                   &F::ReferBold,                 false,      false, 0,    6},
        {"ReferItalic",                 &F::ReferItalic,               false,      false, 0,    7},
        {"ReferUnderline",              &F::ReferUnderline,            true,       false, 0,    8},
        {"QuoteLineInterval",           &F::QuoteLineInterval,         1.0f,       false, 0,    9},
        {"QuoteOutLineWidth",           &F::QuoteOutLineWidth,         1.0f,       false, 7},
        {"ShadowOffset",                &F::ShadowOffset,              0.0f,       false, 8},
        {"ShadowBlur",                  &F::ShadowBlur,                0.0f,       false, 9},
        {"ShadowOpacity",               &F::ShadowOpacity,             0.0f,       false, 10},
        {"PageSubDivide",               &P::PageSubDivide,             true,       false, 14},
        {"VersSubDivide",               &P::VersSubDivide,             true,       false, 15},
        {"LinkPreviewAndSlide",         &P::LinkPreviewAndSlide,       false,      false, 16},
        {"WordWrap",                    &P::WordWrap,                  true,       false, 17},
        {"TranslNameLen",               &P::TranslNameLen,             0,          false, 0,    0,    0,     1},
        {"LinesStyle",                  &P::LinesStyle,                0,          true,  18},
        {"List1Height",                 &P::List1Height,               0,          false, 0,    0,    0,     4},
        {"List1Width",                  &P::List1Width,                0,          false, 0,    0,    0,     5},
        {"List2Width",                  &P::List2Width,                0,          false, 0,    0,    0,     6},
        {"List3Width",                  &P::List3Width,                0,          false, 0,    0,    0,     7},
        {"SlideBackGroundAspectRatio",  &P::SlideBackGroundAspectRatio, false,     false, 0,    0,    0,     8},
        {"SeparatorTenLine",            &P::SeparatorTenLine,          true,       false, 0,    10},
        {"WhiteGrayGrid",               &P::WhiteGrayGrid,             true,       false, 19},
    };
    return keys;
}

void readStyleKey(TPluginParams &style, const TStyleKey &k)
{
    const TMemIniFile &ini = *style.Ini;
    const QString &s = style.Section;
    const QString key = QLatin1String(k.Key);
    std::visit(
        [&](auto field) {
            auto &value = fieldOf(style, field);
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                value = ini.ReadBool(s, key, k.Default.toBool());
            else if constexpr (std::is_same_v<T, int>)
                value = ini.ReadInteger(s, key, k.Default.toInt());
            else if constexpr (std::is_same_v<T, TColor>)
                value = TColor(ini.ReadInteger(s, key, k.Default.toInt()));
            else if constexpr (std::is_same_v<T, float>)
                value = ini.ReadSingle(s, key, k.Default.toFloat());
            else
                value = ini.ReadString(s, key, k.Default.toString());
        },
        k.Field);
}

void writeStyleKey(TPluginParams &style, const TStyleKey &k)
{
    TMemIniFile &ini = *style.Ini;
    const QString &s = style.Section;
    const QString key = QLatin1String(k.Key);
    std::visit(
        [&](auto field) {
            const auto &value = fieldOf(style, field);
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                ini.WriteBool(s, key, value);
            else if constexpr (std::is_same_v<T, int>) {
                if (k.WrittenAsSwitch)
                    ini.WriteBool(s, key, value != 0);
                else
                    ini.WriteInteger(s, key, value);
            } else if constexpr (std::is_same_v<T, TColor>)
                ini.WriteInteger(s, key, int(value));
            else if constexpr (std::is_same_v<T, float>)
                ini.WriteFloat(s, key, value);
            else
                ini.WriteString(s, key, value);
        },
        k.Field);
}

void writeStyleKeys(TPluginParams &style, int TStyleKey::*place)
{
    std::vector<const TStyleKey *> keys;
    for (const TStyleKey &k : styleKeys())
        if (k.*place > 0)
            keys.push_back(&k);
    std::sort(keys.begin(), keys.end(), [&](const TStyleKey *a, const TStyleKey *b) { return a->*place < b->*place; });
    for (const TStyleKey *k : keys)
        writeStyleKey(style, *k);
}

// The keys of the chosen translations' paths; a path not known leaves no key.
const QString ModulePathKey = QStringLiteral("defmodulepath");
const QString SecondModulePathKey = QStringLiteral("defmodulepathsecond");

void writeModulePath(TMemIniFile &ini, const QString &section, const QString &key, const QString &path)
{
    if (path.isEmpty())
        ini.DeleteKey(section, key);
    else
        ini.WriteString(section, key, path);
}

} // namespace

TPluginParams::~TPluginParams()
{
    if (!Ini || Section.isEmpty())
        return;
    SaveBackground();
    SaveStyle();
    writeStyleKeys(*this, &TStyleKey::EndAt);
    if (Section == BibleModeName) {
        writeModulePath(*Ini, Section, ModulePathKey, defmodulepath);
        writeModulePath(*Ini, Section, SecondModulePathKey, defmodulepathsecond);
    }
}

void TPluginParams::Load()
{
    if (!Ini || Section.isEmpty())
        return;
    for (const TStyleKey &k : styleKeys())
        readStyleKey(*this, k);
    if (Section == BibleModeName) {
        defmodulepath = Ini->ReadString(Section, ModulePathKey, QString());
        defmodulepathsecond = Ini->ReadString(Section, SecondModulePathKey, QString());
    }
}

void TPluginParams::SaveStyle()
{
    writeStyleKeys(*this, &TStyleKey::StyleAt);
}

void TPluginParams::SaveFonts()
{
    writeStyleKeys(*this, &TStyleKey::FontsAt);
}

void TPluginParams::SaveBackground()
{
    writeStyleKeys(*this, &TStyleKey::BackgroundAt);
}

// --- TDoubleMonitor ---

void TDoubleMonitor::Assign(const TDoubleMonitor &source)
{
    Monitor = source.Monitor;
    Enabled = source.Enabled;
    Left = source.Left;
    Top = source.Top;
    Width = std::max(source.Width, 320);
    Height = std::max(source.Height, 240);
    TestScreenVisible = source.TestScreenVisible;
}

// --- TParams ---

int HeldAnimTimerFreq(int hz)
{
    return hz <= 0 ? DefaultAnimTimerFreq : qMin(hz, MaxAnimTimerFreq);
}

QSize FirstMonitorSize()
{
    const QList<QRect> monitors = Monitors::Rects();
    if (monitors.isEmpty())
        return QSize(800, 600);
    return monitors.first().size();
}

int FirstStartOutputMonitor(const QList<Monitors::TMonitor> &monitors)
{
    if (monitors.size() < 2)
        return 0;
    for (qsizetype i = monitors.size() - 1; i >= 0; --i)
        if (!monitors[i].Primary)
            return int(i) + 1;
    return 0;
}

TParams::TParams()
    : TParams(FileUtils::resolveCaseInsensitive(DataFolder, QString::fromLatin1(SettingsFileName)), FirstMonitorSize())
{
}

TParams::TParams(const QString &iniFileName, const QSize &firstMonitor) : m_firstMonitor(firstMonitor)
{
    Ini = std::make_unique<TMemIniFile>(iniFileName, SettingsFileMaxSize);
    readAll();
}

// --- the keys of the store's own sections ---

namespace {

// How a key's value is held to what the program can use.
enum class THold {
    None,
    // At most the first monitor's width, respectively height.
    FirstMonitorWidth,
    FirstMonitorHeight,
    // Centred on the first monitor by default; an edge (nearly) off its right
    // or bottom side moves the window back onto it. Negative positions stay.
    // Read after the width and height.
    OnFirstMonitorX,
    OnFirstMonitorY,
    // 1 to 1000 Hz (HeldAnimTimerFreq), written held too.
    AnimationRate,
    // A file that names none gets FirstStartOutputMonitor; an unreadable
    // value the default.
    FirstStartMonitor,
    // A float in memory that the file holds as an integer, written truncated.
    WholeNumber,
};

// A list or a group of keys that is read and written whole.
struct TWholeSection
{
    void (TParams::*Read)();
    void (TParams::*Write)();
};

} // namespace

struct TParams::TStoredKey
{
    // Null for the current style's fonts, which Save writes into that
    // style's own section.
    const QString *Section;
    // The name as read (letter case does not count); null for a section
    // read and written whole.
    const char *Key;
    std::variant<bool TParams::*, int TParams::*, float TParams::*, QString TParams::*, TColor TParams::*,
                 TWholeSection>
        Field;
    QVariant Default;
    THold Hold = THold::None;
    // The key's place in the order of Save and of the store's end; 0 when
    // that writer leaves it alone.
    int SaveAt = 0;
    int ExitAt = 0;
    // The spelling the writers give the key where it is not the one read.
    const char *WrittenAs = nullptr;
};

// Every key in the order it is read (a window position after the size it
// centres). Save and the store's end write theirs in the order of their own
// columns (Save, End), which is not the reading order; a row with neither is
// read only, or written elsewhere as its comment says. Lists and the hotkeys
// are rewritten whole.
const std::vector<TParams::TStoredKey> &TParams::storedKeys()
{
    using P = TParams;
    using H = THold;
    const QVariant none;
    const TWholeSection biblePaths{&P::readBiblePaths, &P::SaveBiblePaths};
    const TWholeSection picturePaths{&P::readPicturePaths, &P::writePicturePaths};
    const TWholeSection hotKeys{&P::readHotKeys, &P::writeHotKeys};
    const TWholeSection mirrorTargets{&P::readDoubleMonitors, &P::writeDoubleMonitors};
    const TWholeSection currentFonts{nullptr, &P::writeCurrentFonts};
    static const std::vector<TStoredKey> keys = {
        // section     key                            field                            default hold                   Save End
        {&kSettings,  "shownotfoundwin",             &P::shownotfoundwin,             false},
        {&kOutScreen, "OldStyleRender",              &P::OldStyleRender,              false},
        {&kSettings,  "width",                       &P::width,                       800,   H::FirstMonitorWidth,  0,  3},
        {&kSettings,  "height",                      &P::height,                      600,   H::FirstMonitorHeight, 0,  4},
        {&kSettings,  "left",                        &P::left,                        none,  H::OnFirstMonitorX,    0,  1},
        {&kSettings,  "top",                         &P::top,                         none,  H::OnFirstMonitorY,    0,  2},
        {&kSettings,  "winmax",                      &P::winmax,                      false, H::None,               0,  5},
        {&kSettings,  "searchpanelwidth",            &P::searchpanelwidth,            274,   H::None,               0,  6},
        {&kSettings,  "PlanWidth",                   &P::PlanWidth,                   0.2f,  H::None,               0,  7},
        {&kSettings,  "pathbible",                   &P::pathbible,                   QString()},
        {&kSettings,  "FISlideBGWidth",              &P::FISlideBGWidth,              0,     H::None,               0,  14},
        {&kSettings,  "FISlideBGHeight",             &P::FISlideBGHeight,             0,     H::None,               0,  15},
        {&kSettings,  "FICommonBGWidth",             &P::FICommonBGWidth,             0,     H::None,               0,  16},
        {&kSettings,  "FICommonBGHeight",            &P::FICommonBGHeight,            0,     H::None,               0,  17},
        {&kBiblePath, nullptr,                       biblePaths,                      none,  H::None,               22},
        {&kSettings,  "loadallbooks",                &P::loadallbooks,                true,  H::None,               2,  0, "LoadAllBooks"},
        {&kSettings,  "SetMainformForeground",       &P::SetMainformForeground,       true,  H::None,               8},
        {&kOutScreen, "width",                       &P::OutScreenWidth,              800,   H::None,               10},
        {&kOutScreen, "height",                      &P::OutScreenHeight,             600,   H::None,               11},
        {&kOutScreen, "monitor",                     &P::monitor,                     0,     H::FirstStartMonitor,  3},
        {&kOutScreen, "CustomLeft",                  &P::CustomLeft,                  0,     H::None,               4},
        {&kOutScreen, "CustomTop",                   &P::CustomTop,                   0,     H::None,               5},
        {&kOutScreen, "CustomWidth",                 &P::CustomWidth,                 800,   H::None,               6},
        {&kOutScreen, "CustomHeight",                &P::CustomHeight,                600,   H::None,               7},
        {&kOutScreen, "percentfillingpage",          &P::percentfillingpage,          30,    H::WholeNumber,        12},
        {&kSettings,  "showversbypressdown",         &P::showversbypressdown,         false, H::None,               1},
        {&kSettings,  "showbgrimgmedium",            &P::showbgrimgmedium,            true,  H::None,               0,  8},
        {&kSettings,  "ShowCommonBackGr",            &P::ShowCommonBackGr,            true,  H::None,               0,  9},
        {&kOutScreen, "AnimTimerFreq",               &P::AnimTimerFreq,               DefaultAnimTimerFreq, H::AnimationRate,      13},
        // Written by the settings dialog and the template designer themselves.
        {&kOutScreen, "PreviewLatency",              &P::PreviewLatency,              500},
        {&kOutScreen, "CrossfadeTime",               &P::CrossfadeTime,               100,   H::None,               14},
        {&kOutScreen, "HideSlideTime",               &P::HideSlideTime,               1000,  H::None,               15},
        {&kOutScreen, "ShowVersNum",                 &P::ShowVersNum,                 true,  H::None,               16},
        {&kOutScreen, "ShowExtraQuoteVersNum",       &P::ShowExtraQuoteVersNum,       true,  H::None,               17},
        {&kPicturePath, nullptr,                       picturePaths,                    none,  H::None,               21},
        {&kSettings,  "screenshotfolder",            &P::screenshotfolder,            QStringLiteral("ScreenShots"), H::None,               23, 10},
        {&kSettings,  "ShowFPS",                     &P::ShowFPS,                     false},
        {&kSettings,  "DebugInterval",               &P::DebugInterval,               false},
        {&kSettings,  "SelectViewPortMode",          &P::SelectViewPortMode,          0,     H::None,               0,  11},
        {&kSettings,  "RealViewportPos",             &P::RealViewportPos,             0,     H::None,               0,  12},
        {&kSettings,  "ActiveInputFieldColor",       &P::ActiveInputFieldColor,       0xF0F0FFu, H::None,               9},
        {&kHotKeys,   nullptr,                       hotKeys,                         none,  H::None,               24},
        {&kOutScreen, "DoubleMonitors",              mirrorTargets,                   none,  H::None,               19},
        {&kSettings,  "GUI_FontSize",                &P::GUI_FontSize,                0,     H::None,               0,  13},
        // Written by SaveCommonBackground.
        {&kSettings,  "CommonBackgrFileName",        &P::CommonBackgrFileName,        QString()},
        {&kSettings,  "SongsEndChunkPostText",       &P::SongsEndChunkPostText,       QStringLiteral("***"), H::None,               18},
        {&kOutScreen, "CommonBackGroundAspectRatio", &P::CommonBackGroundAspectRatio, false, H::None,               0,  19},
        {&kSettings,  "ThumbsMode",                  &P::ThumbsMode,                  0,     H::None,               25},
        {&kSettings,  "SupportAddress",              &P::SupportAddress,              QString(), H::None,               0,  18},
        {nullptr,     nullptr,                       currentFonts,                    none,  H::None,               20},

    };
    return keys;
}

const TParams::TStoredKey &TParams::storedKey(const char *key)
{
    for (const TStoredKey &k : storedKeys())
        if (k.Key && qstrcmp(k.Key, key) == 0)
            return k;
    throw EListError(QStringLiteral("No settings key %1").arg(QLatin1String(key)));
}

void TParams::readAll()
{
    for (const TStoredKey &key : storedKeys())
        readKey(key);
}

void TParams::readKey(const TStoredKey &k)
{
    const TMemIniFile &ini = *Ini;
    const QString key = QLatin1String(k.Key);
    const auto readInteger = [&](int def) { return ini.ReadInteger(*k.Section, key, def); };
    const int w0 = m_firstMonitor.width(), h0 = m_firstMonitor.height();
    std::visit(
        TOverloaded{
            [&](bool TParams::*field) { this->*field = ini.ReadBool(*k.Section, key, k.Default.toBool()); },
            [&](int TParams::*field) {
                int &value = this->*field;
                switch (k.Hold) {
                case THold::FirstMonitorWidth: value = std::min(readInteger(k.Default.toInt()), w0); break;
                case THold::FirstMonitorHeight: value = std::min(readInteger(k.Default.toInt()), h0); break;
                case THold::OnFirstMonitorX:
                    value = readInteger((w0 - width) / 2);
                    if (w0 < qint64(value) + 100)
                        value = w0 - width;
                    break;
                case THold::OnFirstMonitorY:
                    value = readInteger((h0 - height) / 2);
                    if (h0 < qint64(value) + 100)
                        value = h0 - height;
                    break;
                case THold::AnimationRate: value = HeldAnimTimerFreq(readInteger(k.Default.toInt())); break;
                case THold::FirstStartMonitor:
                    value = ini.ValueExists(*k.Section, key) ? readInteger(k.Default.toInt())
                                                            : FirstStartOutputMonitor(Monitors::List());
                    break;
                default: value = readInteger(k.Default.toInt()); break;
                }
            },
            [&](float TParams::*field) {
                this->*field = k.Hold == THold::WholeNumber ? float(readInteger(k.Default.toInt()))
                                                            : ini.ReadSingle(*k.Section, key, k.Default.toFloat());
            },
            [&](QString TParams::*field) { this->*field = ini.ReadString(*k.Section, key, k.Default.toString()); },
            [&](TColor TParams::*field) { this->*field = TColor(readInteger(k.Default.toInt())); },
            [&](const TWholeSection &steps) {
                if (steps.Read)
                    (this->*steps.Read)();
            },
        },
        k.Field);
}

void TParams::writeKey(const TStoredKey &k)
{
    TMemIniFile &ini = *Ini;
    const QString key = QLatin1String(k.WrittenAs ? k.WrittenAs : k.Key);
    std::visit(TOverloaded{
                   [&](bool TParams::*field) { ini.WriteBool(*k.Section, key, this->*field); },
                   [&](int TParams::*field) {
                       const int value = this->*field;
                       ini.WriteInteger(*k.Section, key, k.Hold == THold::AnimationRate ? HeldAnimTimerFreq(value) : value);
                   },
                   [&](float TParams::*field) {
                       if (k.Hold == THold::WholeNumber)
                           ini.WriteInteger(*k.Section, key, NumberFormat::TruncToInt(this->*field));
                       else
                           ini.WriteFloat(*k.Section, key, this->*field);
                   },
                   [&](QString TParams::*field) { ini.WriteString(*k.Section, key, this->*field); },
                   [&](TColor TParams::*field) { ini.WriteInteger(*k.Section, key, int(this->*field)); },
                   [&](const TWholeSection &steps) { (this->*steps.Write)(); },
               },
               k.Field);
}

void TParams::writeKeys(int TStoredKey::*place)
{
    std::vector<const TStoredKey *> keys;
    for (const TStoredKey &k : storedKeys())
        if (k.*place > 0)
            keys.push_back(&k);
    std::sort(keys.begin(), keys.end(), [&](const TStoredKey *a, const TStoredKey *b) { return a->*place < b->*place; });
    for (const TStoredKey *k : keys)
        writeKey(*k);
}

void TParams::readBiblePaths()
{
    readPathList(kBiblePath, BiblePaths, false);
    // The single module path of older versions becomes the first entry.
    if (BiblePaths.isEmpty() && !pathbible.isEmpty())
        BiblePaths.Add(pathbible, false);
}

void TParams::readPicturePaths()
{
    readPathList(kPicturePath, PicturePaths, true);
}

void TParams::writePicturePaths()
{
    writePathList(kPicturePath, PicturePaths);
}

void TParams::readHotKeys()
{
    HotKeys = Ini->ReadSectionValues(kHotKeys);
}

void TParams::writeHotKeys()
{
    Ini->EraseSection(kHotKeys);
    for (const QString &line : HotKeys) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        // A line without a name has nothing to be stored under.
        if (!name.trimmed().isEmpty())
            Ini->WriteString(kHotKeys, name, eq < 0 ? QString() : line.mid(eq + 1));
    }
}

void TParams::writeCurrentFonts()
{
    if (CurrentPluginParams)
        CurrentPluginParams->SaveFonts();
}

// Values are a quoted path, "|" and the flag: "\"path\"|1". An unquoted path
// ends at its first blank. Module entries that give no path at all are kept
// as read; picture entries of that kind are dropped.
void TParams::readPathList(const QString &section, TPathList &list, bool skipEmpty)
{
    const TMemIniFile &ini = *Ini;
    for (const QString &key : ini.ReadSection(section)) {
        const QString value = ini.ReadString(section, key, QString());
        const QStringList fields = SplitDelimitedText(value, QLatin1Char('|'), kQuote);
        if (fields.isEmpty()) {
            if (!skipEmpty)
                list.Add(value, false);
            continue;
        }
        list.Add(fields[0], fields.size() > 1 && fields[1] == QLatin1String("1"));
    }
}

void TParams::writePathList(const QString &section, const TPathList &list)
{
    Ini->EraseSection(section);
    for (qsizetype i = 0; i < list.Count(); ++i)
        Ini->WriteString(section, QString::number(i),
                         kQuote + list.Strings(i) + kQuote + QLatin1Char('|') + QLatin1Char(list.Flag(i) ? '1' : '0'));
}

// One value for all targets: entries joined by "," (each quoted, since each
// holds a blank), an entry being "monitor enabled" or, for a rectangle,
// "256 enabled left top width height " with its trailing blank.
void TParams::readDoubleMonitors()
{
    const QString value = Ini->ReadString(kOutScreen, "DoubleMonitors", QString());
    for (const QString &entry : SplitDelimitedText(value, QLatin1Char(','), kQuote)) {
        const QStringList f = SplitDelimitedText(entry, QLatin1Char(' '), kQuote);
        if (f.size() != 2 && f.size() != 6)
            continue;
        auto number = [&](int i) { return NumberFormat::StrToIntDef(f[i], -1); };
        TDoubleMonitor *m = DoubleMonitors.AddNew();
        m->Monitor = number(0);
        m->Enabled = number(1) != 0;
        if (f.size() == 6) {
            m->Left = number(2);
            m->Top = number(3);
            m->Width = number(4);
            m->Height = number(5);
        }
    }
}

void TParams::writeDoubleMonitors()
{
    QStringList entries;
    for (const TDoubleMonitor *m : DoubleMonitors) {
        if (m->Monitor == TDoubleMonitor::CustomRect)
            entries.append(QStringLiteral("%1 %2 %3 %4 %5 %6 ")
                               .arg(m->Monitor)
                               .arg(int(m->Enabled))
                               .arg(m->Left)
                               .arg(m->Top)
                               .arg(m->Width)
                               .arg(m->Height));
        else
            entries.append(QStringLiteral("%1 %2").arg(m->Monitor).arg(int(m->Enabled)));
    }
    Ini->WriteString(kOutScreen, "DoubleMonitors", JoinDelimitedText(entries, QLatin1Char(','), kQuote));
}

namespace {

bool containsFolder(const QString &folder, const QStringList &entries)
{
    const QString wanted = ExpandDataPath(folder).toLower();
    for (const QString &entry : entries)
        if (ExpandDataPath(entry).toLower() == wanted)
            return true;
    return false;
}

} // namespace

bool TParams::IsPicturePath(const QString &folder) const
{
    QStringList entries;
    for (qsizetype i = 0; i < PicturePaths.Count(); ++i)
        entries.append(PicturePaths.Strings(i));
    return containsFolder(folder, entries);
}

bool TParams::IsPictureSubfolder(const QString &folder) const
{
    return containsFolder(folder, PictureSubfolders);
}

void TParams::Save()
{
    writeKeys(&TStoredKey::SaveAt);
    UpdateIniFile();
}

void TParams::SaveBiblePaths()
{
    writePathList(kBiblePath, BiblePaths);
}

void TParams::SaveCommonBackground()
{
    writeKey(storedKey("CommonBackgrFileName"));
}

void TParams::UpdateIniFile()
{
    // A file holding the web translation service's key is written readable
    // by its owner only; any other keeps the mode it has, so that a file
    // shared with others (through a link, say) stays shared.
    Ini->SetOwnerOnly(
        !Ini->ReadString(QStringLiteral("settings"), QStringLiteral("WebTranslateKey"), QString()).trimmed().isEmpty());
    QString details;
    try {
        Ini->UpdateFile();
        return;
    } catch (const EFileError &error) {
        // The file and the system's reason, not the writer's own words.
        details = QDir::toNativeSeparators(Ini->FileName()) + QLatin1Char('\n') +
                  (error.reason().isEmpty() ? error.message() : error.reason());
    } catch (const std::exception &) {
        details = QDir::toNativeSeparators(Ini->FileName()) + QLatin1Char('\n') + ExceptionText(std::current_exception());
    }
    // A data folder that could not be made or written was reported at start:
    // every save into it fails for the reason given then.
    if (SaveFailureToldAtStart(Ini->FileName()))
        return;
    if (m_refusalReported && !Ini->LoadError().isEmpty())
        return;
    // The memory copy keeps every change; the next flush writes them again.
    if (Host)
        Host->ParamsError({ErrorTexts.value(0) + details, ErrorTexts.value(1), MsgIcon::Warning});
}

TPluginParams *TParams::AddPluginParams(const QString &section)
{
    TPluginParams *style = PluginParamsList.AddNew();
    style->Section = section;
    style->Ini = Ini.get();
    if (TPluginParams::CreateScheme)
        style->Scheme = TPluginParams::CreateScheme();
    style->Load();
    return style;
}

TPluginParams *TParams::FindPluginParams(const QString &section) const
{
    for (TPluginParams *style : PluginParamsList)
        if (style->Section == section)
            return style;
    return nullptr;
}

TParams::~TParams()
{
    writeKeys(&TStoredKey::ExitAt);

    DoubleMonitors.Clear();
    HotKeys.clear();
    if (PluginParamsList.IndexOf(CurrentPluginParams) >= 0)
        CurrentPluginParams = nullptr;
    // Each style writes its section as it goes, in list order.
    PluginParamsList.Clear();
    // The thumbnail passes stop here, before the file is written.
    clearThumbnails();
    BiblePaths.Clear();
    PicturePaths.Clear();
    PictureSubfolders.clear();
    UpdateIniFile();
}

// --- thumbnail caches ---

void TParams::clearThumbnails()
{
    // Out of the list under the lock first, so that a pass ending meanwhile
    // hands over to none of them; then each waits for its own pass.
    QList<TThumbnail *> old;
    {
        std::lock_guard lock(Lock);
        for (TThumbnail *thumb : m_thumbnails)
            old.append(thumb);
        for (TThumbnail *thumb : old)
            m_thumbnails.Remove(thumb);
        ActiveThumbnail = -1;
    }
    qDeleteAll(old);
}

void TParams::AddThumbnail(const QString &folder)
{
    auto thumb = std::make_unique<TThumbnail>();
    thumb->SetOnImgLoad(ImgLoadHandler);
    thumb->SetSuspended(true);
    thumb->SetWidth(192);
    thumb->SetHeight(192);
    // Everything the pass takes with it is set before the folder, which makes it.
    thumb->SetExts({QStringLiteral(".png"), QStringLiteral(".jpg")});
    thumb->OnNotifyEndingRefresh = [this](TRefreshTumbsThread *, const QString &) { ThumbnailFinished(); };
    thumb->LoadThumbsMode = ThumbsMode;
    // A cache made while the output animates waits for it like the others.
    if (ThumbsPaused)
        thumb->PauseRefresh();
    thumb->SetPath(folder);
    std::lock_guard lock(Lock);
    m_thumbnails.Add(thumb.release());
}

void TParams::RebuildThumbnails()
{
    clearThumbnails();
    for (qsizetype i = 0; i < PicturePaths.Count(); ++i)
        AddThumbnail(ExpandDataPath(PicturePaths.Strings(i)));
    for (const QString &folder : std::as_const(PictureSubfolders))
        AddThumbnail(ExpandDataPath(folder));

    // Each template "<name>.sch" keeps its pictures in the folder "<name>".
    if (!DataFolder.isEmpty()) {
        QString templates = FileUtils::resolveCaseInsensitive(DataFolder, QStringLiteral("Templates"));
        if (!templates.endsWith(QLatin1Char('/')))
            templates += QLatin1Char('/');
        const QString ext = QStringLiteral(".sch");
        const QStringList files = QDir(templates).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files) {
            if (!file.endsWith(ext, Qt::CaseInsensitive))
                continue;
            AddThumbnail(templates + file.left(file.indexOf(ext, 0, Qt::CaseInsensitive)) + QLatin1Char('/'));
        }
    }

    std::lock_guard lock(Lock);
    for (qsizetype i = 0; i < m_thumbnails.Count(); ++i) {
        if (m_thumbnails[i]->PathValid()) {
            ActiveThumbnail = int(i);
            m_thumbnails[i]->SetSuspended(false);
            break;
        }
    }
}

void TParams::ThumbnailFinished()
{
    std::lock_guard lock(Lock);
    try {
        while (++ActiveThumbnail < m_thumbnails.Count()) {
            TThumbnail *next = m_thumbnails[ActiveThumbnail];
            if (next && next->PathValid()) {
                next->SetSuspended(false);
                break;
            }
        }
    } catch (const std::exception &) {
        // The walk ends here; the passes after it wait for a request.
    }
}

void TParams::SetOnImgLoad(TImgLoadEvent handler)
{
    ImgLoadHandler = std::move(handler);
    for (TThumbnail *thumb : m_thumbnails)
        thumb->SetOnImgLoad(ImgLoadHandler);
}

void TParams::PauseThumbnails()
{
    if (ThumbsPaused)
        return;
    ThumbsPaused = true;
    for (TThumbnail *thumb : m_thumbnails)
        thumb->PauseRefresh();
}

void TParams::ResumeThumbnails()
{
    if (!ThumbsPaused)
        return;
    ThumbsPaused = false;
    for (TThumbnail *thumb : m_thumbnails)
        thumb->ResumeRefresh();
}

TThumbnail *TParams::FindFolderThumbnail(const QString &fileName) const
{
    const auto asFolder = [](const QString &path) {
        QString folder = FileUtils::toSlashes(path).toLower();
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    };
    const QString file = FileUtils::toSlashes(fileName).toLower();
    const QString folder = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    if (folder.isEmpty())
        return nullptr;
    std::lock_guard lock(Lock);
    for (qsizetype i = m_thumbnails.Count() - 1; i >= 0; --i) {
        TThumbnail *thumb = m_thumbnails[i];
        if (asFolder(thumb->Path()) == folder)
            return thumb;
    }
    return nullptr;
}

TThumbnail *FindFolderThumbnail(const QString &fileName)
{
    return Params ? Params->FindFolderThumbnail(fileName) : nullptr;
}

void TParams::ReportRefusedFile()
{
    if (m_refusalReported || Ini->LoadError().isEmpty())
        return;
    m_refusalReported = true;
    // In the built-in language: the chosen one is named in this very file.
    if (Host)
        Host->ParamsError({QStringLiteral("Файл настроек не прочитан:\n%1\n\n%2\n\nПрограмма работает с настройками по "
                                          "умолчанию. Файл оставлен как есть: изменения настроек в него не записываются.")
                               .arg(QDir::toNativeSeparators(Ini->FileName()), Ini->LoadError()),
                           ApplicationTitle(), MsgIcon::Warning});
}

void SetParamsErrorTexts(const QString &text, const QString &caption)
{
    if (!Params)
        return;
    Params->ErrorTexts.append(text);
    Params->ErrorTexts.append(caption);
}
