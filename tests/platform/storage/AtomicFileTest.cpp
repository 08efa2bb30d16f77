/*
 * Tests AtomicFile, which writes a file by making a temporary beside it and renaming it into
 * place, and reads files with a status. write returns something false on success and true on
 * failure, which is why the tests wrap it in ASSERT_FALSE and EXPECT_TRUE. The tests check that a
 * replace makes a new inode, that stale temporaries get in no one's way, that the mode is exactly
 * the one given whatever the umask, and that a failed write changes nothing. They also check that
 * read tells a missing file from one that cannot be read.
 */
#include "platform/foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include "StorageFixture.h"

namespace platform::testing {
namespace {

// Octal 0600; kEveryoneReads adds group and others read, giving 0644.
constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto kEveryoneReads = kOwnerOnly | fs::perms::group_read | fs::perms::others_read;

TEST(AtomicFileTest, WriteReplacesTheFileByRenameAndLeavesNoTemporary) {
  TemporaryFolder temp;
  const fs::path file = temp.path() / "values.json";
  ASSERT_FALSE(AtomicFile::write(file, "old", kOwnerOnly));
  // A second name for the old file: an in-place write would change what it shows.
  fs::create_hard_link(file, temp.path() / "old-link");
  // The old inode, compared below: a rename leaves file with a new inode, while a write in place
  // would keep this one.
  const ino_t before = inodeOf(file);

  ASSERT_FALSE(AtomicFile::write(file, "new", kOwnerOnly));

  EXPECT_EQ(readFile(file), "new");
  EXPECT_EQ(readFile(temp.path() / "old-link"), "old");
  EXPECT_NE(inodeOf(file), before);
  // After a successful write, no name beginning with this file's temporary prefix is left in the
  // folder.
  EXPECT_TRUE(filesStartingWith(temp.path(), AtomicFile::temporaryPrefix(file)).empty());
}

TEST(AtomicFileTest, StaleTemporaryFilesOfACrashedWriteAreHarmless) {
  TemporaryFolder temp;
  const fs::path file = temp.path() / "values.json";
  const std::string prefix = AtomicFile::temporaryPrefix(file);
  // What a process killed in the middle of a write leaves: a half-written temporary file, and
  // (from something else entirely) a folder with a temporary-looking name.
  writeFile(temp.path() / (prefix + "AAAAAA"), "{\"half");
  // A folder under the temporary prefix, which a cleanup deleting plain files would not remove.
  fs::create_directory(temp.path() / (prefix + "BBBBBB"));

  ASSERT_FALSE(AtomicFile::write(file, "complete", kOwnerOnly));
  // The second write must succeed as well, showing the first left nothing that gets in the way.
  ASSERT_FALSE(AtomicFile::write(file, "complete again", kOwnerOnly));

  const auto read = AtomicFile::read(file);
  EXPECT_EQ(read.status, AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(read.contents, "complete again");
}

TEST(AtomicFileTest, NewFileHasExactlyTheGivenModeWhateverTheUmask) {
  struct Case {
    fs::perms permissions;
    mode_t umask;
    mode_t expected;
  };
  // The mode must come out exact under either umask. For example, kEveryoneReads under umask 077
  // would give 0600 if the umask applied, but 0644 is expected.
  const Case cases[] = {
      {kOwnerOnly, 0, 0600},
      {kOwnerOnly, 022, 0600},
      {kEveryoneReads, 0, 0644},
      {kEveryoneReads, 077, 0644},
  };
  for (const Case& c : cases) {
    TemporaryFolder temp;
    const fs::path file = temp.path() / "f";
    ScopedUmask mask(c.umask);
    ASSERT_FALSE(AtomicFile::write(file, "x", c.permissions));
    EXPECT_EQ(modeOf(file), c.expected) << "umask " << std::oct << c.umask;
  }
}

TEST(AtomicFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TemporaryFolder temp;
  // A non-empty folder where the file should be: nothing can be renamed over it.
  const fs::path blocked = temp.path() / "blocked";
  fs::create_directories(blocked / "inside");
  // The rename fails because a non-empty folder holds the name. The old entry stays, and the
  // temporary is removed.
  EXPECT_TRUE(AtomicFile::write(blocked, "new", kOwnerOnly));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_TRUE(filesStartingWith(temp.path(), AtomicFile::temporaryPrefix(blocked)).empty());

  // A missing parent folder is a failure too, not something created on the way.
  EXPECT_TRUE(AtomicFile::write(temp.path() / "no-such-folder" / "f", "x", kOwnerOnly));
}

TEST(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  TemporaryFolder temp;
  const fs::path loop = temp.path() / "loop";
  // A symbolic link to itself: resolving it never ends, so it counts as unreadable rather than
  // missing.
  fs::create_symlink(loop, loop);
  fs::create_directory(temp.path() / "folder");
  writeFile(temp.path() / "empty", "");

  struct Case {
    fs::path path;
    AtomicFile::ReadStatus status;
  };
  // An empty file reads Ok, not Missing; a folder reads Unreadable.
  const Case cases[] = {
      {temp.path() / "absent", AtomicFile::ReadStatus::Missing},
      {temp.path() / "empty", AtomicFile::ReadStatus::Ok},
      {loop, AtomicFile::ReadStatus::Unreadable},
      {temp.path() / "folder", AtomicFile::ReadStatus::Unreadable},
  };
  for (const Case& c : cases) {
    const auto read = AtomicFile::read(c.path);
    EXPECT_EQ(read.status, c.status) << c.path;
    // An error is present exactly when the status is Unreadable. Missing carries none.
    EXPECT_EQ(static_cast<bool>(read.error), c.status == AtomicFile::ReadStatus::Unreadable)
        << c.path;
  }
}

}  // namespace
}  // namespace platform::testing
