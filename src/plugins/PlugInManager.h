#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarnwick {

class TIniFile;

// One configured plug-in: a named outside program.
struct TPlugIn {
    std::string Name;
    std::string Author;
    std::string Note;
    std::string Path;
    bool Predefined = false; // supplied by the editor itself; never stored in the settings
};

// One node of the plug-in list.
struct TPlugInLst {
    TPlugIn PlugIn;
    std::unique_ptr<TPlugInLst> Next;
};

// The list of configured plug-ins, in insertion order. Names are unique without regard to
// letter case.
class TPlugInManager {
public:
    TPlugInManager() = default;
    ~TPlugInManager();
    TPlugInManager(const TPlugInManager&) = delete;
    TPlugInManager& operator=(const TPlugInManager&) = delete;

    TPlugInLst* FindPlugIn(const std::string& name) const;
    bool GetPlugIn(const std::string& name, TPlugIn& entry) const;
    // Nothing for an empty name; an existing entry of the name is replaced in place; otherwise
    // the entry is appended.
    void AddPlugIn(const TPlugIn& entry);
    // Replaces the entry named oldName when the new name equals it exactly or is not taken, so
    // that a rename keeps the list position; otherwise nothing happens.
    void UpdatePlugIn(const std::string& oldName, const TPlugIn& entry);
    void DeletePlugIn(const std::string& name);
    void GetNames(std::vector<std::string>& names) const;
    std::size_t Count() const;

    // Reads the [plugins] entries and merges the two predefined ones.
    void LoadFromSettings(const TIniFile& ini);
    // Writes "number" and every entry, predefined ones included.
    void SaveToSettings(TIniFile& ini) const;

private:
    static std::string IndexKey(const std::string& name);

    std::unique_ptr<TPlugInLst> head_;
    // Names (in lower case) to nodes, and the last node: a settings file with thousands of
    // entries loads in linear time.
    std::unordered_map<std::string, TPlugInLst*> index_;
    TPlugInLst* tail_ = nullptr;
    std::size_t count_ = 0;
};

// The two entries the editor always offers.
const std::vector<TPlugIn>& PredefinedPlugIns();

bool SameTextIgnoringCase(const std::string& a, const std::string& b);

} // namespace tarnwick
