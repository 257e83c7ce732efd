// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scheme editor's rules without its widgets: adding or changing, the entry loaded for a change,
// and what 添 加, 保存修改 and 删 除 write to the open scheme and say. The window renders it.

#include <optional>
#include <string>
#include <vector>

#include "editor/entry_fields.h"
#include "schemes/scheme_store.h"

namespace orvoca {

enum class EditorMode { Adding, Changing };

// The tab page shown and what the fields hold when a button is pressed.
struct PageInput {
    CommandType type = CommandType::OpenFile;
    EntryFields fields;
};

// What a button came to, for the window to show.
struct EditorOutcome {
    std::optional<std::string> message = std::nullopt;  // to tell; none when nothing is to be said
    bool schemeChanged = false;                         // the rows are to be filled anew
    bool coordinatesUsed = false;  // the mouse page made the command: its boxes are emptied
};

class SchemeEditorState {
public:
    // languageCode "0" checks voice texts for Chinese, every other code for English.
    SchemeEditorState(SchemeStore& store, std::string languageCode);

    EditorMode mode() const { return loaded_ ? EditorMode::Changing : EditorMode::Adding; }
    // The entry 修改 loaded; none while adding.
    std::optional<CommandEntry> loaded() const;

    // Appends the voice text with the page's command. Does nothing while changing: the button
    // cancels then.
    EditorOutcome add(const std::string& voiceText, const PageInput& input);
    // Changing mode with this entry (another one loaded before is dropped).
    void change(CommandEntry entry);
    // What the fields show once the loaded entry filled them; a kind or name they cannot show
    // is not there, so only an edit from here on counts as an unsaved change.
    void loadedShowsAs(EntryFields shown);
    // Back to adding, nothing written.
    void cancel();
    // Replaces the first entry of the loaded voice text with the page's command, looked up
    // afresh; back to adding whatever comes of it. Does nothing while adding.
    EditorOutcome save(const PageInput& input);
    // Removes the first entry of the selected row's voice text; exactly one row must be selected.
    EditorOutcome remove(const std::vector<std::string>& selectedVoiceTexts);
    // The fields differ from what the loaded entry showed as.
    bool unsavedChange(const EntryFields& now) const;

private:
    struct Loaded {
        CommandEntry entry;
        std::optional<EntryFields> shownAs;
    };
    bool batchMissing(const PageInput& input) const;

    SchemeStore& store_;
    std::string languageCode_;
    std::optional<Loaded> loaded_;
};

}  // namespace orvoca
