// Registry values through QSettings; the clipboard through Qt.
#include "platform/Desktop.h"

#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QSettings>

namespace platform {

namespace {

QString& registryFile()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openRegistry()
{
    if (!registryFile().isEmpty())
        return std::make_unique<QSettings>(registryFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>("Vorlane", "VorlaneSuite");
}

QString normaliseKey(QString key)
{
    return key.replace('\\', '/');
}

} // namespace

QVariant registryValue(const QString& key, const QVariant& fallback)
{
    return openRegistry()->value(normaliseKey(key), fallback);
}

void setRegistryValue(const QString& key, const QVariant& value)
{
    auto s = openRegistry();
    s->setValue(normaliseKey(key), value);
    s->sync();
}

void setRegistryFile(const QString& iniPath)
{
    registryFile() = iniPath;
}

QString clipboardText()
{
    if (!QGuiApplication::instance()) return {};
    return QGuiApplication::clipboard()->text();
}

void setClipboardText(const QString& text)
{
    if (QGuiApplication::instance()) QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
