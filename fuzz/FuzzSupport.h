#pragma once
// What the fuzz targets share: one application on the offscreen platform,
// message boxes answered without a window, a scratch data folder of the
// process, input written to files there (the readers take paths, and files
// are what comes from other people), and input split into parts.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points each target defines (the first one optionally).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace Fuzz {

// Sets up once per process: the application, quiet message boxes, the data
// folder (DataFolder points at it). Safe to call again.
void SetUp();

// The scratch data folder, ending in '/'.
QString Folder();

// Writes the bytes to a file below the scratch folder (folders made as
// needed); returns its full path.
QString WriteFile(const QString &relativePath, const QByteArray &bytes);

// Removes everything below the scratch folder except `keep` entries.
void ClearFolder();

// The input as bytes (copied: Qt's readers may keep what they are given).
QByteArray Bytes(const uint8_t *data, size_t size);

// The input cut at every Separator: the parts a target gives to several files.
inline constexpr char Separator[] = "\n--8<--\n";
QList<QByteArray> Split(const QByteArray &input, qsizetype maxParts);
QByteArray Join(const QList<QByteArray> &parts);

} // namespace Fuzz
