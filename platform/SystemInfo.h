#pragma once
// What the system tells about itself and about the running process, for error
// reports: the calling thread's call stack, the loaded modules, the processor,
// the kernel and distribution, physical memory and the process's own memory
// use. The parsers take the text of the kernel's files, so that any text can
// be fed to them; the readers return empty values where the system has none.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace SystemInfo {

struct StackFrame
{
    quintptr address = 0;
    QString module;        // file name of the module holding the address
    quintptr moduleBase = 0;
    QString symbol;        // demangled, "" when the module exports none there
    quintptr symbolAddress = 0;
};

// The calling thread's stack, innermost frame first, without this function's
// own frame and `skip` further ones.
QList<StackFrame> captureStack(int skip = 0);

// "[address] module  symbol + 0xoffset", or the offset into the module when no
// symbol is known.
QString formatStackFrame(const StackFrame &frame);

struct LoadedModule
{
    quintptr address = 0; // where its first segment was mapped
    QString fileName;     // full path; the executable's own as well
};

// The modules the dynamic linker has loaded, in ascending order of address.
QList<LoadedModule> loadedModules();

struct ProcessorInfo
{
    QString vendor;
    QString name;
    double mhz = 0;
    QSet<QString> flags; // the kernel's feature flags ("sse2", "lm", "nx" ...)
    bool fdivBug = false;
    bool isEmpty() const { return vendor.isEmpty() && name.isEmpty() && flags.isEmpty(); }
};

// The first processor of the text of /proc/cpuinfo.
ProcessorInfo parseCpuInfo(const QByteArray &text);
ProcessorInfo readProcessorInfo();

struct SystemVersion
{
    QString name;      // kernel name, "Linux"
    QString edition;   // the distribution's pretty name
    int major = 0, minor = 0, patch = 0;
    QString details;   // kernel release and build text
    bool isEmpty() const { return name.isEmpty(); }
};

// The distribution's name from the text of an os-release file: PRETTY_NAME,
// else NAME and VERSION, else "Linux".
QString parseOsReleaseName(const QByteArray &text);
// Leading numbers of a kernel release text ("6.1.0-18-amd64" gives 6, 1, 0).
void parseKernelRelease(const QString &release, int &major, int &minor, int &patch);
SystemVersion readSystemVersion();

// Figures of the kernel's memory files; -1 where a figure is missing.
struct MemoryStatus
{
    qint64 totalBytes = -1;
    qint64 availableBytes = -1;
};
// Text of /proc/meminfo; MemAvailable, else MemFree, counts as available.
MemoryStatus parseMemInfo(const QByteArray &text);
MemoryStatus readMemoryStatus();

struct ProcessMemory
{
    qint64 residentBytes = -1;
    qint64 peakResidentBytes = -1;
    qint64 virtualBytes = -1;
};
// Text of /proc/self/status.
ProcessMemory parseProcessStatus(const QByteArray &text);
ProcessMemory readProcessMemory();

} // namespace SystemInfo
