// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/backup/restore_install.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/whole_file.h"
#include "schemes/data_paths.h"

namespace orvoca::backup {
namespace {

namespace fs = std::filesystem;

// Swaps a batch of files in as one unit, and can finish or undo the swap after the process has
// died. installReplacements() copies the new contents into stage folders, writes the journal and
// only then renames files; whether the journal says moving or moved decides what
// recoverInterruptedRestore() does with it. Both share rollBack(), which tells from the files left
// in the stages how far each move got. The journal has to be on disk before the first rename and
// is removed after the stages, because it is the record of where they are.
constexpr std::string_view kMagic = "orvoca restore journal 1";
constexpr std::string_view kMoving = "moving";
constexpr std::string_view kMoved = "moved";
constexpr std::string_view kStagePrefix = ".orvoca-restore-";

// One file of a restore: its new content waits as "<index>.new" in the stage folder beside the
// target, and the file it replaces goes to "<index>.old" there.
struct Move {
    fs::path target;
    fs::path stage;
    // Noted before any file moves; rollBack() needs it to tell an added file from a replaced one.
    bool hadOld = false;
    std::size_t index = 0;
    fs::path newCopy() const { return stage / (std::to_string(index) + ".new"); }
    fs::path oldCopy() const { return stage / (std::to_string(index) + ".old"); }
};

struct Journal {
    bool moved = false;  // every file is in place: the restore is finished, not undone
    std::vector<Move> moves;
};

// Fields ended by NUL, which no path holds.
std::string encode(const Journal& journal) {
    std::string bytes;
    const auto field = [&bytes](std::string_view text) {
        bytes.append(text);
        bytes.push_back('\0');
    };
    field(kMagic);
    field(journal.moved ? kMoved : kMoving);
    for (const auto& move : journal.moves) {
        field(move.target.native());
        field(move.stage.native());
        field(move.hadOld ? "1" : "0");
    }
    return bytes;
}

std::optional<Journal> decode(std::string_view bytes) {
    std::vector<std::string_view> fields;
    while (!bytes.empty()) {
        const auto end = bytes.find('\0');
        // Text without a closing NUL is a journal cut short, so all of it is refused.
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    // Two leading fields, then three for each move: a journal of two moves has 8 fields, and (8 -
    // 2) % 3 is 0.
    if (fields.size() < 2 || fields[0] != kMagic || (fields[1] != kMoving && fields[1] != kMoved) ||
        (fields.size() - 2) % 3 != 0)
        return std::nullopt;
    Journal journal{fields[1] == kMoved, {}};
    for (std::size_t i = 2; i < fields.size(); i += 3) {
        // The index is not stored: moves are written in order, so the position gives back the same
        // .new and .old names.
        Move move{fs::path(fields[i]), fs::path(fields[i + 1]), fields[i + 2] == "1",
                  journal.moves.size()};
        // Only a stage folder of ours beside its target: a journal moves nothing anywhere else.
        if (move.stage.parent_path() != move.target.parent_path() ||
            !move.stage.filename().native().starts_with(kStagePrefix))
            return std::nullopt;
        journal.moves.push_back(std::move(move));
    }
    return journal;
}

// Looks at the entry itself and not at what it links to, so a dangling symbolic link also counts
// as something to keep.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Puts back the file each move replaced and removes the one it added where nothing was; a move
// not made yet needs nothing. Repeating it after a crash midway is harmless.
bool rollBack(const std::vector<Move>& moves) {
    bool whole = true;
    // Last move first: if a target is listed twice, the second .old holds the first one's new
    // content, and the original must go back after it.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        std::error_code ec;
        // An .old copy means the original was moved away. With none, and nothing there before, a
        // missing .new shows that the new file reached its target. Otherwise the target is
        // untouched or already back.
        if (present(it->oldCopy())) {
            fs::rename(it->oldCopy(), it->target, ec);
        } else if (!it->hadOld && !present(it->newCopy())) {
            fs::remove(it->target, ec);
        }
        whole = whole && !ec;
    }
    return whole;
}

void removeStages(const std::vector<fs::path>& stages) {
    for (const auto& stage : stages) {
        std::error_code ec;
        fs::remove_all(stage, ec);
    }
}

std::vector<fs::path> stagesOf(const std::vector<Move>& moves) {
    std::set<fs::path> stages;
    for (const auto& move : moves) stages.insert(move.stage);
    return {stages.begin(), stages.end()};
}

std::optional<fs::path> makeStage(const fs::path& folder) {
    std::string pattern = (folder / (std::string(kStagePrefix) + "XXXXXX")).native();
    // mkdtemp() fills in the six X in the string itself and creates the folder, so pattern holds
    // the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

std::string cannotWrite(const fs::path& file) {
    return "无法写入 " + utf8FromPath(file) + "，没有恢复任何文件。";
}

}  // namespace

std::optional<std::string> installReplacements(const std::vector<Replacement>& files,
                                               const fs::path& journalFile,
                                               const std::function<void()>& beforeStep) {
    const auto step = [&beforeStep] {
        if (beforeStep) beforeStep();
    };
    Journal journal;
    std::map<fs::path, fs::path> stageOfFolder;
    std::vector<fs::path> stages;
    for (const auto& file : files) {
        std::error_code ec;
        const fs::path folder = file.target.parent_path();
        // A folder in the place of a file is the user's and stays.
        if (fs::is_directory(fs::symlink_status(file.target, ec))) {
            removeStages(stages);
            return "无法替换 " + utf8FromPath(file.target) + "，没有恢复任何文件。";
        }
        fs::create_directories(folder, ec);
        // One stage for each target folder, so that the moves below are renames between neighbours
        // and copy no content.
        auto stage = stageOfFolder.find(folder);
        if (stage == stageOfFolder.end()) {
            const auto made = ec ? std::nullopt : makeStage(folder);
            if (!made) {
                removeStages(stages);
                return cannotWrite(file.target);
            }
            stages.push_back(*made);
            stage = stageOfFolder.emplace(folder, *made).first;
        }
        Move move{file.target, stage->second, present(file.target), journal.moves.size()};
        fs::copy_file(file.staged, move.newCopy(), ec);
        if (ec) {
            removeStages(stages);
            return cannotWrite(file.target);
        }
        journal.moves.push_back(std::move(move));
    }
    std::error_code ec;
    fs::create_directories(journalFile.parent_path(), ec);
    // No file of the user's has moved yet, so a failure up to here only needs the stages removed.
    if (!replaceFileContent(journalFile, encode(journal))) {
        removeStages(stages);
        return cannotWrite(journalFile);
    }
    const auto undo = [&](const fs::path& target) -> std::string {
        // If something could not be put back, the stages and the journal stay, so that the next
        // start can try again.
        if (rollBack(journal.moves)) {
            removeStages(stages);
            fs::remove(journalFile, ec);
        }
        return "无法替换 " + utf8FromPath(target) + "，没有恢复任何文件。";
    };
    for (const auto& move : journal.moves) {
        if (move.hadOld) {
            step();
            fs::rename(move.target, move.oldCopy(), ec);
        }
        if (!ec) {
            step();
            fs::rename(move.newCopy(), move.target, ec);
        }
        if (ec) return undo(move.target);
    }
    step();
    // Rewriting the journal is the turning point: a crash before it is rolled back at the next
    // start, a crash after it only leaves stages to clear.
    journal.moved = true;
    if (!replaceFileContent(journalFile, encode(journal))) return undo(journalFile);
    step();
    removeStages(stages);
    fs::remove(journalFile, ec);
    return std::nullopt;
}

Recovery recoverInterruptedRestore(const fs::path& journalFile) {
    if (!present(journalFile)) return Recovery::NothingToDo;
    const WholeFile read = readWholeFile(journalFile);
    const auto journal =
        read.status == WholeFile::Status::Ok ? decode(read.bytes) : std::optional<Journal>();
    // A journal marked as moved is not rolled back. One that cannot be read, or a rollback that
    // fails, leaves the stages and the journal as they are.
    if (!journal || (!journal->moved && !rollBack(journal->moves))) return Recovery::Failed;
    removeStages(stagesOf(journal->moves));
    std::error_code ec;
    fs::remove(journalFile, ec);
    return journal->moved ? Recovery::Finished : Recovery::RolledBack;
}

}  // namespace orvoca::backup
