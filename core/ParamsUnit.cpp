#include "core/ParamsUnit.h"

#include "core/FoldersUnit.h"
#include "core/TestScreenUnit.h"
#include "platform/DelimitedText.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/NumberFormat.h"

#include <QDir>
#include <QWidget>

#include <mutex>
#include <utility>

TParams *Params = nullptr;
TPluginParams *CurrentPluginParams = nullptr;

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kOutScreen = QStringLiteral("OutScreen");
const QString kBiblePath = QStringLiteral("BiblePath");
const QString kPicturePath = QStringLiteral("PicturePath");
const QString kHotKeys = QStringLiteral("HotKeys");

const QChar kQuote(u'"');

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

TPluginParams::~TPluginParams()
{
    if (!Ini || Section.isEmpty())
        return;
    SaveBackground();
    SaveStyle();
    Ini->WriteInteger(Section, QStringLiteral("TranslNameLen"), TranslNameLen);
    Ini->WriteInteger(Section, QStringLiteral("defmoduletabindex"), defmoduletabindex);
    Ini->WriteInteger(Section, QStringLiteral("defmoduletabindexsecond"), defmoduletabindexsecond);
    Ini->WriteInteger(Section, QStringLiteral("List1Height"), List1Height);
    Ini->WriteInteger(Section, QStringLiteral("List1Width"), List1Width);
    Ini->WriteInteger(Section, QStringLiteral("List2Width"), List2Width);
    Ini->WriteInteger(Section, QStringLiteral("List3Width"), List3Width);
    Ini->WriteBool(Section, QStringLiteral("SlideBackGroundAspectRatio"), SlideBackGroundAspectRatio);
}

void TPluginParams::Load()
{
    if (!Ini || Section.isEmpty())
        return;
    const TMemIniFile &ini = *Ini;
    const QString &s = Section;
    TSlideParams &sp = SlideParams;
    TFontParam &fp = sp.FontParam;
    auto colour = [&](const char *key, TColor def) { return TColor(ini.ReadInteger(s, key, int(def))); };
    auto real = [&](const char *key, float def) { return float(ini.ReadFloat(s, key, def)); };

    sp.textcolor = colour("textcolor", 0xFFFFFF);
    sp.refercolor = colour("refercolor", 0xAFFFCF);
    sp.outlinecolor = colour("outlinecolor", 0xFF0000);
    sp.shadowcolor = colour("shadowcolor", 0x000000);
    // Older files spell it "Outlineenable"; names match without regard to case.
    sp.outlineenable = ini.ReadBool(s, "outlineenable", true);
    sp.shadowenable = ini.ReadBool(s, "shadowenable", true);
    defmoduletabindex = ini.ReadInteger(s, "defmoduletabindex", 0);
    defmoduletabindexsecond = ini.ReadInteger(s, "defmoduletabindexsecond", -1);
    DefaultScheme = ini.ReadString(s, "DefaultScheme", QStringLiteral("Default"));
    BackgrFileName = ini.ReadString(s, "BackgrFileName", QString());
    sp.fontminsize = ini.ReadInteger(s, "fontminsize", 10);
    sp.fontmaxsize = ini.ReadInteger(s, "fontmaxsize", 15);
    fp.QuoteFontName = ini.ReadString(s, "QuoteFontName", QStringLiteral("Arial"));
    fp.ReferFontName = ini.ReadString(s, "ReferFontName", QStringLiteral("Corvella"));
    fp.QuoteBold = ini.ReadBool(s, "QuoteBold", true);
    fp.QuoteItalic = ini.ReadBool(s, "QuoteItalic", false);
    fp.QuoteUnderline = ini.ReadBool(s, "QuoteUnderline", false);
    fp.ReferBold = ini.ReadBool(s, "ReferBold", false);
    fp.ReferItalic = ini.ReadBool(s, "ReferItalic", false);
    fp.ReferUnderline = ini.ReadBool(s, "ReferUnderline", true);
    fp.QuoteLineInterval = real("QuoteLineInterval", 1.0f);
    fp.QuoteOutLineWidth = real("QuoteOutLineWidth", 1.0f);
    fp.ShadowOffset = real("ShadowOffset", 0);
    fp.ShadowBlur = real("ShadowBlur", 0);
    fp.ShadowOpacity = real("ShadowOpacity", 0);
    PageSubDivide = ini.ReadBool(s, "PageSubDivide", true);
    VersSubDivide = ini.ReadBool(s, "VersSubDivide", true);
    LinkPreviewAndSlide = ini.ReadBool(s, "LinkPreviewAndSlide", false);
    WordWrap = ini.ReadBool(s, "WordWrap", true);
    TranslNameLen = ini.ReadInteger(s, "TranslNameLen", 0);
    LinesStyle = ini.ReadInteger(s, "LinesStyle", 0);
    List1Height = ini.ReadInteger(s, "List1Height", 0);
    List1Width = ini.ReadInteger(s, "List1Width", 0);
    List2Width = ini.ReadInteger(s, "List2Width", 0);
    List3Width = ini.ReadInteger(s, "List3Width", 0);
    SlideBackGroundAspectRatio = ini.ReadBool(s, "SlideBackGroundAspectRatio", false);
    SeparatorTenLine = ini.ReadBool(s, "SeparatorTenLine", true);
    WhiteGrayGrid = ini.ReadBool(s, "WhiteGrayGrid", true);
}

void TPluginParams::SaveStyle()
{
    TMemIniFile &ini = *Ini;
    const QString &s = Section;
    const TSlideParams &sp = SlideParams;
    const TFontParam &fp = sp.FontParam;
    ini.WriteInteger(s, "textcolor", int(sp.textcolor));
    ini.WriteInteger(s, "refercolor", int(sp.refercolor));
    ini.WriteInteger(s, "outlinecolor", int(sp.outlinecolor));
    ini.WriteInteger(s, "shadowcolor", int(sp.shadowcolor));
    ini.WriteBool(s, "outlineenable", sp.outlineenable);
    ini.WriteBool(s, "shadowenable", sp.shadowenable);
    ini.WriteFloat(s, "QuoteOutLineWidth", fp.QuoteOutLineWidth);
    ini.WriteFloat(s, "ShadowOffset", fp.ShadowOffset);
    ini.WriteFloat(s, "ShadowBlur", fp.ShadowBlur);
    ini.WriteFloat(s, "ShadowOpacity", fp.ShadowOpacity);
    ini.WriteString(s, "DefaultScheme", DefaultScheme);
    ini.WriteInteger(s, "fontminsize", sp.fontminsize);
    ini.WriteInteger(s, "fontmaxsize", sp.fontmaxsize);
    ini.WriteBool(s, "PageSubDivide", PageSubDivide);
    ini.WriteBool(s, "VersSubDivide", VersSubDivide);
    ini.WriteBool(s, "LinkPreviewAndSlide", LinkPreviewAndSlide);
    ini.WriteBool(s, "WordWrap", WordWrap);
    ini.WriteBool(s, "LinesStyle", LinesStyle != 0);
    ini.WriteBool(s, "WhiteGrayGrid", WhiteGrayGrid);
}

void TPluginParams::SaveFonts()
{
    TMemIniFile &ini = *Ini;
    const QString &s = Section;
    const TFontParam &fp = SlideParams.FontParam;
    ini.WriteString(s, "QuoteFontName", fp.QuoteFontName);
    ini.WriteString(s, "ReferFontName", fp.ReferFontName);
    ini.WriteBool(s, "QuoteBold", fp.QuoteBold);
    ini.WriteBool(s, "QuoteItalic", fp.QuoteItalic);
    ini.WriteBool(s, "QuoteUnderline", fp.QuoteUnderline);
    ini.WriteBool(s, "ReferBold", fp.ReferBold);
    ini.WriteBool(s, "ReferItalic", fp.ReferItalic);
    ini.WriteBool(s, "ReferUnderline", fp.ReferUnderline);
    ini.WriteFloat(s, "QuoteLineInterval", fp.QuoteLineInterval);
    ini.WriteBool(s, "SeparatorTenLine", SeparatorTenLine);
}

void TPluginParams::SaveBackground()
{
    Ini->WriteString(Section, "BackgrFileName", BackgrFileName);
}

// --- TDoubleMonitor ---

TDoubleMonitor::TDoubleMonitor(bool withTestScreen)
{
    if (withTestScreen)
        m_testScreen = std::make_unique<TTestScreenForm>();
}

TDoubleMonitor::~TDoubleMonitor() = default;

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

std::function<QWidget *(int)> TParams::CreateMirrorForm;

TParams::TParams()
    : TParams(FileUtils::resolveCaseInsensitive(DataFolder, QString::fromLatin1(SettingsFileName)), FirstMonitorSize())
{
}

TParams::TParams(const QString &iniFileName, const QSize &firstMonitor) : m_firstMonitor(firstMonitor)
{
    Ini = std::make_unique<TMemIniFile>(iniFileName, SettingsFileMaxSize);
    // The file holds the web translation service's key.
    Ini->SetOwnerOnly(true);
    readAll();
}

void TParams::readAll()
{
    const TMemIniFile &ini = *Ini;
    const int w0 = m_firstMonitor.width();
    const int h0 = m_firstMonitor.height();

    shownotfoundwin = ini.ReadBool(kSettings, "shownotfoundwin", shownotfoundwin);
    OldStyleRender = ini.ReadBool(kOutScreen, "OldStyleRender", OldStyleRender);
    width = std::min(ini.ReadInteger(kSettings, "width", width), w0);
    height = std::min(ini.ReadInteger(kSettings, "height", height), h0);
    // Centred by default; a window whose left or top edge lies (nearly) off
    // the monitor is moved back in. Negative positions stay.
    left = ini.ReadInteger(kSettings, "left", (w0 - width) / 2);
    top = ini.ReadInteger(kSettings, "top", (h0 - height) / 2);
    if (w0 < qint64(left) + 100)
        left = w0 - width;
    if (h0 < qint64(top) + 100)
        top = h0 - height;

    winmax = ini.ReadBool(kSettings, "winmax", winmax);
    searchpanelwidth = ini.ReadInteger(kSettings, "searchpanelwidth", searchpanelwidth);
    PlanWidth = float(ini.ReadFloat(kSettings, "PlanWidth", PlanWidth));
    pathbible = ini.ReadString(kSettings, "pathbible", pathbible);
    FISlideBGWidth = ini.ReadInteger(kSettings, "FISlideBGWidth", FISlideBGWidth);
    FISlideBGHeight = ini.ReadInteger(kSettings, "FISlideBGHeight", FISlideBGHeight);
    FICommonBGWidth = ini.ReadInteger(kSettings, "FICommonBGWidth", FICommonBGWidth);
    FICommonBGHeight = ini.ReadInteger(kSettings, "FICommonBGHeight", FICommonBGHeight);

    readPathList(kBiblePath, BiblePaths, false);
    // The single module path of older versions becomes the first entry.
    if (BiblePaths.isEmpty() && !pathbible.isEmpty())
        BiblePaths.Add(pathbible, false);

    loadallbooks = ini.ReadBool(kSettings, "loadallbooks", loadallbooks);
    SetMainformForeground = ini.ReadBool(kSettings, "SetMainformForeground", SetMainformForeground);
    OutScreenWidth = ini.ReadInteger(kOutScreen, "width", OutScreenWidth);
    OutScreenHeight = ini.ReadInteger(kOutScreen, "height", OutScreenHeight);
    monitor = ini.ValueExists(kOutScreen, QStringLiteral("monitor")) ? ini.ReadInteger(kOutScreen, "monitor", monitor)
                                                                     : FirstStartOutputMonitor(Monitors::List());
    CustomLeft = ini.ReadInteger(kOutScreen, "CustomLeft", CustomLeft);
    CustomTop = ini.ReadInteger(kOutScreen, "CustomTop", CustomTop);
    CustomWidth = ini.ReadInteger(kOutScreen, "CustomWidth", CustomWidth);
    CustomHeight = ini.ReadInteger(kOutScreen, "CustomHeight", CustomHeight);
    percentfillingpage = float(ini.ReadInteger(kOutScreen, "percentfillingpage", 30));
    showversbypressdown = ini.ReadBool(kSettings, "showversbypressdown", showversbypressdown);
    showbgrimgmedium = ini.ReadBool(kSettings, "showbgrimgmedium", showbgrimgmedium);
    ShowCommonBackGr = ini.ReadBool(kSettings, "ShowCommonBackGr", ShowCommonBackGr);
    AnimTimerFreq = HeldAnimTimerFreq(ini.ReadInteger(kOutScreen, "AnimTimerFreq", AnimTimerFreq));
    PreviewLatency = ini.ReadInteger(kOutScreen, "PreviewLatency", PreviewLatency);
    CrossfadeTime = ini.ReadInteger(kOutScreen, "CrossfadeTime", CrossfadeTime);
    HideSlideTime = ini.ReadInteger(kOutScreen, "HideSlideTime", HideSlideTime);
    ShowVersNum = ini.ReadBool(kOutScreen, "ShowVersNum", ShowVersNum);
    ShowExtraQuoteVersNum = ini.ReadBool(kOutScreen, "ShowExtraQuoteVersNum", ShowExtraQuoteVersNum);

    readPathList(kPicturePath, PicturePaths, true);

    screenshotfolder = ini.ReadString(kSettings, "screenshotfolder", screenshotfolder);
    ShowFPS = ini.ReadBool(kSettings, "ShowFPS", ShowFPS);
    DebugInterval = ini.ReadBool(kSettings, "DebugInterval", DebugInterval);
    SelectViewPortMode = ini.ReadInteger(kSettings, "SelectViewPortMode", SelectViewPortMode);
    RealViewportPos = ini.ReadInteger(kSettings, "RealViewportPos", RealViewportPos);
    ActiveInputFieldColor = TColor(ini.ReadInteger(kSettings, "ActiveInputFieldColor", int(ActiveInputFieldColor)));

    HotKeys = ini.ReadSectionValues(kHotKeys);
    readDoubleMonitors();

    GUI_FontSize = ini.ReadInteger(kSettings, "GUI_FontSize", GUI_FontSize);
    CommonBackgrFileName = ini.ReadString(kSettings, "CommonBackgrFileName", CommonBackgrFileName);
    SongsEndChunkPostText = ini.ReadString(kSettings, "SongsEndChunkPostText", SongsEndChunkPostText);
    CommonBackGroundAspectRatio = ini.ReadBool(kOutScreen, "CommonBackGroundAspectRatio", CommonBackGroundAspectRatio);
    ThumbsMode = ini.ReadInteger(kSettings, "ThumbsMode", ThumbsMode);
    SupportAddress = ini.ReadString(kSettings, "SupportAddress", SupportAddress);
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

void TParams::CreateMirrorForms()
{
    FreeMirrorForms();
    const QList<QRect> monitors = Monitors::Rects();
    for (const TDoubleMonitor *m : DoubleMonitors) {
        if (!m->Enabled)
            continue;
        QRect bounds;
        if (m->Monitor >= 0 && m->Monitor < monitors.size())
            bounds = monitors[m->Monitor];
        else if (m->Monitor == TDoubleMonitor::CustomRect)
            bounds = Monitors::HeldToDesktop(m->Left, m->Top, m->Width, m->Height);
        else
            continue; // none chosen, or a monitor no longer attached
        QWidget *form = CreateMirrorForm ? CreateMirrorForm(m->Monitor) : nullptr;
        if (!form)
            continue;
        form->setGeometry(bounds);
        MirrorForms.append(form);
    }
}

void TParams::FreeMirrorForms()
{
    // Taken out first: a window going may reach the list again.
    const QList<QPointer<QWidget>> forms = std::exchange(MirrorForms, {});
    for (const QPointer<QWidget> &form : forms)
        delete form.data();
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
    TMemIniFile &ini = *Ini;
    ini.WriteBool(kSettings, "showversbypressdown", showversbypressdown);
    ini.WriteBool(kSettings, "LoadAllBooks", loadallbooks);
    ini.WriteInteger(kOutScreen, "monitor", monitor);
    ini.WriteInteger(kOutScreen, "CustomLeft", CustomLeft);
    ini.WriteInteger(kOutScreen, "CustomTop", CustomTop);
    ini.WriteInteger(kOutScreen, "CustomWidth", CustomWidth);
    ini.WriteInteger(kOutScreen, "CustomHeight", CustomHeight);
    ini.WriteBool(kSettings, "SetMainformForeground", SetMainformForeground);
    ini.WriteInteger(kSettings, "ActiveInputFieldColor", int(ActiveInputFieldColor));
    ini.WriteInteger(kOutScreen, "width", OutScreenWidth);
    ini.WriteInteger(kOutScreen, "height", OutScreenHeight);
    ini.WriteInteger(kOutScreen, "percentfillingpage", NumberFormat::TruncToInt(percentfillingpage));
    ini.WriteInteger(kOutScreen, "AnimTimerFreq", HeldAnimTimerFreq(AnimTimerFreq));
    ini.WriteInteger(kOutScreen, "CrossfadeTime", CrossfadeTime);
    ini.WriteInteger(kOutScreen, "HideSlideTime", HideSlideTime);
    ini.WriteBool(kOutScreen, "ShowVersNum", ShowVersNum);
    ini.WriteBool(kOutScreen, "ShowExtraQuoteVersNum", ShowExtraQuoteVersNum);
    ini.WriteString(kSettings, "SongsEndChunkPostText", SongsEndChunkPostText);
    writeDoubleMonitors();
    if (CurrentPluginParams)
        CurrentPluginParams->SaveFonts();
    writePathList(kPicturePath, PicturePaths);
    SaveBiblePaths();
    ini.WriteString(kSettings, "screenshotfolder", screenshotfolder);
    ini.EraseSection(kHotKeys);
    for (const QString &line : HotKeys) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        // A line without a name has nothing to be stored under.
        if (!name.trimmed().isEmpty())
            ini.WriteString(kHotKeys, name, eq < 0 ? QString() : line.mid(eq + 1));
    }
    ini.WriteInteger(kSettings, "ThumbsMode", ThumbsMode);
    UpdateIniFile();
}

void TParams::SaveBiblePaths()
{
    writePathList(kBiblePath, BiblePaths);
}

void TParams::SaveCommonBackground()
{
    Ini->WriteString(kSettings, "CommonBackgrFileName", CommonBackgrFileName);
}

void TParams::UpdateIniFile()
{
    try {
        Ini->UpdateFile();
    } catch (const std::exception &) {
        // A data folder that could not be made was reported at start: every
        // save into it fails for the reason given then.
        if (!DataFolderError().isEmpty() && Ini->FileName().startsWith(DataFolder))
            return;
        // The memory copy keeps every change; the next flush writes them again.
        ShowMessageBox(ErrorTexts.value(0) + ExceptionText(std::current_exception()), ErrorTexts.value(1),
                       MsgIcon::Warning);
    }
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
    TMemIniFile &ini = *Ini;
    ini.WriteInteger(kSettings, "left", left);
    ini.WriteInteger(kSettings, "top", top);
    ini.WriteInteger(kSettings, "width", width);
    ini.WriteInteger(kSettings, "height", height);
    ini.WriteBool(kSettings, "winmax", winmax);
    ini.WriteInteger(kSettings, "searchpanelwidth", searchpanelwidth);
    ini.WriteFloat(kSettings, "PlanWidth", PlanWidth);
    ini.WriteBool(kSettings, "showbgrimgmedium", showbgrimgmedium);
    ini.WriteBool(kSettings, "ShowCommonBackGr", ShowCommonBackGr);
    ini.WriteString(kSettings, "screenshotfolder", screenshotfolder);
    ini.WriteInteger(kSettings, "SelectViewPortMode", SelectViewPortMode);
    ini.WriteInteger(kSettings, "RealViewportPos", RealViewportPos);
    ini.WriteInteger(kSettings, "GUI_FontSize", GUI_FontSize);
    ini.WriteInteger(kSettings, "FISlideBGWidth", FISlideBGWidth);
    ini.WriteInteger(kSettings, "FISlideBGHeight", FISlideBGHeight);
    ini.WriteInteger(kSettings, "FICommonBGWidth", FICommonBGWidth);
    ini.WriteInteger(kSettings, "FICommonBGHeight", FICommonBGHeight);
    ini.WriteString(kSettings, "SupportAddress", SupportAddress);
    ini.WriteBool(kOutScreen, "CommonBackGroundAspectRatio", CommonBackGroundAspectRatio);

    FreeMirrorForms();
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

void SetParamsErrorTexts(const QString &text, const QString &caption)
{
    if (!Params)
        return;
    Params->ErrorTexts.append(text);
    Params->ErrorTexts.append(caption);
}
