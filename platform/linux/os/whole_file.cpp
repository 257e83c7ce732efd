// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace orvoca {
namespace {

// Reads a regular file whole into memory up to a byte limit, and replaces a file's content by
// writing a temporary file beside it and renaming that over the old one. Other programs thus find
// the old content or the new, not a half-written mix. Reading leaves closing to a small owning
// class, while replacing closes by hand, because there a failed close counts as a failed write.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

WholeFile readWholeFile(const std::filesystem::path& file, std::uintmax_t maximumBytes) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer before fstat could refuse it.
    const FileDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    const auto declared = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (declared > maximumBytes) return {WholeFile::Status::TooLarge, {}};
    // The size is a hint only: files of /proc say 0, and a file may grow while it is read.
    std::string bytes(static_cast<std::size_t>(declared) + 1, '\0');
    std::size_t done = 0;
    while (true) {
        // The spare byte leaves room for the read that reports the end: a 10-byte file gets 11
        // bytes and never grows. A declared size of 0 starts with 1 byte and doubles.
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // Checked again here because the file may hold more than its declared size.
        if (done > maximumBytes) return {WholeFile::Status::TooLarge, {}};
    }
    bytes.resize(done);
    return {WholeFile::Status::Ok, std::move(bytes)};
}

bool replaceFileContent(const std::filesystem::path& file, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name that is taken, and the next attempt draws a new number; any other
    // error ends the search at once.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary =
            file.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // 0666 lets the umask decide, as for any new file.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    struct stat old {};
    // The new file takes over the old one's permissions, which the rename would otherwise lose.
    if (stat(file.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the name does not come to point at data not yet on disk. With
    // ok last, sync and close run even after a failed write.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), file.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace orvoca
