#pragma once
// Text between the layer's byte strings (UTF-8) and Qt's strings; for the layer's own .cpp
// files.

#include "platform/core/AnsiString.h"

#include <QtCore/QString>

namespace ui_detail {

inline QString QStr(const AnsiString& s) { return QString::fromUtf8(s.c_str(), s.Length()); }
inline AnsiString Ansi(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return AnsiString(std::string(utf8.constData(), size_t(utf8.size())));
}

}  // namespace ui_detail
