#pragma once
// Settings: the user's persistent choices as the core sees them. Values live
// in sections and are named by upper-case words ("SETTINGS"/"TESSELMETHOD");
// each is an integer or a text. A value that was never written reads as the
// default the caller passes, so every reader states its own default.
//
// The desktop program stores them with its platform settings store; tests use
// MemorySettings. Implementations need not be thread-safe: settings are read
// and written on the user-interface thread only.

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace pigmenta {

class Settings {
public:
    virtual ~Settings() = default;

    virtual int getInt(const std::string& section, const std::string& key, int def) const = 0;
    virtual std::string getString(const std::string& section, const std::string& key,
                                  const std::string& def) const = 0;
    virtual void setInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void setString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
};

// Settings held in memory. Names are compared exactly. Like the registry's
// profile calls, reading an integer where a text is stored (or the reverse)
// gives the default.
class MemorySettings : public Settings {
public:
    int getInt(const std::string& section, const std::string& key, int def) const override;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& def) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;

    bool contains(const std::string& section, const std::string& key) const;
    size_t size() const { return mValues.size(); }

private:
    using Value = std::variant<int, std::string>;
    std::map<std::pair<std::string, std::string>, Value> mValues;
};

} // namespace pigmenta
