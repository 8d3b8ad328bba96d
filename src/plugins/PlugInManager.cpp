#include "plugins/PlugInManager.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>

namespace tarnwick {

namespace {

constexpr const char* kSection = "plugins";

std::string Key(int number, const char* field) {
    return std::to_string(number) + "." + field;
}

} // namespace

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::vector<TPlugIn>& PredefinedPlugIns() {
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

TPlugInLst* TPlugInManager::FindPlugIn(const std::string& name) const {
    for (TPlugInLst* node = head_.get(); node != nullptr; node = node->Next.get())
        if (SameTextIgnoringCase(node->PlugIn.Name, name))
            return node;
    return nullptr;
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
    if (TPlugInLst* node = FindPlugIn(entry.Name)) {
        node->PlugIn = entry;
        return;
    }
    std::unique_ptr<TPlugInLst>* link = &head_;
    while (*link)
        link = &(*link)->Next;
    *link = std::make_unique<TPlugInLst>();
    (*link)->PlugIn = entry;
}

void TPlugInManager::UpdatePlugIn(const std::string& oldName, const TPlugIn& entry) {
    if (entry.Name != oldName && FindPlugIn(entry.Name) != nullptr)
        return;
    if (TPlugInLst* node = FindPlugIn(oldName))
        node->PlugIn = entry;
}

void TPlugInManager::DeletePlugIn(const std::string& name) {
    for (std::unique_ptr<TPlugInLst>* link = &head_; *link; link = &(*link)->Next) {
        if (SameTextIgnoringCase((*link)->PlugIn.Name, name)) {
            *link = std::move((*link)->Next);
            return;
        }
    }
}

void TPlugInManager::GetNames(std::vector<std::string>& names) const {
    names.clear();
    for (const TPlugInLst* node = head_.get(); node != nullptr; node = node->Next.get())
        names.push_back(node->PlugIn.Name);
}

std::size_t TPlugInManager::Count() const {
    std::size_t n = 0;
    for (const TPlugInLst* node = head_.get(); node != nullptr; node = node->Next.get())
        ++n;
    return n;
}

void TPlugInManager::LoadFromSettings(const TIniFile& ini) {
    const int number = ini.ReadInteger(kSection, "number", 0);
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
        TPlugIn merged = predefined;
        merged.Path = stored.Path; // the user's path to the tool stays
        // The predefined name matches the stored one in any letter case and renames it.
        UpdatePlugIn(predefined.Name, merged);
    }
}

void TPlugInManager::SaveToSettings(TIniFile& ini) const {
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
