#pragma once
// The user's settings on disk: the core's Settings interface over QSettings,
// under the organisation "Kestrun Imaging Pigmenta" and the application
// "Pigmenta 2.0", with the sections and keys the core names
// ("SETTINGS"/"TESSELMETHOD" is stored as the key SETTINGS/TESSELMETHOD).
//
// Values are written at once (QSettings syncs on its own and on sync()).
// Reading a value that is not a number where a number is asked for gives the
// caller's default, as the core's in-memory settings do.

#include "doc/settings.h"

#include <QSettings>

#include <memory>

namespace pigmenta {

class QtSettings : public Settings {
public:
    static constexpr const char* kOrganisation = "Kestrun Imaging Pigmenta";
    static constexpr const char* kApplication = "Pigmenta 2.0";

    // The user's own settings (on Linux an INI file under ~/.config).
    QtSettings();
    // Settings in the INI file `path` (tests, portable installs).
    explicit QtSettings(const QString& path);

    int getInt(const std::string& section, const std::string& key, int def) const override;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& def) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;

    // Writes pending changes; false when the store cannot be written.
    bool sync();
    QSettings& store() { return *mStore; }

private:
    std::unique_ptr<QSettings> mStore;
};

} // namespace pigmenta
