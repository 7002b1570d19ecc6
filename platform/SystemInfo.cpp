/*
 * Gathers facts about the machine and the running process from the kernel's text files, uname and
 * the dynamic linker. Text takes one path: readProcFile loads the bytes, forEachField cuts them
 * into key and value, and a parse function picks out the keys it knows, so parsing needs no real
 * system behind it. Stack frames and modules come from backtrace, dladdr1 and dl_iterate_phdr
 * instead, and both fall back on executablePath for the program itself, which the linker lists
 * without a name. No state is kept between calls, so each one reads afresh.
 */
#include "platform/SystemInfo.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <sys/utsname.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace SystemInfo {

namespace {

QByteArray readProcFile(const char *path)
{
    // Files of /proc report a size of 0: read until the end instead.
    QFile f(QString::fromLatin1(path));
    // A file that cannot be opened reads as empty text, from which the parsers return their
    // defaults.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString baseName(const QString &path)
{
    // "/usr/lib/libc.so.6" gives "libc.so.6". Without a slash lastIndexOf returns -1, so mid(0)
    // keeps the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// "Key<sep>value" lines: calls fn(key, value) with both trimmed.
template <typename Fn>
void forEachField(const QByteArray &text, char separator, Fn fn)
{
    for (const QByteArray &line : text.split('\n')) {
        // Only the first separator splits the line; later ones stay in the value, as in
        // NAME="a=b".
        const qsizetype at = line.indexOf(separator);
        // A line without a separator arrives with an empty key and its whole text as the value. A
        // blank line therefore shows as two empty arguments, which parseCpuInfo relies on. When fn
        // returns false the walk stops.
        if (at < 0) {
            if (!fn(QByteArray(), line.trimmed()))
                return;
            continue;
        }
        if (!fn(line.left(at).trimmed(), line.mid(at + 1).trimmed()))
            return;
    }
}

// "16305324 kB" -> bytes; -1 when it is no number.
qint64 kilobytes(const QByteArray &value)
{
    bool ok = false;
    // "16305324 kB" splits into "16305324" and "kB"; the first part times 1024 gives 16696651776.
    // Empty text fails the conversion and gives -1.
    const qint64 n = value.split(' ').value(0).toLongLong(&ok);
    return ok ? n * 1024 : -1;
}

// An os-release value: quotes removed, backslash escapes resolved.
QString unquote(const QByteArray &raw)
{
    QByteArray v = raw;
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        const bool doubleQuoted = v.front() == '"';
        v = v.mid(1, v.size() - 2);
        // Escapes are resolved within double quotes only; in single quotes a backslash is an
        // ordinary character.
        if (doubleQuoted) {
            QByteArray out;
            for (qsizetype i = 0; i < v.size(); ++i) {
                // Skips the backslash and copies the character after it, so a\"b becomes a"b. A
                // backslash at the very end has nothing to escape and is copied itself.
                if (v[i] == '\\' && i + 1 < v.size())
                    ++i;
                out += v[i];
            }
            v = out;
        }
    }
    return QString::fromUtf8(v);
}

} // namespace

QList<StackFrame> captureStack(int skip)
{
    // Holds at most 128 return addresses, this function's own included; the outermost callers of a
    // deeper stack are cut off.
    void *addresses[128];
    const int count = backtrace(addresses, int(std::size(addresses)));
    QList<StackFrame> frames;
    // Index 0 is captureStack itself, hence the 1. A negative skip counts as 0, and one beyond the
    // depth gives an empty list.
    for (int i = 1 + std::max(skip, 0); i < count; ++i) {
        StackFrame frame;
        frame.address = quintptr(addresses[i]);
        // A return address may already lie past the end of its calling function.
        Dl_info info{};
        struct link_map *map = nullptr;
        // Looking up address - 1 lands inside the call instruction, so a call that ends its
        // function is not credited to the next one. The frame still keeps the unchanged address.
        // If the lookup fails, the frame is appended with its address alone.
        if (dladdr1(reinterpret_cast<void *>(frame.address - 1), &info, reinterpret_cast<void **>(&map),
                    RTLD_DL_LINKMAP)) {
            // The program itself has no name in the linker's list; dladdr
            // would give its start-up argument, a relative path at best.
            if (map && map->l_name && !*map->l_name)
                frame.module = executablePath();
            else if (info.dli_fname)
                frame.module = QString::fromLocal8Bit(info.dli_fname);
            frame.moduleBase = quintptr(info.dli_fbase);
            // No name means that no exported symbol covers the address; formatStackFrame then
            // falls back on the offset into the module.
            if (info.dli_sname) {
                frame.symbol = DemangledName(info.dli_sname);
                frame.symbolAddress = quintptr(info.dli_saddr);
            }
        }
        frames.append(frame);
    }
    return frames;
}

QString formatStackFrame(const StackFrame &frame)
{
    // Sixteen hex digits with leading zeros keep the lines of a report aligned.
    QString line = QString::asprintf("[%.16llx] ", qulonglong(frame.address));
    const QString module = frame.module.isEmpty() ? QStringLiteral("?") : baseName(frame.module);
    // For address 0x401136 and a symbol main at 0x401126 the line ends in "main + 0x10".
    if (!frame.symbol.isEmpty())
        return line + module + QStringLiteral("  ") + frame.symbol
               + QString::asprintf(" + 0x%llx", qulonglong(frame.address - frame.symbolAddress));
    if (frame.moduleBase)
        return line + module + QString::asprintf(" + 0x%llx", qulonglong(frame.address - frame.moduleBase));
    return line + module;
}

QList<LoadedModule> loadedModules()
{
    // The linker's callback is a plain function pointer and can capture nothing, so its state
    // travels through the data argument.
    struct Walk
    {
        QList<LoadedModule> modules;
        bool first = true;
    } walk;
    dl_iterate_phdr(
        [](struct dl_phdr_info *info, size_t, void *data) -> int {
            Walk &w = *static_cast<Walk *>(data);
            // Cleared before the early return below, so that only the very first entry can count
            // as the program.
            const bool first = std::exchange(w.first, false);
            // The maximum doubles as the mark for "no loadable segment"; such an entry is skipped.
            ElfW(Addr) lowest = std::numeric_limits<ElfW(Addr)>::max();
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD)
                    lowest = std::min(lowest, info->dlpi_phdr[i].p_vaddr);
            if (lowest == std::numeric_limits<ElfW(Addr)>::max())
                return 0;
            QString name = info->dlpi_name ? QString::fromLocal8Bit(info->dlpi_name) : QString();
            // The program itself comes first and without a name.
            if (name.isEmpty() && first)
                name = executablePath();
            // The load offset plus the lowest segment address is where the mapping begins. A
            // program linked at 0x400000 has offset 0 and gives 0x400000; a library whose segments
            // start at 0 gives its offset. Later entries without a name are left out.
            if (!name.isEmpty())
                w.modules.append(LoadedModule{quintptr(info->dlpi_addr + lowest), name});
            // Zero tells dl_iterate_phdr to go on; another value would end the walk.
            return 0;
        },
        &walk);
    std::sort(walk.modules.begin(), walk.modules.end(),
              [](const LoadedModule &a, const LoadedModule &b) { return a.address < b.address; });
    return walk.modules;
}

ProcessorInfo parseCpuInfo(const QByteArray &text)
{
    ProcessorInfo cpu;
    bool inBlock = false;
    forEachField(text, ':', [&](const QByteArray &key, const QByteArray &value) {
        // Blank lines ahead of the first processor are passed over, since inBlock is still false
        // then.
        if (key.isEmpty() && value.isEmpty())
            return !inBlock; // a blank line ends the first processor
        inBlock = true;
        if (key == "vendor_id")
            cpu.vendor = QString::fromUtf8(value);
        else if (key == "model name")
            cpu.name = QString::fromUtf8(value);
        else if (key == "cpu MHz")
            cpu.mhz = QLocale::c().toDouble(QString::fromLatin1(value));
        else if (key == "flags" || key == "Features") {
            // Repeated spaces give empty pieces, which must not enter the set as a flag.
            for (const QByteArray &flag : value.split(' '))
                if (!flag.isEmpty())
                    cpu.flags.insert(QString::fromLatin1(flag));
        } else if (key == "fdiv_bug")
            cpu.fdivBug = value == "yes";
        return true;
    });
    return cpu;
}

ProcessorInfo readProcessorInfo()
{
    return parseCpuInfo(readProcFile("/proc/cpuinfo"));
}

QString parseOsReleaseName(const QByteArray &text)
{
    QString pretty, name, version;
    // Returning true throughout reads to the end, so of a repeated key the last value counts.
    forEachField(text, '=', [&](const QByteArray &key, const QByteArray &value) {
        if (key == "PRETTY_NAME")
            pretty = unquote(value);
        else if (key == "NAME")
            name = unquote(value);
        else if (key == "VERSION")
            version = unquote(value);
        return true;
    });
    if (!pretty.isEmpty())
        return pretty;
    if (!name.isEmpty())
        return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
    return QStringLiteral("Linux");
}

void parseKernelRelease(const QString &release, int &major, int &minor, int &patch)
{
    // The outputs are zeroed first because the loop below may leave early: "5.15" gives 5, 15, 0.
    int *parts[] = {&major, &minor, &patch};
    for (int *p : parts)
        *p = 0;
    qsizetype i = 0;
    for (int *p : parts) {
        qsizetype start = i;
        while (i < release.size() && release[i].isDigit())
            ++i;
        // No digit where a number should start ends the parse and leaves the remaining parts at 0.
        if (i == start)
            return;
        *p = release.mid(start, i - start).toInt();
        if (i >= release.size() || release[i] != QLatin1Char('.'))
            return;
        ++i;
    }
}

SystemVersion readSystemVersion()
{
    SystemVersion v;
    struct utsname u{};
    // On failure the name stays empty, which SystemVersion::isEmpty reports.
    if (uname(&u) != 0)
        return v;
    v.name = QString::fromLocal8Bit(u.sysname);
    const QString release = QString::fromLocal8Bit(u.release);
    parseKernelRelease(release, v.major, v.minor, v.patch);
    v.details = release + QLatin1Char(' ') + QString::fromLocal8Bit(u.version);
    // The first path that exists decides, even when it names no distribution. With neither present
    // the edition stays empty.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            v.edition = parseOsReleaseName(readProcFile(path));
            break;
        }
    }
    return v;
}

MemoryStatus parseMemInfo(const QByteArray &text)
{
    MemoryStatus m;
    // Kept apart from the result because the lines may come in any order; it is used only if no
    // available figure was read. If both are missing, -1 remains.
    qint64 free = -1;
    forEachField(text, ':', [&](const QByteArray &key, const QByteArray &value) {
        if (key == "MemTotal")
            m.totalBytes = kilobytes(value);
        else if (key == "MemAvailable")
            m.availableBytes = kilobytes(value);
        else if (key == "MemFree")
            free = kilobytes(value);
        return true;
    });
    // Kernels before 3.14 do not estimate what is available.
    if (m.availableBytes < 0)
        m.availableBytes = free;
    return m;
}

MemoryStatus readMemoryStatus()
{
    return parseMemInfo(readProcFile("/proc/meminfo"));
}

ProcessMemory parseProcessStatus(const QByteArray &text)
{
    ProcessMemory m;
    // A figure the text lacks keeps its -1, so a caller can tell it from a real 0.
    forEachField(text, ':', [&](const QByteArray &key, const QByteArray &value) {
        if (key == "VmRSS")
            m.residentBytes = kilobytes(value);
        else if (key == "VmHWM")
            m.peakResidentBytes = kilobytes(value);
        else if (key == "VmSize")
            m.virtualBytes = kilobytes(value);
        return true;
    });
    return m;
}

ProcessMemory readProcessMemory()
{
    return parseProcessStatus(readProcFile("/proc/self/status"));
}

} // namespace SystemInfo
