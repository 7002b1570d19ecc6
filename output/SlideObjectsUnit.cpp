/*
 * Sizes slide objects, puts them at rest and swaps their visible control with the hidden one. Each
 * object owns two parameter sets and two controls; one plain pointer marks the active set and
 * another the front control, and both must point into what the object itself owns. Once the back
 * control holds new content, SwapBuffers makes it the front one, while PlaceAtRest lines both up
 * at the target.
 */
#include "output/SlideObjectsUnit.h"

#include "core/ParamsUnit.h"
#include "platform/NumberFormat.h"

int TSpriteParam::WidthOn(double surfaceWidth) const
{
    // Adding 0.5 before the cut rounds to the nearest pixel: 33 percent of 1366 is 450.78, which
    // becomes 451.28 and then 451.
    return NumberFormat::TruncToInt(surfaceWidth * Width / 100 + 0.5);
}

int TSpriteParam::HeightOn(double surfaceHeight) const
{
    return NumberFormat::TruncToInt(surfaceHeight * Height / 100 + 0.5);
}

QStringList ObjTypeNames = {
    QStringLiteral("Цитата 1"),      QStringLiteral("Ссылка общая"), QStringLiteral("Пред.Страница"),
    QStringLiteral("След.Страница"), QStringLiteral("Текст"),        QStringLiteral("Изображение"),
    QStringLiteral("Цитата 2"),      QStringLiteral("Ссылка 2"),     QStringLiteral("Ссылка 1"),
    QStringLiteral("ENDOFMESSAGES"),
};

bool SlideObjCrossfades(int type)
{
    // Indexed by TSlideObjType, so a new kind needs its entry at its own number; the two false
    // ones are free text and picture.
    static constexpr bool table[SlideObjTypeCount] = {true, true, true, true, false, false, true, true, true};
    return type >= 0 && type < SlideObjTypeCount && table[type];
}

// ===========================================================================
// TOutScrObjCoord

TOutScrObjCoord::TOutScrObjCoord()
{
    m_params[0] = std::make_unique<TSpriteParam>();
    m_params[1] = std::make_unique<TSpriteParam>();
    m_active = m_params[0].get();
}

TOutScrObjCoord::~TOutScrObjCoord() = default;

TSlideControl *TOutScrObjCoord::Back() const
{
    if (!m_front)
        return nullptr;
    return m_front == m_controls[0].get() ? m_controls[1].get() : m_controls[0].get();
}

void TOutScrObjCoord::SetControls(std::unique_ptr<TSlideControl> front, std::unique_ptr<TSlideControl> back)
{
    // Cleared first, as the moves below destroy the old controls and the pointer would dangle
    // meanwhile.
    m_front = nullptr;
    m_controls[0] = std::move(front);
    m_controls[1] = std::move(back);
    m_front = m_controls[0].get();
}

void TOutScrObjCoord::CopyValuesFrom(const TOutScrObjCoord &source)
{
    Params1().Assign(source.Params1());
    Params2().Assign(source.Params2());
    // The active set is carried over by number; copying the pointer would aim it at the source's
    // parameters.
    SetActiveSet(source.ActiveSet());
    EnableParamsVariant = source.EnableParamsVariant;
    TargetX = source.TargetX;
    TargetY = source.TargetY;
    StartX = source.StartX;
    StartY = source.StartY;
    StartOpacity = source.StartOpacity;
    TargetOpacity = source.TargetOpacity;
    ScaleFrom = source.ScaleFrom;
    ScaleTo = source.ScaleTo;
    MoveDistanceX = source.MoveDistanceX;
    MoveDistanceY = source.MoveDistanceY;
    EntryProgress = source.EntryProgress;
    EntryStep = source.EntryStep;
    ProgressEnd = source.ProgressEnd;
    DelayCountdown = source.DelayCountdown;
    CrossfadeProgress = source.CrossfadeProgress;
    CrossfadeStep = source.CrossfadeStep;
}

void TOutScrObjCoord::SwapBuffers()
{
    TSlideControl *oldFront = m_front;
    TSlideControl *newFront = Back();
    // With fewer than two controls nothing is changed, so the front one stays visible.
    if (!oldFront || !newFront)
        return;
    oldFront->SetOpacity(0);
    m_front = newFront;
    oldFront->SetVisible(false);
    // Only opacity is set here; whether the new front control is visible is left to the caller.
    newFront->SetOpacity(m_active->Opacity);
}

void TOutScrObjCoord::PlaceAtRest()
{
    const int x = NumberFormat::TruncToInt(TargetX), y = NumberFormat::TruncToInt(TargetY);
    // At rest the target opacity is the set's own, also for an object that
    // plays no entry (its change of content crossfades to it).
    TargetOpacity = float(m_active->Opacity);
    // The back control is placed too, so content prepared in it later starts from the right
    // position.
    for (TSlideControl *control : {Front(), Back()}) {
        if (!control)
            continue;
        control->SetPosition(x, y);
        control->SetOpacity(m_active->Opacity);
        control->SetScale(100);
    }
    if (m_front)
        m_front->SetVisible(m_active->Enabled && m_active->Shown);
    if (TSlideControl *back = Back())
        back->SetVisible(false);
}

// ===========================================================================
// TListObj

TOutScrObjCoord *TListObj::Add()
{
    m_items.push_back(std::make_unique<TOutScrObjCoord>());
    return m_items.back().get();
}

int TListObj::IndexOf(const TOutScrObjCoord *obj) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == obj)
            return int(i);
    return -1;
}

void InstallAnimSchemeFactory()
{
    // Each call builds a fresh scheme, so separately created styles do not share objects or
    // pictures.
    TPluginParams::CreateScheme = [] { return std::make_shared<TAnimScheme>(); };
}
