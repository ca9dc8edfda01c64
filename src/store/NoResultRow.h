#pragma once

#include <QString>

// The entry an empty list shows, and the id that stands for "nothing to open".
inline const QString kNoResultTitle = QStringLiteral("هيچ موردي يافت نشد");
inline const QString kNoResultId = QStringLiteral("-1");
