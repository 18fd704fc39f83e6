/*
 * Implements MemorySettings over a map keyed by (section, key) pairs, each holding either an int
 * or a string.
 */
#include "doc/settings.h"

namespace pigmenta {

int MemorySettings::getInt(const std::string& section, const std::string& key, int def) const
{
    const auto it = mValues.find({section, key});
    if (it == mValues.end()) return def;
    // get_if gives null when a string is stored, so a type mismatch reads as the default rather
    // than being converted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

std::string MemorySettings::getString(const std::string& section, const std::string& key,
                                      const std::string& def) const
{
    const auto it = mValues.find({section, key});
    if (it == mValues.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void MemorySettings::setInt(const std::string& section, const std::string& key, int value)
{
    // operator[] inserts or overwrites, so writing an int over a stored text replaces its type as
    // well.
    mValues[{section, key}] = value;
}

void MemorySettings::setString(const std::string& section, const std::string& key,
                               const std::string& value)
{
    mValues[{section, key}] = value;
}

bool MemorySettings::contains(const std::string& section, const std::string& key) const
{
    // A map's count is 0 or 1; this is true whichever type is stored.
    return mValues.count({section, key}) != 0;
}

} // namespace pigmenta
