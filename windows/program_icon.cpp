// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/program_icon.h"

#include <QApplication>
#include <system_error>

#include "platform/program_folder.h"
#include "windows/png_picture.h"

namespace orvoca {

// Collects the icon by trying apps/orvoca.png under each entry of icons/hicolor, then sets it for
// the whole application unless it is null. A folder that cannot be opened ends the loop at once
// and gives a null icon.
QIcon programIcon(const std::filesystem::path& programFolder) {
    QIcon icon;
    std::error_code ec;
    std::filesystem::directory_iterator it(programFolder / "icons" / "hicolor", ec), end;
    // increment sets ec afresh, so an entry without the picture does not end the search.
    for (; !ec && it != end; it.increment(ec)) {
        const auto png = it->path() / "apps" / "orvoca.png";
        if (std::filesystem::is_regular_file(png, ec))
            addPngPicture(icon, QString::fromStdString(png.string()));
    }
    return icon;
}

QIcon useProgramIcon() {
    const QIcon icon = programIcon(runningProgramFolder());
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    return icon;
}

}  // namespace orvoca
