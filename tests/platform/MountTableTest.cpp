// The mount table as the kernel writes it and which of its file systems the
// module search walks.
#include "platform/MountTableUnit.h"

#include <gtest/gtest.h>

namespace {

// Shaped like /proc/self/mountinfo of a desktop with a second disk, a
// USB stick with a blank in its name, a bind mount, a network share and the
// usual pseudo file systems.
const QByteArray MountInfo = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                             "23 22 0:21 / /proc rw,nosuid - proc proc rw\n"
                             "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
                             "25 22 0:5 / /dev rw,nosuid shared:3 - devtmpfs udev rw,size=8G\n"
                             "26 22 0:25 / /run rw,nosuid - tmpfs tmpfs rw\n"
                             "27 22 8:17 / /home rw,relatime shared:5 - ext4 /dev/sdb1 rw\n"
                             "28 22 8:33 / /media/u/My\\040Stick rw shared:6 master:1 - vfat /dev/sdc1 rw\n"
                             "29 22 8:17 /u/shared /srv/shared rw - ext4 /dev/sdb1 rw\n"
                             "30 22 0:40 / /mnt/nas rw - nfs4 nas:/export rw\n"
                             "31 22 0:41 / /home/u/remote rw - fuse.sshfs u@host: rw\n"
                             "32 22 8:49 / /mnt/win rw - fuseblk /dev/sdd1 rw\n"
                             "33 22 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                             "broken line\n"
                             "34 22 0:31 / relative rw - ext4 /dev/x rw\n"
                             "\n";

} // namespace

TEST(MountTable, LinesAreReadWithTheirEscapes)
{
    const QList<TMountEntry> mounts = ParseMountInfo(MountInfo);
    ASSERT_EQ(mounts.size(), 12);
    EXPECT_EQ(mounts[0], (TMountEntry{"8:2", "/", "/", "ext4"}));
    EXPECT_EQ(mounts[6], (TMountEntry{"8:33", "/", "/media/u/My Stick", "vfat"}));
    EXPECT_EQ(mounts[7], (TMountEntry{"8:17", "/u/shared", "/srv/shared", "ext4"}));
    EXPECT_EQ(MountPoints(mounts).value(11), "/sys/fs/cgroup");
}

TEST(MountTable, OnlyLocalDiskFileSystemsAreWalkedEachOnce)
{
    // The bind mount of /home's disk gives way to the whole disk.
    EXPECT_EQ(LocalFileSystemRoots(ParseMountInfo(MountInfo)),
              (QStringList{"/", "/home", "/media/u/My Stick", "/mnt/win"}));
    // A bind mount listed first still gives way.
    const QByteArray bindFirst = "1 0 8:1 /data /srv rw - xfs /dev/sda1 rw\n"
                                 "2 0 8:1 / /mnt/disk rw - xfs /dev/sda1 rw\n";
    EXPECT_EQ(LocalFileSystemRoots(ParseMountInfo(bindFirst)), QStringList{"/mnt/disk"});

    // A container's root (overlay) is a local disk too.
    for (const char *type : {"ext4", "btrfs", "xfs", "vfat", "exfat", "ntfs3", "fuseblk", "iso9660", "overlay", "EXT4"})
        EXPECT_TRUE(IsLocalDiskFileSystem(type)) << type;
    for (const char *type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "fuse.rclone", "fuse", "proc", "sysfs",
                             "tmpfs", "devtmpfs", "devpts", "cgroup2", "autofs", ""})
        EXPECT_FALSE(IsLocalDiskFileSystem(type)) << type;
}
