/*
 * Keeps the configured plug-ins as a singly linked list in insertion order, with a lower-case name
 * index and a tail pointer, so that lookups and appends never walk the list. AddPlugIn,
 * UpdatePlugIn and DeletePlugIn each keep the list, index, tail and count in step.
 * LoadFromSettings rebuilds the list from the numbered keys of the "plugins" section, then merges
 * the built-in entries. SaveToSettings writes the list back in list order.
 */
#include "plugins/PlugInManager.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>

namespace tarnwick {

namespace {

constexpr const char* kSection = "plugins";

// Key(2, "path") gives "2.path".
std::string Key(int number, const char* field) {
    return std::to_string(number) + "." + field;
}

} // namespace

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // Lengths are compared first; each byte goes through tolower as unsigned char, so a negative
    // char never reaches tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::vector<TPlugIn>& PredefinedPlugIns() {
    // The paths are empty; LoadFromSettings keeps whatever path the user stored under the same
    // name.
    static const std::vector<TPlugIn> entries = {
        {"War2Unit", "The War2Unit author", "War2Unit (version 3.0 or higher)", "", true},
        {"UDTAed", "The UDTAed author", "UDTAed (light, or version 2.0 or higher)", "", true},
    };
    return entries;
}

TPlugInManager::~TPlugInManager() {
    // Unlink iteratively: a long chain would otherwise be freed recursively.
    while (head_)
        head_ = std::move(head_->Next);
}

// "War2Unit" and "WAR2UNIT" share one index key, which makes names unique regardless of letter
// case.
std::string TPlugInManager::IndexKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

TPlugInLst* TPlugInManager::FindPlugIn(const std::string& name) const {
    const auto found = index_.find(IndexKey(name));
    return found == index_.end() ? nullptr : found->second;
}

bool TPlugInManager::GetPlugIn(const std::string& name, TPlugIn& entry) const {
    const TPlugInLst* node = FindPlugIn(name);
    if (node == nullptr)
        return false;
    entry = node->PlugIn;
    return true;
}

void TPlugInManager::AddPlugIn(const TPlugIn& entry) {
    if (entry.Name.empty())
        return;
    // A name already present in any case keeps its node and position. The stored spelling becomes
    // the new one, while the index key stays the same.
    if (TPlugInLst* node = FindPlugIn(entry.Name)) {
        node->PlugIn = entry;
        return;
    }
    // Links after the tail, or as the head when the list is empty.
    std::unique_ptr<TPlugInLst>& link = tail_ != nullptr ? tail_->Next : head_;
    link = std::make_unique<TPlugInLst>();
    link->PlugIn = entry;
    tail_ = link.get();
    index_[IndexKey(entry.Name)] = tail_;
    ++count_;
}

void TPlugInManager::UpdatePlugIn(const std::string& oldName, const TPlugIn& entry) {
    // A rename onto a name another entry holds is refused. A rename changing only letter case also
    // finds the entry itself here and is refused.
    if (entry.Name != oldName && FindPlugIn(entry.Name) != nullptr)
        return;
    if (TPlugInLst* node = FindPlugIn(oldName)) {
        // The old key goes before the new one is set, so the index never holds a key for a name no
        // longer in the list.
        index_.erase(IndexKey(node->PlugIn.Name));
        node->PlugIn = entry;
        index_[IndexKey(entry.Name)] = node;
    }
}

void TPlugInManager::DeletePlugIn(const std::string& name) {
    TPlugInLst* previous = nullptr;
    // Walks the owning links, so a match is unlinked by moving its Next into the link that held
    // it. previous resets tail_ when the last node goes.
    for (std::unique_ptr<TPlugInLst>* link = &head_; *link; link = &(*link)->Next) {
        if (SameTextIgnoringCase((*link)->PlugIn.Name, name)) {
            index_.erase(IndexKey((*link)->PlugIn.Name));
            if (tail_ == link->get())
                tail_ = previous;
            *link = std::move((*link)->Next);
            --count_;
            return;
        }
        previous = link->get();
    }
}

void TPlugInManager::GetNames(std::vector<std::string>& names) const {
    names.clear();
    for (const TPlugInLst* node = head_.get(); node != nullptr; node = node->Next.get())
        names.push_back(node->PlugIn.Name);
}

std::size_t TPlugInManager::Count() const {
    return count_;
}

void TPlugInManager::LoadFromSettings(const TIniFile& ini) {
    const int number = ini.ReadInteger(kSection, "number", 0);
    // Stops at the first missing or empty name, even when "number" promises more.
    for (int n = 1; n <= number; ++n) {
        TPlugIn entry;
        entry.Name = ini.ReadString(kSection, Key(n, "name"), "");
        if (entry.Name.empty())
            break;
        entry.Author = ini.ReadString(kSection, Key(n, "author"), "");
        entry.Note = ini.ReadString(kSection, Key(n, "note"), "");
        entry.Path = ini.ReadString(kSection, Key(n, "path"), "");
        AddPlugIn(entry);
    }
    for (const TPlugIn& predefined : PredefinedPlugIns()) {
        TPlugIn stored;
        if (!GetPlugIn(predefined.Name, stored)) {
            AddPlugIn(predefined);
            continue;
        }
        // Only the path survives from a stored entry; author, note and Predefined come from the
        // built-in entry.
        TPlugIn merged = predefined;
        merged.Path = stored.Path; // the user's path to the tool stays
        // The predefined name matches the stored one in any letter case and renames it.
        UpdatePlugIn(predefined.Name, merged);
    }
}

void TPlugInManager::SaveToSettings(TIniFile& ini) const {
    // Numbers run from 1 in list order, as LoadFromSettings reads them. Predefined is not written;
    // the merge on load sets it again.
    ini.WriteInteger(kSection, "number", static_cast<int>(Count()));
    int n = 1;
    for (const TPlugInLst* node = head_.get(); node != nullptr; node = node->Next.get(), ++n) {
        ini.WriteString(kSection, Key(n, "name"), node->PlugIn.Name);
        ini.WriteString(kSection, Key(n, "author"), node->PlugIn.Author);
        ini.WriteString(kSection, Key(n, "note"), node->PlugIn.Note);
        ini.WriteString(kSection, Key(n, "path"), node->PlugIn.Path);
    }
}

} // namespace tarnwick
