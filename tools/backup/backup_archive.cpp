// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/backup/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "platform/whole_file.h"
#include "tools/backup/restore_install.h"

namespace orvoca::backup {
namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Writes the user's data files into one tar.gz or zip, and unpacks such an archive into a
// temporary folder for a later install. Both directions keep one entry order: manifest, data
// files, then an end entry with their count. The writer works under a name with this suffix and
// renames it once the archive has closed without error. The reader stages and checks all entries
// first; install() then hands the staged files to installReplacements, so the StagedRestore must
// live until that call returns.
constexpr const char* kPartSuffix = ".orvoca-part";

// libarchive converts names through the locale's character set; names are UTF-8 here, so this
// thread uses a UTF-8 locale while an archive is open, whatever the process was started with.
class Utf8Names {
public:
    // A null locale means C.UTF-8 could not be had; the thread then keeps the locale it had and
    // the destructor has nothing to undo. uselocale changes the calling thread only.
    Utf8Names() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        if (locale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale_);
    }
    ~Utf8Names() {
        if (locale_ == static_cast<locale_t>(nullptr)) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t locale_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

// Appends without a separator, where operator/ would make a child: "a.zip" becomes
// "a.zip.orvoca-part" in the same folder, which keeps the later rename within one folder.
std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    auto result = path;
    result += suffix;
    return result;
}

// The size goes into the header ahead of the data, so the whole content must be in memory. A
// warning from the header call counts as failure, and so does a short write; an empty file is done
// after its header.
bool writeEntry(archive* out, const std::string& name, const std::string& bytes) {
    Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    if (archive_write_header(out, entry.get()) != ARCHIVE_OK) return false;
    return bytes.empty() || archive_write_data(out, bytes.data(), bytes.size()) ==
                                static_cast<la_ssize_t>(bytes.size());
}

bool isZipName(const std::filesystem::path& archive) {
    std::string extension = archive.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".zip";
}

std::string entryName(archive_entry* entry) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    if (utf8 == nullptr) utf8 = archive_entry_pathname(entry);
    return utf8 == nullptr ? std::string() : std::string(utf8);
}

enum class DataRead { Complete, Damaged, TooLarge };

// The rest of the entry's data, appended to `bytes` while the budget lasts.
DataRead readData(archive* in, std::string& bytes, std::uint64_t& budget) {
    char buffer[64 * 1024];
    while (true) {
        const la_ssize_t n = archive_read_data(in, buffer, sizeof buffer);
        if (n == 0) return DataRead::Complete;
        if (n < 0) return DataRead::Damaged;
        // Checked before appending, so the data kept never exceeds the budget, which unpack shares
        // among all entries: with 100 bytes left, a chunk of 100 passes and leaves 0, and one more
        // byte gives TooLarge.
        if (static_cast<std::uint64_t>(n) > budget) return DataRead::TooLarge;
        budget -= static_cast<std::uint64_t>(n);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the stream state read next; a failed
    // open shows there too.
    out.close();
    return static_cast<bool>(out);
}

std::string text(const std::filesystem::path& path) {
    return utf8FromPath(path);
}

}  // namespace

std::optional<std::string> writeBackup(const std::vector<DataFile>& files,
                                       const std::filesystem::path& archive) {
    const auto part = withSuffix(archive, kPartSuffix);
    // Declared before the archive so that it is destroyed after it: libarchive still has the UTF-8
    // locale while it closes and frees.
    const Utf8Names names;
    WriteArchive out(archive_write_new(), &archive_write_free);
    if (isZipName(archive)) {
        archive_write_set_format_zip(out.get());
    } else {
        archive_write_set_format_pax_restricted(out.get());
        archive_write_add_filter_gzip(out.get());
    }
    if (archive_write_open_filename(out.get(), part.c_str()) != ARCHIVE_OK) {
        return "无法写入备份文件：" + text(archive);
    }
    bool written = writeEntry(out.get(), std::string(kManifestName), std::string(kManifestText));
    for (const auto& file : files) {
        if (!written) break;
        const WholeFile read = readWholeFile(file.path);
        // A listed file that cannot be read ends the backup: the part file is removed, and an
        // archive already under the final name stays as it was.
        if (read.status != WholeFile::Status::Ok) {
            archive_write_close(out.get());
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return "无法读取文件：" + text(file.path);
        }
        written = writeEntry(out.get(), file.name, read.bytes);
    }
    written = written && writeEntry(out.get(), std::string(kEndName), endText(files.size()));
    // Closing writes the archive's tail, so its result counts as well; standing on the left, it
    // runs even after a failed entry.
    written = archive_write_close(out.get()) == ARCHIVE_OK && written;
    std::error_code ec;
    if (written) std::filesystem::rename(part, archive, ec);
    if (!written || ec) {
        std::filesystem::remove(part, ec);
        return "无法写入备份文件：" + text(archive);
    }
    return std::nullopt;
}

StagedRestore::StagedRestore(const std::filesystem::path& archive, const Places& places)
    : journal_(restoreJournal(places)) {
    // mkdtemp replaces the X's in place, hence the modifiable string. folder_ is set only after it
    // succeeds, so the destructor has a folder to remove only if one was created here.
    std::string pattern = text(std::filesystem::temp_directory_path() / "orvoca-restore-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "无法创建临时文件夹。";
        return;
    }
    folder_ = pathFromUtf8(pattern);
    unpack(archive, places);
    // unpack may fail after staging some files; clearing the list keeps them from being installed.
    if (!error_.empty()) files_.clear();
}

StagedRestore::~StagedRestore() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void StagedRestore::unpack(const std::filesystem::path& archive, const Places& places) {
    const std::string damaged = "备份文件已损坏或不完整，没有恢复任何文件：" + text(archive);
    const std::string foreign = "这不是 Orvoca 的备份文件，没有恢复任何文件：" + text(archive);
    const std::string unreadable =
        "无法读取备份文件（已损坏或不是备份文件），没有恢复任何文件：" + text(archive);
    const Utf8Names utf8Names;
    ReadArchive in(archive_read_new(), &archive_read_free);
    archive_read_support_format_tar(in.get());
    // Only with its central directory: a zip cut off at its end is incomplete, even when every
    // entry before the cut could be read.
    archive_read_support_format_zip_seekable(in.get());
    archive_read_support_filter_gzip(in.get());
    if (archive_read_open_filename(in.get(), archive.c_str(), 64 * 1024) != ARCHIVE_OK) {
        std::error_code ec;
        error_ = std::filesystem::exists(archive, ec) || ec ? unreadable
                                                            : "找不到备份文件：" + text(archive);
        return;
    }
    std::uint64_t budget = kMaxBytes;
    std::set<std::string> names;
    bool manifest = false;
    bool ended = false;
    archive_entry* entry = nullptr;
    while (true) {
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK) {
            // Until the manifest has been seen, nothing shows that this is a backup, so the
            // message leaves both possibilities open.
            error_ = manifest ? damaged : unreadable;
            return;
        }
        const std::string name = entryName(entry);
        std::string bytes;
        switch (readData(in.get(), bytes, budget)) {
            case DataRead::Complete:
                break;
            case DataRead::Damaged:
                error_ = manifest ? damaged : unreadable;
                return;
            case DataRead::TooLarge:
                error_ = "备份文件太大，没有恢复任何文件：" + text(archive);
                return;
        }
        if (!manifest) {
            // Ours begin with the manifest; anything else is some other archive.
            if (name != kManifestName || bytes != kManifestText) {
                error_ = foreign;
                return;
            }
            manifest = true;
            continue;
        }
        if (ended) {
            error_ = foreign;
            return;
        }
        if (name == kEndName) {
            // With three files staged the text must be "files 3\n"; another count means the
            // entries are not those that were written.
            if (bytes != endText(files_.size())) {
                error_ = damaged;
                return;
            }
            ended = true;
            continue;
        }
        const auto target = restoreTarget(name, places);
        // A name enters the set only after the type and target checks, and a second entry with the
        // same name is refused. With kMaxFiles already staged, the next entry is refused too.
        if (archive_entry_filetype(entry) != AE_IFREG || !target || !names.insert(name).second ||
            files_.size() >= kMaxFiles) {
            error_ = foreign;
            return;
        }
        // Staged under its index (0, 1, 2 and so on), so no name from the archive becomes a path
        // in the temporary folder.
        const auto staged = folder_ / std::to_string(files_.size());
        if (!writeBytes(staged, bytes)) {
            error_ = "无法写入临时文件夹，没有恢复任何文件。";
            return;
        }
        files_.push_back({name, staged, *target});
    }
    // An archive without entries ends up here as foreign; one with a manifest but no end entry
    // counts as cut off.
    if (!manifest) {
        error_ = foreign;
    } else if (!ended) {
        error_ = damaged;
    }
}

std::optional<std::string> StagedRestore::install(const std::function<void()>& beforeStep) const {
    std::vector<Replacement> replacements;
    for (const auto& file : files_) replacements.push_back({file.staged, file.target});
    return installReplacements(replacements, journal_, beforeStep);
}

}  // namespace orvoca::backup
