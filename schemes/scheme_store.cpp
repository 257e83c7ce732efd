// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/scheme_store.h"

#include <cstdio>
#include <system_error>

#include "platform/text.h"
#include "schemes/scheme_database.h"
#include "schemes/sqlite_statement.h"

namespace orvoca {
namespace {

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool fitsFields(std::string_view voiceText, std::string_view commandText) {
    return codePage936Width(voiceText) <= kVoiceTextWidth &&
           codePage936Width(commandText) <= kCommandTextWidth;
}

// Both are file names: an empty text or a path never names a scheme file.
bool namesSchemeFile(std::string_view languageCode, std::string_view name) {
    return !languageCode.empty() && !name.empty() && isPlainFileName(languageCode) &&
           isPlainFileName(name);
}

}  // namespace

// The open scheme file and the statements every entry operation runs (prepared once).
struct SchemeStore::Connection {
    explicit Connection(SqliteConnection opened)
        : db(std::move(opened)),
          all(db.get(), "SELECT \"语音文字\", \"执行命令\" FROM entries ORDER BY rowid"),
          find(db.get(),
               "SELECT rowid, \"执行命令\" FROM entries "
               "WHERE \"语音文字\" = ?1 COLLATE BINARY ORDER BY rowid LIMIT 1"),
          append(db.get(), "INSERT INTO entries (\"语音文字\", \"执行命令\") VALUES (?1, ?2)"),
          replace(db.get(),
                  "UPDATE entries SET \"语音文字\" = ?1, \"执行命令\" = ?2 WHERE rowid = ?3"),
          remove(db.get(), "DELETE FROM entries WHERE rowid = ?1") {}

    bool prepared() const {
        return all.prepared() && find.prepared() && append.prepared() && replace.prepared() &&
               remove.prepared();
    }
    // True when the statement ran and changed exactly one row.
    bool changedOneRow(SqliteRun& run) {
        return !run.nextRow() && !run.failed() && sqlite3_changes(db.get()) == 1;
    }

    SqliteConnection db;  // declared first: the statements are finalised before it closes
    SqliteStatement all, find, append, replace, remove;
};

SchemeStore::SchemeStore(DataPaths paths) : paths_(std::move(paths)) {}
SchemeStore::~SchemeStore() = default;

std::filesystem::path SchemeStore::schemeFolder(std::string_view languageCode) const {
    return paths_.schemeFolder(languageCode);
}

std::vector<std::string> SchemeStore::listSchemes(std::string_view languageCode) const {
    std::vector<std::string> names;
    if (languageCode.empty() || !isPlainFileName(languageCode)) return names;
    std::error_code ec;
    std::filesystem::directory_iterator it(schemeFolder(languageCode), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string fileName = utf8Text(it->path().filename());
        if (fileName.size() > 4 && fileName.ends_with(".fga") && it->is_regular_file(ec))
            names.push_back(fileName.substr(0, fileName.size() - 4));
    }
    return names;
}

bool SchemeStore::createScheme(std::string_view languageCode, std::string_view name) {
    if (!namesSchemeFile(languageCode, name)) return false;
    const auto file = paths_.schemeFile(languageCode, name);
    // "x": fails when the file exists, so an existing scheme is never touched.
    std::FILE* created = std::fopen(file.c_str(), "wx");
    if (created == nullptr) return false;
    std::fclose(created);
    if (writeEmptySchemeLayout(file)) return true;
    std::error_code ec;
    std::filesystem::remove(file, ec);  // ours, created empty a moment ago
    return false;
}

bool SchemeStore::openScheme(const std::filesystem::path& file) {
    closeScheme();
    SqliteConnection db = openSchemeDatabase(file);
    if (!db) return false;
    auto connection = std::make_unique<Connection>(std::move(db));
    // A table without rowids passes the layout check but cannot keep file order.
    if (!connection->prepared()) return false;
    connection_ = std::move(connection);
    return true;
}

void SchemeStore::closeScheme() {
    connection_.reset();
    foundRow_.reset();
}

bool SchemeStore::isOpen() const {
    return connection_ != nullptr;
}

bool SchemeStore::deleteScheme(std::string_view languageCode, std::string_view name) {
    if (!namesSchemeFile(languageCode, name)) return false;
    const auto file = paths_.schemeFile(languageCode, name);
    std::error_code ec;
    // remove() would also take an empty folder of that name, which is no scheme.
    if (std::filesystem::is_directory(file, ec)) return false;
    return std::filesystem::remove(file, ec);
}

std::vector<CommandEntry> SchemeStore::entries() const {
    std::vector<CommandEntry> result;
    if (!connection_) return result;
    SqliteRun run(connection_->all);
    while (run.nextRow()) result.push_back({run.text(0), run.text(1)});
    return result;
}

std::optional<CommandEntry> SchemeStore::findEntry(std::string_view voiceText) {
    foundRow_.reset();
    if (!connection_) return std::nullopt;
    SqliteRun run(connection_->find);
    if (!run.bind(1, voiceText) || !run.nextRow()) return std::nullopt;
    foundRow_ = run.integer(0);
    return CommandEntry{std::string(voiceText), run.text(1)};
}

bool SchemeStore::appendEntry(std::string_view voiceText, std::string_view commandText) {
    if (!connection_ || !fitsFields(voiceText, commandText)) return false;
    SqliteRun run(connection_->append);
    return run.bind(1, voiceText) && run.bind(2, commandText) && connection_->changedOneRow(run);
}

bool SchemeStore::replaceEntry(std::string_view voiceText, std::string_view commandText) {
    if (!connection_ || !foundRow_ || !fitsFields(voiceText, commandText)) return false;
    SqliteRun run(connection_->replace);
    return run.bind(1, voiceText) && run.bind(2, commandText) && run.bind(3, *foundRow_) &&
           connection_->changedOneRow(run);
}

bool SchemeStore::removeEntry() {
    if (!connection_ || !foundRow_) return false;
    SqliteRun run(connection_->remove);
    const bool removed = run.bind(1, *foundRow_) && connection_->changedOneRow(run);
    foundRow_.reset();
    return removed;
}

}  // namespace orvoca
