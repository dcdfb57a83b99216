// Registry values (kept in QSettings) and the clipboard.
#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// A value of the program's registry key; `key` may hold "\" or "/" separated groups.
QVariant registryValue(const QString& key, const QVariant& fallback = {});
void setRegistryValue(const QString& key, const QVariant& value);
// Tests point the registry at a file of their own.
void setRegistryFile(const QString& iniPath);

QString clipboardText();
void setClipboardText(const QString& text);

} // namespace platform
