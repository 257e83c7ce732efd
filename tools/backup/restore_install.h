// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting restored files in place of the user's, all or none, also across a crash: a journal
// written before the first file moves lets the next start put back what a cut-off restore had
// replaced.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvoca::backup {

struct Replacement {
    std::filesystem::path staged;  // the new content, anywhere
    std::filesystem::path target;  // the file it replaces or becomes
};

// Copies each staged file into a fresh hidden folder beside its target (so no name of the user's
// is ever taken), writes the journal, then moves the copies into place, keeping the replaced files
// in those folders until every move is done. When a move fails, everything is put back. nullopt on
// success, else what went wrong (in Chinese, for the user). `beforeStep` is called before each
// step that changes the user's files, for tests that end the process midway.
std::optional<std::string> installReplacements(const std::vector<Replacement>& files,
                                               const std::filesystem::path& journal,
                                               const std::function<void()>& beforeStep = {});

enum class Recovery { NothingToDo, Finished, RolledBack, Failed };

// Carries out the journal of a restore that a crash or kill cut off: one that had moved every
// file is finished, any other is rolled back, so that every file is either all old or all new.
// Failed leaves the journal for the next try.
Recovery recoverInterruptedRestore(const std::filesystem::path& journal);

}  // namespace orvoca::backup
