// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/program_icon.h"

#include <QApplication>
#include <QString>
#include <system_error>

#include "platform/program_folder.h"

namespace orvoca {

QIcon programIcon(const std::filesystem::path& programFolder) {
    QIcon icon;
    std::error_code ec;
    std::filesystem::directory_iterator it(programFolder / "icons" / "hicolor", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto png = it->path() / "apps" / "orvoca.png";
        // The theme's folders are named by size ("32x32"): with the size given, a picture is
        // read only when it is drawn, not at start-up.
        const int size = QString::fromStdString(it->path().filename().string())
                             .section(QLatin1Char('x'), 0, 0)
                             .toInt();
        if (std::filesystem::is_regular_file(png, ec))
            icon.addFile(QString::fromStdString(png.string()),
                         size > 0 ? QSize(size, size) : QSize());
    }
    return icon;
}

QIcon useProgramIcon() {
    const QIcon icon = programIcon(runningProgramFolder());
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    return icon;
}

}  // namespace orvoca
