/*
 * Stores the core's settings through QSettings, joining each section and key into one
 * slash-separated key; reads fall back to the caller's default when a value is absent or, for
 * numbers, cannot be converted.
 */
#include "app/qt_settings.h"

namespace pigmenta {

namespace {

// QSettings reads '/' as a group separator, so section "SELECTOR" and key "POSX" become key POSX
// inside group SELECTOR, written "SELECTOR/POSX".
QString keyOf(const std::string& section, const std::string& key)
{
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

} // namespace

// Uses the platform's native settings store for the organisation and application names.
QtSettings::QtSettings()
    : mStore(std::make_unique<QSettings>(QString::fromLatin1(kOrganisation),
                                         QString::fromLatin1(kApplication)))
{
}

QtSettings::QtSettings(const QString& path)
    : mStore(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

int QtSettings::getInt(const std::string& section, const std::string& key, int def) const
{
    const QVariant v = mStore->value(keyOf(section, key));
    // An absent key gives def; a stored text such as "abc" fails toInt, leaves ok false and also
    // gives def.
    if (!v.isValid()) return def;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

std::string QtSettings::getString(const std::string& section, const std::string& key,
                                  const std::string& def) const
{
    const QVariant v = mStore->value(keyOf(section, key));
    if (!v.isValid()) return def;
    // Any stored value comes back in its string form, and only an absent key gives def.
    return v.toString().toStdString();
}

void QtSettings::setInt(const std::string& section, const std::string& key, int value)
{
    mStore->setValue(keyOf(section, key), value);
}

void QtSettings::setString(const std::string& section, const std::string& key,
                           const std::string& value)
{
    mStore->setValue(keyOf(section, key), QString::fromStdString(value));
}

bool QtSettings::sync()
{
    mStore->sync();
    // status() reports errors such as a store that cannot be written, so only NoError counts as
    // success.
    return mStore->status() == QSettings::NoError;
}

} // namespace pigmenta
