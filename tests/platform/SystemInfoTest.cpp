/*
 * Checks what is learned about the processor, the system, memory, loaded modules and the call
 * stack. The parsers take text in the format of Linux's system files, so fixed samples exercise
 * them without depending on the machine. The remaining functions look at the running test process
 * itself, where just facts true of any such run are checked, such as its own executable being
 * among the modules.
 */
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using SystemInfo::LoadedModule;
using SystemInfo::MemoryStatus;
using SystemInfo::ProcessMemory;
using SystemInfo::ProcessorInfo;
using SystemInfo::StackFrame;
using SystemInfo::captureStack;
using SystemInfo::formatStackFrame;
using SystemInfo::loadedModules;
using SystemInfo::parseCpuInfo;
using SystemInfo::parseKernelRelease;
using SystemInfo::parseMemInfo;
using SystemInfo::parseOsReleaseName;
using SystemInfo::parseProcessStatus;
using SystemInfo::readProcessMemory;

} // namespace

TEST(SystemInfo, CpuInfoOfTheFirstProcessor)
{
    // The second processor differs in vendor and flags, so anything taken from past the blank line
    // would show. The double space before lm must not produce an empty flag.
    const QByteArray text = "processor\t: 0\n"
                            "vendor_id\t: AuthenticAMD\n"
                            "model name\t: AMD Ryzen 5 3600 6-Core Processor\n"
                            "cpu MHz\t\t: 3599.501\n"
                            "fdiv_bug\t: no\n"
                            "flags\t\t: fpu mmx sse sse2  lm nx\n"
                            "\n"
                            "processor\t: 1\n"
                            "vendor_id\t: Other\n"
                            "flags\t\t: ssse3\n";
    const ProcessorInfo cpu = parseCpuInfo(text);
    EXPECT_EQ(cpu.vendor, "AuthenticAMD");
    EXPECT_EQ(cpu.name, "AMD Ryzen 5 3600 6-Core Processor");
    EXPECT_DOUBLE_EQ(cpu.mhz, 3599.501);
    EXPECT_FALSE(cpu.fdivBug);
    EXPECT_EQ(cpu.flags, QSet<QString>({"fpu", "mmx", "sse", "sse2", "lm", "nx"}));

    EXPECT_TRUE(parseCpuInfo("fdiv_bug\t: yes\nflags : fpu\n").fdivBug);
    EXPECT_TRUE(parseCpuInfo("").isEmpty());
}

TEST(SystemInfo, OsReleaseAndKernelRelease)
{
    // PRETTY_NAME wins over NAME, with either kind of quote removed and backslash escapes
    // resolved. Without it NAME and VERSION are joined by a space, and with neither the answer is
    // Linux.
    const struct
    {
        const char *text, *name;
    } names[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"# comment\nPRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\o/\"\n", "Say \"hi\" \\o/"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation)\"\n", "Fedora 39 (Workstation)"},
        {"ID=nothing\n", "Linux"},
    };
    for (const auto &n : names)
        EXPECT_EQ(parseOsReleaseName(n.text), n.name) << n.text;

    const struct
    {
        const char *release;
        int major, minor, patch;
    } releases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133}, {"4.19", 4, 19, 0}, {"odd", 0, 0, 0},
    };
    for (const auto &r : releases) {
        // Started at -1 so that a zero in the result must have been written by the parser.
        int major = -1, minor = -1, patch = -1;
        parseKernelRelease(r.release, major, minor, patch);
        EXPECT_EQ(QList<int>({major, minor, patch}), QList<int>({r.major, r.minor, r.patch})) << r.release;
    }
}

TEST(SystemInfo, MemoryFiguresInBytes)
{
    const MemoryStatus m = parseMemInfo("MemTotal:       16305324 kB\nMemFree:          512000 kB\n"
                                        "MemAvailable:   12034000 kB\n");
    // The files count in units of 1024 bytes. This total is 16696651776, beyond 32 bits, which is
    // why the constant is LL.
    EXPECT_EQ(m.totalBytes, 16305324LL * 1024);
    EXPECT_EQ(m.availableBytes, 12034000LL * 1024);
    // Older kernels give no estimate: free memory stands in.
    EXPECT_EQ(parseMemInfo("MemTotal: 100 kB\nMemFree: 40 kB\n").availableBytes, 40 * 1024);
    // A missing figure is -1, which keeps it apart from a real zero.
    EXPECT_EQ(parseMemInfo("").totalBytes, -1);

    // The lines are found by name: the peak stands before the current size here and must not be
    // mistaken for it.
    const ProcessMemory p = parseProcessStatus("Name:\tx\nVmHWM:\t  2048 kB\nVmRSS:\t  1024 kB\nVmSize:\t 8192 kB\n");
    EXPECT_EQ(p.residentBytes, 1024 * 1024);
    EXPECT_EQ(p.peakResidentBytes, 2048 * 1024);
    EXPECT_EQ(p.virtualBytes, 8192 * 1024);
    EXPECT_GT(readProcessMemory().residentBytes, 0);
}

TEST(SystemInfo, ModulesAndStackOfThisProcess)
{
    const QList<LoadedModule> modules = loadedModules();
    ASSERT_GE(modules.size(), 2);
    bool self = false, qtCore = false;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (i > 0) {
            // Strictly rising addresses mean the list is sorted and holds no module twice.
            EXPECT_LT(modules[i - 1].address, modules[i].address);
        }
        self = self || modules[i].fileName == QCoreApplication::applicationFilePath();
        qtCore = qtCore || modules[i].fileName.contains("libQt6Core.so");
    }
    EXPECT_TRUE(self);
    EXPECT_TRUE(qtCore);

    const QList<StackFrame> stack = captureStack();
    ASSERT_FALSE(stack.isEmpty());
    // The innermost frame lies in the test program, so the capture starts at code of this
    // executable and not in a library.
    EXPECT_EQ(stack[0].module, QCoreApplication::applicationFilePath());
    // Exported functions are named: the C library's start of the program is one.
    bool named = false;
    for (const StackFrame &f : stack)
        named = named || formatStackFrame(f).contains("__libc_start");
    EXPECT_TRUE(named);
}
