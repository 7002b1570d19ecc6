#pragma once
// Pictures from files into the program's 32-bit pictures: PNG with its alpha
// where the file has one, JPEG and the other formats opaque; fitting a picture
// into a box with its aspect kept; stretched copies; a picture as the face of
// a picture button; and the warning the user sees for a missing or unreadable
// picture, which the host of OperatorReportUnit shows.
#include "core/JpegUnit.h"
#include "platform/Image32.h"

#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractButton;

// A picture file larger than this is refused before it is read: a
// photograph of the largest size allowed takes a few tens of MB as a JPEG,
// and no background or template picture comes near it.
constexpr qint64 PictureFileMaxSize = qint64(256) * 1024 * 1024;

// Localisable texts of the picture loading, ended by "ENDOFMESSAGES".
extern QStringList HelpersMessages;
enum THelpersMessage { hmImageNotFound = 0, hmImageCannotOpen = 1, hmWarningCaption = 2 };

// A fill value in the picture's pixel layout (0xAARRGGBB): 0xFF000000 is opaque black.
constexpr quint32 AsPixel32(quint32 value)
{
    return value;
}

// The colour type byte of a PNG header: 0 grey, 2 RGB, 3 palette, 4 grey with
// alpha, 6 RGB with alpha; -1 when the bytes are not a PNG header.
int PngColorType(QByteArrayView data);

// The bytes of a picture file that can carry its pixels, for the check of
// PictureSizePlausible: a JPEG's entropy-coded data (JpegScanBytes), a PNG's
// IDAT chunks, a GIF's image data, a bitmap's pixel data from its pixel
// offset on; the whole file for other formats. Text, comment, profile and
// other chunks, segments and gaps, however large, carry none.
qint64 PictureDataBytes(QByteArrayView data);

// Decodes PNG bytes: grey with alpha and RGB with alpha keep their alpha,
// every other colour type (palette and single-colour transparency included)
// becomes fully opaque. A damaged file raises EFormatError. With `sizeFor`
// the picture comes at least at the size it asks for each way (or whole) and
// less than twice that, never held whole where Qt's reader can read it at a
// smaller size; a picture Qt reads only whole is reduced a band of rows at a
// time, with no 32-bit copy of all of it.
TImage32 DecodePng(QByteArrayView data, const TPictureSizeFor &sizeFor = {});

// Loads a PNG file into the picture. Nothing happens without a picture or
// when the file does not exist; a damaged file raises EFormatError.
void LoadPngToDIB(const QString &fileName, TImage32 *dib);

// A picture file of any other kind: JPEG through libjpeg, the rest through
// Qt's readers, opaque unless the format carries alpha. Raises EFileError or
// EFormatError.
TImage32 LoadPictureFile(const QString &fileName);

// Loads a picture file, telling the user when it is missing or cannot be
// read. An empty name gives a 1 x 1 opaque black picture and false, quietly;
// a missing file gives 1 x 1 of 0 and false; ".png" (any letter case) goes to
// LoadPngToDIB, anything else to LoadPictureFile. A picture that cannot be
// read leaves `dib` as it was. True when the file was loaded.
bool LoadImageToDIB(const QString &fileName, TImage32 *dib);

// Loads like LoadImageToDIB and on success makes `dib` width x height with
// the picture stretched over it; with keepAspect the picture goes into the
// centred box of CalcAspectFit on opaque black. On failure `dib` stays as it was.
// The picture is decoded at the size of its box or near it (JPEG through the
// decoder's scaling, PNG through Qt's reading at a smaller size), so that a
// large picture costs the memory of the box, not its own.
bool LoadImageScaled(const QString &fileName, TImage32 *dib, int width, int height, bool keepAspect);

// The box that fits the source into the target with the source's aspect kept,
// centred. Ratios are single-precision (1 when a side is 0), the computed side
// is worked out from them in double precision and truncated.
void CalcAspectFit(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, int &x, int &y, int &width,
                   int &height);

// Copies the source, smoothly scaled to the box, into the target (alpha
// included); what falls outside the target is cut off.
void StretchDraw(TImage32 &target, const QRect &box, const TImage32 &source);

// A transparency mask onto a picture: the mask, stretched to the picture's
// size, gives each pixel its alpha from its blue channel.
void ApplyMaskToDIB(TImage32 &picture, const TImage32 &mask);

// Gives the button the picture stretched to (button width - 6) x (button
// height - 6), opaque (transparent parts come out black). Nothing without a
// picture or a button.
void AssignDIBToPngButton(const TImage32 *dib, QAbstractButton *button);
