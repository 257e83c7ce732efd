// SPDX-License-Identifier: GPL-3.0-or-later
// Backup archives: a backup restored into an empty program folder gives back every file byte
// for byte; damaged, cut-off and foreign archives are refused with nothing changed; a restore
// that cannot finish puts back what it had replaced.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/text.h"
#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"
#include "tools/backup/backup_archive.h"
#include "tools/backup/restore_install.h"

namespace orvoca::test {
namespace {

using namespace orvoca::backup;

// Every regular file below a folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    // A sorted map, so two snapshots compare equal whatever order the folders are read in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // is_regular_file follows symlinks, so links need a test of their own. Folders are not
        // recorded: an empty one makes no difference between two snapshots.
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Relative names let snapshots of two different program folders be compared with each
        // other.
        files[utf8FromPath(std::filesystem::relative(entry.path(), root))] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// A file that cannot be opened gives an empty string and no error, so a test that cares whether
// the file is there must ask for that separately.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes missing parent folders and replaces what the file held. The stream is a temporary, closed
// at the end of the statement, so the bytes can be read back on return. Content with NUL bytes
// must come as a string with its length, since a bare literal ends at the first NUL.
void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A program folder and its settings file (in the folder, as a stand-in for the user's).
struct Installation {
    // Begins without schemes and batch files, so that those a test finds later were put there by
    // the test or by a restore. remove_all accepts a folder that is not there.
    Installation() {
        std::filesystem::remove_all(folder.path() / "fangan");
        std::filesystem::remove_all(folder.path() / "bat");
    }
    // The settings and the speech users are placed below the program folder too, so files() sees
    // what a restore does in all three places.
    Places places() const {
        return {DataPaths(folder.path()), folder.path() / "config" / "Orvoca.ini",
                folder.path() / "speech-users"};
    }
    // The user's data: schemes of both languages, batch files, site.ini, the settings, two
    // speech users (one with a recording in a sub-folder).
    void fill() const {
        // The constructor removed fangan, so the folders of both language codes are made again
        // before the store creates schemes in them.
        for (const char* code : {"0", "1"}) {
            std::filesystem::create_directories(folder.path() / "fangan" / code);
        }
        SchemeStore store{DataPaths(folder.path())};
        for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
                 {"0", "常用命令"}, {"1", "desktop"}}) {
            // A failed ASSERT leaves only fill(), not the test that called it; the test goes on
            // with the folder half filled.
            ASSERT_TRUE(store.createScheme(code, name));
            ASSERT_TRUE(store.openScheme(store.paths().schemeFile(code, name)));
            store.appendEntry("我的电脑", "com_我的电脑");
            store.appendEntry("save", "key_^s");
            // Closed in each round, so that no scheme is still open when the tests read the files.
            store.closeScheme();
        }
        // The length keeps the NUL: six letters, the NUL and the x make 8 bytes. The ending in
        // capitals must be found by the backup as well.
        writeBytes(folder.path() / "fangan" / "0" / "旧方案.FGA", std::string("SQLite\0x", 8));
        // These bytes are not valid UTF-8 and the lines end in CR LF; both must come back as they
        // are, so file contents may not be converted on the way.
        writeBytes(folder.path() / "bat" / "保存关闭",
                   "key_^s\r\n\r\ncom_\xd4\xdd\xcd\xa3\x31\xc3\xeb\r\n");
        // A file without bytes must be backed up and created again too, not passed over.
        writeBytes(folder.path() / "bat" / "空", "");
        writeBytes(folder.path() / "site.ini", "[\xcd\xf8\xd5\xbe]\r\nurl=https://example.org\r\n");
        writeBytes(places().settingsFile, "[General]\nxiangdao=\xe5\x81\x87\n");
        writeBytes(places().speechUsersFolder / "默认" / "speech.ini", "[speech]\nrate=8000\n");
        writeBytes(places().speechUsersFolder / "alice" / "recordings" / "0001.wav",
                   std::string("RIFF\0\0\xff", 7));
    }
    std::map<std::string, std::string> files() const { return snapshot(folder.path()); }

    TestProgramFolder folder;
};

// libcontrol.so is not among the files a backup takes, so a restored folder and its source may
// differ in it. The map is taken by value: the caller's snapshot keeps the entry.
std::map<std::string, std::string> withoutJournalLibrary(std::map<std::string, std::string> files) {
    files.erase("libcontrol.so");
    return files;
}

// Backups go from source to target. The third Installation only lends its folder to the archive
// files, which therefore stay out of the snapshots of the other two. GoogleTest makes a new
// fixture for each test, so no files carry over.
class BackupTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing. Inside the fixture the name hides libarchive's
    // struct archive; writeCrafted, a free function, still sees the struct.
    std::filesystem::path archive(const char* name) const { return archives.folder.path() / name; }

    Installation source;
    Installation target;
    Installation archives;
};

TEST_F(BackupTest, BackupThenRestoreIntoAnEmptyFolderReproducesEveryFile) {
    source.fill();
    const auto files = filesToBackUp(source.places());
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.name);
    // The order counts as well: names are sorted by their bytes. The settings file is called
    // settings/Orvoca.ini in the archive though it lies in config on disk, so backup and restore
    // both have to translate its name.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "bat/保存关闭", "bat/空", "fangan/0/常用命令.fga", "fangan/0/旧方案.FGA",
                  "fangan/1/desktop.fga", "settings/Orvoca.ini", "site.ini",
                  "speech-users/alice/recordings/0001.wav", "speech-users/默认/speech.ini"}));
    for (const char* name : {"backup.tar.gz", "backup.zip"}) {
        // A new folder for each format, or the zip could pass on files that the gzip restore left.
        Installation empty;
        ASSERT_EQ(writeBackup(files, archive(name)), std::nullopt) << name;
        EXPECT_FALSE(std::filesystem::exists(archive(name).string() + ".orvoca-part"));
        // The constructor reads and checks the archive, and install() puts the files in place.
        // They report differently: error() is an empty string when all is well, install() gives
        // nullopt.
        const StagedRestore staged(archive(name), empty.places());
        ASSERT_EQ(staged.error(), "") << name;
        // The archive's manifest and end entries are not counted as files.
        EXPECT_EQ(staged.files().size(), files.size());
        ASSERT_EQ(staged.install(), std::nullopt) << name;
        EXPECT_EQ(withoutJournalLibrary(empty.files()), withoutJournalLibrary(source.files()))
            << name;
        // And the scheme works as a scheme.
        SchemeStore store{DataPaths(empty.folder.path())};
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "常用命令")));
        EXPECT_EQ(store.findEntry("我的电脑")->entry().commandText, "com_我的电脑");
        store.closeScheme();
    }
    // The gzip format really is gzip, the zip really zip.
    EXPECT_EQ(bytesOf(archive("backup.tar.gz")).substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(bytesOf(archive("backup.zip")).substr(0, 2), "PK");
}

// A restore lays the backup over the folder and does not make the folder equal to it: site.ini is
// in the backup and gets its old content back, while the newer batch file is not in it and stays.
TEST_F(BackupTest, RestoreReplacesSameNamedFilesAndLeavesTheOthers) {
    source.fill();
    ASSERT_EQ(writeBackup(filesToBackUp(source.places()), archive("b.tar.gz")), std::nullopt);
    writeBytes(target.folder.path() / "site.ini", "changed since");
    writeBytes(target.folder.path() / "bat" / "新批处理", "key_a");
    const StagedRestore staged(archive("b.tar.gz"), target.places());
    ASSERT_EQ(staged.install(), std::nullopt);
    EXPECT_EQ(bytesOf(target.folder.path() / "site.ini"),
              bytesOf(source.folder.path() / "site.ini"));
    EXPECT_EQ(bytesOf(target.folder.path() / "bat" / "新批处理"), "key_a");
    // The test put no name with ".orvoca-" there, so one found now would be a working file that
    // the restore left behind.
    for (const auto& [name, bytes] : target.files()) {
        EXPECT_EQ(name.find(".orvoca-"), std::string::npos) << name;
    }
}

TEST_F(BackupTest, AFileThatCannotBeReadEndsTheBackupAndLeavesNoArchive) {
    source.fill();
    // /proc/self/mem can be opened, but reading it from the start fails, for root too, where a
    // file without read permission would still be readable. The backup lists the link and then
    // fails in the middle of its work.
    std::filesystem::create_symlink("/proc/self/mem", source.folder.path() / "bat" / "内存");
    const auto error = writeBackup(filesToBackUp(source.places()), archive("b.tar.gz"));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("无法读取文件"), std::string::npos) << *error;
    EXPECT_FALSE(std::filesystem::exists(archive("b.tar.gz")));
    // Neither the finished name nor the partial file may remain, or half a backup could be taken
    // for a whole one.
    EXPECT_FALSE(std::filesystem::exists(archive("b.tar.gz").string() + ".orvoca-part"));
}

TEST_F(BackupTest, ACutOffOrDamagedArchiveIsRefusedAndNothingChanges) {
    source.fill();
    ASSERT_EQ(writeBackup(filesToBackUp(source.places()), archive("b.tar.gz")), std::nullopt);
    ASSERT_EQ(writeBackup(filesToBackUp(source.places()), archive("b.zip")), std::nullopt);
    writeBytes(target.folder.path() / "site.ini", "mine");
    // Taken after site.ini was changed, so that a restore of the backup's site.ini would show as a
    // difference.
    const auto before = target.files();
    for (const char* name : {"b.tar.gz", "b.zip"}) {
        const std::string whole = bytesOf(archive(name));
        std::vector<std::pair<std::string, std::string>> damaged;
        // One byte less leaves the files' data whole and breaks only the 8-byte gzip trailer or
        // the zip's closing record, and even that must be refused. The shorter cuts lose more,
        // down to a fifth of the archive.
        for (std::size_t cut :
             {whole.size() - 1, whole.size() - 30, whole.size() / 2, whole.size() / 5}) {
            damaged.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
        }
        // A byte of a scheme's compressed data: in a zip the middle may fall on a data
        // descriptor, which repeats the central directory and is rightly not read.
        const std::size_t at = std::string_view(name).ends_with(".zip")
                                   ? whole.find("fangan/1/desktop.fga") + 150
                                   : whole.size() / 2;
        std::string flipped = whole;
        // XOR with a value other than zero changes the byte whatever it was: 0x00 becomes 0x55,
        // and 0x55 becomes 0x00.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x55);
        damaged.emplace_back("a byte changed", flipped);
        for (const auto& [label, bytes] : damaged) {
            const auto broken = archives.folder.path() / (std::string("broken-") + name);
            writeBytes(broken, bytes);
            const StagedRestore staged(broken, target.places());
            EXPECT_NE(staged.error(), "") << name << " " << label;
            EXPECT_TRUE(staged.files().empty()) << name << " " << label;
            // So nullopt from install() does not prove that files were restored; error() has to be
            // looked at first.
            EXPECT_EQ(staged.install(), std::nullopt);  // nothing staged, nothing to do
            EXPECT_EQ(target.files(), before) << name << " " << label;
        }
    }
    // The counter-check: this archive is whole, in spite of the variable's name, and the same
    // target accepts it. The refusals above therefore come from the damage.
    const StagedRestore cut(archive("b.tar.gz"), target.places());
    EXPECT_EQ(cut.error(), "");
}

// An archive written here entry by entry, as someone else's tool might.
struct Crafted {
    std::string name;
    std::string bytes;
    // For types other than AE_IFREG the bytes are not written and the size is 0.
    unsigned type = AE_IFREG;
};
void writeCrafted(const std::filesystem::path& file, const std::vector<Crafted>& entries) {
    // libarchive converts names through the locale's character set, as the tool has it.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // uselocale changes the locale of this thread only and returns the one before, which is put
    // back at the end.
    const locale_t previous = uselocale(utf8);
    archive* out = archive_write_new();
    // Format and filter must be chosen before the file is opened, and the file opened before the
    // first header.
    archive_write_set_format_pax_restricted(out);
    archive_write_add_filter_gzip(out);
    archive_write_open_filename(out, file.c_str());
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        // A name that is no UTF-8 goes in as raw bytes.
        if (isValidUtf8(e.name)) {
            archive_entry_set_pathname_utf8(entry, e.name.c_str());
        } else {
            archive_entry_copy_pathname(entry, e.name.c_str());
        }
        archive_entry_set_filetype(entry, e.type);
        if (e.type == AE_IFLNK) archive_entry_set_symlink(entry, "/etc/passwd");
        archive_entry_set_perm(entry, 0644);
        // The size is part of the header, so it must be known before the data is written.
        archive_entry_set_size(entry, e.type == AE_IFREG ? la_int64_t(e.bytes.size()) : 0);
        archive_write_header(out, entry);
        if (e.type == AE_IFREG) archive_write_data(out, e.bytes.data(), e.bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
    // The thread must leave this locale before it is freed; freeing one still in use is undefined.
    uselocale(previous);
    freelocale(utf8);
}

TEST_F(BackupTest, ForeignArchivesAndEntriesOutsideOurPlacesAreRefused) {
    const Crafted manifest{std::string(kManifestName), std::string(kManifestText)};
    // n is the number of file entries before the end entry, without the manifest: one site.ini
    // goes with end(1).
    const auto end = [](std::size_t n) { return Crafted{std::string(kEndName), endText(n)}; };
    // Where there is an end entry, its count is right except in "wrong count", so each row is
    // refused for the fault its label names. "twice", for example, has end(2) for its two entries
    // and fails only because of the repeated name.
    const std::vector<std::pair<std::string, std::vector<Crafted>>> cases = {
        {"no manifest", {{"site.ini", "x"}, end(1)}},
        {"other manifest", {{std::string(kManifestName), "something else"}, end(0)}},
        {"no end", {manifest, {"site.ini", "x"}}},
        {"wrong count", {manifest, {"site.ini", "x"}, end(2)}},
        {"climbing out", {manifest, {"bat/../../escaped", "x"}, end(1)}},
        {"absolute", {manifest, {"/tmp/orvoca-escaped", "x"}, end(1)}},
        {"unknown folder", {manifest, {"fangan/2/x.fga", "x"}, end(1)}},
        {"nested", {manifest, {"bat/a/b", "x"}, end(1)}},
        {"user climbing out", {manifest, {"speech-users/../x", "x"}, end(1)}},
        {"user nested climb", {manifest, {"speech-users/alice/../../../x", "x"}, end(1)}},
        {"user without file", {manifest, {"speech-users/alice", "x"}, end(1)}},
        {"user empty component", {manifest, {"speech-users/alice//x", "x"}, end(1)}},
        {"user symlink", {manifest, {"speech-users/alice/x", "", AE_IFLNK}, end(1)}},
        {"twice", {manifest, {"site.ini", "x"}, {"site.ini", "y"}, end(2)}},
        {"symlink", {manifest, {"site.ini", "", AE_IFLNK}, end(1)}},
        {"after the end", {manifest, end(0), {"site.ini", "x"}}},
    };
    // Several rows carry a site.ini of their own. With a different one in the target, a partly
    // accepted archive would show as a change.
    writeBytes(target.folder.path() / "site.ini", "mine");
    const auto before = target.files();
    for (const auto& [label, entries] : cases) {
        writeCrafted(archive("crafted.tar.gz"), entries);
        const StagedRestore staged(archive("crafted.tar.gz"), target.places());
        EXPECT_NE(staged.error(), "") << label;
        EXPECT_TRUE(staged.files().empty()) << label;
        EXPECT_EQ(target.files(), before) << label;
    }
    // The snapshots see only what is below the target, so places outside need their own check:
    // bat/../../escaped leads from the program folder to its parent.
    EXPECT_FALSE(std::filesystem::exists(target.folder.path().parent_path() / "escaped"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/orvoca-escaped"));
    // A text file is no archive at all.
    writeBytes(archive("notes.tar.gz"), "just some text\n");
    EXPECT_EQ(StagedRestore(archive("notes.tar.gz"), target.places()).error(),
              "无法读取备份文件（已损坏或不是备份文件），没有恢复任何文件：" +
                  utf8FromPath(archive("notes.tar.gz")));
    EXPECT_NE(StagedRestore(archive("missing.tar.gz"), target.places()).error(), "");
    // The same layout with the entries of ours is accepted.
    writeCrafted(archive("ok.tar.gz"), {manifest, {"site.ini", "x"}, end(1)});
    // Without this check, a reader that refused everything writeCrafted makes would pass the rows
    // above.
    EXPECT_EQ(StagedRestore(archive("ok.tar.gz"), target.places()).error(), "");
}

TEST_F(BackupTest, ARestoreThatCannotFinishPutsBackWhatItReplaced) {
    source.fill();
    ASSERT_EQ(writeBackup(filesToBackUp(source.places()), archive("b.tar.gz")), std::nullopt);
    // Each file the restore will write gets an old version with its own name in it, so a file that
    // is not put back, or is put back in the wrong place, shows in the comparison.
    for (const auto& [name, bytes] : source.files()) {
        if (name != "libcontrol.so")
            writeBytes(target.folder.path() / utf8Path(name), "old " + name);
    }
    // The third file in order cannot be replaced: a folder is in its place.
    std::filesystem::remove(target.folder.path() / "fangan" / "0" / "常用命令.fga");
    // The file inside keeps the folder from being empty and makes it show in the snapshot, so the
    // loss of the folder would be seen too.
    writeBytes(target.folder.path() / "fangan" / "0" / "常用命令.fga" / "x", "x");
    const auto before = target.files();
    const StagedRestore staged(archive("b.tar.gz"), target.places());
    ASSERT_EQ(staged.error(), "");
    const auto error = staged.install();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("没有恢复任何文件"), std::string::npos) << *error;
    // Two batch files come before the blocked one in the order, so equal snapshots mean that their
    // old contents are back.
    EXPECT_EQ(target.files(), before);

    // A data folder that cannot be made: nothing is written anywhere.
    Installation blocked;
    // The constructor removed the bat folder, so the name is free for a plain file.
    writeBytes(blocked.folder.path() / "bat", "a file where the folder should be");
    const auto blockedBefore = blocked.files();
    const StagedRestore again(archive("b.tar.gz"), blocked.places());
    // An archive refused on reading would give nullopt here, so a value shows that it was accepted
    // and that install() itself failed.
    EXPECT_TRUE(again.install().has_value());
    EXPECT_EQ(blocked.files(), blockedBefore);
}

// Names the restore itself once used beside the targets are names like any other.
TEST_F(BackupTest, FilesNamedLikeTheRestoresOwnCopiesAreRestoredAndKept) {
    writeCrafted(archive("b.tar.gz"), {{std::string(kManifestName), std::string(kManifestText)},
                                       {"bat/a", "A"},
                                       {"bat/a.orvoca-old", "A old"},
                                       {"bat/b", "B"},
                                       {std::string(kEndName), endText(3)}});
    // Both sides hold a name that could collide. An old "a" set aside as a.orvoca-old would meet
    // the archive's own file, and a new "b" prepared as b.orvoca-new would overwrite the user's.
    const auto bat = target.folder.path() / "bat";
    writeBytes(bat / "a", "mine, replaced");
    writeBytes(bat / "b.orvoca-new", "mine, kept");
    const StagedRestore staged(archive("b.tar.gz"), target.places());
    ASSERT_EQ(staged.error(), "");
    ASSERT_EQ(staged.install(), std::nullopt);
    // The whole folder is compared, so a leftover working file fails the test as well as a lost
    // one.
    EXPECT_EQ(
        snapshot(bat),
        (std::map<std::string, std::string>{
            {"a", "A"}, {"a.orvoca-old", "A old"}, {"b", "B"}, {"b.orvoca-new", "mine, kept"}}));
}

// The restore is killed before each of its steps in turn; the next start of the tool puts every
// file back as it was, or, once every file had moved, finishes. Nothing of the restore is left.
TEST_F(BackupTest, ARestoreKilledAtAnyStepIsUndoneOrFinishedAtTheNextStart) {
    source.fill();
    ASSERT_EQ(writeBackup(filesToBackUp(source.places()), archive("b.tar.gz")), std::nullopt);
    // Old copies of some files only: both replaced and added files are undone.
    for (const char* name :
         {"bat/保存关闭", "site.ini", "fangan/0/常用命令.fga", "config/Orvoca.ini"})
        writeBytes(target.folder.path() / utf8Path(name), std::string("old ") + name);
    const auto before = target.files();
    // The expected end state is the old files with the backup's laid over them. Target and source
    // use the same relative names, config/Orvoca.ini included, so the maps can be merged directly.
    auto after = before;
    for (const auto& [name, bytes] : withoutJournalLibrary(source.files())) after[name] = bytes;
    const auto journal = restoreJournal(target.places());
    // Staged once, for all rounds: each child gets a copy of this object through fork and installs
    // from the same staged files, so an interrupted install and its recovery must leave these
    // usable.
    const StagedRestore staged(archive("b.tar.gz"), target.places());
    ASSERT_EQ(staged.error(), "");

    std::vector<bool> finished;
    // Round k kills the child before step k. With n steps, rounds 1 to n end in a kill and round n
    // + 1 runs through, which ends the loop.
    for (int killAt = 1;; ++killAt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            staged.install([&] {
                // SIGKILL cannot be caught, so no destructor or error path of the restore gets to
                // clean up; only what is already on disk can help the recovery.
                if (++steps == killAt) raise(SIGKILL);
            });
            // _exit ends the child here: it must not return into the test, whose objects the
            // parent still uses, nor flush output buffers copied by fork.
            _exit(0);  // past the last step: the restore ran to its end
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Leaves before the recovery call, so the check after the loop sees the journal as a
        // completed install leaves it.
        if (!WIFSIGNALED(status)) break;
        const Recovery recovery = recoverInterruptedRestore(journal);
        const auto now = target.files();
        // All old or all new: a mixture of both is what the journal has to prevent. ASSERT,
        // because the next round needs a known state to start from.
        ASSERT_TRUE(now == before || now == after) << "killed before step " << killAt;
        finished.push_back(now == after);
        EXPECT_EQ(recovery, finished.back() ? Recovery::Finished : Recovery::RolledBack);
        // A finished restore left the new files, but the next round must start from the old state:
        // the added files are removed, then the old bytes written back. After a rollback the
        // folder is already in that state.
        if (finished.back()) {
            for (const auto& [name, bytes] : after)
                if (!before.contains(name))
                    std::filesystem::remove(target.folder.path() / utf8Path(name));
            for (const auto& [name, bytes] : before)
                writeBytes(target.folder.path() / utf8Path(name), bytes);
        }
    }
    // The last child's result was not looked at; a failed install in it would show here.
    EXPECT_EQ(target.files(), after);
    EXPECT_EQ(recoverInterruptedRestore(journal), Recovery::NothingToDo);
    // Undone while files were moving, finished once all had moved.
    ASSERT_GT(finished.size(), filesToBackUp(source.places()).size());
    EXPECT_FALSE(finished.front());
    EXPECT_TRUE(finished.back());
    // false sorts before true, so this allows one change from undone to finished: 0, 0, 1 passes,
    // 0, 1, 0 does not.
    EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end()));
}

// Control characters would reach the terminal of "orvoca-backup list"; a speech user never has
// a name with a leading dot.
TEST_F(BackupTest, NamesTheProgramsNeverGiveAreRefusedAndNotBackedUp) {
    const Crafted manifest{std::string(kManifestName), std::string(kManifestText)};
    // \xc2\x9b is valid UTF-8 for U+009B, a control character above ASCII, so a check of the low
    // codes alone would let it through. Its literal is split because 3 and 1 are hex digits. A
    // leading dot is refused in folders and files below the user as well.
    for (const std::string name :
         {"bat/a\x1b]0;title\x07", "bat/\x1b[2J", "fangan/0/a\nb.fga", "bat/a\x7f",
          "bat/a\xc2\x9b"
          "31m",
          "bat/\xff\xfe", "speech-users/.hidden/x", "speech-users/alice/.x",
          "speech-users/alice/.git/config"}) {
        writeCrafted(archive("odd.tar.gz"),
                     {manifest, {name, "x"}, {std::string(kEndName), endText(1)}});
        const StagedRestore staged(archive("odd.tar.gz"), target.places());
        // PrintToString escapes the control characters, so a failure message does not send them to
        // the terminal.
        EXPECT_NE(staged.error(), "") << ::testing::PrintToString(name);
        EXPECT_TRUE(staged.files().empty()) << ::testing::PrintToString(name);
    }
    source.fill();
    writeBytes(source.folder.path() / "bat" / "\x1b[2J", "key_a");
    writeBytes(source.places().speechUsersFolder / ".hidden" / "x", "x");
    for (const auto& file : filesToBackUp(source.places())) {
        // Each name the backup takes must be one the restore accepts, or a backup could be made
        // that is refused as a whole when it is needed.
        EXPECT_TRUE(restoreTarget(file.name, source.places()))
            << ::testing::PrintToString(file.name);
    }
    // The nine files of fill(); the two odd ones added above are left out without an error.
    EXPECT_EQ(filesToBackUp(source.places()).size(), 9u);
}

}  // namespace
}  // namespace orvoca::test
