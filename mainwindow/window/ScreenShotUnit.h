#pragma once
// The screenshot of the live window: its file name from the common reference
// line, the first free name in the folder, and the JPEG written there.
#include <QImage>
#include <QString>

inline constexpr int ScreenShotQuality = 96;

// The reference line as a file name without ".jpg": every character a file
// name cannot hold (":", "\", "/" among them) becomes "_" and trailing blanks
// go; nothing left, "." or "..": "screenshot".
QString ScreenShotName(const QString &reference);

// The longest file name the file systems take, in bytes.
inline constexpr int MaxFileNameBytes = 255;

// `name` cut at a character boundary so that it followed by `suffix` takes
// at most MaxFileNameBytes bytes of UTF-8.
QString FitFileName(const QString &name, const QString &suffix);

// folder/name.jpg, or folder/name#n.jpg for the first n from 1 whose file
// does not exist; the name cut so that each fits the file system, the
// counter and ".jpg" kept.
QString FreeScreenShotPath(const QString &folder, const QString &name);

// The folder created when missing, the picture compressed at
// ScreenShotQuality and written atomically under the first free name; the
// file's path. EFileError ("path: the system's reason") when the folder or
// the file cannot be written (no partial file remains).
QString SaveScreenShot(const QImage &frame, const QString &folder, const QString &name);
