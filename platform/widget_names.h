// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered object names the windows give their widgets (the names tests and window tools find
// them by), each under what the widget is. A name that says what it is ("语音文字") is used as is.

namespace orvoca::widget_names {

namespace scheme_editor {
// Gives scheme, website, help, keyboard, setup, main and reader windows the object names for their
// widgets, one nested namespace per window. The same string recurs between windows, for example
// 按钮1 is a file browse button in the scheme editor and the add button in the website list, so a
// name identifies a widget only when the search starts from its own window. Within one namespace
// no string is used twice, which lets a lookup there find a single widget. The constants hold no
// state and are plain char arrays that can be passed wherever a string view is wanted.
inline constexpr char kEntryList[] = "超级列表框";
inline constexpr char kListHint[] = "透明标签9";
inline constexpr char kAutoScrollLabel[] = "透明标签8";
inline constexpr char kEntryGroup[] = "分组框1";
inline constexpr char kVoiceTextLabel[] = "透明标签2";
inline constexpr char kVoiceTextWidthHint[] = "透明标签3";
inline constexpr char kCommandLabel[] = "透明标签1";
// One button serves for adding and for confirming a change, so a search by this name works in both
// states while a search by caption would not.
inline constexpr char kAdd[] = "按钮2";  // also 确定修改 while an entry is changed
// The numbers follow no order on screen or in this list. This namespace already uses 按钮1 to 按钮12
// and 透明标签1 to 透明标签11, so a further widget of either kind needs a number above those.
inline constexpr char kSaveChanges[] = "按钮10";
inline constexpr char kDelete[] = "按钮3";
inline constexpr char kChange[] = "按钮11";
inline constexpr char kBrowseFile[] = "按钮1";
inline constexpr char kFileNote[] = "标签2";
inline constexpr char kWebsites[] = "按钮7";
inline constexpr char kWebNote[] = "标签1";
inline constexpr char kSoftKeyboard[] = "按钮4";
inline constexpr char kKeysNote[] = "标签3";
inline constexpr char kMonitor[] = "按钮8";
inline constexpr char kXLabel[] = "透明标签4";
inline constexpr char kYLabel[] = "透明标签5";
inline constexpr char kCoordinatesNote[] = "透明标签6";
inline constexpr char kNoCoordinatesNote[] = "透明标签10";
inline constexpr char kPasteHelp[] = "按钮9";
inline constexpr char kPasteNote[] = "标签4";
inline constexpr char kBuiltInList[] = "组合框1";
inline constexpr char kBuiltInHelp[] = "按钮6";
inline constexpr char kBatchNote[] = "标签5";
inline constexpr char kEditBatch[] = "按钮5";
inline constexpr char kBatchNameLabel[] = "透明标签7";
inline constexpr char kProgramsLabel[] = "透明标签11";
inline constexpr char kPickWindow[] = "按钮12";
}  // namespace scheme_editor

namespace batch_editor {
// Constants shared with the scheme editor by identifier may differ in value: kMonitor is 按钮8 there
// and 按钮12 here. Code for one window can't borrow the other's namespace.
inline constexpr char kText[] = "超级编辑框1";
inline constexpr char kWarning[] = "透明标签9";
inline constexpr char kBrowseFile[] = "按钮1";
inline constexpr char kAddFile[] = "按钮2";
inline constexpr char kWebsites[] = "按钮10";
inline constexpr char kAddWeb[] = "按钮11";
inline constexpr char kSoftKeyboard[] = "按钮6";
inline constexpr char kAddKeys[] = "按钮3";
inline constexpr char kMonitor[] = "按钮12";
inline constexpr char kAddMouse[] = "按钮4";
inline constexpr char kBuiltInList[] = "组合框1";
inline constexpr char kBuiltInHelp[] = "按钮9";
inline constexpr char kAddBuiltIn[] = "按钮5";
inline constexpr char kPasteHelp[] = "按钮13";
inline constexpr char kAddPaste[] = "按钮14";
inline constexpr char kOpen[] = "按钮8";
inline constexpr char kSave[] = "按钮7";
}  // namespace batch_editor

namespace website_list {
// This list carries a number, unlike the scheme editor's 超级列表框, so the two strings differ even
// though both name a list.
inline constexpr char kSites[] = "超级列表框1";
inline constexpr char kAdd[] = "按钮1";
inline constexpr char kRemove[] = "按钮2";
inline constexpr char kChoose[] = "按钮3";
inline constexpr char kHint[] = "标签1";
inline constexpr char kPicture[] = "图片框1";
}  // namespace website_list

namespace website_add {
inline constexpr char kNameLabel[] = "标签1";
inline constexpr char kAddressLabel[] = "标签3";
inline constexpr char kName[] = "编辑框1";
inline constexpr char kAddress[] = "编辑框2";
inline constexpr char kAdd[] = "按钮1";
inline constexpr char kCancel[] = "按钮2";
}  // namespace website_add

namespace help_text {
inline constexpr char kText[] = "编辑框1";
inline constexpr char kClose[] = "按钮1";
}  // namespace help_text

namespace soft_keyboard {
inline constexpr char kHint[] = "标签1";
}  // namespace soft_keyboard

namespace scheme_loader {
inline constexpr char kCreate[] = "按钮1";
inline constexpr char kRemove[] = "按钮2";
inline constexpr char kLoad[] = "按钮3";
inline constexpr char kLoadAtStart[] = "按钮4";
inline constexpr char kNoSchemeAtStart[] = "按钮5";
inline constexpr char kStartScheme[] = "透明标签1";
}  // namespace scheme_loader

namespace setup_wizard {
inline constexpr char kEveryStart[] = "选择框1";
}  // namespace setup_wizard

namespace main_window {
inline constexpr char kModeHeading[] = "标签1";
}  // namespace main_window

namespace reader {
// Only the reader's numbered widgets are here. Its sliders, text box and remaining buttons get
// their names as literals where the window is built.
inline constexpr char kInFileMenu[] = "选择框1";
inline constexpr char kVoices[] = "组合框1";
inline constexpr char kClose[] = "按钮1";
inline constexpr char kFileMenuNote[] = "标签1";
inline constexpr char kVoiceLabel[] = "标签7";
inline constexpr char kVolumeLabel[] = "标签5";
inline constexpr char kSpeedLabel[] = "标签6";
}  // namespace reader

}  // namespace orvoca::widget_names
