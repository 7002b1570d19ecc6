#pragma once
// The objects of a slide template: the kinds of object, the parameters of an
// object in each of its two parameter sets, the object with its two display
// controls (the visible one and the one the next content is prepared in), the
// owning object list, and the in-memory template of a display style.
#include "core/ColorUnit.h"
#include "output/DIBContainerUnit.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

enum TSlideObjType : int {
    sotQuote1 = 0,      // the quotation, paginated
    sotReferCommon = 1, // the common reference, one line
    sotPrevPage = 2,    // arrow shown while an earlier page exists
    sotNextPage = 3,    // arrow shown while a later page exists
    sotText = 4,        // free text: stored only, no control
    sotImage = 5,       // a picture of the template
    sotQuote2 = 6,      // the second quotation (parameter set 2)
    sotRefer2 = 7,      // reference of the second quotation
    sotRefer1 = 8,      // reference of the first quotation
};
constexpr int SlideObjTypeCount = 9;

// Whether an object of the type crossfades from old to new content when a
// slide changes while shown (texts and arrows), or switches at once.
bool SlideObjCrossfades(int type);

// The kinds the surfaces treat alike: the two quotations, the three
// references, the two page arrows.
inline bool SlideObjIsQuote(int type)
{
    return type == sotQuote1 || type == sotQuote2;
}
inline bool SlideObjIsRefer(int type)
{
    return type == sotReferCommon || type == sotRefer1 || type == sotRefer2;
}
inline bool SlideObjIsArrow(int type)
{
    return type == sotPrevPage || type == sotNextPage;
}

// Localisable names of the object types, indexed by TSlideObjType, ended by
// "ENDOFMESSAGES"; unnamed template objects are named with them.
extern QStringList ObjTypeNames;

// The parameters of one object in one parameter set.
struct TSpriteParam
{
    // Distance from the anchored edge and size, percent of the surface.
    float IndentionX = 0, IndentionY = 0;
    float Width = 0, Height = 0;
    // Bits 0-1: 0 left, 1 right, 2 centre horizontally (3 keeps the place);
    // bit 2: anchored to the bottom.
    int Align = 0;
    int Opacity = 0;
    int FromOpacity = 0;
    float FromScale = 0;
    bool Animation = false;
    // Run time, from the object's type; never stored.
    bool Crossfade = false;
    // Bit 0 fade, bit 1 scale, bits 2 and up the edge of a move-in.
    int FX = 0;
    float MoveFromX = 0, MoveFromY = 0;
    int Delay = 0;      // ms
    int TimeLength = 0; // ms
    int Type = sotQuote1;
    bool Enabled = false;
    // Run time: cleared for page arrows that have no page to point to.
    bool Shown = true;
    // Picture shadow in percent of the control height.
    float ShadowOffsetPerc = 0, ShadowBlurPerc = 0;
    int ShadowOpacity = 0;
    TColor ShadowColor = 0;
    // Colour of a free-text object (stored only).
    TColor TextColor = 0;
    quint8 Alignment = 0; // 0 left, 1 right, 2 centre
    quint8 Layout = 0;    // 0 top, 1 centre, 2 bottom
    QString Name, Image, ImageMask;

    void Assign(const TSpriteParam &source) { *this = source; }
    bool operator==(const TSpriteParam &) const = default;
    // The object's size on a surface of this size: its share of each side, rounded.
    int WidthOn(double surfaceWidth) const;
    int HeightOn(double surfaceHeight) const;
};

// One slide object: two parameter sets, one of them active, and two controls
// of which one is shown (front) while the other (back) can take the next
// content. The object owns both sets and both controls.
class TOutScrObjCoord
{
public:
    TOutScrObjCoord();
    TOutScrObjCoord(const TOutScrObjCoord &) = delete;
    TOutScrObjCoord &operator=(const TOutScrObjCoord &) = delete;
    ~TOutScrObjCoord();

    TSpriteParam &Params1() { return *m_params[0]; }
    TSpriteParam &Params2() { return *m_params[1]; }
    const TSpriteParam &Params1() const { return *m_params[0]; }
    const TSpriteParam &Params2() const { return *m_params[1]; }
    TSpriteParam &Active() { return *m_active; }
    const TSpriteParam &Active() const { return *m_active; }
    // 1 or 2.
    void SetActiveSet(int set) { m_active = m_params[set == 2 ? 1 : 0].get(); }
    int ActiveSet() const { return m_active == m_params[1].get() ? 2 : 1; }

    // The object has a second parameter set of its own; without it set 1
    // is always active.
    bool EnableParamsVariant = false;

    // Where layout put the object (float pixels of the surface).
    float TargetX = 0, TargetY = 0;

    // Entry animation: from the start place, opacity and scale to the
    // target ones; progress runs from 0 to ProgressEnd (0: nothing to play)
    // by EntryStep a tick, after the delay has counted down (ms).
    float StartX = 0, StartY = 0;
    float StartOpacity = 0, TargetOpacity = 0;
    float ScaleFrom = 0, ScaleTo = 0;
    // Target minus start on the axes a move-in uses.
    float MoveDistanceX = 0, MoveDistanceY = 0;
    float EntryProgress = 0, EntryStep = 0, ProgressEnd = 1;
    int DelayCountdown = 0;
    // Change of content from the front to the back control: 0..1 while it
    // runs, -1 once swapped; exactly 1 means the new content is already in front.
    float CrossfadeProgress = 0, CrossfadeStep = 0;

    // The controls: the front one is shown, the other is the back one.
    TSlideControl *Front() const { return m_front; }
    TSlideControl *Back() const;
    TSlideControl *Control(bool back) const { return back ? Back() : Front(); }
    // Takes both controls; the first becomes the front one.
    void SetControls(std::unique_ptr<TSlideControl> front, std::unique_ptr<TSlideControl> back);
    // The back control becomes the front one: the old front goes invisible
    // at opacity 0 and the new front takes the object's opacity at rest.
    void SwapBuffers();
    // Takes the other object's parameter sets (and which one is active) and
    // its run-time values; the controls stay its own.
    void CopyValuesFrom(const TOutScrObjCoord &source);
    // Both controls at the target place, opacity and scale of rest (the
    // target opacity becomes the set's); the front one visible when the
    // active set is enabled and shown, the back one hidden.
    void PlaceAtRest();

private:
    std::unique_ptr<TSpriteParam> m_params[2];
    TSpriteParam *m_active;
    std::unique_ptr<TSlideControl> m_controls[2];
    TSlideControl *m_front = nullptr;
};

// The owning list of slide objects, in stacking order.
class TListObj
{
public:
    TListObj() = default;
    TListObj(const TListObj &) = delete;
    TListObj &operator=(const TListObj &) = delete;

    int Count() const { return int(m_items.size()); }
    TOutScrObjCoord *Items(int index) const { return m_items.at(size_t(index)).get(); }
    TOutScrObjCoord *Add();
    // Destroys the object at the index with its controls.
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Exchange(int i, int j) { std::swap(m_items.at(size_t(i)), m_items.at(size_t(j))); }
    // -1 when the object is not in the list.
    int IndexOf(const TOutScrObjCoord *obj) const;
    // Destroys every object with its controls.
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TOutScrObjCoord>> m_items;
};

// A slide template loaded for a display style: its objects (without
// controls), their pictures and the name of the template's background.
class TAnimScheme
{
public:
    TListObj Objects;
    TDIBImageList ImageList;
    QString BackImg;
};

// Lets every display style created from now on hold a template of its own.
void InstallAnimSchemeFactory();
