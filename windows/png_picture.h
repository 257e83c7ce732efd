// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace orvoca {

// Adds the PNG file `file` to `icon`, read by Qt's own PNG reader; nothing when it cannot be read.
// Left to find a reader itself (QIcon::addFile), Qt first loads every image-format plugin
// installed to ask each whether it reads PNG: several milliseconds of the program's start.
void addPngPicture(QIcon& icon, const QString& file);

}  // namespace orvoca
